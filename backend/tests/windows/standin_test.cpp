// The stand-in WebView2 runtime on its own, as a window would drive it: environment, then
// controller, then the script's events; each completion comes later from the message loop.
#include <windows.h>

#include <shlwapi.h>

#include <WebView2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "support.hpp"

namespace {

using orvane_windows_test::TempFolder;

// A handler of one WebView2 interface whose Invoke takes (A, B), calling a function.
template <class Interface, class A, class B>
class Callback final : public Interface {
public:
    // The handler answers only for IUnknown and the one interface id it was built with.
    Callback(const IID& iid, std::function<HRESULT(A, B)> f) : iid_(iid), f_(std::move(f)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        // The comma expression clears the out pointer before refusing, as COM expects for an
        // unsupported interface.
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, iid_)) return *out = nullptr, E_NOINTERFACE;
        AddRef();
        *out = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    // The count is read from the decrement's result, not from the member, because the object may
    // already be deleted.
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Invoke(A a, B b) override { return f_(a, b); }

private:
    // The creator owns the first reference; the test drops it with Release once the handler has
    // been handed over.
    LONG refs_ = 1;
    IID iid_;
    std::function<HRESULT(A, B)> f_;
};

std::filesystem::path own_folder() {
    wchar_t path[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    return std::filesystem::path(path).parent_path();
}

// A transcript not yet written reads as empty, so the polling loop below just keeps waiting.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WindowsWebViewStandIn, DrivesEnvironmentControllerAndScriptedEventsFromTheMessageLoop) {
    TempFolder folder;
    const auto transcript = folder.path() / "transcript.jsonl", script = folder.path() / "script.txt";
    // Each script line drives one event whose transcript record is checked after the loop: a page
    // message, a wait for the test's reply, a navigation, two resource requests and a resize.
    std::ofstream(script, std::ios::binary) << "message https://orvane.localhost/index.html hello \"page\"\n"
                                               "wait-posts 1 5000\n"
                                               "navigate https://example.com/\n"
                                               "request https://orvane.localhost/app.js\n"
                                               "request https://other.example/app.js\n"
                                               "resize 500 400\n";
    // All three are set before the loader is loaded and the environment is created.
    SetEnvironmentVariableW(L"ORVANE_WEBVIEW2_MODE", L"ok");
    SetEnvironmentVariableW(L"ORVANE_WEBVIEW2_TRANSCRIPT", transcript.c_str());
    SetEnvironmentVariableW(L"ORVANE_WEBVIEW2_SCRIPT", script.c_str());
    const auto dll = own_folder() / "webview2-stand-in" / "WebView2Loader.dll";
    HMODULE loader = LoadLibraryW(dll.c_str());
    ASSERT_TRUE(loader) << GetLastError();
    using Create = HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                            ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
    // The cast goes through void* to turn the generic procedure address into the creation
    // function's type.
    auto create = reinterpret_cast<Create>(
        reinterpret_cast<void*>(GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions")));
    ASSERT_TRUE(create);

    // A single-threaded apartment; the completions and events arrive through the messages this
    // thread pumps below.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A plain STATIC window is enough to host the controller.
    HWND parent = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(parent);
    // returned turns true only after create comes back; environment_early records a completion
    // that ran inside that call instead of later from the message loop.
    bool returned = false, environment_early = false;
    ICoreWebView2Controller* controller = nullptr;
    ICoreWebView2* web_view = nullptr;
    std::wstring message;

    using EnvironmentDone =
        Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>;
    using ControllerDone =
        Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>;
    using MessageHandler = Callback<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                    ICoreWebView2WebMessageReceivedEventArgs*>;
    using NavigationHandler = Callback<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                                       ICoreWebView2NavigationStartingEventArgs*>;
    using ResourceHandler = Callback<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                                     ICoreWebView2WebResourceRequestedEventArgs*>;
    ICoreWebView2Environment* environment = nullptr;
    // The completions nest: the environment's creates the controller, and the controller's
    // registers the three handlers and the filter. Every lambda captures the test's locals by
    // reference, which outlive the loop.
    auto* on_environment = new EnvironmentDone(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, [&](HRESULT hr, ICoreWebView2Environment* e) {
            environment_early = !returned;
            EXPECT_EQ(hr, S_OK);
            environment = e;
            // The extra reference keeps the environment alive after the callback, for the resource
            // handler's responses; it is released at the end.
            e->AddRef();
            auto* on_controller = new ControllerDone(
                IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                [&](HRESULT result, ICoreWebView2Controller* c) {
                    EXPECT_EQ(result, S_OK);
                    controller = c;
                    c->AddRef();
                    // The view comes back with a reference of its own, released at the end.
                    c->get_CoreWebView2(&web_view);
                    EventRegistrationToken token;
                    // The reply to the page's message is the post the script's wait-posts line
                    // waits for; the transcript must then show one post and the wait succeeding.
                    auto* on_message =
                        new MessageHandler(IID_ICoreWebView2WebMessageReceivedEventHandler,
                                           [&](ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) {
                                               LPWSTR text = nullptr;
                                               args->TryGetWebMessageAsString(&text);
                                               message = text ? text : L"";
                                               CoTaskMemFree(text);
                                               return sender->PostWebMessageAsJson(L"{\"id\":1}");
                                           });
                    // One token serves every registration because none of the handlers is ever
                    // removed.
                    web_view->add_WebMessageReceived(on_message, &token);
                    // Once registered, the handler no longer needs the test's creation reference.
                    on_message->Release();
                    auto* on_navigation =
                        new NavigationHandler(IID_ICoreWebView2NavigationStartingEventHandler,
                                              [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
                                                  // Every navigation is cancelled; the transcript must
                                                  // show cancel true for the example.com navigation.
                                                  return args->put_Cancel(TRUE);
                                              });
                    web_view->add_NavigationStarting(on_navigation, &token);
                    on_navigation->Release();
                    auto* on_resource = new ResourceHandler(
                        IID_ICoreWebView2WebResourceRequestedEventHandler,
                        [&](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
                            // The length 3 leaves out the terminating null, so the response body
                            // holds just the three characters.
                            static const char body[] = "ok\n";
                            IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(body), 3);
                            ICoreWebView2WebResourceResponse* response = nullptr;
                            environment->CreateWebResourceResponse(stream, 200, L"OK", L"Content-Type: text/javascript",
                                                                   &response);
                            args->put_Response(response);
                            response->Release();
                            stream->Release();
                            return S_OK;
                        });
                    web_view->add_WebResourceRequested(on_resource, &token);
                    on_resource->Release();
                    // Only orvane.localhost is filtered, so the request to other.example must be
                    // reported as unfiltered rather than answered.
                    web_view->AddWebResourceRequestedFilter(L"https://orvane.localhost/*",
                                                            COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
                    return S_OK;
                });
            EXPECT_EQ(e->CreateCoreWebView2Controller(parent, on_controller), S_OK);
            on_controller->Release();
            return S_OK;
        });
    // A null browser folder and "C:\data" as user data folder; the environment record must echo
    // both, with options false.
    ASSERT_EQ(create(nullptr, L"C:\\data", nullptr, on_environment), S_OK);
    returned = true;
    // The test's own reference is dropped only after the call has returned.
    on_environment->Release();

    // The loop runs until the transcript shows script-done or 30 seconds pass; each pass
    // dispatches every queued message, then waits up to 50 ms for new input.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (read(transcript).find("script-done") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    const auto text = read(transcript);
    // A completion that ran before create returned would have broken the rule that completions
    // come later from the message loop.
    EXPECT_FALSE(environment_early) << "the handler ran inside the call";
    EXPECT_EQ(message, L"hello \"page\"");
    EXPECT_NE(
        text.find(R"({"event":"environment","browser_folder":null,"user_data_folder":"C:\\data","options":false})"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"event":"post","kind":"json","text":"{\"id\":1}"})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"event":"waited","posts":1,"ok":true})"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("uri":"https://example.com/","user_initiated":true,"cancel":true})"), std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            R"({"event":"response","uri":"https://orvane.localhost/app.js","status":200,"reason":"OK","headers":"Content-Type: text/javascript","body_hex":"6f6b0a"})"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"event":"request-unfiltered","uri":"https://other.example/app.js"})"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"event":"resized","width":500,"height":400})"), std::string::npos) << text;
    EXPECT_EQ(text.find("not-implemented"), std::string::npos) << text;

    // An unimplemented slot names itself; an unknown interface is refused and noted.
    EXPECT_EQ(web_view->OpenDevToolsWindow(), E_NOTIMPL);
    // Asking the view for the controller's interface must be refused, and the refusal noted in the
    // transcript.
    IUnknown* none = nullptr;
    EXPECT_EQ(web_view->QueryInterface(IID_ICoreWebView2Controller, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
    // The transcript is read again because the two calls above come after the script finished.
    const auto after = read(transcript);
    EXPECT_NE(after.find(R"({"event":"not-implemented","interface":"ICoreWebView2","slot":)"), std::string::npos)
        << after;
    EXPECT_NE(after.find(R"({"event":"no-interface","interface":"ICoreWebView2","iid":"{)"), std::string::npos)
        << after;

    // The controller is closed before the references are released, and COM is uninitialized only
    // after the parent window is gone.
    controller->Close();
    web_view->Release();
    controller->Release();
    environment->Release();
    DestroyWindow(parent);
    CoUninitialize();
}

}  // namespace
