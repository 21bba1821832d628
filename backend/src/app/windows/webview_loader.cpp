/*
 * Loads the WebView2 loader DLL by its absolute path and returns its environment-creating entry
 * point; otherwise it reports which step failed and the HRESULT.
 */
#include "app/windows/webview_loader.hpp"

#include "platform/platform.hpp"

namespace orvane_manager::app::windows {

std::expected<CreateEnvironment, LoaderFailure> load_webview_loader() {
    // By its full path in the program's folder: never from the working folder or PATH.
    const std::wstring path = (platform::executable_folder() / L"WebView2Loader.dll").wstring();
    // Given an absolute path, this flag makes the DLL's own dependencies resolve from its folder
    // first.
    HMODULE loader = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!loader)
        return std::unexpected(LoaderFailure{"LoadLibrary(WebView2Loader.dll)",
                                             static_cast<std::uint32_t>(HRESULT_FROM_WIN32(GetLastError()))});
    FARPROC create = GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions");
    if (!create)
        return std::unexpected(LoaderFailure{"GetProcAddress(CreateCoreWebView2EnvironmentWithOptions)",
                                             static_cast<std::uint32_t>(HRESULT_FROM_WIN32(GetLastError()))});
    // Converted through void* because GetProcAddress returns a generic FARPROC that must become
    // the typed factory pointer.
    return reinterpret_cast<CreateEnvironment>(reinterpret_cast<void*>(create));
}

}  // namespace orvane_manager::app::windows
