interface Kinded {
  source?: string | null;
  version?: string | null;
}

function either(skill: Kinded, word: string): boolean {
  return [skill.source, skill.version].some((value) => (value ?? "").toLowerCase() === word);
}

/** Shipped with the agent: not removable and not marked as installed. */
export function isOfficialSkill(skill: Kinded): boolean {
  return either(skill, "builtin");
}

export function isLocalSkill(skill: Kinded): boolean {
  return either(skill, "local");
}
