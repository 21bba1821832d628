import { refractor as fullBuild } from "refractor/all";
import { describe, expect, it } from "vitest";
import { GRAMMAR_ALIASES } from "./grammarAliases";
import { grammarOf } from "./grammars";

interface DeclaredGrammar {
  displayName: string;
  aliases?: string[];
}

// What each grammar file says of itself, read without registering anything.
const declared = Object.values(
  import.meta.glob<DeclaredGrammar>("/node_modules/refractor/lang/*.js", { eager: true, import: "default" }),
);

// The highlighter's own names for plain text, with no grammar behind them.
const PLAIN = ["text", "plain", "plaintext", "txt"];

describe("grammar names", () => {
  it("resolves every name the full build highlights to a grammar that declares it", () => {
    const names = fullBuild.listLanguages().filter((name) => !PLAIN.includes(name));
    expect(names.length).toBeGreaterThan(390);
    const unresolved = names.filter((name) => {
      const grammar = declared.find((g) => g.displayName === grammarOf(name));
      return !grammar || ![grammar.displayName, ...(grammar.aliases ?? [])].includes(name);
    });
    expect(unresolved).toEqual([]);
  });

  it("holds exactly the aliases that the grammars declare", () => {
    const aliases = Object.fromEntries(declared.flatMap((g) => (g.aliases ?? []).map((alias) => [alias, g.displayName])));
    expect(GRAMMAR_ALIASES).toEqual(aliases);
  });

  it.each([...PLAIN, "css-extras", "js-templates", "xml-doc", "nosuchlanguage", "constructor", "__proto__", ""])(
    "knows no grammar for %j",
    (name) => {
      expect(grammarOf(name)).toBeUndefined();
    },
  );
});
