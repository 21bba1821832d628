import { useEffect, useRef } from "react";

interface OverrideWarningProps {
  name: string;
  suggestion: string | null;
  /** The rename button; absent while editing, where the name is fixed. */
  onUseSuggestion?: () => void;
  onSaveAnyway: () => void;
  onCancel: () => void;
}

export function OverrideWarning({ name, suggestion, onUseSuggestion, onSaveAnyway, onCancel }: OverrideWarningProps) {
  // It takes the place of the save button, below the form: where it appears, the user looks at
  // the footer, so the dialog's body scrolls it into view.
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    box.current?.scrollIntoView({ block: "nearest" });
  }, []);

  return (
    <div ref={box} role="alert" className="p-4 rounded-lg border border-yellow-500/40 bg-yellow-500/10 space-y-3">
      <p className="text-sm text-yellow-300">
        {`⚠️ 您使用的是官方 Provider 名称 "${name}"，但修改了 API 地址。 这可能导致配置被 Orvane 内置设置覆盖。`}
      </p>
      <p className="text-sm text-yellow-200/80">{`建议使用不同的名称，如 "${suggestion ?? ""}"`}</p>
      <div className="flex gap-2">
        {onUseSuggestion && (
          <button type="button" className="btn-secondary text-sm" onClick={onUseSuggestion}>
            使用建议名称
          </button>
        )}
        <button type="button" className="btn-primary text-sm" onClick={onSaveAnyway}>
          仍然保存
        </button>
        <button type="button" className="btn-secondary text-sm" onClick={onCancel}>
          取消
        </button>
      </div>
    </div>
  );
}
