export interface SkillSource {
  id: string;
  label: string;
  /** The `source` sent to the back end. */
  cli: string;
}

export const SKILL_SOURCES: readonly SkillSource[] = [
  { id: "all", label: "全部", cli: "all" },
  { id: "official", label: "官方", cli: "official" },
  { id: "skills-sh", label: "Skills.sh", cli: "skills-sh" },
  { id: "github", label: "GitHub", cli: "github" },
  { id: "lobehub", label: "LobeHub", cli: "lobehub" },
  { id: "clawhub", label: "ClawHub", cli: "clawhub" },
  { id: "clawhub-mirror", label: "ClawHub镜像", cli: "clawhub-mirror" },
  { id: "well-known", label: "Well-known", cli: "well-known" },
];

/** Listed and searched through the back end's own mirror client, not the agent. */
export const MIRROR_SOURCE = "clawhub-mirror";

export const INITIAL_SOURCE = "all";

export function sourceCli(id: string): string {
  return SKILL_SOURCES.find((source) => source.id === id)?.cli ?? INITIAL_SOURCE;
}

// The page shows one page of the hub and never pages further.
export const BROWSE_PAGE = 1;
export const BROWSE_SIZE = 27;
export const SEARCH_LIMIT = 50;
export const SEARCH_DEBOUNCE_MS = 300;
