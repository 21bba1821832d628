import { Prism as SyntaxHighlighter } from "react-syntax-highlighter";
import { vscDarkPlus } from "react-syntax-highlighter/dist/esm/styles/prism";

const BLOCK_STYLE = {
  background: "#1e1e1e",
  borderRadius: "8px",
  fontSize: "13px",
  margin: 0,
};

export interface CodeBlockProps {
  language: string;
  text: string;
}

export default function CodeBlock({ language, text }: CodeBlockProps) {
  return (
    <SyntaxHighlighter language={language} style={vscDarkPlus} customStyle={BLOCK_STYLE} showLineNumbers={language !== "text"}>
      {text.trim()}
    </SyntaxHighlighter>
  );
}
