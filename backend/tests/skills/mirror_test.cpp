// The mirror listing's request URL, status texts and reading of its answer.
#include <gtest/gtest.h>

#include "commands/skills/mirror.hpp"

using namespace orvane_manager::commands::skills;
using orvane_manager::Json;

// Searches that are nullopt, empty or only white space add no search parameter; the ideographic
// space counts as white space. Any other text is kept untrimmed and percent-encoded byte by byte
// in upper-case hex. Only ASCII letters, digits and "-_.~" stay literal, so "+" becomes %2B and
// the two UTF-8 bytes of "д" become %D0%B4.
TEST(MirrorUrl, SearchIsPercentEncodedUntrimmed) {
    const std::string base = "https://m.test";
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, ""},
        {"", ""},
        {"  \t", ""},
        {"\u3000", ""},
        {" pdf ", "&search=%20pdf%20"},
        {"a&b c/", "&search=a%26b%20c%2F"},
        {"д", "&search=%D0%B4"},
        {"A-z_0.9~+", "&search=A-z_0.9~%2B"},
    };
    // Page and size are written as given, ahead of the optional search tail.
    for (const auto& [search, tail] : cases)
        EXPECT_EQ(mirror_url(base, 2, 20, search), base + "/v1/skills?page=2&size=20" + tail);
}

// Codes with a standard reason phrase get it. Other codes get "<unknown status code>", even when
// they fall inside the 2xx or 5xx ranges.
TEST(MirrorStatus, ReasonPhrases) {
    EXPECT_EQ(status_text(404), "404 Not Found");
    EXPECT_EQ(status_text(503), "503 Service Unavailable");
    EXPECT_EQ(status_text(299), "299 <unknown status code>");
    EXPECT_EQ(status_text(599), "599 <unknown status code>");
}

// Pages are the ceiling of total over size, with a minimum of one. For example, 45 at 20 a page
// gives 2 full pages plus 5 left over, so 3. A zero size gives the largest 32-bit value unless the
// total is also zero. The top case, 4294967295 over 2, rounds up to 2147483648 without
// overflowing.
TEST(MirrorTotalPages, CeilingSaturationAndAtLeastOne) {
    const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> cases = {
        {45, 20, 3},
        {40, 20, 2},
        {0, 20, 1},
        {1, 20, 1},
        {0, 0, 1},
        {5, 0, 4294967295u},
        {4294967295u, 1, 4294967295u},
        {4294967295u, 2, 2147483648u},
    };
    for (const auto& [total, size, pages] : cases)
        EXPECT_EQ(mirror_total_pages(total, size), pages) << total << "/" << size;
}

// Items are given index (page - 1) × size + position + 1, so page 2 of size 20 numbers them 21 to
// 27. A non-object item still takes a slot with empty fields. The name falls back from Slug to
// Name when Slug is empty. Capitalised keys win over lower-case ones. The source is the mirror
// prefix plus SourceType, or the default when SourceType is absent.
TEST(MirrorPage, EntriesFromItems) {
    const auto answer = Json::parse(R"({"Skills":[
        {"Slug":"pdf-tools","Name":"PDF Tools","Description":"Read PDFs","DownloadCount":3},
        {"Slug":"","Name":"By Name","SourceType":"skills-sh"},
        {"Name":"Shown"},
        {"Description":"nothing else"},
        {"slug":"lower","name":"Lower","description":"d","source_type":"x"},
        {"Slug":5,"slug":"ignored","Name":null,"name":"fallback"},
        "not an object"
    ],"total":45})");
    // The installed list holds display names, so the first item is marked by its Name even though
    // it is shown by its Slug.
    const auto page = mirror_page(answer, 2, 20, {"PDF Tools", "Shown"});
    ASSERT_EQ(page.skills.size(), 7u);
    EXPECT_EQ(page.page, 2u);
    EXPECT_EQ(page.total_skills, 45u);
    // 45 skills at 20 a page make 3 pages.
    EXPECT_EQ(page.total_pages, 3u);
    const std::vector<std::tuple<std::uint32_t, std::string, std::string, std::string, bool>> expected = {
        {21, "pdf-tools", "Read PDFs", "clawhub-mirror/clawhub", true},  // installed by display name
        {22, "By Name", "", "clawhub-mirror/skills-sh", false},
        {23, "Shown", "", "clawhub-mirror/clawhub", true},
        {24, "", "nothing else", "clawhub-mirror/clawhub", false},
        {25, "lower", "d", "clawhub-mirror/x", false},
        {26, "", "", "clawhub-mirror/clawhub", false},  // present keys of the wrong type do not fall back
        {27, "", "", "clawhub-mirror/clawhub", false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& e = page.skills[i];
        EXPECT_EQ(e.index, std::get<0>(expected[i])) << i;
        EXPECT_EQ(e.name, std::get<1>(expected[i])) << i;
        EXPECT_EQ(e.description, std::get<2>(expected[i])) << i;
        EXPECT_EQ(e.source, std::get<3>(expected[i])) << i;
        EXPECT_EQ(e.installed, std::get<4>(expected[i])) << i;
        // Every mirror entry is given the community trust level, whatever the item holds.
        EXPECT_EQ(e.trust, "community");
    }
    // Mirror pages never carry per-source counts, unlike the agent's browse table.
    EXPECT_FALSE(page.sources.has_value());
}

TEST(MirrorPage, AnswerShapes) {
    struct Case {
        const char* answer;
        std::uint32_t page, size;
        std::size_t entries;
        std::uint32_t total, total_pages, first_index;
    };
    // A Skills key that is null or an object is present but of the wrong type, so no entries come
    // out, and the lower-case list is not consulted. A non-object answer gives no entries, a zero
    // total and one page. Total is read as a 32-bit count. A float, a string or a negative number
    // gives 0, and a negative Total also hides the lower-case total. Values past the 32-bit range
    // wrap: 4294967296 gives 0 and 4294967297 gives 1. Page 0 wraps the first index: (0 − 1) × 20
    // + 1 is 4294967277 modulo 2^32.
    const std::vector<Case> cases = {
        {R"({"Skills":null,"skills":[{"Slug":"a"}],"Total":1})", 1, 20, 0, 1, 1, 0},
        {R"({"skills":[{"slug":"a"}],"Total":45.0})", 1, 20, 1, 0, 1, 1},
        {R"({"skills":[],"Total":4294967296})", 1, 20, 0, 0, 1, 0},
        {R"({"skills":[],"Total":4294967297})", 1, 20, 0, 1, 1, 0},
        {R"({"skills":[],"Total":-3,"total":4})", 1, 20, 0, 0, 1, 0},
        {R"({"skills":[],"Total":"45"})", 1, 20, 0, 0, 1, 0},
        {R"({"skills":[{"slug":"a"}]})", 0, 20, 1, 0, 1, 4294967277u},
        {R"({"Skills":{"a":1}})", 1, 20, 0, 0, 1, 0},
        {R"([1,2])", 1, 20, 0, 0, 1, 0},
        {R"("text")", 1, 20, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        // With an empty installed list no entry is marked; only the counts and the first index are
        // compared.
        const auto page = mirror_page(Json::parse(c.answer), c.page, c.size, {});
        EXPECT_EQ(page.skills.size(), c.entries) << c.answer;
        EXPECT_EQ(page.total_skills, c.total) << c.answer;
        EXPECT_EQ(page.total_pages, c.total_pages) << c.answer;
        if (!page.skills.empty()) {
            EXPECT_EQ(page.skills[0].index, c.first_index) << c.answer;
        }
    }
}

// The serialised keys keep a fixed order: skills, page, total_pages, total_skills. Each entry
// keeps index, name, description, source, trust, installed. The sources key is left out because
// the page has none. One skill at size 27 still makes one page.
TEST(MirrorPage, DocumentLeavesSourcesOut) {
    const auto page = mirror_page(Json::parse(R"({"Skills":[{"Slug":"a"}],"Total":1})"), 1, 27, {});
    EXPECT_EQ(
        browse_page_document(page),
        R"({"skills":[{"index":1,"name":"a","description":"","source":"clawhub-mirror/clawhub","trust":"community","installed":false}],"page":1,"total_pages":1,"total_skills":1})");
}
