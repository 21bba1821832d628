import { isPageEnabled, NAVIGATION, type PageId } from "../navigation";
import { ServiceBox } from "./ServiceBox";

interface SidebarProps {
  currentPage: PageId;
  onNavigate: (page: PageId) => void;
  envReady: boolean;
}

export function Sidebar({ currentPage, onNavigate, envReady }: SidebarProps) {
  return (
    <aside className="w-64 shrink-0 flex flex-col border-r border-dark-700 bg-dark-900/60">
      <div className="flex items-center gap-3 px-4 py-5">
        <div className="w-10 h-10 rounded-xl bg-gradient-to-br from-brand-500 to-orvane-500 flex items-center justify-center text-xl">
          🧠
        </div>
        <div>
          <div className="font-bold text-white">Orvane Manager</div>
          <div className="text-xs text-dark-400">自改进 AI Agent</div>
        </div>
      </div>

      <nav className="flex-1 px-3 space-y-1 overflow-y-auto">
        {NAVIGATION.map(({ page, label, icon: Icon }) => {
          const enabled = isPageEnabled(page, envReady);
          const current = page === currentPage;
          return (
            <button
              key={page}
              type="button"
              disabled={!enabled}
              aria-current={current ? "page" : undefined}
              onClick={() => onNavigate(page)}
              className={`w-full flex items-center gap-3 px-3 py-2.5 rounded-lg border text-sm transition-colors ${
                current
                  ? "bg-gradient-to-r from-brand-500/20 to-orvane-500/20 border-brand-500/50 text-white"
                  : "border-transparent text-dark-300 hover:bg-dark-800 hover:text-white"
              } ${enabled ? "" : "opacity-50 cursor-not-allowed pointer-events-none"}`}
            >
              <Icon className="w-5 h-5" />
              {label}
            </button>
          );
        })}
      </nav>

      {envReady && <ServiceBox />}
    </aside>
  );
}
