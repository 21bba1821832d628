/*
 * Formats the two runtime-failure messages: the user's dialog text with the download address, and
 * the shorter error that ends the program.
 */
#include "app/runtime_failure.hpp"

#include <fmt/format.h>

namespace orvane_manager::app {

std::string runtime_failure_text(std::uint32_t hresult) {
    // The HRESULT prints as eight uppercase hex digits; for example, 5 prints as 0x00000005.
    return fmt::format(
        "WebView2 运行时缺失或无法启动（错误 0x{:08X}）。\n\n"
        "Orvane Manager 的界面需要 Microsoft Edge WebView2 运行时。请从 {} 下载并安装 WebView2 运行时，"
        "然后重新打开 Orvane Manager。",
        hresult, kRuntimeDownloadUrl);
}

std::string runtime_failure_error(std::string_view step, std::uint32_t hresult) {
    return fmt::format("WebView2 运行时缺失或无法启动: {} 失败 (0x{:08X})", step, hresult);
}

}  // namespace orvane_manager::app
