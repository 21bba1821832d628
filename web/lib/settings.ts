// Outside addresses shown to the user; overridable at build time (VITE_* variables).

const DEFAULT_REPO_URL = "https://github.com/orvane/orvane-agent.git";
const DEFAULT_GITHUB_MIRROR = "https://ghfast.top/";
const DEFAULT_PIP_INDEX_URL = "https://pypi.tuna.tsinghua.edu.cn/simple";

function setting(value: string | undefined, fallback: string): string {
  return value && value.trim() !== "" ? value.trim() : fallback;
}

const env = import.meta.env;

const agentRepoUrl = setting(env.VITE_ORVANE_REPO_URL, DEFAULT_REPO_URL);

export const settings = {
  /** HTTPS clone address of the agent's source repository. */
  agentRepoUrl,
  /** The same repository's web page (for documentation links). */
  agentRepoWebUrl: agentRepoUrl.replace(/\.git$/, ""),
  /** Clone address of the repository through a GitHub mirror service. */
  agentMirrorCloneUrl: setting(env.VITE_ORVANE_MIRROR_CLONE_URL, DEFAULT_GITHUB_MIRROR + agentRepoUrl),
  /** Python package index mirror for the manual install step. */
  pipIndexUrl: setting(env.VITE_PIP_INDEX_URL, DEFAULT_PIP_INDEX_URL),
} as const;
