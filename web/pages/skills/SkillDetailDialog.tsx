import type { ReactNode } from "react";
import { X } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import type { SkillDetail } from "../../lib/types";
import type { HubSkill, ShownSkill, SkillsTab } from "./hubSkill";
import { KindBadge, TrustBadge } from "./SkillBadges";
import { isLocalSkill, isOfficialSkill } from "./skillKinds";

interface SkillDetailDialogProps {
  skill: ShownSkill;
  tab: SkillsTab;
  detail: SkillDetail | null;
  busy: boolean;
  onClose: () => void;
  onInstall: () => void;
  onRemove: () => void;
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <dt className="text-xs text-dark-500">{label}</dt>
      <dd className="text-sm text-dark-300">{children}</dd>
    </div>
  );
}

export function SkillDetailDialog({ skill, tab, detail, busy, onClose, onInstall, onRemove }: SkillDetailDialogProps) {
  const onInstalledTab = tab === "installed";
  const official = onInstalledTab && isOfficialSkill(skill);
  const removable = onInstalledTab && !isOfficialSkill(skill) && !isLocalSkill(skill);
  const hubSkill = skill as HubSkill;
  const installable = !onInstalledTab && hubSkill.installed !== true;

  // The footer's action starts at once and the dialog goes away.
  const act = (action: () => void) => () => {
    action();
    onClose();
  };

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4">
      <div role="dialog" aria-label={skill.name} className="flex w-full max-w-2xl max-h-[80vh] flex-col rounded-xl border border-dark-700 bg-dark-800">
        <div className="flex items-center justify-between gap-3 border-b border-dark-700 px-5 py-4">
          <div className="flex min-w-0 items-center gap-2">
            <h3 className="truncate text-lg font-semibold text-white">{skill.name}</h3>
            {official && <KindBadge text="官方" />}
            {!onInstalledTab && <TrustBadge trust={hubSkill.trust} />}
          </div>
          <button type="button" className="btn-icon" data-testid="dialog-close" onClick={onClose}>
            <X className="w-5 h-5" />
          </button>
        </div>

        <div className="flex-1 min-h-0 overflow-y-auto px-5 py-4">
          {detail === null ? (
            <div className="flex justify-center py-8 text-dark-400">
              <Spinner className="w-6 h-6" />
            </div>
          ) : (
            <dl className="space-y-3">
              <Field label="来源">{detail.source}</Field>
              {detail.author && <Field label="作者">{detail.author}</Field>}
              {detail.version && <Field label="版本">{detail.version}</Field>}
              {detail.license && <Field label="许可证">{detail.license}</Field>}
              <Field label="描述">{detail.description || skill.description}</Field>
              <Field label="内容">
                <pre className="mt-1 whitespace-pre-wrap break-words rounded-lg bg-dark-900/80 p-3 font-mono text-xs text-dark-300">
                  {detail.content}
                </pre>
              </Field>
            </dl>
          )}
        </div>

        <div className="flex justify-end gap-2 border-t border-dark-700 px-5 py-3">
          <button type="button" className="btn-secondary" onClick={onClose}>
            关闭
          </button>
          {installable && (
            <button type="button" className="btn-primary" disabled={busy} onClick={act(onInstall)}>
              安装
            </button>
          )}
          {removable && (
            <button
              type="button"
              className="inline-flex items-center gap-2 px-4 py-2 rounded-lg bg-red-600 text-white hover:bg-red-700 disabled:opacity-50 disabled:cursor-not-allowed"
              disabled={busy}
              onClick={act(onRemove)}
            >
              移除
            </button>
          )}
        </div>
      </div>
    </div>
  );
}
