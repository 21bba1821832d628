export function Splash() {
  return (
    <div className="app-backdrop h-full flex flex-col items-center justify-center gap-4">
      <div className="w-16 h-16 rounded-2xl bg-gradient-to-br from-brand-500 to-orvane-500 flex items-center justify-center text-3xl animate-pulse">
        🧠
      </div>
      <p className="text-dark-400">正在启动...</p>
    </div>
  );
}
