// The AI provider page against the real back end on the installed testbed: the provider store,
// the agent's config.yaml and .env in the distribution's home, and the connection test run by
// the agent's Python against the stand-in model endpoint.
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { browserTests, distroFile, screenshot } from "./harness.mjs";

// Each wait ends as soon as its thing shows; a loaded machine runs every WSL call slowly.
const WAIT = 120000;

// Quotes of both kinds, a variable and a command substitution: none may be expanded on the way.
const KEY = `k"e'y$HOME$(id)`;
const MASKED = `k"e'...(id)`;
const START_ENDPOINT = '"$ORVANE_TESTBED_ROOT/agent/model-endpoint" start >/dev/null';
const EMPTY = "还没有配置任何 AI Provider";

const tests = browserTests();
let bridge;
let page;

async function openProviders(prepare = "true") {
  bridge = await tests.startBridge("installed", { prepare });
  page = await tests.openPage(bridge);
  await page.getByText("快捷操作").waitFor({ timeout: WAIT });
  await page.getByRole("navigation").getByRole("button", { name: "AI 配置" }).click();
  await page.getByText("AI 模型配置").waitFor({ timeout: WAIT });
}

const agentFile = (name) => distroFile(bridge, `.orvane/${name}`);
const store = () => JSON.parse(agentFile("orvane.json") || "{}");
const card = (name) => page.getByTestId(`provider-${name}`);
const primaryModel = (text) => page.getByTestId("primary-model").filter({ hasText: new RegExp(`^${text}$`) });

// The four sections that the sync writes at the head of config.yaml.
const syncedSections = (model, kind, baseUrl) =>
  `model:\n  default: "${model}"\n  provider: "${kind}"\n  base_url: "${baseUrl}"\n\n` +
  "terminal:\n  backend: local\n  cwd: /mnt/c/Users/Administrator\n  timeout: 180\n\n" +
  "memory:\n  memory_enabled: true\n  user_profile_enabled: true\n\n" +
  "display:\n  tool_progress: all\n";

describe("AI provider page", () => {
  test("a preset with a hostile key is saved, made primary into config.yaml and .env, and deleted", async () => {
    await openProviders();
    await page.getByText(EMPTY).waitFor({ timeout: WAIT });
    const configBefore = agentFile("config.yaml");
    const envBefore = agentFile(".env");

    await page.getByRole("button", { name: "添加 Provider", exact: true }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText("官方 Provider").waitFor();
    await dialog.getByRole("button", { name: /DeepSeek/ }).click();
    await dialog.getByText("配置 DeepSeek").waitFor();
    // The preset's one recommended model is chosen, its address filled in.
    assert.equal(await dialog.getByRole("button", { name: /DeepSeek V3/ }).getAttribute("aria-pressed"), "true");
    assert.equal(await dialog.getByRole("button", { name: /DeepSeek R1/ }).getAttribute("aria-pressed"), "false");
    const presetUrl = await dialog.getByLabel("API 地址").inputValue();
    assert.match(presetUrl, /^https:\/\//);
    await dialog.getByLabel("API Key", { exact: true }).fill(KEY);
    await dialog.getByRole("button", { name: "保存", exact: true }).click();

    // Saved with its key, but no primary model yet: the agent's files stay as they were.
    await card("deepseek").getByText("已配置").waitFor({ timeout: WAIT });
    assert.equal(await dialog.count(), 0);
    assert.equal(await card("deepseek").getByText(MASKED, { exact: true }).count(), 1);
    await page.getByText("1 个可用模型").waitFor();
    assert.equal(await page.getByTestId("primary-model").innerText(), "未设置");
    const saved = store().models.providers.deepseek;
    assert.equal(saved.apiKey, KEY);
    assert.equal(saved.baseUrl, presetUrl);
    assert.deepEqual(saved.models.map((m) => [m.id, m.name, m.contextWindow, m.maxTokens]), [["deepseek-chat", "DeepSeek V3", 128000, 8192]]);
    assert.equal(agentFile("config.yaml"), configBefore);
    assert.equal(agentFile(".env"), envBefore);

    // Making its model primary syncs the agent's files: a "custom" kind, whose key variable is
    // OPENAI_API_KEY, appended with the key exactly as typed; every other line and section stays.
    await card("deepseek").getByRole("button", { name: "设为主模型" }).click();
    await primaryModel("deepseek/deepseek-chat").waitFor({ timeout: WAIT });
    const config = agentFile("config.yaml");
    assert.ok(config.startsWith(syncedSections("deepseek-chat", "custom", presetUrl)), config);
    assert.match(config, /^browser:\n {2}backend: playwright\n/m);
    const envLines = envBefore.endsWith("\n") ? envBefore : `${envBefore}\n`;
    assert.equal(agentFile(".env"), `${envLines}OPENAI_API_KEY=${KEY}\n`);
    assert.ok(!bridge.log().includes(KEY), "the key reached the application log");
    await screenshot(page, "ai-provider-primary");

    // Deleting asks inside the card first; the primary model goes with it, the files stay.
    await card("deepseek").getByRole("button", { name: "删除 Provider" }).click();
    await card("deepseek").getByText(`⚠️ 确定要删除 Provider "deepseek" 吗？这将同时删除其下所有模型配置。`).waitFor();
    await card("deepseek").getByRole("button", { name: "确认删除" }).click();
    await page.getByText(EMPTY).waitFor({ timeout: WAIT });
    await primaryModel("未设置").waitFor();
    const left = store();
    assert.deepEqual(left.models.providers, {});
    assert.equal(left.agents.defaults.model.primary, null);
    assert.deepEqual(left.agents.defaults.models, {});
    assert.equal(agentFile("config.yaml"), config);
  });

  test("edited to the model endpoint past the override warning, the connection test succeeds, then fails with a refused key", async () => {
    await openProviders(START_ENDPOINT);
    const endpoint = readFileSync(join(bridge.state, "model-endpoint.url"), "utf8").trim();
    // The endpoint takes only this key, so a success shows that it arrived exactly.
    writeFileSync(join(bridge.state, "model-switches.json"), JSON.stringify({ accepted_keys: [KEY] }));
    await page.evaluate(async (key) => {
      const invoke = window.__ORVANE_HOST__.invoke;
      const deepseek = (await invoke("get_official_providers", {})).find((p) => p.id === "deepseek");
      const models = [{ id: "deepseek-chat", name: "DeepSeek V3", api: "openai-completions", input: ["text"], context_window: 128000, max_tokens: 8192, reasoning: false, cost: null }];
      await invoke("save_provider", { providerName: "deepseek", baseUrl: deepseek.default_base_url, apiKey: key, apiType: "openai-completions", models });
      await invoke("set_primary_model", { modelId: "deepseek/deepseek-chat" });
    }, KEY);
    await page.reload();
    await page.getByText("快捷操作").waitFor({ timeout: WAIT });
    await page.getByRole("navigation").getByRole("button", { name: "AI 配置" }).click();
    await primaryModel("deepseek/deepseek-chat").waitFor({ timeout: WAIT });

    // Editing keeps the name and the stored key; a preset's name on another address asks first.
    const edit = async (key) => {
      await card("deepseek").getByRole("button", { name: "编辑 Provider" }).click();
      const dialog = page.getByRole("dialog", { name: "编辑 Provider: deepseek" });
      await dialog.getByText("Provider 名称不可修改，如需更改请删除后重新创建").waitFor();
      assert.equal(await dialog.getByLabel("Provider 名称").isDisabled(), true);
      assert.equal(await dialog.getByText(MASKED, { exact: true }).count(), 1);
      await dialog.getByLabel("API 地址").fill(endpoint);
      if (key) await dialog.getByLabel("API Key", { exact: true }).fill(key);
      await dialog.getByRole("button", { name: "更新", exact: true }).click();
      await dialog.getByText(`⚠️ 您使用的是官方 Provider 名称 "deepseek"，但修改了 API 地址。 这可能导致配置被 Orvane 内置设置覆盖。`).waitFor();
      assert.equal(await dialog.getByRole("button", { name: "更新", exact: true }).count(), 0);
      assert.equal(await dialog.getByRole("button", { name: "使用建议名称", exact: true }).count(), 0);
      await dialog.getByRole("button", { name: "仍然保存" }).click();
      await dialog.waitFor({ state: "detached", timeout: WAIT });
    };
    await edit(null);
    await card("deepseek").getByText("自定义地址").waitFor({ timeout: WAIT });
    await card("deepseek").getByText(endpoint, { exact: true }).waitFor();
    assert.ok(agentFile("config.yaml").startsWith(syncedSections("deepseek-chat", "custom", endpoint)));
    assert.equal(agentFile(".env").split("\n").filter((l) => l.startsWith("OPENAI_API_KEY=")).join(), `OPENAI_API_KEY=${KEY}`);

    const testButton = page.getByRole("button", { name: "测试连接" });
    const result = page.getByTestId("test-result");
    await testButton.click();
    await result.getByText("连接成功").waitFor({ timeout: WAIT });
    assert.equal(await result.getByText("AI 响应:").count(), 1);
    assert.equal(await result.getByText("OK", { exact: true }).count(), 1);
    assert.equal(await result.getByText("错误信息:").count(), 0);
    await screenshot(page, "ai-provider-test-ok");

    // A new key replaces the one line of its variable; the endpoint refuses it.
    await result.getByRole("button", { name: "关闭" }).click();
    await result.waitFor({ state: "detached" });
    await edit("sk-refused-0000");
    await card("deepseek").getByText("sk-r...0000", { exact: true }).waitFor({ timeout: WAIT });
    assert.equal(agentFile(".env").split("\n").filter((l) => l.startsWith("OPENAI_API_KEY=")).join(), "OPENAI_API_KEY=sk-refused-0000");
    await testButton.click();
    await result.getByText("连接失败").waitFor({ timeout: WAIT });
    await result.getByText("API Key invalid or expired", { exact: true }).waitFor();
    assert.equal(await result.getByText("错误信息:").count(), 1);
    assert.equal(await result.getByText("AI 响应:").count(), 0);
    await screenshot(page, "ai-provider-test-refused");
  });
});
