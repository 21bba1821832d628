import { call } from "../../lib/commands";
import type { InstalledSkillEntry, SkillDetail } from "../../lib/types";
import type { HubSkill } from "./hubSkill";
import { documentArray, parseSkillDetail } from "./skillDocuments";
import { BROWSE_PAGE, BROWSE_SIZE, MIRROR_SOURCE, SEARCH_LIMIT } from "./skillSources";

// The skills commands as the page calls them, each answering the records it reads.

export async function fetchInstalledSkills(): Promise<InstalledSkillEntry[]> {
  return documentArray<InstalledSkillEntry>(await call("get_skills_list"), "skills");
}

export async function browseHub(cli: string): Promise<HubSkill[]> {
  const page = { page: BROWSE_PAGE, size: BROWSE_SIZE };
  const text =
    cli === MIRROR_SOURCE
      ? await call("browse_mirror_skills", { ...page, search: null })
      : await call("browse_skills", { ...page, source: cli });
  return documentArray<HubSkill>(text, "skills");
}

export async function searchHub(cli: string, query: string): Promise<HubSkill[]> {
  if (cli === MIRROR_SOURCE) {
    const text = await call("browse_mirror_skills", { page: BROWSE_PAGE, size: BROWSE_SIZE, search: query });
    return documentArray<HubSkill>(text, "skills");
  }
  const text = await call("search_hub_skills", { query, source: cli, limit: SEARCH_LIMIT });
  return documentArray<HubSkill>(text, "results");
}

export async function inspectSkill(name: string): Promise<SkillDetail> {
  return parseSkillDetail(await call("inspect_skill", { name }));
}

// Whatever list the entry came from, the agent installs it from its hub.
export async function installSkill(name: string): Promise<void> {
  await call("install_skill", { name, source: "hub" });
}

export async function uninstallSkill(name: string): Promise<void> {
  await call("uninstall_skill", { name });
}
