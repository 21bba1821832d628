/// <reference types="react-syntax-highlighter" />
import { useEffect, useReducer } from "react";
// Deep imports: the package's index also loads the full build, which registers every grammar.
import SyntaxHighlighter from "react-syntax-highlighter/dist/esm/prism-light";
import vscDarkPlus from "react-syntax-highlighter/dist/esm/styles/prism/vsc-dark-plus";
import { isGrammarLoaded, loadGrammar } from "./grammars";

const BLOCK_STYLE = {
  background: "#1e1e1e",
  borderRadius: "8px",
  fontSize: "13px",
  margin: 0,
};

// Until its grammar has arrived a block shows as plain code with its line numbers; the same
// lines in the same box are then coloured, so nothing moves.
function useGrammar(language: string): void {
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const loaded = isGrammarLoaded(language);
  useEffect(() => {
    if (loaded) return;
    let shown = true;
    void loadGrammar(language).then((registered) => {
      if (shown && registered) rerender();
    });
    return () => {
      shown = false;
    };
  }, [language, loaded]);
}

export interface CodeBlockProps {
  language: string;
  text: string;
}

export default function CodeBlock({ language, text }: CodeBlockProps) {
  useGrammar(language);
  return (
    <SyntaxHighlighter language={language} style={vscDarkPlus} customStyle={BLOCK_STYLE} showLineNumbers={language !== "text"}>
      {text.trim()}
    </SyntaxHighlighter>
  );
}
