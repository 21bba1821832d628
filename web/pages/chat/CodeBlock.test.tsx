import { act, render, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import CodeBlock from "./CodeBlock";
import { loadGrammar } from "./grammars";

// This grammar's chunk cannot be fetched (a failed dynamic import, as when a chunk is missing).
vi.mock("/node_modules/refractor/lang/haskell.js", () => {
  throw new Error("chunk missing");
});

const show = (language: string, text: string) => render(<CodeBlock language={language} text={text} />).container;
const tokens = (view: HTMLElement) => [...view.querySelectorAll("code .token")].map((token) => token.textContent);
const lineNumbers = (view: HTMLElement) => [...view.querySelectorAll(".linenumber")].map((n) => n.textContent);

// A grammar arrives in its own chunk; the first import of one in a test run takes a while.
const LOADED = { timeout: 15_000 };

// The first grammar to settle is not necessarily the block's; wait for the block's own.
async function settled(language: string) {
  await loadGrammar(language);
  await act(async () => {});
}

describe("CodeBlock", () => {
  const rejections: unknown[] = [];
  const onRejection = (reason: unknown) => rejections.push(reason);
  beforeEach(() => {
    rejections.length = 0;
    process.on("unhandledRejection", onRejection);
  });
  afterEach(() => {
    process.off("unhandledRejection", onRejection);
  });

  it("shows a block plain with its line numbers until its grammar arrives, then colours the same lines", async () => {
    // rust: no other grammar of this file brings it along.
    const view = show("rust", "fn main() {\n    let a = 1;\n}\n");
    const code = view.querySelector("code")!.textContent;
    const box = view.querySelector("pre")!.getAttribute("style");
    expect(tokens(view)).toEqual([]);
    expect(lineNumbers(view)).toEqual(["1", "2", "3"]);

    await waitFor(() => expect(tokens(view)).toEqual(expect.arrayContaining(["fn", "let", "1"])), LOADED);
    expect(lineNumbers(view)).toEqual(["1", "2", "3"]);
    expect(view.querySelector("code")!.textContent).toBe(code);
    expect(view.querySelector("pre")!.getAttribute("style")).toBe(box);
  }, 20_000);

  // Languages of the full build beyond the ones replies most often hold, by name and by alias,
  // with a word that their grammar makes a token.
  it.each([
    ["csharp", "public class A { }", "class"],
    ["cs", "using System;", "using"],
    ["dotnet", "namespace A { }", "namespace"],
    ["php", "<?php echo $a; ?>", "echo"],
    ["ruby", "def a; end", "def"],
    ["rb", "puts 'a'", "'a'"],
    ["kotlin", "fun main() { val a = 1 }", "fun"],
    ["kt", "val a = 1", "val"],
    ["swift", "let a: Int = 1", "let"],
    ["batch", "@echo off\nset A=1", "set"],
    ["lua", "local a = 1", "local"],
    ["makefile", "all:\n\tcc -o a a.c", "all"],
    ["graphql", "query { user { id } }", "query"],
    ["python", "import os", "import"],
    ["py", "import os", "import"],
    ["sh", "if true; then echo; fi", "if"],
    ["yml", "a: 1", "1"],
    ["html", '<p class="a">x</p>', "class"],
    ["ts", "let a: number = 1;", "let"],
  ])("colours %s once its grammar has arrived", async (language, text, token) => {
    const view = show(language, text);
    await waitFor(() => expect(tokens(view)).toContain(token), LOADED);
    expect(lineNumbers(view).length).toBeGreaterThan(0);
  }, 20_000);

  it.each(["nosuchlanguage", "css-extras", "constructor", "text"])("leaves %s plain", async (language) => {
    const view = show(language, "a = 1\nb = 2");
    await settled(language);
    expect(tokens(view)).toEqual([]);
    expect(view.querySelector("code")?.textContent).toContain("b = 2");
    expect(lineNumbers(view)).toEqual(language === "text" ? [] : ["1", "2"]);
  });

  it("leaves a block plain, with no unhandled rejection, when its grammar fails to load", async () => {
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    const view = show("haskell", 'main :: IO ()\nmain = putStrLn "hi"');
    await expect(loadGrammar("haskell")).resolves.toBe(false);
    await settled("haskell");
    expect(tokens(view)).toEqual([]);
    expect(lineNumbers(view)).toEqual(["1", "2"]);
    expect(view.querySelector("code")?.textContent).toContain('main = putStrLn "hi"');
    expect(logged).toHaveBeenCalledWith("[Chat] Failed to load the haskell grammar:", expect.anything());
    expect(rejections).toEqual([]);
  }, 20_000);
});
