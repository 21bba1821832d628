/** A log row's number, counted from 1 and right-aligned in four characters. */
export function lineNumberLabel(index: number): string {
  return String(index + 1).padStart(4, " ");
}
