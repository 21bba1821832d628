import { describe, expect, it } from "vitest";
import { buildGatewayRequest } from "./request";
import type { Attachment } from "./types";

const png: Attachment = { type: "image", name: "a.png", data: "iVBOR", mimeType: "image/png" };
const notes: Attachment = { type: "file", name: "notes.txt", data: "aGVsbG8=", mimeType: "text/plain" };

describe("buildGatewayRequest", () => {
  it.each([
    ["text alone", "hi", undefined, "hi"],
    ["one file without text", "", [notes], "[文件: notes.txt]\naGVsbG8="],
    ["one file with blank text", "   ", [notes], "[文件: notes.txt]\naGVsbG8="],
    ["one image without text", "", [png], [{ type: "image", data: "iVBOR", mimeType: "image/png" }]],
    [
      "text, an image and a file, in that order",
      "look",
      [png, notes],
      [
        { type: "text", text: "look" },
        { type: "image", data: "iVBOR", mimeType: "image/png" },
        { type: "text", text: "[文件: notes.txt]\naGVsbG8=" },
      ],
    ],
  ])("builds the input from %s", (_, text, attachments, input) => {
    expect(buildGatewayRequest(text, attachments, undefined)).toEqual({ model: "orvane-agent", input, stream: false });
  });

  it("writes its keys in order and the previous id only when there is one", () => {
    expect(Object.keys(buildGatewayRequest("hi", [], "resp_1"))).toEqual(["model", "input", "previous_response_id", "stream"]);
    expect("previous_response_id" in buildGatewayRequest("hi", [], undefined)).toBe(false);
  });
});
