// The test bridge as the browser tests use it: a real process on the testbed answering the
// host object's messages through the real dispatcher and serving a page build.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/context.hpp"
#include "support/testbed.hpp"
#include "utils/quote.hpp"

namespace {

using orvane_manager::utils::quote::bash_word;

// Runs `requests` (lines of "NAME METHOD PATH [BODY]") against a fresh bridge; answers each
// response as "STATUS BODY" by name.
std::map<std::string, std::string> exchange(const orvane_test::Testbed& tb, const std::string& requests) {
    // The bridge runs in the background with its output in a temporary file. The loop waits up to
    // 200 × 0.05 s, about 10 s, for that file to fill, and its first line is taken as the base
    // URL; ${url%/} drops a trailing slash. `read -r` gives the fourth field the rest of the line,
    // so a body may hold spaces. curl's -w appends " STATUS", which ${r##* } splits off from the
    // body. --path-as-is sends /../ unchanged, and the quoted 'EOF' keeps bash from expanding the
    // requests.
    const std::string script =
        "out=$(mktemp); " + bash_word((orvane_test::bin_dir() / "orvane-test-bridge").string()) + " --dist " +
        bash_word(ORVANE_FIXTURE_DIST_DIR) +
        " >\"$out\" 2>/dev/null & pid=$!\n"
        "for i in $(seq 200); do [ -s \"$out\" ] && break; sleep 0.05; done\n"
        "url=$(head -1 \"$out\")\n"
        "while read -r name method path body; do\n"
        "  if [ \"$method\" = POST ]; then r=$(curl -s -w ' %{http_code}' -X POST --data-binary \"$body\" \"${url%/}$path\")\n"
        "  else r=$(curl -s --path-as-is -w ' %{http_code}' \"${url%/}$path\"); fi\n"
        "  printf '%s %s %s\\n' \"$name\" \"${r##* }\" \"${r% *}\" | head -1\n"
        "done <<'EOF'\n" +
        requests + "EOF\nkill $pid; wait $pid; rm -f \"$out\"\n";
    // Each output line is split at its first space into the name and "STATUS BODY"; lines without
    // a space are skipped, and a repeated name keeps its last answer.
    std::map<std::string, std::string> responses;
    std::istringstream lines(tb.bash(script));
    for (std::string line; std::getline(lines, line);) {
        const auto space = line.find(' ');
        if (space != std::string::npos) responses[line.substr(0, space)] = line.substr(space + 1);
    }
    return responses;
}

// Errors travel inside a 200 reply as {"err":...}, so an unknown command and a refused file: URL
// still answer 200. Only the accepted https URL appears in the list that /__orvane/opened returns.
TEST(TestBridge, AnswersThroughTheRealDispatcher) {
    orvane_test::Testbed tb("fresh");
    auto r =
        exchange(tb,
                 "wsl POST /__orvane/bridge {\"kind\":\"invoke\",\"command\":\"check_wsl_installed\",\"args\":{}}\n"
                 "unknown POST /__orvane/bridge {\"kind\":\"invoke\",\"command\":\"no_such\",\"args\":{}}\n"
                 "open POST /__orvane/bridge {\"kind\":\"openUrl\",\"url\":\"https://example.com/\"}\n"
                 "refuse POST /__orvane/bridge {\"kind\":\"openUrl\",\"url\":\"file:///etc/passwd\"}\n"
                 "opened GET /__orvane/opened\n");
    EXPECT_EQ(r["wsl"], "200 {\"ok\":true}");
    EXPECT_EQ(r["unknown"], "200 {\"err\":\"Command no_such not found\"}");
    EXPECT_EQ(r["open"], "200 {\"ok\":null}");
    EXPECT_TRUE(r["refuse"].starts_with("200 {\"err\":")) << r["refuse"];
    EXPECT_EQ(r["opened"], "200 [\"https://example.com/\"]");
    // Running the bridge leaves the startup line in the testbed's log file.
    EXPECT_NE(orvane_test::read_file(tb.log_file()).find("🧠 Orvane Manager 启动"), std::string::npos);

    // Each exchange starts a new bridge, so after the scenario switch the same command answers
    // false.
    tb.switch_scenario("no-wsl");
    r = exchange(tb,
                 "wsl POST /__orvane/bridge {\"kind\":\"invoke\",\"command\":\"check_wsl_installed\",\"args\":{}}\n");
    EXPECT_EQ(r["wsl"], "200 {\"ok\":false}");
}

// Files come from the fixture build, and the host script and origin from fixed routes. A missing
// file answers 404, and so does a path that climbs out of the build, whether written plainly or as
// %2e%2e. A GET on the bridge route answers 405.
TEST(TestBridge, ServesThePageBuildAndTheHostScript) {
    orvane_test::Testbed tb("fresh");
    auto r = exchange(tb,
                      "root GET /\n"
                      "script GET /assets/index-fixture.js\n"
                      "host GET /__orvane/host.js\n"
                      "origin GET /__orvane/windows-origin\n"
                      "missing GET /assets/none.js\n"
                      "escape GET /../CMakeLists.txt\n"
                      "escape2 GET /assets/%2e%2e/%2e%2e/app/bridge_test.cpp\n"
                      "get_bridge GET /__orvane/bridge\n");
    EXPECT_TRUE(r["root"].starts_with("200 <!doctype html>")) << r["root"];
    EXPECT_EQ(r["script"], "200 document.getElementById(\"root\").textContent = \"页面 fixture\";");
    EXPECT_TRUE(r["host"].starts_with("200 (() => {")) << r["host"];
    EXPECT_EQ(r["origin"], "200 " + std::string(orvane_manager::app::kWindowsPageOrigin));
    EXPECT_TRUE(r["missing"].starts_with("404")) << r["missing"];
    EXPECT_TRUE(r["escape"].starts_with("404")) << r["escape"];
    EXPECT_TRUE(r["escape2"].starts_with("404")) << r["escape2"];
    EXPECT_TRUE(r["get_bridge"].starts_with("405")) << r["get_bridge"];
}

}  // namespace
