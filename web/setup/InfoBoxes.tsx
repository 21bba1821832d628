import { settings } from "../lib/settings";

const CODE = "px-1 py-0.5 rounded bg-dark-900 font-mono text-xs";

export function UbuntuInitHint() {
  return (
    <div className="rounded-lg bg-blue-500/10 border border-blue-500/30 p-3 text-sm text-blue-300 space-y-1">
      <p>📌 Ubuntu 安装后需要初始化用户：</p>
      <p>
        1. 在 PowerShell 运行: <code className={CODE}>wsl</code>
      </p>
      <p>2. 输入新用户名 (如: administrator)</p>
      <p>3. 输入密码两次 (如: 472958)</p>
      <p className="text-amber-400">⚠️ 完成用户初始化后，点击"重新检查"</p>
    </div>
  );
}

export function MirrorTip() {
  return (
    <div className="rounded-lg bg-blue-500/10 border border-blue-500/30 p-3 text-sm text-blue-300 space-y-1">
      <p>💡 提示：如果 GitHub 克隆慢，可使用镜像：</p>
      <p className="font-mono text-xs text-white break-all">git clone {settings.agentMirrorCloneUrl}</p>
    </div>
  );
}

export function PathMapping() {
  return (
    <div className="rounded-lg bg-purple-500/10 border border-purple-500/30 p-3 text-sm text-purple-300 space-y-1">
      <p>📁 Windows 文件访问路径映射：</p>
      <p className="font-mono text-xs text-white">C:\Users\xxx → /mnt/c/Users/xxx</p>
      <p>
        Orvane 通过 WSL 访问 Windows 文件，使用 <code className={CODE}>/mnt/c/</code> 路径
      </p>
    </div>
  );
}
