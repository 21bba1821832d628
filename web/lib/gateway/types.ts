/** One picked file, as the chat input builds it. */
export interface Attachment {
  type: "image" | "file";
  name: string;
  /** The file's bytes in Base64 (the data URL after its first comma). */
  data: string;
  /** As the file picker reports it; may be empty. */
  mimeType: string;
}

export type GatewayInputPart =
  | { type: "text"; text: string }
  | { type: "image"; data: string; mimeType: string };

export interface GatewayRequest {
  model: string;
  input: string | GatewayInputPart[];
  previous_response_id?: string;
  stream: false;
}

export interface GatewayResponse {
  id?: string;
  status?: string;
  output?: Array<{
    type?: string;
    content?: Array<{ type?: string; text?: string }>;
  }>;
  error?: { message?: string };
}

export interface ExchangeCallbacks {
  /** Once per "output_text" part, in order. */
  onContent: (text: string) => void;
  /** After the last part, with the answer's id. */
  onComplete: (responseId: string) => void;
  /** Instead of the two above, once. */
  onError: (message: string) => void;
}
