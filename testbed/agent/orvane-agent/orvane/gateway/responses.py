"""The answers of POST /v1/responses, as pure functions of the request and the switches."""

import secrets
import time

FILE_PREFIX = "[文件: "


class Failure(Exception):
    def __init__(self, status, body):
        super().__init__(status)
        self.status = status
        self.body = body


def error_body(message, kind="invalid_request_error", code=None):
    return {"error": {"message": message, "type": kind, "code": code}}


def new_id(prefix):
    return prefix + "_" + secrets.token_hex(12)


def read_input(value):
    """The text of a request and a short description of each attachment."""
    if isinstance(value, str):
        return value, []
    if not isinstance(value, list):
        raise Failure(400, error_body("'input' must be a text or a list of parts"))
    texts, attachments = [], []
    for part in value:
        if not isinstance(part, dict):
            raise Failure(400, error_body("every part of 'input' must be an object"))
        kind = part.get("type")
        if kind in ("text", "input_text"):
            text = str(part.get("text", ""))
            if text.startswith(FILE_PREFIX) and "]" in text:
                name, _, data = text[len(FILE_PREFIX):].partition("]")
                attachments.append("file %s (%d characters)" % (name, len(data.strip())))
            else:
                texts.append(text)
        elif kind in ("image", "input_image"):
            attachments.append("image %s (%d characters)" % (part.get("mimeType") or "unknown", len(str(part.get("data", "")))))
        else:
            raise Failure(400, error_body("unsupported input part type '%s'" % kind))
    return "\n".join(texts), attachments


def reply(text, attachments, turn):
    lines = ["Echo (turn %d): %s" % (turn, text if text else "(no text)")]
    if attachments:
        lines.append("Attachments: " + "; ".join(attachments))
    return "\n".join(lines)


def completed(request, parts, previous_id, usage_in):
    response_id = new_id("resp")
    content = [{"type": "output_text", "text": t, "annotations": []} for t in parts]
    out_tokens = sum(len(t.split()) for t in parts)
    return {
        "id": response_id,
        "object": "response",
        "created_at": int(time.time()),
        "status": "completed",
        "model": request.get("model") or "orvane-agent",
        "previous_response_id": previous_id,
        "output": [{"type": "message", "id": new_id("msg"), "status": "completed", "role": "assistant",
                    "content": content}],
        "usage": {"input_tokens": usage_in, "output_tokens": out_tokens, "total_tokens": usage_in + out_tokens},
    }


def switched_failure(switches, model):
    """The failure that the switches ask for, or None."""
    if switches.get("invalid_api_key"):
        return Failure(401, error_body("Incorrect API key provided (invalid_api_key)", code="invalid_api_key"))
    if switches.get("unsupported_model"):
        name = str(switches["unsupported_model"])
        return Failure(400, error_body("The model `%s` is not supported by this provider" % name,
                                       code="model_not_supported"))
    if switches.get("error_status"):
        status = int(switches["error_status"])
        body = switches.get("error_body", error_body("Gateway error %d" % status, kind="server_error"))
        return Failure(status, body)
    return None


def unfinished(request, status, message):
    body = {"id": new_id("resp"), "object": "response", "created_at": int(time.time()), "status": status,
            "model": request.get("model") or "orvane-agent", "output": []}
    if message:
        body["error"] = {"message": message, "code": "server_error"}
    return body
