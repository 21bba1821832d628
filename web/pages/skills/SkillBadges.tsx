import { Check, Star } from "lucide-react";
import { shownTrustScore } from "./trustScore";

export function TrustBadge({ trust }: { trust: string | undefined }) {
  const score = shownTrustScore(trust);
  if (score === null) return null;
  return (
    <span data-testid="trust-badge" className="inline-flex items-center gap-1 px-2 py-0.5 rounded-full text-xs bg-yellow-500/20 text-yellow-400">
      <Star className="w-3 h-3 fill-current" />
      {score}
    </span>
  );
}

export function KindBadge({ text }: { text: "官方" | "本地" }) {
  return <span className="shrink-0 px-1.5 py-0.5 rounded text-xs bg-brand-500/20 text-brand-300">{text}</span>;
}

export function InstalledBadge() {
  return (
    <span className="inline-flex items-center gap-1 px-2 py-0.5 rounded-full text-xs bg-green-500/20 text-green-400">
      <Check className="w-3 h-3" />
      已安装
    </span>
  );
}
