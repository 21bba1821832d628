"""A small client for OpenAI-compatible endpoints: `OpenAI(...).chat.completions.create(...)`.

The default address is $OPENAI_BASE_URL, else the testbed's model endpoint when one is
running ($ORVANE_TESTBED/model-endpoint.url), else the public address.
"""

import json
import os
import urllib.error
import urllib.request

__version__ = "1.51.0"
__all__ = ["OpenAI", "OpenAIError", "APIError", "APIStatusError", "APIConnectionError",
           "AuthenticationError", "BadRequestError", "NotFoundError"]

DEFAULT_BASE_URL = "https://api.openai.com/v1"


class OpenAIError(Exception):
    pass


class APIError(OpenAIError):
    pass


class APIConnectionError(APIError):
    def __init__(self, message="Connection error."):
        super().__init__(message)


class APIStatusError(APIError):
    def __init__(self, status_code, body):
        self.status_code = status_code
        self.body = body
        super().__init__("Error code: %d - %s" % (status_code, json.dumps(body) if not isinstance(body, str) else body))


class BadRequestError(APIStatusError):
    pass


class AuthenticationError(APIStatusError):
    pass


class NotFoundError(APIStatusError):
    pass


_STATUS_ERRORS = {400: BadRequestError, 401: AuthenticationError, 404: NotFoundError}


class _Record:
    """Attribute access over a decoded JSON object."""

    def __init__(self, data):
        self._data = data

    def __getattr__(self, name):
        try:
            value = self._data[name]
        except KeyError:
            raise AttributeError(name) from None
        return _wrap(value)

    def model_dump(self):
        return self._data

    def __repr__(self):
        return "%s(%s)" % (type(self).__name__, json.dumps(self._data))


def _wrap(value):
    if isinstance(value, dict):
        return _Record(value)
    if isinstance(value, list):
        return [_wrap(v) for v in value]
    return value


def _default_base_url():
    env = os.environ.get("OPENAI_BASE_URL")
    if env is not None:
        return env
    state = os.environ.get("ORVANE_TESTBED")
    if state:
        try:
            with open(os.path.join(state, "model-endpoint.url"), encoding="utf-8") as f:
                url = f.read().strip()
            if url:
                return url
        except OSError:
            pass
    return DEFAULT_BASE_URL


class _Completions:
    def __init__(self, client):
        self._client = client

    def create(self, *, model, messages, max_tokens=None, temperature=None, **extra):
        body = {"model": model, "messages": messages}
        if max_tokens is not None:
            body["max_tokens"] = max_tokens
        if temperature is not None:
            body["temperature"] = temperature
        body.update(extra)
        return _wrap(self._client._post("/chat/completions", body))


class _Chat:
    def __init__(self, client):
        self.completions = _Completions(client)


class OpenAI:
    def __init__(self, api_key=None, base_url=None, timeout=60.0, **_ignored):
        if api_key is None:
            api_key = os.environ.get("OPENAI_API_KEY")
        if not api_key:
            raise OpenAIError("The api_key client option must be set either by passing api_key to the client "
                              "or by setting the OPENAI_API_KEY environment variable")
        self.api_key = api_key
        self.base_url = _default_base_url() if base_url is None else base_url
        self.timeout = timeout
        self.chat = _Chat(self)

    def _post(self, path, body):
        base = self.base_url.rstrip("/")
        if not base.startswith(("http://", "https://")):
            raise APIConnectionError("Connection error.")
        request = urllib.request.Request(
            base + path, data=json.dumps(body).encode("utf-8"), method="POST",
            headers={"Content-Type": "application/json", "Authorization": "Bearer " + self.api_key})
        try:
            with urllib.request.urlopen(request, timeout=self.timeout) as response:
                return json.loads(response.read().decode("utf-8"))
        except urllib.error.HTTPError as e:
            raw = e.read().decode("utf-8", "replace")
            try:
                payload = json.loads(raw)
            except ValueError:
                payload = raw
            raise _STATUS_ERRORS.get(e.code, APIStatusError)(e.code, payload) from None
        except (urllib.error.URLError, OSError, ValueError):
            raise APIConnectionError() from None
