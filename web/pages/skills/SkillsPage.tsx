import { Package, RefreshCw, Search } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import type { ShownSkill, SkillsTab } from "./hubSkill";
import { SkillCard } from "./SkillCard";
import { SkillDetailDialog } from "./SkillDetailDialog";
import { SKILL_SOURCES } from "./skillSources";
import { useSkillsPage } from "./useSkillsPage";

function TabButton({ current, onClick, children }: { current: boolean; onClick: () => void; children: string }) {
  return (
    <button
      type="button"
      aria-pressed={current}
      className={`px-4 py-2 rounded-lg text-sm font-medium transition-colors ${
        current ? "bg-brand-500 text-white" : "bg-dark-700 text-dark-300 hover:bg-dark-600"
      }`}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

export function SkillsPage() {
  const page = useSkillsPage();
  const { tab, busyName, dialogSkill } = page;
  const list: ShownSkill[] = tab === "installed" ? page.installed : page.hub;
  const emptyText = tab === "installed" ? "暂无已安装的技能" : "未找到技能";
  const show = (next: SkillsTab) => () => page.selectTab(next);

  return (
    <div className="card h-full overflow-y-auto">
      <div className="flex items-center justify-between mb-4">
        <h2 className="flex items-center gap-2 text-white font-semibold">
          <Package className="w-5 h-5 text-brand-400" />
          技能管理
        </h2>
        <button type="button" className="btn-icon" data-testid="skills-refresh" onClick={page.refresh}>
          <RefreshCw className="w-4 h-4" />
        </button>
      </div>

      <div className="flex gap-2 mb-4">
        <TabButton current={tab === "installed"} onClick={show("installed")}>{`已安装 (${page.installed.length})`}</TabButton>
        <TabButton current={tab === "hub"} onClick={show("hub")}>
          浏览 Hub
        </TabButton>
      </div>

      {tab === "hub" && (
        <div className="mb-4 space-y-3">
          <div className="relative">
            <Search className="absolute left-3 top-1/2 -translate-y-1/2 w-4 h-4 text-dark-500" />
            <input
              type="text"
              value={page.search}
              placeholder="搜索技能..."
              className="w-full rounded-lg border border-dark-600 bg-dark-900/60 py-2 pl-9 pr-3 text-sm text-white placeholder:text-dark-500 focus:border-brand-500 focus:outline-none"
              onChange={(event) => page.setSearch(event.target.value)}
            />
          </div>
          <div className="flex flex-wrap gap-2">
            {SKILL_SOURCES.map((source) => (
              <button
                key={source.id}
                type="button"
                aria-pressed={source.id === page.sourceId}
                className={`px-3 py-1 rounded-full text-xs border transition-colors ${
                  source.id === page.sourceId
                    ? "border-brand-500 bg-brand-500/20 text-brand-300"
                    : "border-dark-600 text-dark-400 hover:text-white"
                }`}
                onClick={() => page.setSourceId(source.id)}
              >
                {source.label}
              </button>
            ))}
          </div>
        </div>
      )}

      {page.loading ? (
        <div className="flex justify-center py-12 text-dark-400">
          <Spinner className="w-6 h-6" />
        </div>
      ) : list.length === 0 ? (
        <div className="flex flex-col items-center gap-2 py-12 text-dark-500">
          <Package className="w-10 h-10" />
          <p>{emptyText}</p>
        </div>
      ) : (
        <div className="grid grid-cols-1 md:grid-cols-2 xl:grid-cols-3 gap-4">
          {/* Names can repeat in a hub list. */}
          {list.map((skill, index) => (
            <SkillCard
              key={index}
              skill={skill}
              tab={tab}
              busy={busyName === skill.name}
              onDetails={() => page.openDetails(skill)}
              onInstall={() => page.install(skill.name)}
              onRemove={() => page.remove(skill.name)}
            />
          ))}
        </div>
      )}

      {dialogSkill && (
        <SkillDetailDialog
          skill={dialogSkill}
          tab={tab}
          detail={page.detail}
          busy={busyName === dialogSkill.name}
          onClose={page.closeDetails}
          onInstall={() => page.install(dialogSkill.name)}
          onRemove={() => page.remove(dialogSkill.name)}
        />
      )}
    </div>
  );
}
