import { CircleCheck } from "lucide-react";
import { m } from "../components/motion";

export function CompleteView() {
  return (
    <div className="flex flex-col items-center py-10 gap-3">
      <m.div
        initial={{ scale: 0 }}
        animate={{ scale: 1 }}
        transition={{ type: "spring", damping: 10, delay: 0.1 }}
        className="w-16 h-16 rounded-full bg-green-500/20 flex items-center justify-center"
      >
        <CircleCheck className="w-10 h-10 text-green-400" />
      </m.div>
      <p className="text-xl font-bold text-white">环境就绪！</p>
      <p className="text-dark-400">WSL 和 Orvane Agent 已正确安装</p>
    </div>
  );
}
