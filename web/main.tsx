import "./startEnvironmentCheck";
import { createRoot } from "react-dom/client";
import { AppRoot } from "./AppRoot";
import "./index.css";

// No StrictMode: its doubled effects in development would run the start-up
// environment check twice.
createRoot(document.getElementById("root")!).render(<AppRoot />);
