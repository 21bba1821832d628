// The Win32 window with its WebView2 web view: the page from the asset table under our own
// plain-http host, the host object injected before the page's scripts, the bridge's answers
// posted back on the UI thread. The window is the only one: new-window requests and
// navigations away from the page go to the user's browser or are refused, as in the GTK window.
//
// The runtime is asked for in steps (environment, controller, the host script, then the start
// page), each answered later on this thread; a failure at any step tells the user that the
// runtime is missing or cannot start, and ends the program through run_window's error (a
// failed controller is first asked for once more, from a new environment). When the runtime's
// processes fail the page is reloaded, or the web view made again in the same steps, three
// times within a minute; the fourth failure is told as a runtime that cannot start.
#include "app/window.hpp"

#include <windows.h>

#include <WebView2.h>
#include <initguid.h>  // FOLDERID_LocalAppData defined here rather than needed from a library
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <memory>
#include <optional>
#include <string>

#include "app/bridge.hpp"
#include "app/host_script.hpp"
#include "app/navigation.hpp"
#include "app/posted_message.hpp"
#include "app/recovery_limit.hpp"
#include "app/runtime_failure.hpp"
#include "app/window_placement.hpp"
#include "app/windows/com_handler.hpp"
#include "app/windows/main_loop.hpp"
#include "app/windows/webview_loader.hpp"
#include "core/log.hpp"
#include "platform/windows_text.hpp"

namespace orvane_manager::app {

namespace {

using platform::narrow;
using platform::widen;
using windows::ComHandler;
using windows::ComRef;

constexpr std::string_view kTarget = "orvane_manager::app::window";
constexpr wchar_t kWindowClass[] = L"OrvaneManagerWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;  // caption, system menu, sizing frame, minimise, maximise
// The runtime reports a busy page every few seconds; a busy machine can raise one and recover.
constexpr unsigned kUnresponsiveReportsBeforeReload = 3;

struct Session {
    const Context* context = nullptr;
    std::unique_ptr<Bridge> bridge;
    HWND window = nullptr;
    HICON icon = nullptr;
    windows::CreateEnvironment create_environment = nullptr;
    unsigned generation = 0;  // counts the web views made, so a late answer for an old one is dropped
    ComRef<ICoreWebView2Environment> environment;
    ComRef<ICoreWebView2Controller> controller;
    ComRef<ICoreWebView2> web_view;
    std::optional<std::string> failure;  // why the web view could not start
    bool controller_retried = false;     // the failed controller's one more try is under way
    unsigned unresponsive_reports = 0;   // in a row, since the current document was created
    RecoveryLimit recoveries;
};

// A string that the runtime allocated (CoTaskMemAlloc), as UTF-8; freed here.
std::string take_string(LPWSTR text) {
    std::string out = text ? narrow(text) : std::string();
    CoTaskMemFree(text);
    return out;
}

int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

// The window's outer size for a client area of `client` logical pixels at `dpi`.
SIZE outer_size(Size client, UINT dpi) {
    RECT r{0, 0, scaled(client.width, dpi), scaled(client.height, dpi)};
    AdjustWindowRectExForDpi(&r, kStyle, FALSE, 0, dpi);
    return {r.right - r.left, r.bottom - r.top};
}

// Tells the user, then closes the window; run_window returns the error after the loop ends.
void fail_start(Session& session, std::string_view step, HRESULT code) {
    const auto hresult = static_cast<std::uint32_t>(code);
    session.failure = runtime_failure_error(step, hresult);
    log::error(kTarget, "[窗口] {}", *session.failure);
    const std::wstring title = widen(session.context->window.title);
    MessageBoxW(session.window, widen(runtime_failure_text(hresult)).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    if (session.window) DestroyWindow(session.window);
}

// Minimised, the window's client area is empty: the web view keeps the bounds it had.
void fit_web_view(const Session& session) {
    if (!session.controller || IsIconic(session.window)) return;
    RECT client{};
    GetClientRect(session.window, &client);
    session.controller->put_Bounds(client);
}

// ShellExecute hands the address to the browser the user chose, as one argument of its
// command line; the bridge's rule lets only http, https and mailto addresses get here.
Result<void> open_in_browser(const std::string& url) {
    const std::wstring address = widen(shell_safe_url(url));
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return {};
    return fail("cannot open " + url + " (ShellExecute " + std::to_string(result) + ")");
}

// The browser's profile under the user's local application data: never beside the program,
// whose folder (Program Files) the user cannot write.
std::wstring user_data_folder(const Context& context) {
    PWSTR local = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)))
        folder = std::wstring(local) + L"\\" + widen(context.identity.identifier);
    CoTaskMemFree(local);
    return folder;
}

HRESULT serve_asset(Session& session, ICoreWebView2WebResourceRequestedEventArgs* args) {
    ComRef<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.put())) || !request) return S_OK;
    LPWSTR raw_uri = nullptr;
    request->get_Uri(&raw_uri);
    const std::string uri = take_string(raw_uri);
    const auto path = asset_path_of(uri, session.context->start_url);
    const auto asset = path ? load_asset(*session.context->assets, *path) : std::nullopt;

    ComRef<ICoreWebView2WebResourceResponse> response;
    if (asset) {
        ComRef<IStream> body(SHCreateMemStream(reinterpret_cast<const BYTE*>(asset->bytes.data()),
                                               static_cast<UINT>(asset->bytes.size())));
        const std::wstring headers = L"Content-Type: " + widen(asset->content_type);
        session.environment->CreateWebResourceResponse(body.get(), 200, L"OK", headers.c_str(), response.put());
    } else {
        log::warn(kTarget, "[窗口] 页面资源不存在: {}", uri);
        session.environment->CreateWebResourceResponse(nullptr, 404, L"Not Found", L"", response.put());
    }
    if (response) args->put_Response(response.get());
    return S_OK;
}

// A call from the page: only the window's own page gets the host services, whatever it
// navigates to; anything else is dropped unanswered.
HRESULT receive_message(Session& session, ICoreWebView2WebMessageReceivedEventArgs* args) {
    LPWSTR raw_source = nullptr;
    args->get_Source(&raw_source);
    const std::string source = take_string(raw_source);
    if (!is_own_page(source, session.context->start_url)) {
        log::warn(kTarget, "[窗口] 拒绝来自其他页面的调用: {}", source);
        return S_OK;
    }
    LPWSTR raw_text = nullptr;
    if (FAILED(args->TryGetWebMessageAsString(&raw_text))) return S_OK;
    auto posted = parse_posted_message(take_string(raw_text));
    if (!posted) {
        log::warn(kTarget, "[窗口] {}", posted.error());
        return S_OK;
    }
    Session* s = &session;
    session.bridge->handle(posted->message, [s, id = posted->id](std::string reply) {
        if (s->web_view) s->web_view->PostWebMessageAsJson(widen(encode_posted_reply(id, reply)).c_str());
    });
    return S_OK;
}

// Subscribes `body(args)` to one of the web view's events for the life of the web view.
template <class Args, class Handler, class Body>
void subscribe(ICoreWebView2* view, HRESULT (STDMETHODCALLTYPE ICoreWebView2::*add)(Handler*, EventRegistrationToken*),
               const IID& iid, Body body) {
    auto* handler = ComHandler<Handler, ICoreWebView2*, Args*>::make(
        iid, [body](ICoreWebView2*, Args* args) { return body(args); });
    EventRegistrationToken token{};
    (view->*add)(handler, &token);
    handler->Release();
}

void start_web_view(Session& session);

// A new web view from a new environment, in the same steps as the first; from the message
// loop, not from inside the old one's own event or handler.
void remake_web_view(Session& session) {
    Session* s = &session;
    windows::post_to_main([s, generation = session.generation] {
        if (!s->window || s->generation != generation) return;
        s->web_view = {};
        s->controller = {};
        s->environment = {};
        start_web_view(*s);
    });
}

void reload_page(const Session& session) {
    const HRESULT reloaded = session.web_view ? session.web_view->Reload() : E_POINTER;
    if (FAILED(reloaded)) log::error(kTarget, "[窗口] 重新加载页面失败 (0x{:08X})", static_cast<unsigned>(reloaded));
}

// A failure that would be recovered from once too often: the user is told, from the message loop.
bool past_recovery_limit(Session& session) {
    if (session.recoveries.allows(RecoveryLimit::Clock::now())) return false;
    Session* s = &session;
    windows::post_to_main([s] {
        if (s->window && !s->failure) fail_start(*s, "ProcessFailed (一分钟内第 4 次)", E_FAIL);
    });
    return true;
}

// A render process that ended takes the page with it: load it again. One that hangs is
// reloaded only once it stays unresponsive. The browser process leaves the web view closed for
// good: make a new one.
HRESULT process_failed(Session& session, ICoreWebView2ProcessFailedEventArgs* args) {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
    if (FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
    switch (kind) {
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED: {
            const bool recover = !past_recovery_limit(session);
            log::warn(kTarget, "[窗口] 页面进程已退出{}", recover ? ", 重新加载页面" : "");
            if (recover) reload_page(session);
            return S_OK;
        }
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE: {
            // A reload throws away what the page holds (a wizard's progress, a half-typed message).
            const unsigned reports = ++session.unresponsive_reports;
            const bool reload = reports >= kUnresponsiveReportsBeforeReload;
            log::warn(kTarget, "[窗口] 页面无响应 (连续第 {} 次){}", reports, reload ? ", 重新加载页面" : "");
            if (!reload) return S_OK;
            session.unresponsive_reports = 0;
            reload_page(session);
            return S_OK;
        }
        case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED: {
            const bool recover = !past_recovery_limit(session);
            log::warn(kTarget, "[窗口] WebView2 浏览器进程已退出{}", recover ? ", 重新创建 WebView" : "");
            if (recover) remake_web_view(session);
            return S_OK;
        }
        default:
            // The runtime brings these back itself.
            log::warn(kTarget, "[窗口] WebView2 进程已退出 (类型 {})", static_cast<int>(kind));
            return S_OK;
    }
}

// The start page opens once the host script is in place: a document created before its add
// completed would run without it.
HRESULT host_script_added(Session& session, unsigned generation, HRESULT code) {
    if (!session.window || session.generation != generation || !session.web_view) return S_OK;
    if (FAILED(code)) {
        fail_start(session, "AddScriptToExecuteOnDocumentCreated", code);
        return S_OK;
    }
    const std::wstring start = widen(session.context->start_url);
    const HRESULT asked = session.web_view->Navigate(start.c_str());
    if (FAILED(asked)) fail_start(session, "ICoreWebView2::Navigate", asked);
    return S_OK;
}

void attach_web_view(Session& session) {
    ICoreWebView2* view = session.web_view.get();
    Session* s = &session;

    if (is_own_page(session.context->start_url, std::string(kPageOrigin) + "/")) {
        const std::wstring filter = widen(std::string(kPageOrigin) + "/*");
        view->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
        subscribe<ICoreWebView2WebResourceRequestedEventArgs>(
            view, &ICoreWebView2::add_WebResourceRequested, IID_ICoreWebView2WebResourceRequestedEventHandler,
            [s](ICoreWebView2WebResourceRequestedEventArgs* args) { return serve_asset(*s, args); });
    }

    subscribe<ICoreWebView2WebMessageReceivedEventArgs>(
        view, &ICoreWebView2::add_WebMessageReceived, IID_ICoreWebView2WebMessageReceivedEventHandler,
        [s](ICoreWebView2WebMessageReceivedEventArgs* args) { return receive_message(*s, args); });

    // Links and drops: the page's own addresses load in place; anything else never replaces it.
    subscribe<ICoreWebView2NavigationStartingEventArgs>(
        view, &ICoreWebView2::add_NavigationStarting, IID_ICoreWebView2NavigationStartingEventHandler,
        [s](ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            if (!follow_navigation(*s->bridge, false, take_string(uri), s->context->start_url)) args->put_Cancel(TRUE);
            return S_OK;
        });

    // window.open and target=_blank: never a second web view.
    subscribe<ICoreWebView2NewWindowRequestedEventArgs>(
        view, &ICoreWebView2::add_NewWindowRequested, IID_ICoreWebView2NewWindowRequestedEventHandler,
        [s](ICoreWebView2NewWindowRequestedEventArgs* args) {
            args->put_Handled(TRUE);
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            follow_navigation(*s->bridge, true, take_string(uri), s->context->start_url);
            return S_OK;
        });

    // window.close() from the page closes the window, which ends the program.
    subscribe<IUnknown>(view, &ICoreWebView2::add_WindowCloseRequested,
                        IID_ICoreWebView2WindowCloseRequestedEventHandler, [s](IUnknown*) {
                            if (s->window) DestroyWindow(s->window);
                            return S_OK;
                        });

    subscribe<ICoreWebView2ProcessFailedEventArgs>(
        view, &ICoreWebView2::add_ProcessFailed, IID_ICoreWebView2ProcessFailedEventHandler,
        [s](ICoreWebView2ProcessFailedEventArgs* args) { return process_failed(*s, args); });

    // A new document: the hung one is gone, so unresponsive reports count from none again.
    subscribe<ICoreWebView2ContentLoadingEventArgs>(view, &ICoreWebView2::add_ContentLoading,
                                                    IID_ICoreWebView2ContentLoadingEventHandler,
                                                    [s](ICoreWebView2ContentLoadingEventArgs*) {
                                                        s->unresponsive_reports = 0;
                                                        return S_OK;
                                                    });

    const std::wstring script = widen(host_script(webview2_transport()));
    auto* added = ComHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>::make(
        IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
        [s, generation = session.generation](HRESULT code, LPCWSTR) {
            return host_script_added(*s, generation, code);
        });
    const HRESULT asked = view->AddScriptToExecuteOnDocumentCreated(script.c_str(), added);
    added->Release();
    if (FAILED(asked)) fail_start(session, "AddScriptToExecuteOnDocumentCreated", asked);
}

// DevTools (F12, Inspect) only in a development build; every other setting keeps its default.
void configure(const Session& session) {
    ComRef<ICoreWebView2Settings> settings;
    if (FAILED(session.web_view->get_Settings(settings.put())) || !settings) return;
    settings->put_AreDevToolsEnabled(session.context->development ? TRUE : FALSE);
}

HRESULT controller_created(Session& session, HRESULT code, ICoreWebView2Controller* controller) {
    if (!session.window) return S_OK;  // closed meanwhile
    if (FAILED(code) || !controller) {
        // The runtime's advice: try once more, from a new environment (an update may have removed
        // the old one's version), unless another instance holds the profile with other options.
        if (!session.controller_retried && code != HRESULT_FROM_WIN32(ERROR_INVALID_STATE)) {
            log::warn(kTarget, "[窗口] 创建 WebView 失败 (0x{:08X}), 重试一次", static_cast<unsigned>(code));
            session.controller_retried = true;
            remake_web_view(session);
            return S_OK;
        }
        fail_start(session, "CreateCoreWebView2Controller", FAILED(code) ? code : E_FAIL);
        return S_OK;
    }
    session.controller_retried = false;
    session.controller = ComRef<ICoreWebView2Controller>::borrow(controller);
    HRESULT got = controller->get_CoreWebView2(session.web_view.put());
    if (FAILED(got) || !session.web_view) {
        fail_start(session, "ICoreWebView2Controller::get_CoreWebView2", FAILED(got) ? got : E_FAIL);
        return S_OK;
    }
    configure(session);
    fit_web_view(session);
    controller->put_IsVisible(IsIconic(session.window) ? FALSE : TRUE);
    if (GetFocus() == session.window) controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    attach_web_view(session);
    return S_OK;
}

HRESULT environment_created(Session& session, HRESULT code, ICoreWebView2Environment* environment) {
    if (!session.window) return S_OK;
    if (FAILED(code) || !environment) {
        fail_start(session, "CreateCoreWebView2EnvironmentWithOptions", FAILED(code) ? code : E_FAIL);
        return S_OK;
    }
    session.environment = ComRef<ICoreWebView2Environment>::borrow(environment);
    Session* s = &session;
    auto* done =
        ComHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>::make(
            IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
            [s](HRESULT c, ICoreWebView2Controller* controller) { return controller_created(*s, c, controller); });
    const HRESULT asked = environment->CreateCoreWebView2Controller(session.window, done);
    done->Release();
    if (FAILED(asked)) fail_start(session, "CreateCoreWebView2Controller", asked);
    return S_OK;
}

// The first step of a new web view: its environment, with the browser's profile.
void start_web_view(Session& session) {
    ++session.generation;
    session.unresponsive_reports = 0;
    Session* s = &session;
    auto* done =
        ComHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
                   ICoreWebView2Environment*>::make(IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                                    [s](HRESULT code, ICoreWebView2Environment* environment) {
                                                        return environment_created(*s, code, environment);
                                                    });
    const std::wstring profile = user_data_folder(*session.context);
    const HRESULT asked =
        session.create_environment(nullptr, profile.empty() ? nullptr : profile.c_str(), nullptr, done);
    done->Release();
    if (FAILED(asked)) fail_start(session, "CreateCoreWebView2EnvironmentWithOptions", asked);
}

// Minimised, the web view is hidden, so the runtime can throttle the page and trim its memory;
// restored or maximised, it is shown again and covers the client area.
void window_resized(const Session& session, WPARAM kind) {
    if (!session.controller) return;
    BOOL visible = FALSE;
    session.controller->get_IsVisible(&visible);
    if (kind == SIZE_MINIMIZED) {
        if (visible) session.controller->put_IsVisible(FALSE);
        return;
    }
    if (kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED) return;
    if (!visible) session.controller->put_IsVisible(TRUE);
    fit_web_view(session);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!session) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
        case WM_SIZE: window_resized(*session, wparam); return 0;
        case WM_SETFOCUS:
            // The keyboard goes to the page whenever the window is activated.
            if (session->controller) session->controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
            return 0;
        case WM_MOVE:
            if (session->controller) session->controller->NotifyParentWindowPositionChanged();
            return 0;
        case WM_GETMINMAXINFO: {
            const SIZE least = outer_size(session->context->window.min_size, GetDpiForWindow(window));
            auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
            limits->ptMinTrackSize = {least.cx, least.cy};
            return 0;
        }
        case WM_DPICHANGED: {
            // Moved to a monitor of another scale: take the size the system suggests for it.
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            if (session->controller) session->controller->Close();
            session->web_view = {};
            session->controller = {};
            session->window = nullptr;
            PostQuitMessage(0);
            return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

// The context's 32-bit RGBA icon as a Windows icon (a top-down BGRA bitmap with its alpha).
HICON make_icon(const Icon& icon) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = icon.width;
    header.bV5Height = -icon.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour) return nullptr;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i + 3 < icon.rgba.size(); i += 4) {
        out[i] = icon.rgba[i + 2];
        out[i + 1] = icon.rgba[i + 1];
        out[i + 2] = icon.rgba[i];
        out[i + 3] = icon.rgba[i + 3];
    }
    HBITMAP mask = CreateBitmap(icon.width, icon.height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON made = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(colour);
    return made;
}

std::optional<std::string> make_window(Session& session) {
    const WindowSettings& w = session.context->window;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = window_procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    type.lpszClassName = kWindowClass;
    type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));  // the program's icon resource
    RegisterClassExW(&type);

    const std::wstring title = widen(w.title);
    HWND window = CreateWindowExW(0, kWindowClass, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window) return "CreateWindowEx: error " + std::to_string(GetLastError());
    session.window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&session));

    session.icon = make_icon(session.context->icon);
    if (session.icon) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(session.icon));
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(session.icon));
    }

    // The size at the scale of the monitor the window opens on, centred in its work area.
    const UINT dpi = GetDpiForWindow(window);
    const SIZE outer = outer_size(w.size, dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const ScreenPoint at = w.centred ? centred_origin({work.left, work.top, work.right, work.bottom},
                                                      {static_cast<int>(outer.cx), static_cast<int>(outer.cy)})
                                     : ScreenPoint{work.left, work.top};
    SetWindowPos(window, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (w.visible) {
        ShowWindow(window, SW_SHOWNORMAL);
        if (w.focus) SetForegroundWindow(window);
    }
    return std::nullopt;
}

}  // namespace

Result<void> run_window(const Context& context, const core::Dispatcher& dispatcher, int&, char**&) {
    // The web view and the shell's link opener need a single-threaded apartment on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com)) return fail(runtime_failure_error("CoInitializeEx", static_cast<std::uint32_t>(com)));
    if (!windows::start_task_window()) return fail("cannot create the window's task queue");

    Session session;
    session.context = &context;
    session.bridge = std::make_unique<Bridge>(dispatcher, windows::post_to_main, open_in_browser);
    if (auto failed = make_window(session)) return fail(*failed);

    auto loader = windows::load_webview_loader();
    if (!loader) {
        fail_start(session, loader.error().step, static_cast<HRESULT>(loader.error().hresult));
    } else {
        session.create_environment = *loader;
        start_web_view(session);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    windows::stop_task_window();
    session.environment = {};
    if (session.icon) DestroyIcon(session.icon);
    CoUninitialize();
    if (session.failure) return fail(*session.failure);
    return {};
}

}  // namespace orvane_manager::app
