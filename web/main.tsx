import { createRoot } from "react-dom/client";
import { AppRoot } from "./AppRoot";
import { startEnvironmentCheck } from "./lib/environmentCheck";
import { isHosted } from "./lib/host";
import "./index.css";

if (isHosted()) startEnvironmentCheck();

// No StrictMode: its doubled effects in development would run the start-up
// environment check twice.
createRoot(document.getElementById("root")!).render(<AppRoot />);
