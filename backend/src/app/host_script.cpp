/*
 * Builds the JavaScript installed in the page as window.__ORVANE_HOST__, with one of three
 * transports: WebKit's message handler, the WebView2 message channel, or an HTTP POST. A transport
 * is a function from message text to a promise of reply text, and host_script splices that
 * expression into the script.
 */
#include "app/host_script.hpp"

#include "core/json.hpp"

namespace orvane_manager::app {

std::string window_transport() {
    return "(message) => window.webkit.messageHandlers." + std::string(kMessageHandler) + ".postMessage(message)";
}

std::string webview2_transport() {
    // Replies are matched by id: a reply whose id is not pending is dropped, and each id resolves
    // its promise once.
    return R"JS((() => {
    const webview = window.chrome.webview;
    const pending = new Map();
    // After a reload the host may still answer the old document's calls, and the runtime hands
    // those replies to the new one: each document's ids carry a prefix of its own.
    const words = new Uint32Array(2);
    window.crypto.getRandomValues(words);
    const prefix = Array.from(words, (w) => w.toString(36)).join("") + "-";
    let last = 0;
    webview.addEventListener("message", (event) => {
      const data = event.data;
      if (!data || typeof data !== "object" || !pending.has(data.id)) return;
      const resolve = pending.get(data.id);
      pending.delete(data.id);
      resolve(String(data.reply));
    });
    return (message) =>
      new Promise((resolve) => {
        const id = prefix + ++last;
        pending.set(id, resolve);
        webview.postMessage(JSON.stringify({ id, message }));
      });
  })())JS";
}

std::string http_transport(std::string_view path) {
    // The path is JSON-encoded so it lands in the script as a quoted string literal.
    return "(message) => fetch(" + Json(std::string(path)).dump() +
           ", { method: \"POST\", headers: { \"Content-Type\": \"application/json\" }, body: message })"
           ".then((response) => response.text())";
}

std::string host_script(std::string_view transport) {
    // The guard leaves an installed host in place, so a second injection does nothing. A reply
    // with "ok" resolves to its value, and any other reply rejects with its "err".
    std::string script = R"JS((() => {
  "use strict";
  if (window.__ORVANE_HOST__) return;
  const post = )JS";
    script += transport;
    script += R"JS(;
  // Posted at once, not from a microtask: a call made while the page's script is still being
  // evaluated reaches the host then, not after the whole script has run. A throw still rejects.
  const call = (message) =>
    new Promise((resolve) => resolve(post(JSON.stringify(message))))
      .then((text) => {
        const reply = JSON.parse(text);
        if (Object.prototype.hasOwnProperty.call(reply, "ok")) return reply.ok;
        throw reply.err;
      });
  const host = Object.freeze({
    invoke(command, args) {
      return call({ kind: "invoke", command: String(command), args: args === undefined ? {} : args });
    },
    openUrl(url) {
      return call({ kind: "openUrl", url: String(url) }).then(() => undefined);
    },
  });
  Object.defineProperty(window, "__ORVANE_HOST__", { value: host, enumerable: false, configurable: false, writable: false });
})();
)JS";
    return script;
}

}  // namespace orvane_manager::app
