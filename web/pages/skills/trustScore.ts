/**
 * The score shown in a hub entry's star badge: the first decimal number of the
 * trust text, else the length of its first run of star characters; null when
 * there is neither. A score of 0 shows no badge either.
 */
export function trustScore(trust: string | null | undefined): number | null {
  if (!trust) return null;
  const number = trust.match(/[0-9]+(?:\.[0-9]+)?/);
  if (number) return Number(number[0]);
  const stars = trust.match(/★+|⭐+/u);
  if (stars) return Array.from(stars[0]).length;
  return null;
}

export function shownTrustScore(trust: string | null | undefined): number | null {
  const score = trustScore(trust);
  return score ? score : null;
}
