// Texts of the pending reply while the agent works on a slow answer.

export const SLOW_REPLY_NOTICE = [
  "正在执行任务，这可能需要几分钟甚至更长时间...",
  "",
  "📦 安装软件、下载文件等操作需要耐心等待。",
  '⚡ 如果想取消，请点击"停止"按钮。',
  "",
  "当前任务详情将每5秒更新...",
].join("\n");

export const NO_TASK_NOTICE = ["任务可能已完成，正在等待 Orvane 返回结果...", "", '如果长时间无响应，可以点击"停止"后重试。'].join("\n");

export function tasksNotice(tasks: readonly string[]): string {
  return ["正在执行以下任务:", ...tasks.map((task) => `• ${task}`), "", '请耐心等待，或点击"停止"按钮取消...'].join("\n");
}

/** What the pending reply says about the running tasks: one answer of the task poll. */
export function runningTasksNotice(tasks: readonly string[]): string {
  return tasks.length > 0 ? tasksNotice(tasks) : NO_TASK_NOTICE;
}

/** The user's message as stored: one token per attachment, then the text on its own line. */
export function userMessageContent(text: string, attachments: ReadonlyArray<{ type: string; name: string }> | undefined): string {
  if (!attachments || attachments.length === 0) return text;
  const tokens = attachments.map((a) => (a.type === "image" ? `[图片: ${a.name}]` : `[文件: ${a.name}]`)).join(" ");
  return text !== "" ? `${tokens}\n${text}` : tokens;
}

export const WORK_PROCESS_LIMIT = 20;

/** Appends the lines not seen yet, in order, and keeps the last twenty. */
export function mergeWorkProcess(current: readonly string[], answer: readonly string[]): string[] {
  const merged = [...current];
  for (const line of answer) if (!merged.includes(line)) merged.push(line);
  return merged.slice(-WORK_PROCESS_LIMIT);
}
