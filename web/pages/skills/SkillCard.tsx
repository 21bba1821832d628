import { Download, Eye, Trash2 } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import type { HubSkill, ShownSkill, SkillsTab } from "./hubSkill";
import { InstalledBadge, KindBadge, TrustBadge } from "./SkillBadges";
import { isLocalSkill, isOfficialSkill } from "./skillKinds";

interface SkillCardProps {
  skill: ShownSkill;
  tab: SkillsTab;
  busy: boolean;
  onDetails: () => void;
  onInstall: () => void;
  onRemove: () => void;
}

export function SkillCard({ skill, tab, busy, onDetails, onInstall, onRemove }: SkillCardProps) {
  const onInstalledTab = tab === "installed";
  const official = onInstalledTab && isOfficialSkill(skill);
  const local = onInstalledTab && isLocalSkill(skill);
  const hubSkill = skill as HubSkill;

  return (
    <div data-testid="skill-card" className="flex flex-col gap-3 rounded-lg border border-dark-700 bg-dark-800/60 p-4">
      <div className="flex items-start justify-between gap-2">
        <div className="min-w-0">
          <div className="flex items-center gap-2">
            <h3 className="truncate text-white font-medium">{skill.name}</h3>
            {official && <KindBadge text="官方" />}
            {local && <KindBadge text="本地" />}
          </div>
          <p className="text-xs text-dark-500">{skill.source}</p>
        </div>
        {onInstalledTab ? !official && <InstalledBadge /> : <TrustBadge trust={hubSkill.trust} />}
      </div>

      <p className="flex-1 text-sm text-dark-400 line-clamp-2">{skill.description || "暂无描述"}</p>

      <div className="flex gap-2">
        <button type="button" className="btn-secondary text-sm px-3 py-1.5" onClick={onDetails}>
          <Eye className="w-4 h-4" />
          详情
        </button>
        {!onInstalledTab && hubSkill.installed !== true && (
          <button type="button" className="btn-primary text-sm px-3 py-1.5" disabled={busy} onClick={onInstall}>
            {busy ? <Spinner /> : <Download className="w-4 h-4" />}
            安装
          </button>
        )}
        {onInstalledTab && !official && (
          <button
            type="button"
            className="btn-secondary text-sm px-3 py-1.5 text-red-400 hover:text-red-300"
            disabled={busy}
            onClick={onRemove}
          >
            {busy ? <Spinner /> : <Trash2 className="w-4 h-4" />}
            移除
          </button>
        )}
      </div>
    </div>
  );
}
