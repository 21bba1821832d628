import type { EnvironmentStatus } from "./lib/types";
import type { PageId } from "./navigation";

/** What AppRoot hands every page; each page declares the subset it uses. */
export interface PageProps {
  envStatus: EnvironmentStatus | null;
  onSetupComplete: () => void;
  onNavigate: (page: PageId) => void;
}
