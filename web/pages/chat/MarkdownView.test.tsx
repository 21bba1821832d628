import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import MarkdownView from "./MarkdownView";

const show = (content: string) => render(<MarkdownView content={content} />).container;

// A grammar is loaded lazily; its first import in a test run takes a while.
const LAZY = { timeout: 15_000 };

describe("MarkdownView", () => {
  it("shows HTML as literal text and never builds its elements", () => {
    const view = show('<script>window.__pwned = true</script>\n\nhi <img src=x onerror="alert(1)"> <b>bold</b>');
    expect(view.querySelector("script, img, b")).toBeNull();
    expect(view.textContent).toContain("<script>window.__pwned = true</script>");
    expect(view.textContent).toContain('<img src=x onerror="alert(1)">');
  });

  it.each([
    ["javascript:alert(1)", ""],
    ["JavaScript:alert(1)", ""],
    ["data:text/html,hi", ""],
    ["vbscript:x", ""],
    ["https://example.com/a?b#c", "https://example.com/a?b#c"],
    ["HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"],
    ["mailto:a@b.c", "mailto:a@b.c"],
    ["ircs://irc.example.net/chan", "ircs://irc.example.net/chan"],
    ["xmpp:me@example.org", "xmpp:me@example.org"],
    ["docs/guide.md", "docs/guide.md"],
    ["/root/a:b", "/root/a:b"],
    ["?q=a:b", "?q=a:b"],
    ["#a:b", "#a:b"],
  ])("keeps or empties the link address %j", (address, kept) => {
    const link = show(`[x](<${address}>)`).querySelector("a")!;
    expect(link.getAttribute("href")).toBe(kept);
    expect(link.getAttribute("target")).toBe("_blank");
    expect(link.getAttribute("rel")).toBe("noopener noreferrer");
  });

  it("applies the same address rule to images", () => {
    const view = show("![a](javascript:alert(1)) ![b](https://example.com/b.png)");
    // React leaves an emptied src out altogether.
    const sources = [...view.querySelectorAll("img")].map((img) => img.getAttribute("src") ?? "");
    expect(sources).toEqual(["", "https://example.com/b.png"]);
  });

  it("highlights a fenced block with a language, with line numbers", async () => {
    const view = show("```python\nprint(1)\nprint(2)\n```");
    const numbers = await screen.findAllByText(/^[12]$/, { selector: ".linenumber" }, LAZY);
    expect(numbers.map((n) => n.textContent)).toEqual(["1", "2"]);
    // The grammar comes in a chunk of its own, after the block.
    await screen.findAllByText("print", { selector: ".token" }, LAZY);
    const block = view.querySelector("pre pre") as HTMLElement;
    expect(block.style.background).toMatch(/#1e1e1e|rgb\(30, 30, 30\)/);
    expect(block.style.borderRadius).toBe("8px");
    expect(block.style.fontSize).toBe("13px");
  }, 20_000);

  it("shows a block with another class as text without line numbers", async () => {
    // The class "language-+x" names no language: no word character follows the hyphen.
    const view = show("```+x\nint x;\n```");
    await screen.findByText("int x;", { selector: "pre pre code span" }, LAZY);
    expect(view.querySelector(".linenumber")).toBeNull();
  }, 20_000);

  it("shows a fenced block without a language and inline code as the inline chip", () => {
    const view = show("```\nplain block\n```\n\nuse `npm test` here");
    const chips = [...view.querySelectorAll("code")];
    expect(chips.map((c) => c.textContent)).toEqual(["plain block", "npm test"]);
    for (const chip of chips) expect(chip.className).toContain("font-mono");
    expect(view.querySelector(".linenumber, .token")).toBeNull();
  });

  it("renders the extended syntax: tables, strikethrough, task lists and bare links", () => {
    const view = show("| a | b |\n|---|---|\n| 1 | 2 |\n\n~~gone~~\n\n- [x] done\n\nsee https://example.com");
    expect(view.querySelector("table th")?.textContent).toBe("a");
    expect(view.querySelector("del")?.textContent).toBe("gone");
    expect(view.querySelector('input[type="checkbox"]')).toBeChecked();
    expect(view.querySelector('a[href="https://example.com"]')).not.toBeNull();
  });
});
