// Status colours: green running/installed/done, red missing/stop, amber warnings/restart.
export type Tone = "green" | "red" | "amber" | "grey";

export const TONE_TEXT: Record<Tone, string> = {
  green: "text-green-400",
  red: "text-red-400",
  amber: "text-amber-400",
  grey: "text-dark-400",
};

export const TONE_BADGE: Record<Tone, string> = {
  green: "bg-green-500/20 text-green-400",
  red: "bg-red-500/20 text-red-400",
  amber: "bg-amber-500/20 text-amber-400",
  grey: "bg-dark-700 text-dark-400",
};
