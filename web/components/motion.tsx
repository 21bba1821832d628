import type { ReactNode } from "react";
import { LazyMotion, domMin } from "motion/react";

export { AnimatePresence, m } from "motion/react";

/**
 * The animation features the page uses: enter, animate and exit (tweens and springs). Gestures,
 * drag and layout animations stay out of the script; `strict` refuses the full `motion` component.
 */
export function MotionFeatures({ children }: { children: ReactNode }) {
  return (
    <LazyMotion features={domMin} strict>
      {children}
    </LazyMotion>
  );
}
