import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { BrowseSkillEntry, InstalledSkillEntry, SkillDetail } from "../../lib/types";
import { deferred, installHost, type Answers } from "../../test/host";
import { SkillsPage } from "./SkillsPage";

const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

// The skills commands answer their documents as JSON text.
const skillsText = (skills: object[]) => JSON.stringify({ skills, page: 1, total_pages: 1, total_skills: skills.length });
const resultsText = (results: object[]) => JSON.stringify({ results });

const installedSkill = (name: string, source = "hub", version = "1.0.0"): InstalledSkillEntry => ({
  name,
  description: `${name} skill`,
  version,
  source,
});
const hubSkill = (name: string, trust = "community", installed = false): BrowseSkillEntry => ({
  name,
  description: `${name} from the hub`,
  source: "github",
  trust,
  installed,
});
const detail = (fields: Partial<SkillDetail> = {}): SkillDetail => ({
  source: "hub",
  author: null,
  version: null,
  license: null,
  description: "",
  content: "# Body\nline two",
  ...fields,
});

async function showSkills(answers: Answers) {
  vi.useFakeTimers();
  const host = installHost({ get_skills_list: skillsText([]), ...answers });
  render(<SkillsPage />);
  await settle();
  return host;
}

const button = (name: string | RegExp) => screen.getByRole("button", { name });
const cards = () => screen.queryAllByTestId("skill-card");
const card = (name: string) => cards().find((node) => node.querySelector("h3")?.textContent === name) as HTMLElement;
const inCard = (name: string) => within(card(name));
const cardButtons = (name: string) => inCard(name).getAllByRole("button").map((node) => node.textContent);
const dialog = () => screen.getByRole("dialog");

async function openHub() {
  fireEvent.click(button("浏览 Hub"));
  await settle();
}

async function type(text: string) {
  fireEvent.change(screen.getByPlaceholderText("搜索技能..."), { target: { value: text } });
  await settle();
}

describe("SkillsPage installed tab", () => {
  it("lists the installed skills with their kinds", async () => {
    const { callsOf } = await showSkills({
      get_skills_list: skillsText([
        installedSkill("pdf", "builtin", "BUILTIN"),
        installedSkill("notes", "local", "local"),
        { ...installedSkill("web-search"), description: "" },
      ]),
    });
    expect(callsOf("get_skills_list")[0][1]).toEqual({});
    expect(button("已安装 (3)")).toHaveAttribute("aria-pressed", "true");

    expect(inCard("pdf").getByText("官方")).toBeInTheDocument();
    expect(inCard("pdf").queryByText("已安装")).not.toBeInTheDocument();
    expect(cardButtons("pdf")).toEqual(["详情"]);

    expect(inCard("notes").getByText("本地")).toBeInTheDocument();
    expect(inCard("notes").getByText("已安装")).toBeInTheDocument();
    expect(cardButtons("notes")).toEqual(["详情", "移除"]);

    expect(inCard("web-search").getByText("暂无描述")).toBeInTheDocument();
    expect(inCard("web-search").getByText("hub")).toBeInTheDocument();
    expect(cardButtons("web-search")).toEqual(["详情", "移除"]);
  });

  it.each([
    ["a rejection", () => {
      throw "wsl failed";
    }, "wsl failed"],
    ["text that is not JSON", "Traceback: agent crashed", expect.any(SyntaxError)],
  ])("shows the empty list after %s and writes it to the console", async (_case, answer, logged) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showSkills({ get_skills_list: answer });
    expect(screen.getByText("暂无已安装的技能")).toBeInTheDocument();
    expect(button("已安装 (0)")).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith("加载已安装技能失败:", logged);
  });

  it("shows a spinner while loading, and reloads when the tab comes back or on refresh", async () => {
    const list = deferred<string>();
    const answers = [list.promise];
    const { callsOf } = await showSkills({
      get_skills_list: () => answers.shift() ?? skillsText([installedSkill("pdf")]),
      browse_skills: skillsText([]),
    });
    expect(screen.getByTestId("spinner")).toBeInTheDocument();
    await act(async () => list.resolve(skillsText([])));
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();

    await openHub();
    fireEvent.click(button("已安装 (0)"));
    await settle();
    expect(card("pdf")).toBeDefined();
    fireEvent.click(screen.getByTestId("skills-refresh"));
    await settle();
    expect(callsOf("get_skills_list")).toHaveLength(3);
  });

  it("removes a skill and reloads the list; a failed removal changes nothing", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const listed = { current: [installedSkill("notes"), installedSkill("web-search")] };
    const removal = { current: deferred<string>() };
    const { callsOf } = await showSkills({
      get_skills_list: () => skillsText(listed.current),
      uninstall_skill: () => removal.current.promise,
    });
    fireEvent.click(inCard("web-search").getByRole("button", { name: "移除" }));
    expect(callsOf("uninstall_skill")[0][1]).toEqual({ name: "web-search" });
    expect(inCard("web-search").getByRole("button", { name: "移除" })).toBeDisabled();
    expect(within(inCard("web-search").getByRole("button", { name: "移除" })).getByTestId("spinner")).toBeInTheDocument();
    expect(inCard("notes").getByRole("button", { name: "移除" })).toBeEnabled();

    listed.current = [installedSkill("notes")];
    await act(async () => removal.current.resolve("移除成功"));
    expect(cards()).toHaveLength(1);
    expect(button("已安装 (1)")).toBeInTheDocument();

    removal.current = deferred<string>();
    fireEvent.click(inCard("notes").getByRole("button", { name: "移除" }));
    await act(async () => removal.current.reject("移除失败: not installed"));
    expect(error).toHaveBeenCalledWith("移除技能失败:", "移除失败: not installed");
    expect(callsOf("get_skills_list")).toHaveLength(2);
    expect(inCard("notes").getByRole("button", { name: "移除" })).toBeEnabled();
  });
});

describe("SkillsPage hub tab", () => {
  it("lists the hub twice when switching to an empty hub, with trust badges", async () => {
    const { callsOf } = await showSkills({
      browse_skills: skillsText([hubSkill("a", "4.5"), hubSkill("b", "★★★"), hubSkill("c", "community"), hubSkill("d", "4.5", true)]),
    });
    await openHub();
    expect(callsOf("browse_skills").map(([, args]) => args)).toEqual([
      { page: 1, size: 27, source: "all" },
      { page: 1, size: 27, source: "all" },
    ]);
    expect(button("浏览 Hub")).toHaveAttribute("aria-pressed", "true");
    expect(button("全部")).toHaveAttribute("aria-pressed", "true");
    expect(["a", "b", "c", "d"].map((name) => inCard(name).queryByTestId("trust-badge")?.textContent ?? null)).toEqual([
      "4.5",
      "3",
      null,
      "4.5",
    ]);
    expect(cardButtons("a")).toEqual(["详情", "安装"]);
    expect(cardButtons("d")).toEqual(["详情"]);
    expect(inCard("a").queryByText("已安装")).not.toBeInTheDocument();

    // With entries already listed, coming back loads once.
    fireEvent.click(button("已安装 (0)"));
    await openHub();
    expect(callsOf("browse_skills")).toHaveLength(3);
  });

  it("searches once, 300 ms after the last keystroke; clearing the box lists again at once", async () => {
    const { callsOf } = await showSkills({
      browse_skills: skillsText([hubSkill("listed")]),
      search_hub_skills: resultsText([{ name: "found", description: "", source: "github", installed: false }]),
    });
    await openHub();
    fireEvent.click(button("GitHub"));
    await settle();
    expect(callsOf("browse_skills").at(-1)?.[1]).toEqual({ page: 1, size: 27, source: "github" });

    await type("w");
    await settle(200);
    await type("we");
    await settle(200);
    await type("web ");
    expect(screen.getByTestId("spinner")).toBeInTheDocument();
    await settle(299);
    expect(callsOf("search_hub_skills")).toHaveLength(0);
    await settle(1);
    expect(callsOf("search_hub_skills").map(([, args]) => args)).toEqual([{ query: "web ", source: "github", limit: 50 }]);
    expect(card("found")).toBeDefined();
    expect(inCard("found").queryByTestId("trust-badge")).not.toBeInTheDocument();

    const listings = callsOf("browse_skills").length;
    await type("");
    expect(callsOf("browse_skills")).toHaveLength(listings + 1);
    expect(card("listed")).toBeDefined();

    // A blank text lists instead of searching.
    await type("   ");
    expect(callsOf("browse_skills")).toHaveLength(listings + 2);
    await settle(1000);
    expect(callsOf("search_hub_skills")).toHaveLength(1);
  });

  it("lists and searches the mirror through browse_mirror_skills", async () => {
    const { callsOf } = await showSkills({
      browse_skills: skillsText([]),
      browse_mirror_skills: ({ search }: Record<string, unknown>) => skillsText([hubSkill(search ? `mirror-${search}` : "mirror-listed")]),
    });
    await openHub();
    fireEvent.click(button("ClawHub镜像"));
    await settle();
    expect(callsOf("browse_mirror_skills").map(([, args]) => args)).toEqual([{ page: 1, size: 27, search: null }]);
    expect(card("mirror-listed")).toBeDefined();

    await type("pdf");
    await settle(300);
    expect(callsOf("browse_mirror_skills").at(-1)?.[1]).toEqual({ page: 1, size: 27, search: "pdf" });
    expect(callsOf("search_hub_skills")).toHaveLength(0);
    expect(card("mirror-pdf")).toBeDefined();

    // The refresh button lists, whatever the search text.
    fireEvent.click(screen.getByTestId("skills-refresh"));
    await settle();
    expect(callsOf("browse_mirror_skills").at(-1)?.[1]).toEqual({ page: 1, size: 27, search: null });
  });

  it("leaving the tab cancels a pending search", async () => {
    const { callsOf } = await showSkills({ browse_skills: skillsText([hubSkill("a")]), search_hub_skills: resultsText([]) });
    await openHub();
    await type("pdf");
    fireEvent.click(button("已安装 (0)"));
    await settle(1000);
    expect(callsOf("search_hub_skills")).toHaveLength(0);
  });

  it.each([
    ["listing", "browse_skills", "", "加载 Hub 技能失败:"],
    ["search", "search_hub_skills", "pdf", "搜索技能失败:"],
  ])("a failed %s shows the empty list and writes to the console", async (_case, command, text, message) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showSkills({
      browse_skills: skillsText([hubSkill("a")]),
      search_hub_skills: resultsText([hubSkill("b")]),
      [command]: () => {
        throw "agent failed";
      },
    });
    await openHub();
    if (text) {
      await type(text);
      await settle(300);
    }
    expect(screen.getByText("未找到技能")).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith(message, "agent failed");
  });

  it("installs from the hub: every entry of that name is marked, and the installed list reloads", async () => {
    const installedNow = { current: [] as InstalledSkillEntry[] };
    const install = deferred<string>();
    const { callsOf } = await showSkills({
      get_skills_list: () => skillsText(installedNow.current),
      browse_mirror_skills: skillsText([hubSkill("twice"), hubSkill("other"), hubSkill("twice")]),
      browse_skills: skillsText([]),
      install_skill: () => install.promise,
    });
    await openHub();
    fireEvent.click(button("ClawHub镜像"));
    await settle();
    fireEvent.click(within(cards()[0]).getByRole("button", { name: "安装" }));
    expect(callsOf("install_skill")[0][1]).toEqual({ name: "twice", source: "hub" });
    for (const index of [0, 2]) expect(within(cards()[index]).getByRole("button", { name: "安装" })).toBeDisabled();
    expect(within(cards()[1]).getByRole("button", { name: "安装" })).toBeEnabled();

    installedNow.current = [installedSkill("twice")];
    await act(async () => install.resolve("安装成功"));
    expect(cards().map((node) => within(node).queryByRole("button", { name: "安装" }) !== null)).toEqual([false, true, false]);
    expect(callsOf("get_skills_list")).toHaveLength(2);
    expect(button("已安装 (1)")).toBeInTheDocument();
  });

  it("a failed install changes nothing", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showSkills({
      browse_skills: skillsText([hubSkill("a")]),
      install_skill: () => {
        throw "安装失败: no such skill";
      },
    });
    await openHub();
    fireEvent.click(inCard("a").getByRole("button", { name: "安装" }));
    await settle();
    expect(error).toHaveBeenCalledWith("安装技能失败:", "安装失败: no such skill");
    expect(inCard("a").getByRole("button", { name: "安装" })).toBeEnabled();
  });
});

describe("SkillDetailDialog", () => {
  it("shows a spinner until the detail arrives, then its fields", async () => {
    const answer = deferred<string>();
    const { callsOf } = await showSkills({
      get_skills_list: skillsText([{ ...installedSkill("web-search"), description: "from the card" }]),
      inspect_skill: () => answer.promise,
    });
    fireEvent.click(inCard("web-search").getByRole("button", { name: "详情" }));
    expect(callsOf("inspect_skill")[0][1]).toEqual({ name: "web-search" });
    expect(within(dialog()).getByTestId("spinner")).toBeInTheDocument();
    expect(within(dialog()).getByText("web-search")).toBeInTheDocument();

    await act(async () => answer.resolve(JSON.stringify(detail({ author: "orvane", version: "1.2" }))));
    const labels = within(dialog()).getAllByRole("term").map((node) => node.textContent);
    expect(labels).toEqual(["来源", "作者", "版本", "描述", "内容"]);
    expect(within(dialog()).getByText("from the card")).toBeInTheDocument();
    expect(within(dialog()).getByText(/# Body/).tagName).toBe("PRE");
    expect(within(dialog()).getByText(/# Body/).textContent).toBe("# Body\nline two");
    expect(within(dialog()).getAllByRole("button").map((node) => node.textContent)).toEqual(["", "关闭", "移除"]);
  });

  it.each([
    ["an official skill", installedSkill("pdf", "builtin", "BUILTIN"), ["官方"], ["", "关闭"]],
    ["a local skill", installedSkill("notes", "local", "local"), [], ["", "关闭"]],
  ])("offers no removal for %s", async (_case, skill, badges, buttons) => {
    await showSkills({ get_skills_list: skillsText([skill]), inspect_skill: JSON.stringify(detail({ license: "MIT" })) });
    fireEvent.click(inCard(skill.name).getByRole("button", { name: "详情" }));
    await settle();
    expect(within(dialog()).queryAllByText(/^(官方|本地)$/).map((node) => node.textContent)).toEqual(badges);
    expect(within(dialog()).getAllByRole("button").map((node) => node.textContent)).toEqual(buttons);
    expect(within(dialog()).getByText("MIT")).toBeInTheDocument();
  });

  it("installs from the footer and closes at once; shows the trust badge of a hub entry", async () => {
    const { callsOf } = await showSkills({
      browse_skills: skillsText([{ ...hubSkill("a", "4.5") }]),
      inspect_skill: JSON.stringify(detail({ description: "from the detail" })),
      install_skill: () => new Promise(() => {}),
    });
    await openHub();
    fireEvent.click(inCard("a").getByRole("button", { name: "详情" }));
    await settle();
    expect(within(dialog()).getByTestId("trust-badge")).toHaveTextContent("4.5");
    expect(within(dialog()).getByText("from the detail")).toBeInTheDocument();
    fireEvent.click(within(dialog()).getByRole("button", { name: "安装" }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(callsOf("install_skill")[0][1]).toEqual({ name: "a", source: "hub" });

    // While the skill is busy the footer's button is disabled.
    fireEvent.click(inCard("a").getByRole("button", { name: "详情" }));
    await settle();
    expect(within(dialog()).getByRole("button", { name: "安装" })).toBeDisabled();
  });

  it("keeps its spinner after a failure, and a late answer does not reach the next dialog", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const late = deferred<string>();
    const answers: Record<string, () => unknown> = {
      broken: () => {
        throw "技能不存在或无法获取详情";
      },
      slow: () => late.promise,
      next: () => new Promise(() => {}),
    };
    await showSkills({
      get_skills_list: skillsText(["broken", "slow", "next"].map((name) => installedSkill(name))),
      inspect_skill: ({ name }: Record<string, unknown>) => answers[name as string](),
    });
    fireEvent.click(inCard("broken").getByRole("button", { name: "详情" }));
    await settle();
    expect(error).toHaveBeenCalledWith("获取技能详情失败:", "技能不存在或无法获取详情");
    expect(within(dialog()).getByTestId("spinner")).toBeInTheDocument();
    fireEvent.click(within(dialog()).getByRole("button", { name: "关闭" }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();

    fireEvent.click(inCard("slow").getByRole("button", { name: "详情" }));
    fireEvent.click(screen.getByTestId("dialog-close"));
    fireEvent.click(inCard("next").getByRole("button", { name: "详情" }));
    await act(async () => late.resolve(JSON.stringify(detail({ author: "slow author" }))));
    expect(within(dialog()).getByText("next")).toBeInTheDocument();
    expect(within(dialog()).getByTestId("spinner")).toBeInTheDocument();
    expect(screen.queryByText("slow author")).not.toBeInTheDocument();
  });
});

describe("SkillsPage outside the application", () => {
  it("makes no call and shows the empty lists", async () => {
    vi.useFakeTimers();
    render(<SkillsPage />);
    await settle();
    expect(screen.getByText("暂无已安装的技能")).toBeInTheDocument();
    fireEvent.click(button("浏览 Hub"));
    await type("pdf");
    await settle(300);
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();
    expect(screen.getByText("未找到技能")).toBeInTheDocument();
  });
});
