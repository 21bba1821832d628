export type LogLineColour = "red" | "yellow" | "green" | "blue" | "grey";

type Rule = readonly [LogLineColour, readonly string[]];

const LEVEL_RULES: readonly Rule[] = [
  ["red", ["error", "Error", "ERROR"]],
  ["yellow", ["warn", "Warn", "WARN"]],
  ["green", ["info", "Info", "INFO"]],
];

const DEBUG_RULE: Rule = ["blue", ["debug", "Debug", "DEBUG"]];

interface ColourOptions {
  /** The logs page also marks debug lines; the dashboard's small view does not. */
  debug?: boolean;
}

/** The first matching rule wins; anything else is grey. */
export function logLineColour(line: string, { debug = false }: ColourOptions = {}): LogLineColour {
  const rules = debug ? [...LEVEL_RULES, DEBUG_RULE] : LEVEL_RULES;
  for (const [colour, words] of rules) {
    if (words.some((word) => line.includes(word))) return colour;
  }
  return "grey";
}

export const LOG_LINE_CLASS: Record<LogLineColour, string> = {
  red: "text-red-400",
  yellow: "text-yellow-400",
  green: "text-green-400",
  blue: "text-blue-400",
  grey: "text-dark-400",
};
