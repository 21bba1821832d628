import { CircleCheck, CircleX } from "lucide-react";
import { PLATFORMS, type PlatformId } from "./platforms";

interface PlatformGridProps {
  selected: PlatformId;
  flags: Partial<Record<PlatformId, boolean>>;
  onSelect: (platform: PlatformId) => void;
}

export function PlatformGrid({ selected, flags, onSelect }: PlatformGridProps) {
  return (
    <div className="grid grid-cols-2 lg:grid-cols-3 gap-3">
      {PLATFORMS.map(({ id, name, description, icon: Icon }) => {
        const configured = flags[id] ?? false;
        return (
          <button
            key={id}
            type="button"
            data-testid={`platform-${id}`}
            data-configured={configured}
            aria-pressed={id === selected}
            onClick={() => onSelect(id)}
            className={`flex items-center gap-3 p-3 rounded-lg border text-left transition-colors ${
              id === selected ? "border-brand-500 bg-brand-500/10" : "border-dark-700 bg-dark-900/50 hover:border-dark-500"
            }`}
          >
            <span className={`p-2 rounded-lg ${configured ? "bg-green-500/20 text-green-400" : "bg-dark-700 text-dark-400"}`}>
              <Icon className="w-5 h-5" />
            </span>
            <span className="min-w-0">
              <span className="flex items-center gap-1.5 text-white font-medium">
                {name}
                {configured ? (
                  <CircleCheck aria-label="已配置" className="w-4 h-4 text-green-400" />
                ) : (
                  <CircleX aria-label="未配置" className="w-4 h-4 text-dark-500" />
                )}
              </span>
              <span className="block text-xs text-dark-400 truncate">{description}</span>
            </span>
          </button>
        );
      })}
    </div>
  );
}
