import type { BrowseSkillEntry, InstalledSkillEntry, SkillSearchEntry } from "../../lib/types";

/** A hub list entry: a browsed one carries a trust text, a search hit does not. */
export type HubSkill = SkillSearchEntry & Partial<Pick<BrowseSkillEntry, "trust">>;

/** What a card or the dialog shows, from either tab's list. */
export type ShownSkill = HubSkill | InstalledSkillEntry;

export type SkillsTab = "installed" | "hub";

export function markInstalled(list: HubSkill[], name: string, installed: boolean): HubSkill[] {
  return list.map((skill) => (skill.name === name ? { ...skill, installed } : skill));
}
