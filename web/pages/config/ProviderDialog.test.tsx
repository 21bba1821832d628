import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { ConfiguredProvider } from "../../lib/types";
import { installHost, type Answers } from "../../test/host";
import { ProviderDialog } from "./ProviderDialog";
import { ANTHROPIC, CATALOGUE, configuredModel, configuredProvider, OPENROUTER } from "../../test/providerRecords";

const scrollIntoView = vi.fn();
beforeEach(() => {
  scrollIntoView.mockReset();
  // jsdom lays nothing out and has no scrolling of its own.
  Element.prototype.scrollIntoView = scrollIntoView;
});

function showDialog(editing: ConfiguredProvider | null = null, answers: Answers = { save_provider: "ok" }) {
  const host = installHost(answers);
  const onClose = vi.fn();
  const onSaved = vi.fn();
  render(<ProviderDialog officialProviders={CATALOGUE} editingProvider={editing} onClose={onClose} onSaved={onSaved} />);
  return { ...host, onClose, onSaved };
}

/** A button by its own text, else by its label (text queries stay fast on large forms). */
const button = (name: string) =>
  screen.queryByText(name, { selector: "button" }) ?? screen.getByLabelText(name, { selector: "button" });
const field = (label: RegExp) => screen.getByLabelText(label) as HTMLInputElement;
const type = (label: RegExp, value: string) => fireEvent.change(field(label), { target: { value } });
const choose = (presetName: string) => fireEvent.click(screen.getByText(presetName).closest("button")!);
const savedArgs = (callsOf: (command: "save_provider") => unknown[][]) => callsOf("save_provider").map(([, args]) => args);

describe("ProviderDialog adding", () => {
  it("offers the catalogue, then saves a preset with its key and recommended model", async () => {
    const { callsOf, onSaved, onClose } = showDialog();
    expect(screen.getByRole("heading", { name: "添加 AI Provider" })).toBeInTheDocument();
    expect(screen.getByText("官方 Provider")).toBeInTheDocument();
    expect(screen.getByText("自定义 Provider (兼容 OpenAI/Anthropic API)")).toBeInTheDocument();
    expect(screen.getAllByText("2 个模型")).toHaveLength(2);

    choose("OpenRouter");
    expect(screen.getByRole("heading", { name: "配置 OpenRouter" })).toBeInTheDocument();
    expect(field(/Provider 名称/).value).toBe("openrouter");
    expect(field(/API 地址/).value).toBe("https://openrouter.ai/api/v1");
    expect(screen.getByText("(已选 1 个)")).toBeInTheDocument();
    expect(field(/^API Key/)).toHaveAttribute("type", "password");
    expect(screen.queryByText("(可选)")).not.toBeInTheDocument();

    type(/^API Key/, "sk-or-v1-0123456789");
    fireEvent.click(button("显示 API Key"));
    expect(field(/^API Key/)).toHaveAttribute("type", "text");

    fireEvent.click(button("保存"));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(onSaved).toHaveBeenCalled();
    expect(savedArgs(callsOf)).toEqual([
      {
        providerName: "openrouter",
        baseUrl: "https://openrouter.ai/api/v1",
        apiKey: "sk-or-v1-0123456789",
        apiType: "openai-completions",
        models: [
          {
            id: "anthropic/claude-opus-4-5",
            name: "Claude Opus 4.5",
            api: "openai-completions",
            input: ["text", "image"],
            context_window: 200000,
            max_tokens: 8192,
            reasoning: false,
            cost: null,
          },
        ],
      },
    ]);
    expect(console.info).toHaveBeenCalledWith(expect.stringContaining("[App] [info]"), "✓ Provider openrouter 已保存");
  });

  it("adds custom models by button and Enter, lists them as chips and removes them", async () => {
    const { callsOf } = showDialog();
    choose("Anthropic Claude");
    const input = screen.getByPlaceholderText("输入自定义模型 ID");
    expect(button("添加模型")).toBeDisabled();
    fireEvent.change(input, { target: { value: "claude-x" } });
    fireEvent.click(button("添加模型"));
    fireEvent.change(input, { target: { value: "claude-y" } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect((input as HTMLInputElement).value).toBe("");
    expect(screen.getByText("(已选 3 个)")).toBeInTheDocument();
    fireEvent.click(button("移除 claude-x"));
    fireEvent.click(screen.getByText("Claude Sonnet 4.5").closest("button")!);
    fireEvent.click(screen.getByText("Claude Opus 4.5").closest("button")!);

    fireEvent.click(button("保存"));
    await waitFor(() => expect(callsOf("save_provider")).toHaveLength(1));
    const [args] = savedArgs(callsOf) as { models: { id: string; name: string; context_window: number }[] }[];
    expect(args.models.map(({ id, name, context_window }) => [id, name, context_window])).toEqual([
      ["claude-y", "claude-y", 200000],
      ["claude-sonnet-4-5-20250929", "Claude Sonnet 4.5", 200000],
    ]);
  });

  it("stops a clashing save at the override warning; 仍然保存 saves under the official name", async () => {
    const { callsOf } = showDialog();
    choose("Anthropic Claude");
    type(/API 地址/, "https://proxy.example.org");
    expect(screen.getByText("⚠️ 您使用的是官方 Provider 名称，但修改了 API 地址。建议使用不同的名称以避免配置冲突。")).toBeInTheDocument();
    expect(button("使用建议名称: anthropic-custom")).toBeInTheDocument();

    fireEvent.click(button("保存"));
    expect(
      screen.getByText('⚠️ 您使用的是官方 Provider 名称 "anthropic"，但修改了 API 地址。 这可能导致配置被 Orvane 内置设置覆盖。'),
    ).toBeInTheDocument();
    expect(screen.getByText('建议使用不同的名称，如 "anthropic-custom"')).toBeInTheDocument();
    expect(screen.queryByText("保存", { selector: "button" })).not.toBeInTheDocument();
    expect(callsOf("save_provider")).toHaveLength(0);

    fireEvent.click(button("仍然保存"));
    await waitFor(() => expect(callsOf("save_provider")).toHaveLength(1));
    expect(savedArgs(callsOf)[0]).toMatchObject({ providerName: "anthropic", baseUrl: "https://proxy.example.org" });
  });

  it("renames from the warning, keeps it shown, and 取消 hides it", () => {
    showDialog();
    choose("Anthropic Claude");
    type(/API 地址/, "https://proxy.example.org");
    fireEvent.click(button("保存"));
    fireEvent.click(button("使用建议名称"));
    expect(field(/Provider 名称/).value).toBe("anthropic-custom");
    expect(button("仍然保存")).toBeInTheDocument();
    fireEvent.click(screen.getAllByText("取消", { selector: "button" })[0]);
    expect(screen.queryByText("仍然保存", { selector: "button" })).not.toBeInTheDocument();
    expect(button("保存")).toBeEnabled();
  });

  it("warns for a custom provider typed with an official name, with nothing to suggest", () => {
    showDialog();
    fireEvent.click(button("自定义 Provider (兼容 OpenAI/Anthropic API)"));
    expect(screen.getByRole("heading", { name: "配置 自定义 Provider" })).toBeInTheDocument();
    expect(screen.getByText("(可选)")).toBeInTheDocument();
    type(/Provider 名称/, "openai");
    type(/API 地址/, "https://other.example.org/v1");
    fireEvent.click(button("使用建议名称:"));
    expect(field(/Provider 名称/).value).toBe("openai");
  });

  it("shows a failed save in the dialog and stays open", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const { onClose, onSaved } = showDialog(null, {
      save_provider: () => {
        throw "写入配置失败: disk full";
      },
    });
    choose("OpenAI");
    fireEvent.click(button("保存"));
    expect(await screen.findByText("保存失败: 写入配置失败: disk full")).toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
    expect(onSaved).not.toHaveBeenCalled();
    expect(button("保存")).toBeEnabled();
    expect(error).toHaveBeenCalledWith(expect.stringContaining("[App] [error]"), "保存 Provider 失败", "写入配置失败: disk full");
  });

  it("disables saving until name, address and a model are given, and clears errors on edits", () => {
    showDialog();
    fireEvent.click(button("自定义 Provider (兼容 OpenAI/Anthropic API)"));
    expect(button("保存")).toBeDisabled();
    type(/Provider 名称/, "mine");
    type(/API 地址/, "http://127.0.0.1:9000/v1");
    expect(button("保存")).toBeDisabled();
    fireEvent.change(screen.getByPlaceholderText("输入自定义模型 ID"), { target: { value: "m" } });
    fireEvent.click(button("添加模型"));
    expect(button("保存")).toBeEnabled();
  });

  it("goes back to the catalogue without losing the fields", () => {
    showDialog();
    choose("OpenAI");
    type(/^API Key/, "sk-abc");
    fireEvent.click(button("返回"));
    expect(screen.getByRole("heading", { name: "添加 AI Provider" })).toBeInTheDocument();
    fireEvent.click(button("自定义 Provider (兼容 OpenAI/Anthropic API)"));
    expect(field(/^API Key/).value).toBe("sk-abc");
  });

  it.each([
    ["✕", () => fireEvent.click(button("关闭"))],
    ["取消", () => fireEvent.click(button("取消"))],
    ["a click outside", () => fireEvent.click(screen.getByTestId("dialog-backdrop"))],
  ])("closes without saving on %s", (_case, close) => {
    const { onClose, calls } = showDialog();
    fireEvent.click(screen.getByRole("dialog"));
    expect(onClose).not.toHaveBeenCalled();
    close();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(calls()).toEqual([]);
  });
});

describe("ProviderDialog documentation link", () => {
  it("opens the preset's documentation through the host", () => {
    const { host } = showDialog();
    choose("Anthropic Claude");
    fireEvent.click(button("查看官方文档"));
    expect(host.openUrl).toHaveBeenCalledWith(ANTHROPIC.docs_url);
  });

  it("opens a new window of the page when the host cannot", async () => {
    const { host } = showDialog();
    vi.mocked(host.openUrl).mockRejectedValueOnce("not allowed");
    const open = vi.spyOn(window, "open").mockImplementation(() => null);
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    choose("OpenRouter");
    fireEvent.click(button("查看官方文档"));
    await waitFor(() => expect(open).toHaveBeenCalled());
    expect(open.mock.calls[0][0]).toBe(OPENROUTER.docs_url);
    expect(error).toHaveBeenCalledWith("打开链接失败:", "not allowed");
  });

  it("is absent for a preset without documentation", () => {
    showDialog();
    choose("Ollama (本地)");
    expect(screen.queryByText("查看官方文档")).not.toBeInTheDocument();
  });
});

describe("ProviderDialog editing", () => {
  const stored = configuredProvider("openai", {
    base_url: "https://api.openai.com/v1",
    has_api_key: true,
    api_key_masked: "sk-a...wxyz",
    models: [
      configuredModel("openai", "gpt-4o", { name: "GPT-4o" }),
      configuredModel("openai", "ft-1", { name: "Fine tune", context_window: 16000, max_tokens: 1000 }),
    ],
  });

  it("keeps the name fixed, shows the stored key, and sends a null key when left empty", async () => {
    const { callsOf, onClose } = showDialog(stored);
    expect(screen.getByRole("heading", { name: "编辑 Provider: openai" })).toBeInTheDocument();
    expect(field(/Provider 名称/)).toBeDisabled();
    expect(screen.getByText("Provider 名称不可修改，如需更改请删除后重新创建")).toBeInTheDocument();
    expect(screen.getByText("sk-a...wxyz")).toBeInTheDocument();
    expect(screen.getByText("✓ 已配置")).toBeInTheDocument();
    expect(screen.getByText("💡 如果不需要更改 API Key，请保持为空")).toBeInTheDocument();
    expect(field(/^API Key/).placeholder).toBe("留空保持原有 API Key 不变，或输入新的 Key");
    expect(screen.queryByText("返回", { selector: "button" })).not.toBeInTheDocument();
    expect(screen.getByText("ft-1")).toBeInTheDocument();

    fireEvent.click(button("更新"));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(savedArgs(callsOf)[0]).toMatchObject({
      providerName: "openai",
      apiKey: null,
      models: [
        { id: "gpt-4o", name: "GPT-4o", context_window: 128000, max_tokens: 4096 },
        { id: "ft-1", name: "Fine tune", context_window: 16000, max_tokens: 1000 },
      ],
    });
    expect(console.info).toHaveBeenCalledWith(expect.any(String), "✓ Provider openai 已更新");
  });

  it("still warns about a changed official address, but offers no rename", async () => {
    const { callsOf } = showDialog(stored);
    type(/API 地址/, "https://proxy.example.org/v1");
    expect(screen.queryByText(/建议使用不同的名称以避免配置冲突/)).not.toBeInTheDocument();
    fireEvent.click(button("更新"));
    expect(button("仍然保存")).toBeInTheDocument();
    expect(screen.queryByText("使用建议名称", { selector: "button" })).not.toBeInTheDocument();
    fireEvent.click(button("仍然保存"));
    await waitFor(() => expect(callsOf("save_provider")).toHaveLength(1));
    expect(savedArgs(callsOf)[0]).toMatchObject({ providerName: "openai", baseUrl: "https://proxy.example.org/v1" });
  });

  it("brings the override warning into view when the save stops at it, below a long form", () => {
    showDialog(stored);
    type(/API 地址/, "https://proxy.example.org/v1");
    expect(scrollIntoView).not.toHaveBeenCalled();
    fireEvent.click(button("更新"));
    const warning = button("仍然保存").closest('[role="alert"]');
    expect(scrollIntoView).toHaveBeenCalledTimes(1);
    expect(scrollIntoView.mock.contexts[0]).toBe(warning);
    // Shown again after 取消: in view again.
    fireEvent.click(screen.getAllByText("取消", { selector: "button" })[0]);
    fireEvent.click(button("更新"));
    expect(scrollIntoView).toHaveBeenCalledTimes(2);
  });
});
