// orvane-test-bridge [--port N] [--dist DIR]: the page build and the host object's calls over
// loopback HTTP, for browser tests of the page against the real dispatcher.
//   GET  /__orvane/host.js  the window's host script, posting to /__orvane/bridge
//   POST /__orvane/bridge   one bridge message -> its reply (see app/bridge.hpp)
//   GET  /__orvane/opened   the addresses the page had opened (recorded, not opened)
//   GET  /__orvane/windows-origin  the origin the Windows window serves the page under, so a
//                           test can open the page there as that window does
//   GET  /...               the files of DIR (default: the repository's dist/)
// Prints "http://127.0.0.1:PORT/" once it listens.
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "app/assets.hpp"
#include "app/bridge.hpp"
#include "app/context.hpp"
#include "app/host_script.hpp"
#include "commands/register_all.hpp"
#include "core/startup.hpp"
#include "tools/http_server.hpp"

namespace fs = std::filesystem;
using namespace orvane_manager;

namespace {

constexpr const char* kBridgePath = "/__orvane/bridge";

std::mutex g_opened_mutex;
std::vector<std::string> g_opened;

orvane_test::HttpResponse serve_file(const fs::path& root, const std::string& path) {
    const std::string relative = path == "/" ? "index.html" : path.substr(1);
    const fs::path candidate = (root / relative).lexically_normal();
    const auto inside = fs::relative(candidate, root);
    std::error_code ec;
    if (path.empty() || path[0] != '/' || inside.empty() || inside.native().starts_with("..") ||
        !fs::is_regular_file(candidate, ec))
        return {404, "text/plain", "not found"};
    std::FILE* file = std::fopen(candidate.c_str(), "rb");
    if (!file) return {404, "text/plain", "not found"};
    std::string body;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) body.append(buffer, n);
    std::fclose(file);
    return {200, std::string(app::content_type_of(path == "/" ? "/index.html" : path)), std::move(body)};
}

}  // namespace

int main(int argc, char** argv) {
    std::uint16_t port = 0;
    fs::path dist = fs::path(ORVANE_SOURCE_DIR) / "dist";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--port" && i + 1 < argc) port = static_cast<std::uint16_t>(std::stoi(argv[++i]));
        else if (option == "--dist" && i + 1 < argc) dist = argv[++i];
        else {
            std::cerr << "usage: orvane-test-bridge [--port N] [--dist DIR]\n";
            return 2;
        }
    }
    dist = fs::absolute(dist).lexically_normal();

    core::start_logging();
    core::Dispatcher dispatcher;
    commands::register_all(dispatcher);
    // Each connection thread waits for its own answer, so answers need no main loop here.
    const app::Bridge bridge(
        dispatcher, [](std::function<void()> task) { task(); },
        [](const std::string& url) -> Result<void> {
            std::lock_guard lock(g_opened_mutex);
            g_opened.push_back(url);
            return {};
        });
    const std::string host = app::host_script(app::http_transport(kBridgePath));

    orvane_test::HttpServer server(port);
    std::cout << "http://127.0.0.1:" << server.port() << "/" << std::endl;
    server.serve([&](const orvane_test::HttpRequest& request) -> orvane_test::HttpResponse {
        if (request.path == kBridgePath) {
            if (request.method != "POST") return {405, "text/plain", "POST only"};
            std::promise<std::string> replied;
            auto reply = replied.get_future();
            bridge.handle(request.body, [&replied](std::string text) { replied.set_value(std::move(text)); });
            return {200, "application/json", reply.get()};
        }
        if (request.method != "GET") return {405, "text/plain", "GET only"};
        if (request.path == "/__orvane/host.js") return {200, "text/javascript", host};
        if (request.path == "/__orvane/windows-origin")
            return {200, "text/plain", std::string(app::kWindowsPageOrigin)};
        if (request.path == "/__orvane/opened") {
            std::lock_guard lock(g_opened_mutex);
            return {200, "application/json", dump_json(OrderedJson(g_opened))};
        }
        return serve_file(dist, request.path);
    });
}
