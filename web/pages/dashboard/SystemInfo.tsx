import type { EnvironmentStatus } from "../../lib/types";

export function SystemInfo({ env }: { env: EnvironmentStatus | null }) {
  const rows: Array<[string, string]> = [
    ["操作系统", env?.os || "Unknown"],
    ["WSL 发行版", env?.wsl_distro || "未配置"],
    ["Python 版本", env?.python_version || "未安装"],
    ["配置目录", env?.config_dir_exists ? "~/.orvane" : "未创建"],
  ];
  return (
    <dl className="grid grid-cols-1 md:grid-cols-2 gap-3 text-sm">
      {rows.map(([label, value]) => (
        <div key={label} className="flex justify-between px-3 py-2 rounded-lg bg-dark-900/60">
          <dt className="text-dark-400">{label}</dt>
          <dd className="text-white">{value}</dd>
        </div>
      ))}
    </dl>
  );
}
