import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";

const read = (file: string) => readFileSync(resolve(__dirname, "..", file), "utf8");
const parse = (text: string, type: DOMParserSupportedType) => new DOMParser().parseFromString(text, type);

describe("page document and icon", () => {
  it("declares language, viewport, title, icon, full-height root and nothing else in the body", () => {
    const doc = parse(read("index.html"), "text/html");
    expect(doc.documentElement.lang).toBe("zh-CN");
    expect(doc.characterSet).toBe("UTF-8");
    expect(doc.querySelector('meta[name="viewport"]')?.getAttribute("content")).toBe("width=device-width, initial-scale=1.0");
    expect(doc.title).toBe("Orvane Manager");
    const icon = doc.querySelector('link[rel="icon"]');
    expect([icon?.getAttribute("href"), icon?.getAttribute("type")]).toEqual(["/orvane.svg", "image/svg+xml"]);
    expect(doc.querySelector("style")?.textContent?.replace(/\s+/g, "")).toBe("html,body,#root{height:100%;margin:0;padding:0;}");
    expect(doc.body.children).toHaveLength(1);
    expect(doc.body.firstElementChild?.id).toBe("root");
    expect(doc.body.firstElementChild?.childNodes).toHaveLength(0);
  });

  it("draws the badge: a gradient circle with the emoji", () => {
    const svg = parse(read("public/orvane.svg"), "image/svg+xml").documentElement;
    expect(svg.getAttribute("viewBox")).toBe("0 0 100 100");
    const circle = svg.querySelector("circle")!;
    expect(["cx", "cy", "r"].map((a) => circle.getAttribute(a))).toEqual(["50", "50", "45"]);
    const gradient = svg.querySelector("linearGradient")!;
    expect(circle.getAttribute("fill")).toBe(`url(#${gradient.id})`);
    expect(["x1", "y1", "x2", "y2"].map((a) => gradient.getAttribute(a))).toEqual(["0", "0", "1", "1"]);
    expect(Array.from(gradient.querySelectorAll("stop"), (s) => s.getAttribute("stop-color"))).toEqual(["#0ea5e9", "#d946ef"]);
    const text = svg.querySelector("text")!;
    expect(text.textContent).toBe("🧠");
    expect(["x", "y", "font-size", "fill", "text-anchor"].map((a) => text.getAttribute(a))).toEqual([
      "50",
      "58",
      "32",
      "white",
      "middle",
    ]);
  });
});
