import type { ComponentProps } from "react";
import Markdown, { defaultUrlTransform, type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
// In this view's chunk, so that a block shows with its line numbers from its first paint; the
// grammars come later, one chunk each.
import CodeBlock from "./CodeBlock";

const LANGUAGE_CLASS = /language-(\w+)/;

function Code({ className, children, node: _node, ...rest }: ComponentProps<"code"> & { node?: unknown }) {
  const text = String(children ?? "").replace(/\n$/, "");
  if (!className) {
    return (
      <code className="px-1.5 py-0.5 rounded bg-dark-900 text-brand-300 font-mono text-[0.85em]" {...rest}>
        {text}
      </code>
    );
  }
  const language = LANGUAGE_CLASS.exec(className)?.[1] ?? "text";
  return <CodeBlock language={language} text={text} />;
}

const COMPONENTS: Components = {
  code: Code,
  pre: ({ node: _node, ...props }) => <pre className="my-2 overflow-x-auto" {...props} />,
  a: ({ node: _node, ...props }) => (
    <a className="text-brand-400 underline hover:text-brand-300" target="_blank" rel="noopener noreferrer" {...props} />
  ),
  table: ({ node: _node, ...props }) => (
    <div className="my-2 overflow-x-auto">
      <table className="border-collapse border border-dark-600 text-sm" {...props} />
    </div>
  ),
  th: ({ node: _node, ...props }) => <th className="border border-dark-600 bg-dark-900 px-3 py-1.5 text-left font-semibold" {...props} />,
  td: ({ node: _node, ...props }) => <td className="border border-dark-600 px-3 py-1.5" {...props} />,
  p: ({ node: _node, ...props }) => <p className="my-2 leading-relaxed" {...props} />,
  ul: ({ node: _node, ...props }) => <ul className="my-2 pl-5 list-disc list-inside" {...props} />,
  ol: ({ node: _node, ...props }) => <ol className="my-2 pl-5 list-decimal list-inside" {...props} />,
  li: ({ node: _node, ...props }) => <li className="my-0.5" {...props} />,
  blockquote: ({ node: _node, ...props }) => (
    <blockquote className="my-2 border-l-4 border-brand-500 pl-3 italic text-dark-400" {...props} />
  ),
  h1: ({ node: _node, ...props }) => <h1 className="mt-3 mb-2 text-xl font-bold text-white" {...props} />,
  h2: ({ node: _node, ...props }) => <h2 className="mt-3 mb-2 text-lg font-bold text-white" {...props} />,
  h3: ({ node: _node, ...props }) => <h3 className="mt-2 mb-1 text-base font-bold text-white" {...props} />,
};

/** An agent reply: Markdown with the extended syntax; HTML stays text, unsafe addresses are emptied. */
export default function MarkdownView({ content }: { content: string }) {
  return (
    <div className="text-sm text-dark-300 break-words">
      {/* Without a raw-HTML plugin, HTML in the text is shown literally. The default address
          rule keeps relative addresses and http(s), irc(s), mailto and xmpp ones. */}
      <Markdown remarkPlugins={[remarkGfm]} components={COMPONENTS} urlTransform={defaultUrlTransform}>
        {content}
      </Markdown>
    </div>
  );
}
