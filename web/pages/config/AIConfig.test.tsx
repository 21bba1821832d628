import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { AiConfigOverview, AiTestResult } from "../../lib/types";
import { deferred, installHost, type Answers } from "../../test/host";
import { AIConfig } from "./AIConfig";
import { CATALOGUE, configuredModel, configuredProvider, overview } from "../../test/providerRecords";

const ROUTER = configuredProvider("openrouter", {
  base_url: "https://openrouter.ai/api/v1",
  has_api_key: true,
  api_key_masked: "sk-o...7890",
  models: [
    configuredModel("openrouter", "anthropic/claude-opus-4-5", { name: "Claude Opus 4.5" }),
    configuredModel("openrouter", "openai/gpt-4o", { name: "GPT-4o" }),
  ],
});
const PROXY = configuredProvider("anthropic", {
  base_url: "https://proxy.example.org",
  models: [configuredModel("anthropic", "claude-opus-4-5-20251101", { name: "Claude Opus 4.5" })],
});
const LOCAL = configuredProvider("lmstudio", { base_url: "http://127.0.0.1:1234/v1", models: [configuredModel("lmstudio", "qwen")] });

async function showPage(config: AiConfigOverview | (() => unknown), answers: Answers = {}) {
  const host = installHost({ get_official_providers: CATALOGUE, get_ai_config: config, ...answers });
  render(<AIConfig />);
  await screen.findByText("AI 模型配置");
  return host;
}

/** A button by its own text, else by its label (text queries stay fast on large forms). */
const button = (name: string) =>
  screen.queryByText(name, { selector: "button" }) ?? screen.getByLabelText(name, { selector: "button" });
const card = (name: string) => screen.getByTestId(`provider-${name}`);
const success = (fields: Partial<AiTestResult> = {}): AiTestResult => ({
  success: true,
  provider: "openrouter",
  model: "anthropic/claude-opus-4-5",
  response: "OK",
  error: null,
  latency_ms: 812,
  ...fields,
});

describe("AIConfig loading", () => {
  it("shows a spinner during the first load only, then the configuration", async () => {
    const config = deferred<AiConfigOverview>();
    const { callsOf } = installHost({ get_official_providers: CATALOGUE, get_ai_config: () => config.promise });
    render(<AIConfig />);
    expect(screen.getByTestId("spinner")).toBeInTheDocument();
    expect(screen.queryByText("AI 模型配置")).not.toBeInTheDocument();
    config.resolve(overview([ROUTER], "openrouter/anthropic/claude-opus-4-5"));

    expect(await screen.findByText("AI 模型配置")).toBeInTheDocument();
    expect(screen.getByTestId("primary-model")).toHaveTextContent("openrouter/anthropic/claude-opus-4-5");
    expect(screen.getByText("1 个 Provider")).toBeInTheDocument();
    expect(screen.getByText("2 个可用模型")).toBeInTheDocument();
    expect(callsOf("get_official_providers")).toEqual([["get_official_providers", {}]]);
    expect(console.info).toHaveBeenCalledWith(expect.stringContaining("[App] [info]"), "加载完成: 4 个官方 Provider, 1 个已配置");
  });

  it("shows the empty state when nothing is configured", async () => {
    await showPage(overview([]));
    expect(screen.getByTestId("primary-model")).toHaveTextContent("未设置");
    expect(screen.getByText("0 个 Provider")).toBeInTheDocument();
    expect(screen.getByText("还没有配置任何 AI Provider")).toBeInTheDocument();
    expect(screen.queryByText("可用模型列表")).not.toBeInTheDocument();
    fireEvent.click(button("添加第一个 Provider"));
    expect(screen.getByRole("dialog", { name: "添加 AI Provider" })).toBeInTheDocument();
  });

  it("shows a failed first load with 重试, and neither cards nor the empty state", async () => {
    let fail = true;
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await showPage(() => {
      if (fail) throw "解析配置失败: unexpected end";
      return overview([ROUTER]);
    });
    const box = screen.getByRole("alert");
    expect(within(box).getByText("加载配置失败")).toBeInTheDocument();
    expect(within(box).getByText("解析配置失败: unexpected end")).toBeInTheDocument();
    expect(screen.queryByText("还没有配置任何 AI Provider")).not.toBeInTheDocument();
    expect(screen.getByText("0 个可用模型")).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith(expect.stringContaining("[error]"), "加载 AI 配置失败", "解析配置失败: unexpected end");

    fail = false;
    fireEvent.click(button("重试"));
    expect(await screen.findByTestId("provider-openrouter")).toBeInTheDocument();
    expect(screen.queryByText("加载配置失败")).not.toBeInTheDocument();
  });

  it("keeps the last answers when a reload fails", async () => {
    let fail = false;
    vi.spyOn(console, "error").mockImplementation(() => {});
    await showPage(
      () => {
        if (fail) throw "boom";
        return overview([ROUTER]);
      },
      { delete_provider: "ok" },
    );
    fail = true;
    fireEvent.click(within(card("openrouter")).getByText("删除 Provider", { selector: "button" }));
    fireEvent.click(button("确认删除"));
    expect(await screen.findByText("加载配置失败")).toBeInTheDocument();
    expect(card("openrouter")).toBeInTheDocument();
    expect(screen.queryByTestId("spinner")).not.toBeInTheDocument();
  });

  it("lists the available models with the primary one marked", async () => {
    await showPage(overview([ROUTER, LOCAL], "lmstudio/qwen"));
    expect(screen.getByText("(3 个)")).toBeInTheDocument();
    const chips = screen.getAllByTestId("model-chip");
    expect(chips.map((chip) => [chip.textContent, chip.getAttribute("data-primary")])).toEqual([
      ["lmstudio/qwen", "true"],
      ["openrouter/anthropic/claude-opus-4-5", "false"],
      ["openrouter/openai/gpt-4o", "false"],
    ]);
    expect(within(chips[0]).getByTestId("primary-star")).toBeInTheDocument();
    expect(screen.getByText(/修改配置后需要重启服务生效/)).toBeInTheDocument();
    expect(screen.getByText("~/.orvane/orvane.json")).toBeInTheDocument();
  });
});

describe("ProviderCard", () => {
  it("shows icon, badges, key and models, and folds", async () => {
    await showPage(overview([ROUTER, PROXY, LOCAL], "openrouter/anthropic/claude-opus-4-5"));
    const router = card("openrouter");
    expect(within(router).getByText("🔄")).toBeInTheDocument();
    expect(within(router).getByText("已配置")).toBeInTheDocument();
    expect(within(router).queryByText("自定义地址")).not.toBeInTheDocument();
    expect(within(router).getByText("2 模型")).toBeInTheDocument();
    expect(within(router).getByText("sk-o...7890")).toBeInTheDocument();
    expect(within(router).getByText("主模型")).toBeInTheDocument();
    expect(within(router).getAllByText("设为主模型", { selector: "button" })).toHaveLength(1);

    const proxy = card("anthropic");
    expect(within(proxy).getByText("🟣")).toBeInTheDocument();
    expect(within(proxy).getByText("自定义地址")).toBeInTheDocument();
    expect(within(proxy).queryByText("已配置")).not.toBeInTheDocument();
    expect(within(proxy).queryByText("API Key:")).not.toBeInTheDocument();

    const local = card("lmstudio");
    expect(within(local).getByText("🔌")).toBeInTheDocument();
    fireEvent.click(within(local).getByText("lmstudio", { selector: "button span" }));
    expect(within(local).queryByText("lmstudio/qwen")).not.toBeInTheDocument();
    expect(within(local).getByText("编辑 Provider", { selector: "button" })).toBeInTheDocument();
  });

  it("deletes after confirmation and reloads", async () => {
    let providers = [ROUTER, LOCAL];
    const { callsOf } = await showPage(() => overview(providers), {
      delete_provider: () => {
        providers = [LOCAL];
        return "Provider openrouter 已删除";
      },
    });
    fireEvent.click(within(card("openrouter")).getByText("删除 Provider", { selector: "button" }));
    expect(screen.getByText('⚠️ 确定要删除 Provider "openrouter" 吗？这将同时删除其下所有模型配置。')).toBeInTheDocument();
    fireEvent.click(button("确认删除"));
    await waitFor(() => expect(screen.queryByTestId("provider-openrouter")).not.toBeInTheDocument());
    expect(callsOf("delete_provider")).toEqual([["delete_provider", { providerName: "openrouter" }]]);
    expect(callsOf("get_ai_config")).toHaveLength(2);
  });

  it("shows a failed deletion in the card until 取消", async () => {
    await showPage(overview([ROUTER]), {
      delete_provider: () => {
        throw "写入配置失败: read-only";
      },
    });
    fireEvent.click(button("删除 Provider"));
    fireEvent.click(button("确认删除"));
    expect(await screen.findByText("删除失败: 写入配置失败: read-only")).toBeInTheDocument();
    expect(button("确认删除")).toBeEnabled();
    fireEvent.click(button("取消"));
    expect(screen.queryByText(/删除失败/)).not.toBeInTheDocument();
    fireEvent.click(button("删除 Provider"));
    expect(screen.queryByText(/删除失败/)).not.toBeInTheDocument();
  });

  it("opens the dialog for editing its provider", async () => {
    await showPage(overview([ROUTER]));
    fireEvent.click(button("编辑 Provider"));
    expect(screen.getByRole("heading", { name: "编辑 Provider: openrouter" })).toBeInTheDocument();
    fireEvent.click(button("关闭"));
    fireEvent.click(button("添加 Provider"));
    expect(screen.getByRole("heading", { name: "添加 AI Provider" })).toBeInTheDocument();
  });
});

describe("AIConfig primary model", () => {
  it("sets a model as primary by its full id and reloads", async () => {
    let primary: string | null = null;
    const { callsOf } = await showPage(() => overview([ROUTER], primary), {
      set_primary_model: ({ modelId }: Record<string, unknown>) => {
        primary = modelId as string;
        return `主模型已设置为 ${primary}`;
      },
    });
    fireEvent.click(within(card("openrouter")).getAllByText("设为主模型", { selector: "button" })[1]);
    await waitFor(() => expect(screen.getByTestId("primary-model")).toHaveTextContent("openrouter/openai/gpt-4o"));
    expect(callsOf("set_primary_model")).toEqual([["set_primary_model", { modelId: "openrouter/openai/gpt-4o" }]]);
  });

  it("alerts a failure", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    await showPage(overview([ROUTER]), {
      set_primary_model: () => {
        throw "Provider openrouter 配置不存在";
      },
    });
    fireEvent.click(screen.getAllByText("设为主模型", { selector: "button" })[0]);
    await waitFor(() => expect(alert).toHaveBeenCalledWith("设置失败: Provider openrouter 配置不存在"));
  });
});

describe("AIConfig connection test", () => {
  it("needs a primary model", async () => {
    await showPage(overview([ROUTER]));
    expect(button("测试连接")).toBeDisabled();
  });

  it("shows a success with its latency and answer, and 关闭 drops it", async () => {
    const answer = deferred<AiTestResult>();
    await showPage(overview([ROUTER], "openrouter/anthropic/claude-opus-4-5"), { test_ai_connection: () => answer.promise });
    fireEvent.click(button("测试连接"));
    expect(button("测试连接")).toBeDisabled();
    expect(within(button("测试连接")).getByTestId("spinner")).toBeInTheDocument();
    await act(async () => answer.resolve(success()));

    const box = screen.getByTestId("test-result");
    expect(within(box).getByText("连接成功")).toBeInTheDocument();
    expect(within(box).getByText("响应时间: 812ms")).toBeInTheDocument();
    expect(within(box).getByText("AI 响应:")).toBeInTheDocument();
    expect(within(box).getByText("OK")).toBeInTheDocument();
    expect(within(box).queryByText("错误信息:")).not.toBeInTheDocument();
    expect(console.log).toHaveBeenCalledWith(expect.stringContaining("[App] [action]"), "测试 AI 连接", "");
    expect(console.info).toHaveBeenCalledWith(expect.any(String), "✅ AI 连接测试成功，延迟: 812ms");
    fireEvent.click(within(box).getByText("关闭", { selector: "button" }));
    expect(screen.queryByTestId("test-result")).not.toBeInTheDocument();
  });

  it.each([
    ["a failed answer", () => success({ success: false, response: null, error: "API Key not configured", latency_ms: null }), "API Key not configured"],
    [
      "a rejected call",
      () => {
        throw "解析结果失败: EOF - 输出: garbage";
      },
      "解析结果失败: EOF - 输出: garbage",
    ],
  ])("shows %s in red without a latency", async (_case, answer, text) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    await showPage(overview([ROUTER], "openrouter/anthropic/claude-opus-4-5"), { test_ai_connection: answer });
    fireEvent.click(button("测试连接"));
    const box = await screen.findByTestId("test-result");
    expect(within(box).getByText("连接失败")).toBeInTheDocument();
    expect(within(box).getByText("错误信息:")).toBeInTheDocument();
    expect(within(box).getByText(text)).toBeInTheDocument();
    expect(within(box).queryByText(/响应时间/)).not.toBeInTheDocument();
  });

  it("shows no latency line for a zero latency", async () => {
    await showPage(overview([ROUTER], "openrouter/anthropic/claude-opus-4-5"), { test_ai_connection: success({ latency_ms: 0 }) });
    fireEvent.click(button("测试连接"));
    expect(await screen.findByText("连接成功")).toBeInTheDocument();
    expect(screen.queryByText(/响应时间/)).not.toBeInTheDocument();
  });
});

describe("AIConfig saving from the dialog", () => {
  it("reloads after a save, and the card still shows its key after an edit with an empty key field", async () => {
    const { callsOf } = await showPage(overview([ROUTER]), { save_provider: "Provider openrouter 已保存" });
    fireEvent.click(button("编辑 Provider"));
    fireEvent.click(button("更新"));
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    await waitFor(() => expect(callsOf("get_ai_config")).toHaveLength(2));
    expect(callsOf("save_provider")[0][1]).toMatchObject({ apiKey: null });
    expect(within(card("openrouter")).getByText("已配置")).toBeInTheDocument();
  });
});
