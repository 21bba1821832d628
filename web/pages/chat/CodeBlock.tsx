/// <reference types="react-syntax-highlighter" />
// Deep imports: the package's index also loads the full build, which registers every grammar.
import SyntaxHighlighter from "react-syntax-highlighter/dist/esm/prism-light";
import vscDarkPlus from "react-syntax-highlighter/dist/esm/styles/prism/vsc-dark-plus";
import { registerReplyLanguages } from "./replyLanguages";

// The light build knows only the languages registered here; a block in any other language
// shows as plain code with its line numbers.
registerReplyLanguages(SyntaxHighlighter);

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
