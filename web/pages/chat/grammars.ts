/// <reference types="react-syntax-highlighter" />
import SyntaxHighlighter from "react-syntax-highlighter/dist/esm/prism-light";
import { GRAMMAR_ALIASES } from "./grammarAliases";

type Grammar = Parameters<typeof SyntaxHighlighter.registerLanguage>[1];

// Every grammar of the highlighter's full build, each a chunk of its own that is fetched when
// a block first names it. They are taken from the highlighter's own engine (its grammar files,
// not the highlighter's one-line wrappers around them, which would make a second chunk each).
// Left out: the add-ons that only extend other grammars; they name no language of their own.
const GRAMMAR_MODULES = import.meta.glob<Grammar>(
  ["/node_modules/refractor/lang/*.js", "!**/*-extras.js", "!**/js-templates.js", "!**/xml-doc.js"],
  { import: "default", base: "/node_modules/refractor/lang/" },
);

/** The grammar a fence name stands for (its own name or an alias), or none. */
export function grammarOf(language: string): string | undefined {
  const name = Object.hasOwn(GRAMMAR_ALIASES, language) ? GRAMMAR_ALIASES[language] : language;
  return Object.hasOwn(GRAMMAR_MODULES, `./${name}.js`) ? name : undefined;
}

const registered = new Set<string>();
const loads = new Map<string, Promise<boolean>>();

/** Whether the grammar of `language` is registered with the highlighter. */
export function isGrammarLoaded(language: string): boolean {
  const name = grammarOf(language);
  return name !== undefined && registered.has(name);
}

/**
 * Registers the grammar of `language` with the highlighter, fetching it on first use: true
 * once it is registered, false for a name the full build does not know or a grammar that
 * failed to load. Never rejects. A failed load is forgotten, so a later block may try again.
 */
export function loadGrammar(language: string): Promise<boolean> {
  const name = grammarOf(language);
  if (!name) return Promise.resolve(false);
  const pending = loads.get(name);
  if (pending) return pending;
  const load = GRAMMAR_MODULES[`./${name}.js`]()
    .then((grammar) => {
      SyntaxHighlighter.registerLanguage(name, grammar);
      registered.add(name);
      return true;
    })
    .catch((error: unknown) => {
      loads.delete(name);
      console.error(`[Chat] Failed to load the ${name} grammar:`, error);
      return false;
    });
  loads.set(name, load);
  return load;
}
