import { CircleCheck, CircleX } from "lucide-react";

export interface ChannelResult {
  success: boolean;
  message: string;
  latency_ms?: number | null;
}

export function ResultLine({ result }: { result: ChannelResult }) {
  return (
    <div
      data-testid="channel-result"
      className={`p-3 rounded-lg border ${result.success ? "border-green-500/40 bg-green-500/10" : "border-red-500/40 bg-red-500/10"}`}
    >
      <p className={`flex items-center gap-2 font-medium ${result.success ? "text-green-400" : "text-red-400"}`}>
        {result.success ? <CircleCheck className="w-4 h-4" /> : <CircleX className="w-4 h-4" />}
        {result.success ? "配置成功" : "配置失败"}
      </p>
      <p className="text-sm text-dark-300 break-words">{result.message}</p>
      {result.latency_ms ? <p className="text-xs text-dark-400">延迟: {result.latency_ms}ms</p> : null}
    </div>
  );
}
