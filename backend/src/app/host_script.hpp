#pragma once
// The script injected before the page's own scripts: it defines the host object
// `window.__ORVANE_HOST__` = { invoke(command, args), openUrl(url) } over a transport that
// posts one JSON text and resolves with the reply text (see bridge.hpp).
#include <string>
#include <string_view>

namespace orvane_manager::app {

// The window's script message handler name.
inline constexpr std::string_view kMessageHandler = "orvane";

// The window's transport: the web view's script message handler with a reply.
std::string window_transport();

// The WebView2 window's transport: chrome.webview's postMessage, the reply matched to its
// call by an id that is the document's own (posted_message.hpp).
std::string webview2_transport();

// The test bridge's transport: a POST of the message to `path` on the page's own origin.
std::string http_transport(std::string_view path);

// The whole script; `transport` is a JavaScript expression of a function (text) => Promise<text>.
std::string host_script(std::string_view transport);

}  // namespace orvane_manager::app
