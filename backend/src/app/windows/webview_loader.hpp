#pragma once
// WebView2Loader.dll, loaded from the program's own folder at run time (the SDK's static
// loader is built for MSVC and does not link here).
#include <windows.h>

#include <WebView2.h>

#include <cstdint>
#include <expected>
#include <string>

namespace orvane_manager::app::windows {

using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, PCWSTR user_data_folder,
                                                   ICoreWebView2EnvironmentOptions* options,
                                                   ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done);

struct LoaderFailure {
    std::string step;  // what failed, for the error record
    std::uint32_t hresult = 0;
};

// The loader's environment factory; the module stays loaded for the life of the process.
std::expected<CreateEnvironment, LoaderFailure> load_webview_loader();

}  // namespace orvane_manager::app::windows
