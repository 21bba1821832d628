export type LogLineColour = "red" | "yellow" | "green" | "grey";

const RULES: ReadonlyArray<[LogLineColour, readonly string[]]> = [
  ["red", ["error", "Error", "ERROR"]],
  ["yellow", ["warn", "Warn", "WARN"]],
  ["green", ["info", "Info", "INFO"]],
];

/** The first matching rule wins; anything else is grey. */
export function logLineColour(line: string): LogLineColour {
  for (const [colour, words] of RULES) {
    if (words.some((word) => line.includes(word))) return colour;
  }
  return "grey";
}

export const LOG_LINE_CLASS: Record<LogLineColour, string> = {
  red: "text-red-400",
  yellow: "text-yellow-400",
  green: "text-green-400",
  grey: "text-dark-400",
};
