import { describe, expect, it } from "vitest";
import { documentArray, parseSkillDetail } from "./skillDocuments";
import { isLocalSkill, isOfficialSkill } from "./skillKinds";
import { sourceCli } from "./skillSources";
import { shownTrustScore, trustScore } from "./trustScore";

describe("trust score", () => {
  it.each([
    ["4.5", 4.5],
    ["★★★", 3],
    ["⭐⭐", 2],
    ["★★ then ⭐⭐⭐", 2],
    ["⭐ ★★★", 1],
    ["trust 87% (verified)", 87],
    ["4.", 4],
    [".5 stars", 5],
    ["v1.2.3", 1.2],
    ["4.5 ★★★", 4.5],
    ["community", null],
    ["", null],
    [undefined, null],
    ["0", 0],
  ])("of %j is %j", (trust, score) => {
    expect(trustScore(trust)).toBe(score);
  });

  it("shows no badge for a score of none or 0", () => {
    expect([shownTrustScore("0"), shownTrustScore("0.0"), shownTrustScore("community"), shownTrustScore("4.5")]).toEqual([
      null,
      null,
      null,
      4.5,
    ]);
  });
});

describe("kinds of installed skills", () => {
  it.each([
    [{ source: "hub", version: "BUILTIN" }, true, false],
    [{ source: "Builtin", version: "1.0" }, true, false],
    [{ source: "local", version: "" }, false, true],
    [{ source: "github", version: "LOCAL" }, false, true],
    [{ source: "builtin", version: "local" }, true, true],
    [{ source: "builtin-extra", version: "1.0" }, false, false],
    [{ source: "hub", version: undefined }, false, false],
  ])("%j: official %s, local %s", (skill, official, local) => {
    expect([isOfficialSkill(skill), isLocalSkill(skill)]).toEqual([official, local]);
  });
});

describe("sources and documents", () => {
  it("sends the chosen source's value, and all for an unknown id", () => {
    expect([sourceCli("clawhub-mirror"), sourceCli("skills-sh"), sourceCli("nowhere")]).toEqual(["clawhub-mirror", "skills-sh", "all"]);
  });

  it.each([
    ['{"skills":[{"name":"a"}],"page":1}', "skills", [{ name: "a" }]],
    ['{"results": []}', "results", []],
    ["{}", "skills", []],
    ['{"skills":null}', "skills", []],
    ['[{"name":"a"}]', "skills", []],
    ["null", "skills", []],
  ] as const)("reads %s under %s", (text, key, entries) => {
    expect(documentArray(text, key)).toEqual(entries);
  });

  it("fails on text that is not JSON, and on a detail that is not an object", () => {
    expect(() => documentArray("Error: agent not found", "skills")).toThrow(SyntaxError);
    expect(() => parseSkillDetail("null")).toThrow();
    expect(parseSkillDetail('{"source":"hub","content":"x"}')).toEqual({ source: "hub", content: "x" });
  });
});
