import { LoaderCircle } from "lucide-react";

export function Spinner({ className = "w-4 h-4" }: { className?: string }) {
  return <LoaderCircle data-testid="spinner" className={`${className} animate-spin`} />;
}
