import type { ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import { m } from "../../components/motion";

interface CardProps {
  /** Position on the page: cards rise into place one after another. */
  index: number;
  icon?: LucideIcon;
  title?: string;
  aside?: ReactNode;
  className?: string;
  children: ReactNode;
}

export function Card({ index, icon: Icon, title, aside, className = "", children }: CardProps) {
  return (
    <m.section
      initial={{ opacity: 0, y: 20 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ delay: index * 0.1 }}
      className={`card ${className}`}
    >
      {title && (
        <div className="flex items-center justify-between mb-4">
          <h2 className="flex items-center gap-2 text-white font-semibold">
            {Icon && <Icon className="w-5 h-5 text-brand-400" />}
            {title}
          </h2>
          {aside}
        </div>
      )}
      {children}
    </m.section>
  );
}
