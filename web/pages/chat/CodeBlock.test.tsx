import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import CodeBlock from "./CodeBlock";

const show = (language: string, text: string) => render(<CodeBlock language={language} text={text} />).container;
const tokens = (view: HTMLElement) => [...view.querySelectorAll("code .token")].map((token) => token.textContent);
const lineNumbers = (view: HTMLElement) => [...view.querySelectorAll(".linenumber")].map((n) => n.textContent);

describe("CodeBlock", () => {
  it("highlights a registered language, with line numbers", () => {
    const view = show("python", "def main():\n    return 1\n");
    expect(tokens(view)).toEqual(expect.arrayContaining(["def", "main", "return", "1"]));
    expect(lineNumbers(view)).toEqual(["1", "2"]);
  });

  it("shows a language outside the light build as plain code with its line numbers", () => {
    const view = show("haskell", "main :: IO ()\nmain = putStrLn \"hi\"");
    expect(tokens(view)).toEqual([]);
    expect(lineNumbers(view)).toEqual(["1", "2"]);
    expect(view.querySelector("code")?.textContent).toContain('main = putStrLn "hi"');
  });

  // The fence names replies use, with the grammars' own aliases.
  it.each([
    ["bash", "echo $HOME"],
    ["sh", "if true; then echo; fi"],
    ["shell", "export A=1"],
    ["powershell", "Get-ChildItem -Path $env:USERPROFILE"],
    ["python", "import os"],
    ["py", "import os"],
    ["javascript", "const a = 1;"],
    ["js", "const a = 1;"],
    ["typescript", "let a: number = 1;"],
    ["ts", "let a: number = 1;"],
    ["tsx", "const a = <b>{1}</b>;"],
    ["jsx", "const a = <b>{1}</b>;"],
    ["json", '{"a": 1}'],
    ["yaml", "a: 1"],
    ["yml", "a: 1"],
    ["toml", "[server]\nport = 1"],
    ["diff", "- old\n+ new"],
    ["sql", "SELECT 1 FROM t;"],
    ["markdown", "# Title"],
    ["md", "# Title"],
    ["c", "int main(void) { return 0; }"],
    ["cpp", "std::vector<int> v; return 0;"],
    ["go", "func main() {}"],
    ["rust", "fn main() {}"],
    ["java", "public class A {}"],
    ["html", "<p class=\"a\">x</p>"],
    ["xml", "<a b=\"1\"/>"],
    ["css", "a { color: red; }"],
    ["ini", "[section]\nkey=value"],
    ["dockerfile", "FROM debian:12"],
    ["docker", "RUN apt-get update"],
  ])("knows %s", (language, text) => {
    expect(tokens(show(language, text)).length).toBeGreaterThan(0);
  });
});
