import { useCallback, useEffect, useState } from "react";
import { Plus, Star, Zap } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import { call } from "../../lib/commands";
import { errorText } from "../../lib/ipc";
import { appLogger } from "../../lib/logger";
import type { AiConfigOverview, AiTestResult, ConfiguredModel, ConfiguredProvider, ProviderPreset } from "../../lib/types";
import { ProviderCard } from "./ProviderCard";
import { ProviderDialog } from "./ProviderDialog";
import { TestResultBox } from "./TestResultBox";

/** The result shown when the test command itself fails. */
function failedTest(error: string): AiTestResult {
  return { success: false, provider: "", model: "", response: null, error, latency_ms: null };
}

export function AIConfig() {
  const [loading, setLoading] = useState(true);
  const [presets, setPresets] = useState<ProviderPreset[]>([]);
  const [config, setConfig] = useState<AiConfigOverview | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<ConfiguredProvider | null>(null);
  const [testing, setTesting] = useState(false);
  const [testResult, setTestResult] = useState<AiTestResult | null>(null);

  const load = useCallback(async () => {
    appLogger.info("AIConfig 组件加载数据...");
    setLoadError(null);
    try {
      const [catalogue, overview] = await Promise.all([
        call("get_official_providers"),
        call("get_ai_config"),
      ]);
      setPresets(catalogue);
      setConfig(overview);
      appLogger.info(`加载完成: ${catalogue.length} 个官方 Provider, ${overview.configured_providers.length} 个已配置`);
    } catch (error) {
      // The answers of the last successful load stay on the page.
      appLogger.error("加载 AI 配置失败", error);
      setLoadError(errorText(error));
    } finally {
      setLoading(false);
    }
  }, []);

  useEffect(() => {
    void load();
  }, [load]);

  const testConnection = async () => {
    appLogger.action("测试 AI 连接");
    setTestResult(null);
    setTesting(true);
    try {
      const result = await call("test_ai_connection");
      setTestResult(result);
      if (result.success) appLogger.info(`✅ AI 连接测试成功，延迟: ${result.latency_ms}ms`);
      else appLogger.warn(`❌ AI 连接测试失败: ${result.error}`);
    } catch (error) {
      appLogger.error("AI 测试失败", error);
      setTestResult(failedTest(errorText(error)));
    } finally {
      setTesting(false);
    }
  };

  const setPrimary = async (model: ConfiguredModel) => {
    try {
      await call("set_primary_model", { modelId: model.full_id });
      appLogger.info(`主模型已设置为: ${model.full_id}`);
      void load();
    } catch (error) {
      appLogger.error("设置主模型失败", error);
      window.alert(`设置失败: ${errorText(error)}`);
    }
  };

  const openDialog = (provider: ConfiguredProvider | null) => {
    setEditing(provider);
    setDialogOpen(true);
  };

  const closeDialog = () => {
    setDialogOpen(false);
    setEditing(null);
  };

  if (loading) {
    return (
      <div className="h-full flex items-center justify-center">
        <Spinner className="w-8 h-8 text-brand-400" />
      </div>
    );
  }

  const primary = config?.primary_model ?? null;
  const providers = config?.configured_providers ?? [];
  const available = config?.available_models ?? [];

  return (
    <div className="space-y-6">
      {loadError !== null && (
        <div role="alert" className="p-4 rounded-lg border border-red-500/40 bg-red-500/10">
          <p className="font-medium text-red-400">加载配置失败</p>
          <p className="text-sm text-red-300 break-words">{loadError}</p>
          <button type="button" className="mt-2 text-sm text-brand-400 hover:underline" onClick={() => void load()}>
            重试
          </button>
        </div>
      )}

      <section className="card">
        <div className="flex items-start justify-between gap-4">
          <div>
            <h2 className="text-xl font-semibold text-white">AI 模型配置</h2>
            <p className="text-sm text-dark-400">管理 Orvane Agent 使用的 AI Provider 和模型</p>
          </div>
          <button type="button" className="btn-primary" onClick={() => openDialog(null)}>
            <Plus className="w-4 h-4" />
            添加 Provider
          </button>
        </div>

        <div className="mt-4 p-4 rounded-lg bg-dark-900/60 border border-dark-700 flex items-center justify-between gap-4">
          <div className="min-w-0">
            <p className="text-xs text-dark-400">当前主模型</p>
            <p data-testid="primary-model" className="text-white font-mono truncate">
              {primary ?? "未设置"}
            </p>
          </div>
          <div className="flex items-center gap-4">
            <div className="text-right text-sm text-dark-400">
              <p>{providers.length} 个 Provider</p>
              <p>{available.length} 个可用模型</p>
            </div>
            <button
              type="button"
              className="btn-secondary"
              disabled={primary === null || testing}
              onClick={() => void testConnection()}
            >
              {testing ? <Spinner /> : <Zap className="w-4 h-4" />}
              测试连接
            </button>
          </div>
        </div>

        {testResult && <TestResultBox result={testResult} onClose={() => setTestResult(null)} />}
      </section>

      <section className="space-y-3">
        <h3 className="text-lg font-semibold text-white">已配置的 Provider</h3>
        {config !== null &&
          (providers.length === 0 ? (
            <div className="card text-center space-y-3">
              <p className="text-dark-400">还没有配置任何 AI Provider</p>
              <button type="button" className="btn-primary" onClick={() => openDialog(null)}>
                <Plus className="w-4 h-4" />
                添加第一个 Provider
              </button>
            </div>
          ) : (
            providers.map((provider) => (
              <ProviderCard
                key={provider.name}
                provider={provider}
                officialProviders={presets}
                onSetPrimary={(model) => void setPrimary(model)}
                onReload={() => void load()}
                onEdit={(chosen) => openDialog(chosen)}
              />
            ))
          ))}
      </section>

      {available.length > 0 && (
        <section className="card">
          <h3 className="text-lg font-semibold text-white mb-3">
            可用模型列表 <span className="text-sm text-dark-400">({available.length} 个)</span>
          </h3>
          <div className="flex flex-wrap gap-2">
            {available.map((id) => (
              <span
                key={id}
                data-testid="model-chip"
                data-primary={id === primary}
                className={`inline-flex items-center gap-1 px-2.5 py-1 rounded-full text-sm font-mono ${
                  id === primary ? "bg-brand-500/20 text-brand-300 border border-brand-500/50" : "bg-dark-700 text-dark-300"
                }`}
              >
                {id === primary && <Star data-testid="primary-star" className="w-3 h-3 fill-current" />}
                {id}
              </span>
            ))}
          </div>
        </section>
      )}

      <section className="card text-sm text-dark-400 space-y-1">
        <h3 className="text-white font-medium mb-2">配置说明</h3>
        <p>
          • Provider 配置保存在 <code className="px-1 rounded bg-dark-900 text-dark-300">~/.orvane/orvane.json</code>
        </p>
        <p>• 支持官方 Provider（Anthropic、OpenAI、Kimi 等）和自定义 OpenAI/Anthropic 兼容 API</p>
        <p>• 主模型用于 Agent 的默认推理，可随时切换</p>
        <p>• 修改配置后需要重启服务生效</p>
      </section>

      {dialogOpen && (
        <ProviderDialog
          officialProviders={presets}
          editingProvider={editing}
          onClose={closeDialog}
          onSaved={() => void load()}
        />
      )}
    </div>
  );
}
