import { m } from "../components/motion";

export function MessageBox({ text }: { text: string }) {
  return (
    <m.div
      role="status"
      initial={{ opacity: 0, y: -10 }}
      animate={{ opacity: 1, y: 0 }}
      className="rounded-lg bg-yellow-500/10 border border-yellow-500/30 p-3 text-sm text-yellow-300 whitespace-pre-wrap"
    >
      {text}
    </m.div>
  );
}
