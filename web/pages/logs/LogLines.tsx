import { useEffect, useRef } from "react";
import { Terminal } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import { LOG_LINE_CLASS, logLineColour } from "../../lib/logLineColour";
import { lineNumberLabel } from "./lineNumber";

interface LogLinesProps {
  lines: string[];
  loading: boolean;
}

export function LogLines({ lines, loading }: LogLinesProps) {
  const end = useRef<HTMLDivElement>(null);

  // Keep the newest lines in view after every load.
  useEffect(() => {
    end.current?.scrollIntoView({ behavior: "smooth" });
  }, [lines]);

  if (loading) {
    return (
      <div className="h-full flex items-center justify-center text-dark-400">
        <Spinner className="w-6 h-6" />
      </div>
    );
  }

  if (lines.length === 0) {
    return (
      <div className="h-full flex flex-col items-center justify-center gap-2 text-dark-500">
        <Terminal className="w-10 h-10" />
        <p>暂无日志</p>
        <p className="text-xs">请先启动 Gateway 服务</p>
      </div>
    );
  }

  return (
    <div data-testid="log-lines">
      {lines.map((line, index) => (
        <div key={index} className="flex gap-3">
          <span data-testid="line-number" className="shrink-0 whitespace-pre text-dark-600 select-none">
            {lineNumberLabel(index)}
          </span>
          <span data-testid="line-text" className={`min-w-0 break-all ${LOG_LINE_CLASS[logLineColour(line, { debug: true })]}`}>
            {line}
          </span>
        </div>
      ))}
      <div ref={end} />
    </div>
  );
}
