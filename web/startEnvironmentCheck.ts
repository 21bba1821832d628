// Imported first by main.tsx. Modules run in import order, so the start-up check is asked for
// before the rest of the page's script (its pages, Markdown and highlighter) has run.
import { startEnvironmentCheck } from "./lib/environmentCheck";
import { isHosted } from "./lib/host";

if (isHosted()) startEnvironmentCheck();
