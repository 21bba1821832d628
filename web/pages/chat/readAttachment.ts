import type { Attachment } from "../../lib/gateway/types";

/** Reads a picked file as a data URL and keeps the Base64 part after its first comma. */
export function readAttachment(file: File): Promise<Attachment> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = String(reader.result ?? "");
      resolve({
        type: file.type.startsWith("image/") ? "image" : "file",
        name: file.name,
        data: url.slice(url.indexOf(",") + 1),
        mimeType: file.type,
      });
    };
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}
