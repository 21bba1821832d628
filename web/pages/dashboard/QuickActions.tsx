import { Play, RotateCcw, Square, type LucideIcon } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import { isServiceActionDisabled, type ServiceAction } from "../../lib/service";

interface QuickActionsProps {
  running: boolean;
  acting: boolean;
  onAction: (action: ServiceAction) => void;
}

const BUTTONS: ReadonlyArray<{ action: ServiceAction; label: string; icon: LucideIcon; colour: string }> = [
  { action: "start", label: "启动服务", icon: Play, colour: "bg-green-500/20 text-green-400 hover:bg-green-500/30" },
  { action: "stop", label: "停止服务", icon: Square, colour: "bg-red-500/20 text-red-400 hover:bg-red-500/30" },
  { action: "restart", label: "重启服务", icon: RotateCcw, colour: "bg-amber-500/20 text-amber-400 hover:bg-amber-500/30" },
];

export function QuickActions({ running, acting, onAction }: QuickActionsProps) {
  return (
    <div className="grid grid-cols-3 gap-3">
      {BUTTONS.map(({ action, label, icon: Icon, colour }) => (
        <button
          key={action}
          type="button"
          className={`flex items-center justify-center gap-2 py-3 rounded-lg font-medium transition-colors disabled:opacity-50 disabled:cursor-not-allowed ${colour}`}
          disabled={isServiceActionDisabled(action, running, acting)}
          onClick={() => onAction(action)}
        >
          {acting ? <Spinner /> : <Icon className="w-4 h-4" />}
          {label}
        </button>
      ))}
    </div>
  );
}
