import { MODEL_NAME } from "./constants";
import type { Attachment, GatewayInputPart, GatewayRequest } from "./types";

function inputParts(text: string, attachments: readonly Attachment[]): GatewayInputPart[] {
  const parts: GatewayInputPart[] = [];
  if (text.trim() !== "") parts.push({ type: "text", text });
  for (const attachment of attachments) {
    parts.push(
      attachment.type === "image"
        ? { type: "image", data: attachment.data, mimeType: attachment.mimeType }
        : { type: "text", text: `[文件: ${attachment.name}]\n${attachment.data}` },
    );
  }
  return parts;
}

/** The exchange body; a lone text part is sent as plain text, anything else as the part list. */
export function buildGatewayRequest(
  text: string,
  attachments: readonly Attachment[] | undefined,
  previousResponseId: string | undefined,
): GatewayRequest {
  const parts = inputParts(text, attachments ?? []);
  const only = parts.length === 1 ? parts[0] : undefined;
  return {
    model: MODEL_NAME,
    input: only?.type === "text" ? only.text : parts,
    // Left out rather than sent as null when the conversation has no answer yet.
    ...(previousResponseId ? { previous_response_id: previousResponseId } : {}),
    stream: false,
  };
}
