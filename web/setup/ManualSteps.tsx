import { manualSteps, type StepLineKind } from "./manualSteps";

const LINE_CLASS: Record<StepLineKind, string> = {
  command: "text-white",
  comment: "text-dark-500",
  done: "text-green-400",
};

export function ManualSteps() {
  return (
    <div className="rounded-lg bg-dark-900/80 border border-dark-700 p-4">
      <p className="text-sm font-medium text-white mb-2">📝 手动安装步骤（推荐）：</p>
      <div data-testid="manual-steps" className="max-h-80 overflow-y-auto font-mono text-xs space-y-3">
        {manualSteps().map((step) => (
          <div key={step.heading}>
            <p className={`font-bold ${step.extra ? "text-cyan-400" : "text-amber-400"}`}>{step.heading}</p>
            {step.lines.map((line, index) => (
              <p key={index} className={`whitespace-pre-wrap ${LINE_CLASS[line.kind]}`}>
                {line.text}
              </p>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
