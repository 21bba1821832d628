// What the Windows window says to its page and its user, checked here because the stand-in
// runtime of the Windows suite runs no script: the posted envelope, the host script over
// chrome.webview (run in Node against a fake chrome.webview), and the runtime failure text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/host_script.hpp"
#include "app/posted_message.hpp"
#include "app/runtime_failure.hpp"
#include "platform/platform.hpp"

namespace {

using namespace orvane_manager;
using namespace orvane_manager::app;

TEST(PostedMessage, EnvelopeInAndOut) {
    auto posted = parse_posted_message(R"({"id":7,"message":"{\"kind\":\"invoke\"}"})");
    ASSERT_TRUE(posted) << posted.error();
    EXPECT_EQ(posted->id, 7);
    EXPECT_EQ(posted->message, R"({"kind":"invoke"})");
    EXPECT_EQ(encode_posted_reply(posted->id, R"({"ok":"好"})"), R"({"id":7,"reply":"{\"ok\":\"好\"}"})");
    EXPECT_EQ(encode_posted_reply(Json("a"), ""), R"({"id":"a","reply":""})");

    for (const char* bad : {"", "[]", "null", R"({"message":"x"})", R"({"id":null,"message":"x"})", R"({"id":1})",
                            R"({"id":1,"message":{}})", "{\"id\":1,"})
        EXPECT_FALSE(parse_posted_message(bad)) << bad;
}

TEST(RuntimeFailure, TellsWhatIsMissingTheCodeAndWhereToGetIt) {
    const std::string text = runtime_failure_text(0x80070002u);
    EXPECT_NE(text.find("WebView2 运行时缺失或无法启动"), std::string::npos) << text;
    EXPECT_NE(text.find("0x80070002"), std::string::npos) << text;
    EXPECT_NE(text.find(kRuntimeDownloadUrl), std::string::npos) << text;
    EXPECT_EQ(runtime_failure_error("LoadLibrary(WebView2Loader.dll)", 0x8007007Eu),
              "WebView2 运行时缺失或无法启动: LoadLibrary(WebView2Loader.dll) 失败 (0x8007007E)");
}

// Runs a program in Node from a file of its own.
std::expected<platform::ChildOutput, std::string> run_node(const std::string& program) {
    const auto file =
        std::filesystem::temp_directory_path() / ("orvane-webview2-host-" + std::to_string(getpid()) + ".js");
    std::ofstream(file) << program;
    auto ran = platform::run_child("node", {file.string()});
    std::filesystem::remove(file);
    return ran;
}

// The host script with the WebView2 transport, in Node: calls resolve with their own replies
// whatever the order, a reply for no pending call and a message that is not an envelope are
// ignored, and what the page posts is the envelope.
TEST(WebView2HostScript, RepliesFindTheirCalls) {
    if (!platform::find_program("node")) GTEST_SKIP() << "node is not installed";
    const std::string program = R"JS(
const listeners = [];
const posted = [];
globalThis.window = globalThis;
window.chrome = { webview: {
  postMessage: (text) => posted.push(JSON.parse(text)),
  addEventListener: (type, f) => { if (type === "message") listeners.push(f); },
} };
const deliver = (data) => listeners.forEach((f) => f({ data }));
)JS" + host_script(webview2_transport()) +
                                R"JS(
const host = window.__ORVANE_HOST__;
const first = host.invoke("check_environment");
const second = host.invoke("get_config", { a: 1 });
const opened = host.openUrl("https://example.com/");
if (posted.length !== 3) throw new Error("posted " + posted.length);
const [a, b, c] = posted;
if (JSON.parse(b.message).command !== "get_config" || JSON.parse(b.message).args.a !== 1) throw new Error("b");
deliver("not an envelope");
deliver({ id: 999, reply: '{"ok":0}' });
deliver({ id: b.id, reply: '{"err":"配置读取失败"}' });
deliver({ id: a.id, reply: '{"ok":{"ready":true}}' });
deliver({ id: a.id, reply: '{"ok":"twice"}' });
deliver({ id: c.id, reply: '{"ok":null}' });
Promise.allSettled([first, second, opened]).then((r) => {
  console.log(JSON.stringify(r.map((x) => x.status === "fulfilled" ? x.value ?? null : "rejected:" + x.reason)));
});
)JS";
    const auto ran = run_node(program);
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->exit_code, 0) << ran->err;
    EXPECT_EQ(ran->out, "[{\"ready\":true},\"rejected:配置读取失败\",null]\n");
}

// After a reload the runtime delivers a reply posted for the old document to the new one, and
// the new document numbers its calls again: the late reply must not answer the new call.
TEST(WebView2HostScript, ALateReplyForTheDocumentBeforeAReloadIsIgnored) {
    if (!platform::find_program("node")) GTEST_SKIP() << "node is not installed";
    const std::string program = R"JS(
const vm = require("node:vm");
const script = )JS" + Json(host_script(webview2_transport())).dump() +
                                R"JS(;
const posted = [];
let listeners = [];
// One web view: each document gets a fresh global and the web view's messages go to the
// listeners of the document shown now.
const webview = {
  postMessage: (text) => posted.push(JSON.parse(text)),
  addEventListener: (type, f) => { if (type === "message") listeners.push(f); },
};
const deliver = (data) => listeners.forEach((f) => f({ data }));
const openDocument = () => {
  listeners = [];
  const document = vm.createContext({ crypto: globalThis.crypto, Math, chrome: { webview } });
  document.window = document;
  vm.runInContext(script, document);
  return document.__ORVANE_HOST__;
};
const first = openDocument();
first.invoke("get_wsl_distributions");
const old = posted[0];
const second = openDocument();
const status = second.invoke("get_service_status");
const current = posted[1];
if (JSON.parse(current.message).command !== "get_service_status") throw new Error("posted " + current.message);
deliver({ id: old.id, reply: '{"ok":["Ubuntu"]}' });
deliver({ id: current.id, reply: '{"ok":{"running":true}}' });
status.then((value) => console.log(JSON.stringify(value)), (e) => console.log("rejected:" + e));
)JS";
    const auto ran = run_node(program);
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->exit_code, 0) << ran->err;
    EXPECT_EQ(ran->out, "{\"running\":true}\n");
}

}  // namespace
