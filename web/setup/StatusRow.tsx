import type { ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import { TONE_BADGE, type Tone } from "../components/tone";

interface StatusRowProps {
  icon: LucideIcon;
  tone: Tone;
  title: string;
  subtitle: string;
  children?: ReactNode;
}

export function StatusRow({ icon: Icon, tone, title, subtitle, children }: StatusRowProps) {
  return (
    <div className="flex items-center justify-between gap-4 p-4 rounded-lg bg-dark-800/60 border border-dark-700">
      <div className="flex items-center gap-3">
        <div className={`w-10 h-10 rounded-lg flex items-center justify-center ${TONE_BADGE[tone]}`}>
          <Icon className="w-5 h-5" />
        </div>
        <div>
          <p className="text-white font-medium">{title}</p>
          <p className="text-sm text-dark-400">{subtitle}</p>
        </div>
      </div>
      {children}
    </div>
  );
}
