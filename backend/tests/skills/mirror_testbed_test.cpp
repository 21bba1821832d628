// browse_mirror_skills against the stand-in HTTPS mirror (its own test CA) and the stand-in agent.
#include <gtest/gtest.h>

#include "skills/answer_document.hpp"
#include "support/testbed.hpp"

using orvane_manager::Json;
using orvane_test::Testbed;

using skills_test::answer_document;

namespace {

// Runs the mirror's start script through the testbed's bash. A nonzero exit records a fatal
// failure carrying the script's output, but it returns only from this helper.
void start_mirror(const Testbed& tb) {
    int code = 0;
    const auto out = tb.bash("\"$ORVANE_TESTBED_ROOT/mirror/start\"", &code);
    ASSERT_EQ(code, 0) << out;
}

// Overwrites switches.json in the mirror's state directory. The tests below write status, body,
// delay and answer keys there, and an empty object before the certificate check.
void switch_mirror(const Testbed& tb, const Json& switches) {
    orvane_test::write_file(tb.state() / "mirror/switches.json", switches.dump());
}

// Returns the last non-empty line of the request log. Trailing newlines are skipped first, then
// the text after the previous newline is taken. For "a\nb\n\n", end lands on "b" at offset 2 and
// start on the newline at 1, giving "b". With a single line, start is npos and the line is read
// from offset 0.
std::string last_request(const Testbed& tb) {
    const auto log = orvane_test::read_file(tb.state() / "mirror/requests.log");
    const auto end = log.find_last_not_of('\n');
    const auto start = log.rfind('\n', end);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

// The mirror's default answer has seven skills, so size 27 makes one page. The installed testbed
// marks entries by slug or by display name.
TEST(MirrorCommand, PageFromTheMirrorWithInstalledEntriesMarked) {
    Testbed tb("installed");
    start_mirror(tb);
    const auto r = tb.invoke("browse_mirror_skills", R"({"page":1,"size":27,"search":null})");
    const auto doc = answer_document(r);
    // A null search sends no search parameter.
    EXPECT_EQ(last_request(tb), "/v1/skills?page=1&size=27");
    ASSERT_EQ(doc["skills"].size(), 7u);
    EXPECT_EQ(doc["total_skills"], 7);
    EXPECT_EQ(doc["total_pages"], 1);
    EXPECT_FALSE(doc.contains("sources"));
    std::vector<std::tuple<std::string, std::string, bool>> entries;  // name, source, installed
    for (const auto& e : doc["skills"]) entries.emplace_back(e["name"], e["source"], e["installed"]);
    EXPECT_EQ(entries, (std::vector<std::tuple<std::string, std::string, bool>>{
                           {"pdf-tools", "clawhub-mirror/clawhub", false},
                           {"web-search", "clawhub-mirror/skills-sh", true},
                           {"git-helper", "clawhub-mirror/clawhub", false},
                           {"issue-triage", "clawhub-mirror/clawhub", true},  // installed as its display name
                           {"csv-analyst", "clawhub-mirror/skills-sh", false},
                           {"Unnamed Draft", "clawhub-mirror/clawhub", false},
                           {"weather", "clawhub-mirror/clawhub", false},
                       }));
    // The raw text is checked as well as the parsed values. This fixes key order and serialisation
    // at both ends of the document.
    EXPECT_TRUE(r.value.get<std::string>().starts_with(
        R"({"skills":[{"index":1,"name":"pdf-tools","description":"Read, split and merge PDF files","source":"clawhub-mirror/clawhub","trust":"community","installed":false},)"))
        << r.value;
    EXPECT_TRUE(r.value.get<std::string>().ends_with(R"(],"page":1,"total_pages":1,"total_skills":7})")) << r.value;
}

// Each search goes to the running mirror, which filters by it. A search of only spaces sends no
// parameter, so its unfiltered listing is not compared.
TEST(MirrorCommand, SearchIsSentPercentEncoded) {
    Testbed tb("installed");
    start_mirror(tb);
    const std::vector<std::tuple<Json, std::string, std::vector<std::string>>> cases = {
        {" pdf ", "&search=%20pdf%20", {"pdf-tools"}},
        {"a&b c/", "&search=a%26b%20c%2F", {"weather"}},
        {"д", "&search=%D0%B4", {"weather"}},
        {"   ", "", {}},
    };
    for (const auto& [search, tail, names] : cases) {
        const auto doc = answer_document(
            tb.invoke("browse_mirror_skills", Json({{"page", 1}, {"size", 20}, {"search", search}}).dump()));
        EXPECT_EQ(last_request(tb), "/v1/skills?page=1&size=20" + tail) << search;
        // Searches of only white space are checked only for the request they send.
        if (tail.empty()) continue;
        std::vector<std::string> got;
        for (const auto& e : doc["skills"]) got.push_back(e["name"]);
        EXPECT_EQ(got, names) << search;
    }
    // An omitted search is sent the same way as a null one.
    tb.invoke("browse_mirror_skills", R"({"page":2,"size":5})");
    EXPECT_EQ(last_request(tb), "/v1/skills?page=2&size=5");
    const auto log = orvane_test::read_file(tb.log_file());
    // The log keeps the search untrimmed inside Some(...), and writes None for a missing search.
    EXPECT_NE(log.find(R"([技能] 浏览镜像站: page=1, size=20, search=Some(" pdf "))"), std::string::npos) << log;
    EXPECT_NE(log.find("[技能] 浏览镜像站: page=2, size=5, search=None"), std::string::npos) << log;
}

// The mirror is switched to answer one lower-case item with total 45. On page 2 of size 20 its
// index is 20 + 1 = 21, with 3 pages. Its slug, not its display name, is shown.
TEST(MirrorCommand, IndexCountsOnFromThePagesStart) {
    Testbed tb("installed");
    start_mirror(tb);
    switch_mirror(tb, {{"answer", {{"skills", {{{"slug", "pdf-tools"}, {"name", "PDF Tools"}}}}, {"total", 45}}}});
    const auto doc = answer_document(tb.invoke("browse_mirror_skills", R"({"page":2,"size":20})"));
    ASSERT_EQ(doc["skills"].size(), 1u);
    EXPECT_EQ(doc["skills"][0]["index"], 21);
    EXPECT_EQ(doc["skills"][0]["name"], "pdf-tools");
    EXPECT_EQ(doc["page"], 2);
    EXPECT_EQ(doc["total_pages"], 3);
    EXPECT_EQ(doc["total_skills"], 45);
}

// Each kind of failure carries its own error prefix. A non-2xx status gives the status_text line,
// an unparsable body gives the JSON prefix, and certificate or connection failures give the
// request prefix.
TEST(MirrorCommand, FailuresCarryTheirPrefixes) {
    Testbed tb("installed");
    start_mirror(tb);
    switch_mirror(tb, {{"status", 404}});
    auto r = tb.invoke("browse_mirror_skills", R"({"page":1,"size":20})");
    EXPECT_EQ(r.error, "镜像站返回错误状态: 404 Not Found");

    switch_mirror(tb, {{"status", 299}});
    r = tb.invoke("browse_mirror_skills", R"({"page":1,"size":20})");
    EXPECT_TRUE(answered(r));  // any 2xx is accepted; its JSON error body is just no page

    switch_mirror(tb, {{"body", "oops"}});
    r = tb.invoke("browse_mirror_skills", R"({"page":1,"size":20})");
    EXPECT_TRUE(r.error.starts_with("解析 JSON 失败: ")) << r.error;

    // Verification stays on: without the test CA the mirror's certificate is refused.
    switch_mirror(tb, Json::object());
    tb.env["ORVANE_SKILLS_MIRROR_CA"] = "";
    r = tb.invoke("browse_mirror_skills", R"({"page":1,"size":20})");
    EXPECT_TRUE(r.error.starts_with("请求镜像站失败: ")) << r.error;

    // With the CA still cleared, loopback port 1 refuses the connection, and that too ends in the
    // request-failure prefix.
    tb.env["ORVANE_SKILLS_MIRROR_URL"] = "https://127.0.0.1:1";
    r = tb.invoke("browse_mirror_skills", R"({"page":1,"size":20})");
    EXPECT_TRUE(r.error.starts_with("请求镜像站失败: ")) << r.error;
}

// A delay longer than the request limit yields an error carrying the request-failure prefix, not a
// page.
TEST(MirrorCommand, SlowMirrorEndsAtTheLimit) {
    Testbed tb("installed");
    start_mirror(tb);
    switch_mirror(tb, {{"delay", 45}});  // longer than the 30-second limit
    const auto r = tb.invoke("browse_mirror_skills", R"({"page":1,"size":20})");
    EXPECT_TRUE(r.error.starts_with("请求镜像站失败: ")) << r.error;
}

// When the installed listing fails, browsing still succeeds, only with every entry unmarked. Seven
// skills at 3 a page make ceil(7/3) = 3 pages.
TEST(MirrorCommand, FailedInstalledListingOnlyLeavesEntriesUnmarked) {
    Testbed tb("no-wsl");  // no wsl: the installed listing fails
    start_mirror(tb);
    const auto doc = answer_document(tb.invoke("browse_mirror_skills", R"({"page":1,"size":3})"));
    ASSERT_EQ(doc["skills"].size(), 3u);
    for (const auto& e : doc["skills"]) EXPECT_FALSE(e["installed"]) << e;
    EXPECT_EQ(doc["total_pages"], 3);
}
