// orvane-manager.exe, the Windows window, run for real under Wine against the stand-in
// WebView2 runtime: what it asks of the web view (scripts, filters, navigation, settings),
// the page assets it serves, the page's messages it answers, where it sends foreign
// addresses, the window's geometry, how it recovers when the runtime's processes fail, and
// what the user sees when the runtime is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/context.hpp"
#include "window_run.hpp"

namespace {

using orvane_manager::Json;
using orvane_windows_test::Loader;
using orvane_windows_test::run_window;
using orvane_windows_test::WindowOptions;
using orvane_windows_test::WindowRun;
namespace fs = std::filesystem;

// The page's origin as the window serves it.
const std::string kOrigin(orvane_manager::app::kPageOrigin);
const std::string kStartPage = kOrigin + "/index.html";

// What every run must show: it ran to its end, closed, and never reached a part of the
// runtime the stand-in does not implement, nor called it from a worker thread.
void expect_clean_run(const WindowRun& run) {
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out) << run.transcript_text;
    EXPECT_EQ(run.exit_code, 0u) << run.log_added;
    EXPECT_NE(run.index_of("script-done"), std::string::npos) << run.transcript_text;
    EXPECT_TRUE(run.events("not-implemented").empty()) << run.transcript_text;
    EXPECT_TRUE(run.events("wrong-thread").empty()) << run.transcript_text;
    EXPECT_TRUE(run.events("unknown-action").empty()) << run.transcript_text;
}

WindowRun run_script(const std::string& script, std::size_t opener_lines = 0) {
    WindowOptions options;
    options.script = script;
    options.opener_lines = opener_lines;
    return run_window(options);
}

// The page's message: {"id":N,"message":"<bridge message>"}.
std::string page_message(int id, const Json& bridge_message) {
    return Json{{"id", id}, {"message", bridge_message.dump()}}.dump();
}

std::string invoke_message(int id, const std::string& command) {
    return page_message(id, Json{{"kind", "invoke"}, {"command", command}, {"args", Json::object()}});
}

// The host's posts, read as {"id":N,"reply":{...}} with the reply text parsed.
std::vector<Json> replies(const WindowRun& run) {
    std::vector<Json> out;
    for (const auto& post : run.events("post")) {
        Json text = post["kind"] == "json" ? Json::parse(post.value("text", ""), nullptr, false) : Json();
        if (text.is_object() && text.contains("reply") && text["reply"].is_string())
            text["reply"] = Json::parse(text["reply"].get<std::string>(), nullptr, false);
        out.push_back(text.is_discarded() ? Json{{"unreadable", post}} : text);
    }
    return out;
}

// The start page's document, created with the host script in it: the runtime adds a script
// to the documents created after its add completed, not to the one it was asked during.
void expect_start_page_with_host_script(const WindowRun& run, std::size_t document) {
    const auto documents = run.events("document-created");
    ASSERT_GT(documents.size(), document) << run.transcript_text;
    EXPECT_EQ(documents[document]["uri"], kStartPage);
    EXPECT_EQ(documents[document]["scripts"], "1") << run.transcript_text;
}

TEST(WindowsWindow, InjectsTheHostScriptAndFiltersItsOriginBeforeTheStartPageWithDevToolsOff) {
    const auto run = run_script("wait-document\nclose\n");
    expect_clean_run(run);

    const auto scripts = run.events("add-script");
    ASSERT_EQ(scripts.size(), 1u) << run.transcript_text;
    const auto script = scripts[0].value("script", "");
    EXPECT_NE(script.find("__ORVANE_HOST__"), std::string::npos);
    EXPECT_NE(script.find("chrome.webview"), std::string::npos) << "the page posts through window.chrome.webview";
    expect_start_page_with_host_script(run, 0);
    EXPECT_LT(run.index_of("add-script-completed"), run.index_of("navigate"));
    // F12 and Inspect open nothing; every other setting keeps the runtime's default.
    const auto settings = run.events("settings");
    ASSERT_EQ(settings.size(), 1u) << run.transcript_text;
    EXPECT_EQ(settings[0]["name"], "AreDevToolsEnabled");
    EXPECT_EQ(settings[0]["value"], false);
    EXPECT_LT(run.index_of("settings"), run.index_of("navigate"));

    const auto filters = run.events("add-filter");
    ASSERT_EQ(filters.size(), 1u) << run.transcript_text;
    EXPECT_EQ(filters[0]["uri"], std::string(kOrigin) + "/*");

    const auto navigations = run.events("navigate");
    ASSERT_EQ(navigations.size(), 1u) << run.transcript_text;
    EXPECT_EQ(navigations[0]["uri"], kStartPage);
    // The script and the filter are in place before the page starts loading.
    EXPECT_LT(run.index_of("add-script"), run.index_of("navigate"));
    EXPECT_LT(run.index_of("add-filter"), run.index_of("navigate"));
    for (const char* handler :
         {"WebMessageReceived", "NavigationStarting", "NewWindowRequested", "WebResourceRequested"}) {
        const auto added = run.events("add-handler");
        const auto found = std::ranges::any_of(added, [&](const Json& r) { return r["name"] == handler; });
        const auto at = std::ranges::find_if(run.transcript, [&](const Json& r) {
            return r.value("event", "") == "add-handler" && r["name"] == handler;
        });
        EXPECT_TRUE(found) << handler;
        if (found) {
            EXPECT_LT(static_cast<std::size_t>(at - run.transcript.begin()), run.index_of("navigate")) << handler;
        }
    }
    // Its own start page is not cancelled.
    const auto starts = run.events("navigation-starting");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts[0]["uri"], kStartPage);
    EXPECT_EQ(starts[0]["cancel"], false);
    // Closing the window closes the web view.
    EXPECT_EQ(run.events("close").size(), 1u) << run.transcript_text;
}

TEST(WindowsWindow, UserDataUnderLocalApplicationDataNeverBesideTheExe) {
    const auto run = run_script("close\n");
    expect_clean_run(run);
    const auto environments = run.events("environment");
    ASSERT_EQ(environments.size(), 1u) << run.transcript_text;
    EXPECT_TRUE(environments[0]["browser_folder"].is_null());
    const auto folder = environments[0].value("user_data_folder", "");
    const auto expected = (orvane_windows_test::local_app_data() / "com.orvane.manager").string();
    EXPECT_EQ(fs::path(folder).lexically_normal().string(), fs::path(expected).lexically_normal().string());
    EXPECT_EQ(folder.find(run.folder.string()), std::string::npos);
}

std::string hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

std::string file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string expected_type(const fs::path& file) {
    const auto extension = file.extension().string();
    if (extension == ".html") return "text/html";
    if (extension == ".js") return "text/javascript";
    if (extension == ".css") return "text/css";
    if (extension == ".svg") return "image/svg+xml";
    if (extension == ".png") return "image/png";
    if (extension == ".ico") return "image/x-icon";
    return "";
}

std::string content_type(const std::string& headers) {
    std::istringstream in(headers);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == "content-type") return line.substr(line.find_first_not_of(' ', colon + 1));
    }
    return "";
}

TEST(WindowsWindow, ServesEveryAssetWithItsBytesAndTypeAndAnUnknownPathAs404) {
    const fs::path dist = "Z:" ORVANE_TEST_DIST;
    std::vector<std::pair<std::string, fs::path>> assets;
    for (const auto& entry : fs::recursive_directory_iterator(dist))
        if (entry.is_regular_file())
            assets.emplace_back("/" + fs::relative(entry.path(), dist).generic_string(), entry.path());
    ASSERT_FALSE(assets.empty()) << "no page build in " << dist;

    std::string script;
    for (const auto& [key, file] : assets) script += std::string("request ") + kOrigin + key + "\n";
    script += std::string("request ") + kOrigin + "/assets/missing.js\n";
    script += "request https://example.com/index.html\n";
    script += "close\n";
    const auto run = run_script(script);
    expect_clean_run(run);

    const auto responses = run.events("response");
    ASSERT_EQ(responses.size(), assets.size() + 1) << run.transcript_text;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        SCOPED_TRACE(assets[i].first);
        const auto& response = responses[i];
        EXPECT_EQ(response["uri"], kOrigin + assets[i].first);
        ASSERT_FALSE(response.contains("none"));
        EXPECT_EQ(response["status"], 200);
        EXPECT_EQ(response.value("body_hex", ""), hex(file_bytes(assets[i].second)));
        const auto type = content_type(response.value("headers", ""));
        EXPECT_EQ(type.substr(0, type.find(';')), expected_type(assets[i].second)) << response["headers"];
    }
    EXPECT_EQ(responses.back()["status"], 404) << responses.back().dump();
    // Only our own origin is filtered: another site's request never reaches the window.
    EXPECT_EQ(run.events("request-unfiltered").size(), 1u) << run.transcript_text;
}

TEST(WindowsWindow, AnswersOwnOriginMessagesAndIgnoresForeignOnes) {
    std::string script;
    // A foreign page's message first: were it answered, its post would come before ours.
    script += "message https://evil.example/index.html " + invoke_message(1, "check_environment") + "\n";
    script += std::string("message ") + kStartPage + " " + invoke_message(2, "check_environment") + "\n";
    script += "wait-posts 1\n";
    script += std::string("message ") + kStartPage + " " + invoke_message(3, "get_wsl_distributions") + "\n";
    script += "wait-posts 2\n";
    script += "close\n";
    const auto run = run_script(script);
    expect_clean_run(run);

    const auto waited = run.events("waited");
    ASSERT_EQ(waited.size(), 2u);
    EXPECT_EQ(waited[0]["ok"], true) << run.transcript_text;
    EXPECT_EQ(waited[1]["ok"], true) << run.transcript_text;
    const auto answers = replies(run);
    ASSERT_EQ(answers.size(), 2u) << run.transcript_text;
    // check_environment answered once, with its own id.
    EXPECT_EQ(answers[0]["id"], 2) << answers[0].dump();
    EXPECT_TRUE(answers[0]["reply"].contains("ok")) << answers[0].dump();
    // An asynchronous command, answered from a worker through the UI thread: the stand-in
    // wsl.exe beside the exe lists two distributions.
    EXPECT_EQ(answers[1]["id"], 3) << answers[1].dump();
    EXPECT_EQ(answers[1]["reply"].dump(), R"({"ok":["Ubuntu","Debian"]})");
}

TEST(WindowsWindow, ForeignAddressesGoToTheBrowserAndThePageNeverLeaves) {
    const std::string script =
        "navigate file:///C:/x.txt\n"
        "new-window https://example.com/x\n"
        "navigate https://example.com/y\n"
        "navigate " +
        kStartPage + "\nclose\n";
    const auto run = run_script(script, 2);
    expect_clean_run(run);

    const auto windows = run.events("new-window");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["handled"], true);
    EXPECT_EQ(windows[0]["new_window"], false);

    std::map<std::string, bool> cancelled;
    for (const auto& record : run.events("navigation-starting"))
        if (record["user_initiated"] == true) cancelled[record["uri"]] = record["cancel"];
    EXPECT_EQ(cancelled["file:///C:/x.txt"], true) << "a dropped file never replaces the page";
    EXPECT_EQ(cancelled["https://example.com/y"], true);
    EXPECT_EQ(cancelled[kStartPage], false);

    // The browser got each address as one argument, and nothing for the file.
    ASSERT_EQ(run.opened.size(), 2u) << run.transcript_text;
    std::vector<std::string> addresses;
    for (const auto& record : run.opened) {
        ASSERT_EQ(record["argv"].size(), 2u) << record.dump();
        addresses.push_back(record["argv"][1]);
    }
    std::ranges::sort(addresses);
    EXPECT_EQ(addresses, (std::vector<std::string>{"https://example.com/x", "https://example.com/y"}));
}

long scaled(long logical, long dpi) { return (logical * dpi + 48) / 96; }

TEST(WindowsWindow, OpensCentredAtItsSizeWithItsMinimumAndTheWebViewFollowsResizes) {
    const auto run = run_script("window\nresize 1000 700\nwindow\nclose\n");
    expect_clean_run(run);
    const auto windows = run.events("window");
    ASSERT_EQ(windows.size(), 2u) << run.transcript_text;
    const auto& w = windows[0];
    const long dpi = w["dpi"];
    EXPECT_EQ(w["title"], "Orvane Manager");
    EXPECT_EQ(w["client_width"], scaled(1200, dpi));
    EXPECT_EQ(w["client_height"], scaled(800, dpi));
    const long outer_width = w["outer_right"].get<long>() - w["outer_left"].get<long>();
    const long outer_height = w["outer_bottom"].get<long>() - w["outer_top"].get<long>();
    const long frame_width = outer_width - w["client_width"].get<long>();
    const long frame_height = outer_height - w["client_height"].get<long>();
    EXPECT_EQ(w["min_track_width"].get<long>() - frame_width, scaled(900, dpi)) << w.dump();
    EXPECT_EQ(w["min_track_height"].get<long>() - frame_height, scaled(600, dpi)) << w.dump();
    const long work_centre_x = (w["work_left"].get<long>() + w["work_right"].get<long>()) / 2;
    const long work_centre_y = (w["work_top"].get<long>() + w["work_bottom"].get<long>()) / 2;
    EXPECT_NEAR((w["outer_left"].get<long>() + w["outer_right"].get<long>()) / 2, work_centre_x, 1) << w.dump();
    EXPECT_NEAR((w["outer_top"].get<long>() + w["outer_bottom"].get<long>()) / 2, work_centre_y, 1) << w.dump();
    for (const char* style : {"caption", "sysmenu", "thickframe", "minimizebox", "maximizebox", "visible"})
        EXPECT_EQ(w[style], true) << style;
    for (const char* style : {"maximized", "popup", "topmost", "toolwindow"}) EXPECT_EQ(w[style], false) << style;

    // After the resize the web view covers the new client area.
    const auto& after = windows[1];
    ASSERT_NE(run.index_of("resized"), std::string::npos);
    const auto bounds = run.events("bounds");
    ASSERT_GE(bounds.size(), 2u) << run.transcript_text;
    const Json& last_bounds = bounds.back();
    ASSERT_FALSE(last_bounds.is_null()) << run.transcript_text;
    EXPECT_EQ(last_bounds["left"], 0);
    EXPECT_EQ(last_bounds["top"], 0);
    EXPECT_EQ(last_bounds["right"], after["client_width"]);
    EXPECT_EQ(last_bounds["bottom"], after["client_height"]);
    EXPECT_EQ(after["outer_right"].get<long>() - after["outer_left"].get<long>(), 1000);
}

struct FailureCase {
    const char* name;
    Loader loader;
    const char* mode;
    unsigned long hresult;
    const char* step;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class WindowsWindowFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WindowsWindowFailure, TellsTheUserTheRuntimeIsMissingAndStopsWithAPanicRecord) {
    const auto& c = GetParam();
    WindowOptions options;
    options.loader = c.loader;
    options.mode = c.mode;
    options.expect_dialog = true;
    const auto run = run_window(options);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out) << "the message box was " << (run.dialog_text.empty() ? "never seen" : "seen");
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", c.hresult);
    EXPECT_EQ(run.dialog_caption, "Orvane Manager");
    EXPECT_NE(run.dialog_text.find("WebView2"), std::string::npos) << run.dialog_text;
    EXPECT_NE(run.dialog_text.find(code), std::string::npos) << run.dialog_text;
    EXPECT_NE(run.dialog_text.find("https://developer.microsoft.com/microsoft-edge/webview2/"), std::string::npos)
        << run.dialog_text;
    EXPECT_EQ(run.exit_code, 101u);
    const auto panic = run.log_added.find("PANIC: ");
    ASSERT_NE(panic, std::string::npos) << run.log_added;
    const auto record = run.log_added.substr(panic);
    EXPECT_NE(record.find("运行应用程序时发生错误"), std::string::npos) << record;
    EXPECT_NE(record.find(code), std::string::npos) << record;
    EXPECT_NE(record.find(c.step), std::string::npos) << record;
    EXPECT_EQ(run.index_of("navigate"), std::string::npos) << run.transcript_text;
    // None of these is mended by a second try (a controller's ERROR_INVALID_STATE among them).
    EXPECT_LE(run.events("environment").size(), 1u) << run.transcript_text;
    EXPECT_TRUE(run.events("not-implemented").empty()) << run.transcript_text;
}

INSTANTIATE_TEST_SUITE_P(Runtime, WindowsWindowFailure,
                         ::testing::Values(FailureCase{"NoRuntime", Loader::StandIn, "no-runtime", 0x80070002,
                                                       "CreateCoreWebView2EnvironmentWithOptions"},
                                           FailureCase{"EnvironmentFails", Loader::StandIn, "environment-fails",
                                                       0x80004005, "CreateCoreWebView2EnvironmentWithOptions"},
                                           FailureCase{"ControllerFails", Loader::StandIn, "controller-fails",
                                                       0x8007139F, "CreateCoreWebView2Controller"},
                                           FailureCase{"AddScriptFails", Loader::StandIn, "add-script-fails",
                                                       0x80004005, "AddScriptToExecuteOnDocumentCreated"},
                                           FailureCase{"NoLoader", Loader::None, "", 0x8007007E,
                                                       "LoadLibrary(WebView2Loader.dll)"},
                                           FailureCase{"RealLoaderWithoutRuntime", Loader::Real, "", 0x80070002,
                                                       "CreateCoreWebView2EnvironmentWithOptions"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A render process that ended: the page is loaded again, with its host script; other processes
// the runtime brings back itself.
struct RenderFailureCase {
    const char* kind;
    bool reloads;
    const char* logged;
};

void PrintTo(const RenderFailureCase& c, std::ostream* out) { *out << c.kind; }

class WindowsWindowRenderFailure : public ::testing::TestWithParam<RenderFailureCase> {};

TEST_P(WindowsWindowRenderFailure, ReloadsThePageWhenItsProcessIsGone) {
    const auto& c = GetParam();
    const auto run = run_script(std::string("wait-document\nprocess-failed ") + c.kind + "\n" +
                                (c.reloads ? "wait-document 2\n" : "sleep 300\n") + "close\n");
    expect_clean_run(run);
    EXPECT_NE(run.log_added.find(std::string("[窗口] ") + c.logged), std::string::npos) << run.log_added;
    EXPECT_EQ(run.events("environment").size(), 1u) << run.transcript_text;
    if (!c.reloads) {
        EXPECT_TRUE(run.events("reload").empty()) << run.transcript_text;
        return;
    }
    ASSERT_EQ(run.events("reload").size(), 1u) << run.transcript_text;
    EXPECT_LT(run.index_of("process-failed"), run.index_of("reload"));
    expect_start_page_with_host_script(run, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowsWindowRenderFailure,
                         ::testing::Values(RenderFailureCase{"render-exited", true, "页面进程已退出"},
                                           RenderFailureCase{"gpu-exited", false, "WebView2 进程已退出"}),
                         [](const auto& info) {
                             std::string name;
                             for (const char* k = info.param.kind; *k; ++k)
                                 if (*k != '-') name += *k;
                             return name;
                         });

// The runtime reports a busy page again every few seconds while it stays busy: one report (a
// busy machine) keeps the page and what it holds; the third in a row, with no new document in
// between, reloads it once.
struct UnresponsiveCase {
    const char* name;
    std::string script;
    std::size_t reports, reloads;
    const char* last_logged;  // the record of the last report
};

void PrintTo(const UnresponsiveCase& c, std::ostream* out) { *out << c.name; }

class WindowsWindowUnresponsive : public ::testing::TestWithParam<UnresponsiveCase> {};

TEST_P(WindowsWindowUnresponsive, ReloadsOnlyAPageThatStaysUnresponsive) {
    const auto& c = GetParam();
    const auto run = run_script("wait-document\n" + c.script + "sleep 300\nclose\n");
    expect_clean_run(run);
    std::vector<std::size_t> reports;
    for (std::size_t i = 0; i < run.transcript.size(); ++i)
        if (run.transcript[i].value("event", "") == "process-failed") reports.push_back(i);
    EXPECT_EQ(reports.size(), c.reports) << run.transcript_text;
    EXPECT_NE(run.log_added.find(std::string("[窗口] ") + c.last_logged), std::string::npos) << run.log_added;
    ASSERT_EQ(run.events("reload").size(), c.reloads) << run.transcript_text;
    if (c.reloads == 0) return;
    ASSERT_GE(reports.size(), 3u);
    EXPECT_LT(reports[2], run.index_of("reload"));
    expect_start_page_with_host_script(run, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, WindowsWindowUnresponsive,
    ::testing::Values(UnresponsiveCase{"OneReport", "unresponsive 1\n", 1, 0, "页面无响应 (连续第 1 次)"},
                      UnresponsiveCase{"TwoThenANewDocumentThenTwo",
                                       "unresponsive 2\nnavigate " + kStartPage + "\nunresponsive 2\n", 4, 0,
                                       "页面无响应 (连续第 2 次)"},
                      // The reload's new document ends the hang: no fourth report, no second reload.
                      UnresponsiveCase{"StaysUnresponsive", "unresponsive 5\nwait-document 2\n", 3, 1,
                                       "页面无响应 (连续第 3 次), 重新加载页面"}),
    [](const auto& info) { return std::string(info.param.name); });

// A page or runtime that fails at every load: three recoveries within the minute, then the
// fourth failure, of either kind, is told to the user as a runtime that cannot start.
struct RepeatedFailureCase {
    const char* name;
    std::vector<std::string> kinds;  // four failures, each once the page is back
};

void PrintTo(const RepeatedFailureCase& c, std::ostream* out) { *out << c.name; }

class WindowsWindowRepeatedFailure : public ::testing::TestWithParam<RepeatedFailureCase> {};

TEST_P(WindowsWindowRepeatedFailure, TellsTheUserAtTheFourthFailureWithinAMinute) {
    const auto& c = GetParam();
    WindowOptions options;
    options.expect_dialog = true;
    for (std::size_t i = 0; i < c.kinds.size(); ++i)
        options.script += "wait-document " + std::to_string(i + 1) + "\nprocess-failed " + c.kinds[i] + "\n";
    const auto run = run_window(options);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out) << run.transcript_text;
    const auto recovered = [&](const std::string& kind) {
        return static_cast<std::size_t>(std::ranges::count(c.kinds.begin(), c.kinds.end() - 1, kind));
    };
    EXPECT_EQ(run.events("process-failed").size(), 4u) << run.transcript_text;
    EXPECT_EQ(run.events("reload").size(), recovered("render-exited")) << run.transcript_text;
    EXPECT_EQ(run.events("environment").size(), 1 + recovered("browser-exited")) << run.transcript_text;
    EXPECT_EQ(run.events("document-created").size(), 4u) << run.transcript_text;
    EXPECT_NE(run.dialog_text.find("WebView2"), std::string::npos) << run.dialog_text;
    EXPECT_EQ(run.exit_code, 101u) << run.log_added;
    const auto panic = run.log_added.find("PANIC: ");
    ASSERT_NE(panic, std::string::npos) << run.log_added;
    EXPECT_NE(run.log_added.find("ProcessFailed", panic), std::string::npos) << run.log_added;
    EXPECT_TRUE(run.events("not-implemented").empty()) << run.transcript_text;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowsWindowRepeatedFailure,
    ::testing::Values(
        RepeatedFailureCase{"RenderProcess", {"render-exited", "render-exited", "render-exited", "render-exited"}},
        RepeatedFailureCase{"EitherKind", {"render-exited", "browser-exited", "render-exited", "browser-exited"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A controller that fails is made again once, from a new environment, as the runtime advises
// for every failure but ERROR_INVALID_STATE (the ControllerFails case above).
TEST(WindowsWindow, MakesTheControllerAgainFromANewEnvironmentWhenItFailsOnce) {
    WindowOptions options;
    options.mode = "controller-fails-once";
    options.script = "wait-document\nclose\n";
    const auto run = run_window(options);
    expect_clean_run(run);
    EXPECT_EQ(run.events("environment").size(), 2u) << run.transcript_text;
    EXPECT_EQ(run.events("controller").size(), 2u) << run.transcript_text;
    EXPECT_EQ(run.events("add-script").size(), 1u) << run.transcript_text;
    expect_start_page_with_host_script(run, 0);
}

// Minimised, the web view is hidden so the runtime can throttle the page, and keeps its bounds;
// restored, it is shown and covers the client area again.
TEST(WindowsWindow, HidesTheWebViewWhileMinimisedAndKeepsItsBounds) {
    const auto run = run_script("wait-document\nshow minimize\nwindow\nshow restore\nwindow\nclose\n");
    expect_clean_run(run);
    const auto shown = run.events("shown");
    ASSERT_EQ(shown.size(), 2u) << run.transcript_text;
    EXPECT_EQ(shown[0]["iconic"], true) << run.transcript_text;
    EXPECT_EQ(shown[1]["iconic"], false) << run.transcript_text;
    // From the page's load on: the window's answers to the minimise come before its "shown".
    std::vector<bool> visible_since_load;
    for (std::size_t i = run.index_of("waited-document"); i < run.transcript.size(); ++i) {
        const Json& r = run.transcript[i];
        if (r.value("event", "") == "visible") visible_since_load.push_back(r["value"]);
        if (r.value("event", "") == "bounds") {
            EXPECT_GT(r["right"].get<long>() - r["left"].get<long>(), 0) << r.dump();
        }
    }
    EXPECT_EQ(visible_since_load, (std::vector<bool>{false, true})) << run.transcript_text;
    const auto windows = run.events("window");
    ASSERT_EQ(windows.size(), 2u);
    const auto bounds = run.events("bounds");
    ASSERT_FALSE(bounds.empty());
    EXPECT_EQ(bounds.back()["right"], windows[1]["client_width"]) << run.transcript_text;
    EXPECT_EQ(bounds.back()["bottom"], windows[1]["client_height"]) << run.transcript_text;
}

// The browser process ended: the web view is closed for good, so the window makes a new one
// the way it made the first, and the page's calls are answered again.
TEST(WindowsWindow, MakesTheWebViewAgainWhenTheBrowserProcessEnds) {
    std::string script = "wait-document\nprocess-failed browser-exited\nwait-document 2\n";
    script += std::string("message ") + kStartPage + " " + invoke_message(1, "get_wsl_distributions") + "\n";
    script += "wait-posts 1\nclose\n";
    const auto run = run_script(script);
    expect_clean_run(run);
    EXPECT_NE(run.log_added.find("[窗口] WebView2 浏览器进程已退出"), std::string::npos) << run.log_added;
    EXPECT_EQ(run.events("environment").size(), 2u) << run.transcript_text;
    EXPECT_EQ(run.events("controller").size(), 2u) << run.transcript_text;
    EXPECT_EQ(run.events("add-script").size(), 2u) << run.transcript_text;
    EXPECT_EQ(run.events("add-filter").size(), 2u) << run.transcript_text;
    EXPECT_EQ(run.events("settings").size(), 2u) << run.transcript_text;
    expect_start_page_with_host_script(run, 1);
    const auto answers = replies(run);
    ASSERT_EQ(answers.size(), 1u) << run.transcript_text;
    EXPECT_EQ(answers[0]["reply"].dump(), R"({"ok":["Ubuntu","Debian"]})");
}

// The runtime went with the browser process (an update or an uninstall): the user is told as
// when it is missing at start, and the program ends.
TEST(WindowsWindow, TellsTheUserWhenTheWebViewCannotBeMadeAgain) {
    WindowOptions options;
    options.script = "wait-document\nuninstall\nprocess-failed browser-exited\n";
    options.expect_dialog = true;
    const auto run = run_window(options);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out) << run.transcript_text;
    EXPECT_NE(run.dialog_text.find("0x80070002"), std::string::npos) << run.dialog_text;
    EXPECT_EQ(run.exit_code, 101u) << run.log_added;
    EXPECT_NE(run.log_added.find("PANIC: "), std::string::npos) << run.log_added;
    EXPECT_EQ(run.events("environment").size(), 2u) << run.transcript_text;
    EXPECT_TRUE(run.events("not-implemented").empty()) << run.transcript_text;
}

}  // namespace
