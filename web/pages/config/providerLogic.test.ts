import { describe, expect, it } from "vitest";
import {
  addCustomModel,
  applySuggestedName,
  chooseCustom,
  choosePreset,
  initialDialogState,
  MISSING_FIELDS_ERROR,
  planSave,
  toggleModel,
  type DialogState,
} from "./dialogState";
import { customModelIds, modelEntry, preselectedModelIds } from "./modelEntries";
import { hasCustomAddress, hasNameClash, presetOfProvider, suggestedName } from "./presets";
import {
  ANTHROPIC,
  CATALOGUE,
  configuredModel,
  configuredProvider,
  NONE_RECOMMENDED,
  OLLAMA,
  OPENAI,
  OPENROUTER,
  TWO_RECOMMENDED,
} from "../../test/providerRecords";

describe("preset of a configured provider", () => {
  it.each([
    ["anthropic", "anthropic"],
    ["anthropic-custom", "anthropic"],
    ["my-openai", "openai"],
    ["openrouter", "openrouter"],
    ["local-ollama-box", "ollama"],
    ["deepseek", null],
    ["", null],
  ])("%j matches %j", (name, expected) => {
    expect(presetOfProvider(name, CATALOGUE)?.id ?? null).toBe(expected);
  });

  it("takes the first match in catalogue order", () => {
    expect(presetOfProvider("openai-via-anthropic", CATALOGUE)?.id).toBe("anthropic");
  });
});

describe("name clash and suggested name", () => {
  it.each([
    ["official name, official address", "anthropic", "https://api.anthropic.com", false],
    ["official name, changed address", "anthropic", "https://proxy.example.org", true],
    ["official name, empty address", "openai", "", true],
    ["other name, changed address", "anthropic-custom", "https://proxy.example.org", false],
    ["case differs", "Anthropic", "https://proxy.example.org", false],
  ])("%s", (_case, name, baseUrl, clash) => {
    expect(hasNameClash(name, baseUrl, CATALOGUE)).toBe(clash);
  });

  it("needs the preset to have an address", () => {
    const noAddress = { ...OLLAMA, default_base_url: null };
    expect(hasNameClash("ollama", "http://elsewhere:11434", [noAddress])).toBe(false);
  });

  it.each([
    [true, ANTHROPIC, "anthropic-custom"],
    [true, null, null],
    [false, ANTHROPIC, null],
  ])("clash %j with preset %#", (clash, preset, expected) => {
    expect(suggestedName(clash, preset)).toBe(expected);
  });

  it.each([
    ["https://api.anthropic.com", ANTHROPIC, false],
    ["https://proxy.example.org", ANTHROPIC, true],
    ["https://proxy.example.org", null, false],
  ])("custom address badge for %s", (baseUrl, preset, expected) => {
    expect(hasCustomAddress(baseUrl, preset)).toBe(expected);
  });
});

describe("model choice", () => {
  it.each([
    ["two recommended", TWO_RECOMMENDED, ["a", "c"]],
    ["one recommended", ANTHROPIC, ["claude-opus-4-5-20251101"]],
    ["none recommended", NONE_RECOMMENDED, ["first"]],
    ["no models", { ...OPENAI, suggested_models: [] }, []],
  ])("preselects for a preset with %s", (_case, preset, ids) => {
    expect(preselectedModelIds(preset)).toEqual(ids);
  });

  it("lists as chips the chosen ids that the preset does not suggest", () => {
    expect(customModelIds(["gpt-4o", "my-model", "o1"], OPENAI)).toEqual(["my-model", "o1"]);
    expect(customModelIds(["gpt-4o", "x"], null)).toEqual(["gpt-4o", "x"]);
  });
});

describe("model entry", () => {
  const editing = configuredProvider("openai", {
    models: [
      configuredModel("openai", "gpt-4o", { name: "Old name", context_window: 64000, max_tokens: 2048 }),
      configuredModel("openai", "ft-model", { name: "Fine tuned", context_window: 32000, max_tokens: null }),
      configuredModel("openai", "bare", { name: "", context_window: 0, max_tokens: 0 }),
    ],
  });

  it("writes the keys in the record's order", () => {
    expect(Object.keys(modelEntry("x", "openai-completions", null, null))).toEqual([
      "id",
      "name",
      "api",
      "input",
      "context_window",
      "max_tokens",
      "reasoning",
      "cost",
    ]);
  });

  it.each([
    ["a suggested model", "gpt-4o", OPENAI, editing, { name: "GPT-4o", context_window: 128000, max_tokens: 4096 }],
    ["an edited model", "ft-model", OPENAI, editing, { name: "Fine tuned", context_window: 32000, max_tokens: 8192 }],
    ["an edited model with empty and zero values", "bare", OPENAI, editing, { name: "bare", context_window: 200000, max_tokens: 8192 }],
    ["a custom model", "my-model", OPENAI, null, { name: "my-model", context_window: 200000, max_tokens: 8192 }],
    ["a custom model without preset", "gpt-4o", null, null, { name: "gpt-4o", context_window: 200000, max_tokens: 8192 }],
  ])("for %s", (_case, id, preset, edited, expected) => {
    expect(modelEntry(id, "anthropic-messages", preset, edited)).toEqual({
      id,
      api: "anthropic-messages",
      input: ["text", "image"],
      reasoning: false,
      cost: null,
      ...expected,
    });
  });

  it("falls through a suggestion's zero values to the edited model", () => {
    const zeroed = { ...OPENAI, suggested_models: [{ ...OPENAI.suggested_models[0], context_window: 0, max_tokens: null }] };
    expect(modelEntry("gpt-4o", "openai-completions", zeroed, editing)).toMatchObject({
      name: "GPT-4o",
      context_window: 64000,
      max_tokens: 2048,
    });
  });
});

describe("dialog state", () => {
  const adding = initialDialogState(null, CATALOGUE);

  it("starts adding at the catalogue with blank fields", () => {
    expect(adding).toMatchObject({ step: "select", preset: null, name: "", baseUrl: "", apiType: "openai-completions", modelIds: [] });
  });

  it("starts editing at the form with the provider's values and an empty key", () => {
    const provider = configuredProvider("anthropic-custom", {
      base_url: "https://proxy.example.org",
      has_api_key: true,
      models: [configuredModel("anthropic-custom", "m1", { api_type: "anthropic-messages" }), configuredModel("anthropic-custom", "m2")],
    });
    expect(initialDialogState(provider, CATALOGUE)).toMatchObject({
      step: "configure",
      preset: ANTHROPIC,
      name: "anthropic-custom",
      baseUrl: "https://proxy.example.org",
      apiKey: "",
      apiType: "anthropic-messages",
      modelIds: ["m1", "m2"],
    });
    const untyped = configuredProvider("x", { models: [configuredModel("x", "m", { api_type: null })] });
    expect(initialDialogState(untyped, CATALOGUE)).toMatchObject({ preset: null, apiType: "openai-completions" });
  });

  it("fills the form from a chosen preset and empties it for a custom provider", () => {
    const chosen = choosePreset({ ...adding, error: "old", warning: true }, ANTHROPIC);
    expect(chosen).toMatchObject({
      step: "configure",
      preset: ANTHROPIC,
      name: "anthropic",
      baseUrl: "https://api.anthropic.com",
      apiType: "anthropic-messages",
      modelIds: ["claude-opus-4-5-20251101"],
      error: null,
      warning: false,
    });
    expect(chooseCustom({ ...chosen, warning: true })).toMatchObject({
      step: "configure",
      preset: null,
      name: "",
      baseUrl: "",
      apiType: "openai-completions",
      modelIds: [],
      warning: false,
    });
  });

  it("toggles suggested models at the end of the list", () => {
    const chosen = choosePreset(adding, OPENAI);
    expect(toggleModel(chosen, "gpt-4o-mini").modelIds).toEqual(["gpt-4o", "gpt-4o-mini"]);
    expect(toggleModel(chosen, "gpt-4o").modelIds).toEqual([]);
  });

  it.each([
    ["adds the text as typed", ["a"], " my model ", ["a", " my model "], ""],
    ["ignores an empty text", ["a"], "", ["a"], ""],
    ["ignores an id already chosen", ["a"], "a", ["a"], "a"],
  ])("custom model: %s", (_case, modelIds, customModel, expectedIds, expectedText) => {
    const next = addCustomModel({ ...adding, modelIds, customModel });
    expect(next.modelIds).toEqual(expectedIds);
    expect(next.customModel).toBe(expectedText);
  });

  it("takes the suggested name only when there is one", () => {
    const clashing = { ...choosePreset(adding, ANTHROPIC), baseUrl: "https://proxy.example.org" };
    expect(applySuggestedName(clashing, CATALOGUE).name).toBe("anthropic-custom");
    const custom = { ...chooseCustom(adding), name: "anthropic", baseUrl: "https://proxy.example.org" };
    expect(applySuggestedName(custom, CATALOGUE)).toBe(custom);
  });
});

describe("planning a save", () => {
  const filled: DialogState = { ...choosePreset(initialDialogState(null, CATALOGUE), OPENROUTER), apiKey: "sk-or-v1-abc" };

  it.each([
    ["no name", { name: "" }],
    ["no address", { baseUrl: "" }],
    ["no model", { modelIds: [] }],
  ])("refuses with %s", (_case, change) => {
    expect(planSave({ ...filled, ...change }, CATALOGUE, null, true)).toEqual({ kind: "invalid", error: MISSING_FIELDS_ERROR });
  });

  it("builds the call's arguments", () => {
    expect(planSave(filled, CATALOGUE, null, false)).toEqual({
      kind: "save",
      args: {
        providerName: "openrouter",
        baseUrl: "https://openrouter.ai/api/v1",
        apiKey: "sk-or-v1-abc",
        apiType: "openai-completions",
        models: [modelEntry("anthropic/claude-opus-4-5", "openai-completions", OPENROUTER, null)],
      },
    });
  });

  it("sends a null key when the field is empty, so the stored key stays", () => {
    const plan = planSave({ ...filled, apiKey: "" }, CATALOGUE, null, false);
    expect(plan.kind === "save" && plan.args.apiKey).toBeNull();
  });

  it("asks for confirmation of a clash with a changed address, unless confirmed", () => {
    const clashing = { ...filled, baseUrl: "https://mirror.example.org/api/v1" };
    expect(planSave(clashing, CATALOGUE, null, false)).toEqual({ kind: "confirm" });
    const confirmed = planSave(clashing, CATALOGUE, null, true);
    expect(confirmed.kind === "save" && confirmed.args.providerName).toBe("openrouter");
  });
});
