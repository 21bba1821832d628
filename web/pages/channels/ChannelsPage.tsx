import { useCallback, useEffect, useRef, useState } from "react";
import { Spinner } from "../../components/Spinner";
import { isHosted } from "../../lib/host";
import { call } from "../../lib/commands";
import { errorText } from "../../lib/ipc";
import { emptyForm, formFromRecord, recordFromForm, type ChannelForm } from "./channelMapping";
import { readConfiguredFlags, type ConfiguredFlags } from "./configuredFlags";
import { PlatformForm } from "./PlatformForm";
import { PlatformGrid } from "./PlatformGrid";
import { INITIAL_PLATFORM, platformOf, type FormField, type PlatformId } from "./platforms";
import type { ChannelResult } from "./ResultLine";

const readChannelConfig = (platform: PlatformId) => call("get_channel_config", { platform });

export function ChannelsPage() {
  const [selected, setSelected] = useState<PlatformId>(INITIAL_PLATFORM);
  const [flags, setFlags] = useState<Partial<ConfiguredFlags>>({});
  const [loading, setLoading] = useState(false);
  const [form, setForm] = useState<ChannelForm>(() => emptyForm(INITIAL_PLATFORM));
  const [saving, setSaving] = useState(false);
  const [testing, setTesting] = useState(false);
  const [openingCommand, setOpeningCommand] = useState<string | null>(null);
  const [results, setResults] = useState<Partial<Record<PlatformId, ChannelResult>>>({});

  // Only the newest load and the newest flag pass may change what is shown.
  const latestLoad = useRef(0);
  const latestPass = useRef(0);

  const refreshFlags = useCallback(async () => {
    const pass = ++latestPass.current;
    const next = await readConfiguredFlags(readChannelConfig);
    if (pass === latestPass.current) setFlags(next);
  }, []);

  useEffect(() => {
    if (isHosted()) void refreshFlags();
  }, [refreshFlags]);

  useEffect(() => {
    const load = ++latestLoad.current;
    const current = () => load === latestLoad.current;
    setForm(emptyForm(selected));
    if (!isHosted()) {
      setLoading(false);
      return;
    }
    setLoading(true);
    readChannelConfig(selected)
      .then((record) => {
        if (current()) setForm(formFromRecord(selected, record));
      })
      .catch((error: unknown) => {
        console.error(`加载 ${selected} 配置失败:`, error);
        if (current()) setForm(emptyForm(selected));
      })
      .finally(() => {
        if (current()) setLoading(false);
      });
  }, [selected]);

  const setResult = (platform: PlatformId, result: ChannelResult) =>
    setResults((all) => ({ ...all, [platform]: result }));

  const save = async () => {
    if (!isHosted()) return;
    const platform = selected;
    setSaving(true);
    try {
      await call("save_channel_config", { config: recordFromForm(platform, form) });
      await refreshFlags();
      setResult(platform, { success: true, message: "配置已保存" });
    } catch (error) {
      console.error("保存配置失败:", error);
      setResult(platform, { success: false, message: `保存失败: ${errorText(error)}` });
    } finally {
      setSaving(false);
    }
  };

  const test = async () => {
    if (!isHosted()) return;
    const platform = selected;
    setTesting(true);
    try {
      const { success, message, latency_ms } = await call("test_channel_connection", { platform });
      setResult(platform, { success, message, latency_ms });
    } catch (error) {
      console.error("测试连接失败:", error);
      setResult(platform, { success: false, message: `测试失败: ${errorText(error)}` });
    } finally {
      setTesting(false);
    }
  };

  const openTerminal = async () => {
    if (!isHosted()) return;
    const { id: platform, setupCommand } = platformOf(selected);
    setOpeningCommand(setupCommand);
    try {
      await call("run_gateway_setup_command", { command: setupCommand });
      setResult(platform, { success: true, message: "已打开终端，请在终端中完成配置" });
    } catch (error) {
      console.error("打开终端失败:", error);
      setResult(platform, { success: false, message: `打开终端失败: ${errorText(error)}` });
    } finally {
      setOpeningCommand(null);
    }
  };

  const platform = platformOf(selected);

  return (
    <section className="card space-y-6">
      <h2 className="text-xl font-semibold text-white">消息平台</h2>

      <PlatformGrid selected={selected} flags={flags} onSelect={setSelected} />

      <div className="p-5 rounded-lg border border-dark-700 bg-dark-900/40">
        <h3 className="text-lg font-semibold text-white mb-4">{platform.name} 配置</h3>
        {loading ? (
          <div className="py-8 flex justify-center">
            <Spinner className="w-6 h-6 text-brand-400" />
          </div>
        ) : (
          <PlatformForm
            platform={platform}
            form={form}
            saving={saving}
            testing={testing}
            openingTerminal={openingCommand !== null}
            result={results[selected]}
            onChange={(name: FormField, value: string) => setForm((current) => ({ ...current, [name]: value }))}
            onSave={() => void save()}
            onTest={() => void test()}
            onOpenTerminal={() => void openTerminal()}
          />
        )}
      </div>
    </section>
  );
}
