import { CircleCheck, CircleX } from "lucide-react";
import type { AiTestResult } from "../../lib/types";

export function TestResultBox({ result, onClose }: { result: AiTestResult; onClose: () => void }) {
  const tone = result.success ? "border-green-500/40 bg-green-500/10" : "border-red-500/40 bg-red-500/10";
  return (
    <div data-testid="test-result" className={`mt-4 p-4 rounded-lg border ${tone} space-y-2`}>
      <div className="flex items-center justify-between">
        <p className={`flex items-center gap-2 font-medium ${result.success ? "text-green-400" : "text-red-400"}`}>
          {result.success ? <CircleCheck className="w-4 h-4" /> : <CircleX className="w-4 h-4" />}
          {result.success ? "连接成功" : "连接失败"}
        </p>
        <button type="button" className="text-xs text-dark-400 hover:text-white" onClick={onClose}>
          关闭
        </button>
      </div>
      {result.latency_ms ? <p className="text-sm text-dark-300">响应时间: {result.latency_ms}ms</p> : null}
      {result.response != null && (
        <div>
          <p className="text-xs text-dark-400">AI 响应:</p>
          <p className="text-sm text-white whitespace-pre-wrap break-words">{result.response}</p>
        </div>
      )}
      {result.error != null && (
        <div>
          <p className="text-xs text-dark-400">错误信息:</p>
          <p className="text-sm text-red-300 whitespace-pre-wrap break-words">{result.error}</p>
        </div>
      )}
    </div>
  );
}
