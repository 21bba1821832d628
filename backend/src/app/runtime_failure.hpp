#pragma once
// What the user is told when the Windows window's web view cannot start: the WebView2 runtime
// is missing (not installed, or its loader is not beside the program) or fails to start.
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane_manager::app {

inline constexpr std::string_view kRuntimeDownloadUrl = "https://developer.microsoft.com/microsoft-edge/webview2/";

// The message box's text, in the page's language, with the failure's HRESULT.
std::string runtime_failure_text(std::uint32_t hresult);

// The error that ends the program (its panic record): the failed step and its HRESULT.
std::string runtime_failure_error(std::string_view step, std::uint32_t hresult);

}  // namespace orvane_manager::app
