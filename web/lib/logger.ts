type ConsoleLevel = "debug" | "info" | "warn" | "error";

export class PageLogger {
  constructor(readonly prefix: string) {}

  format(level: string): string {
    return `[${new Date().toISOString()}] [${this.prefix}] [${level}]`;
  }

  debug(...args: unknown[]): void {
    this.write("debug", args);
  }

  info(...args: unknown[]): void {
    this.write("info", args);
  }

  warn(...args: unknown[]): void {
    this.write("warn", args);
  }

  error(...args: unknown[]): void {
    this.write("error", args);
  }

  action(name: string, data?: unknown): void {
    console.log(this.format("action"), name, data ?? "");
  }

  state(name: string, data?: unknown): void {
    console.log(this.format("state"), name, data ?? "");
  }

  private write(level: ConsoleLevel, args: unknown[]): void {
    console[level](this.format(level), ...args);
  }
}

export const appLogger = new PageLogger("App");
export const setupLogger = new PageLogger("Setup");
