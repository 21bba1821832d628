import { Download } from "lucide-react";
import { Spinner } from "../../components/Spinner";
import type { UpdateInfo } from "../../lib/types";
import { Card } from "./Card";

interface UpdateBannerProps {
  info: UpdateInfo;
  updating: boolean;
  onUpdate: () => void;
}

export function UpdateBanner({ info, updating, onUpdate }: UpdateBannerProps) {
  return (
    <Card index={0} className="flex items-center justify-between gap-4 border-brand-500/40 bg-brand-500/10">
      <div className="flex items-center gap-3">
        <Download className="w-6 h-6 text-brand-400" />
        <div>
          <p className="text-white font-medium">Orvane 有新版本可用</p>
          <p className="text-sm text-dark-300">
            当前: {info.current_version} → 最新: {info.latest_version}
          </p>
        </div>
      </div>
      <button type="button" className="btn-primary" disabled={updating} onClick={onUpdate}>
        {updating && <Spinner />}
        {updating ? "更新中..." : "立即更新"}
      </button>
    </Card>
  );
}
