import { useState } from "react";
import { BookOpen, ExternalLink, Terminal } from "lucide-react";
import { useTimeouts } from "../../components/useTimeouts";
import { settings } from "../../lib/settings";
import { CommandEntryRow } from "./CommandEntryRow";
import { COMMAND_GROUPS, GLOBAL_FLAGS } from "./commandGroups";
import { openDocumentation } from "./openDocumentation";

const COPIED_MARK_MS = 2_000;

export function CommandReferencePage() {
  const [copied, setCopied] = useState<string | null>(null);
  const later = useTimeouts();

  const copy = (text: string) => {
    // The clipboard answers later; the tick does not wait for it. No clipboard (an insecure
    // page) or a refused write is not the page's failure.
    void navigator.clipboard?.writeText(text).catch(() => {});
    setCopied(text);
    later(() => setCopied(null), COPIED_MARK_MS);
  };

  return (
    <div className="space-y-6">
      <div className="flex items-center justify-between">
        <div className="flex items-center gap-3">
          <BookOpen className="w-6 h-6 text-brand-400" />
          <div>
            <h2 className="text-white font-semibold">命令参考</h2>
            <p className="text-sm text-dark-400">Orvane CLI 命令速查表</p>
          </div>
        </div>
        <button type="button" className="btn-secondary" onClick={() => openDocumentation(settings.agentRepoWebUrl)}>
          官方文档
          <ExternalLink className="w-4 h-4" />
        </button>
      </div>

      <div className="grid grid-cols-1 md:grid-cols-2 xl:grid-cols-3 gap-4">
        {COMMAND_GROUPS.map((group) => (
          <section key={group.title} data-testid="command-group" className="card">
            <h3 className="flex items-center gap-2 mb-3 text-white font-semibold">
              <Terminal className="w-4 h-4 text-brand-400" />
              {group.title}
            </h3>
            <ul className="space-y-1">
              {group.entries.map((entry) => (
                <CommandEntryRow key={entry.cmd} entry={entry} copied={copied} onCopy={copy} />
              ))}
            </ul>
          </section>
        ))}
      </div>

      <section className="card">
        <h3 className="mb-3 text-white font-semibold">全局参数</h3>
        <dl className="grid grid-cols-1 md:grid-cols-2 gap-x-6 gap-y-2 text-sm">
          {GLOBAL_FLAGS.map(({ flag, meaning }) => (
            <div key={flag} data-testid="global-flag" className="flex gap-3">
              <dt className="font-mono text-green-400">{flag}</dt>
              <dd className="text-dark-400">{meaning}</dd>
            </div>
          ))}
        </dl>
      </section>

      <p className="text-center text-sm text-dark-400">
        更多帮助: <code className="px-1.5 py-0.5 rounded bg-dark-700 text-dark-300">orvane &lt;command&gt; --help</code>
      </p>
    </div>
  );
}
