// The agent lines the commands run and what their outputs mean.
#include <gtest/gtest.h>

#include "commands/skills/agent_lines.hpp"
#include "commands/skills/answers.hpp"
#include "core/json.hpp"

using namespace orvane_manager::commands::skills;
using orvane_manager::Json;

namespace {
// Every agent line starts by sourcing the virtual environment, and the && runs the agent only when
// that succeeds.
constexpr std::string_view kActivate = "source ~/.orvane/orvane-agent/.venv/bin/activate && ";
}

// Text values become single-quoted words with ' written as '\'', so $HOME and blanks reach the
// agent literally; page, size, limit and the boolean are bare, and configure puts the name inside
// the quoted "skills.<name>.config" key.
TEST(AgentLines, ValuesAreSingleQuotedWordsNumbersAreBare) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {browse_line(2, 20, "all"), "orvane skills browse --page 2 --size 20 --source 'all' 2>&1"},
        {search_line("it's $HOME", "git hub", 50),
         "orvane skills search 'it'\\''s $HOME' --source 'git hub' --limit 50 2>&1"},
        {inspect_line("a b"), "orvane skills inspect 'a b' 2>&1"},
        {install_line("o'neil"), "orvane skills install 'o'\\''neil' 2>&1"},
        {uninstall_line("$x"), "orvane skills uninstall '$x' 2>&1"},
        {toggle_line("pdf", true), "orvane skills config 'pdf' true 2>&1"},
        {toggle_line("pdf", false), "orvane skills config 'pdf' false 2>&1"},
        {configure_line("a'b", R"({"k":"v"})"), R"(orvane config set 'skills.a'\''b.config' '{"k":"v"}' 2>&1)"},
    };
    for (const auto& [line, tail] : cases) EXPECT_EQ(line, std::string(kActivate) + tail);
    // Unlike the other lines, the list line drops the error stream and prints an empty line when
    // the agent fails.
    EXPECT_EQ(kListLine, std::string(kActivate) + "orvane skills list 2>/dev/null || echo ''");
}

// Blank output, an ideographic space included, gives the fallback document with a blank after the
// colon; output starting with [ or { passes through unchanged, while a leading blank makes it a
// table with no rows; a table row gives name, description, source and a lowercased version, with
// quotes escaped.
TEST(ListingAnswer, FallbackPassThroughAndTable) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", R"({"skills": []})"},
        {"\n", R"({"skills": []})"},
        {" \u3000\n", R"({"skills": []})"},
        {"[not json", "[not json"},
        {"{\"skills\":[1]}\n", "{\"skills\":[1]}\n"},
        {" {\"skills\":[1]}", R"({"skills":[]})"},
        {"│ pdf │ Reads \"PDFs\" │ builtin │ V1 │\n",
         R"({"skills":[{"name":"pdf","description":"Reads \"PDFs\"","version":"v1","enabled":true,"source":"builtin","config":null}]})"},
    };
    for (const auto& [output, answer] : cases) EXPECT_EQ(listing_answer(output), answer) << output;
}

TEST(BrowseAnswer, PageDocumentInKeyOrder) {
    const std::string output =
        "│ 21 │ pdf │ PDFs │ official │ builtin │\n"
        "│ 22 │ web │ Web │ github │ community │\n"
        "└────┘\n"
        "(45 skills loaded, page 2/3)\n"
        "Sources: official: 12, github: 33\n";
    // A row is installed only when its exact name is in the list, so "pdf-x" does not mark "pdf";
    // the sources object comes out in key order, github before official.
    EXPECT_EQ(
        browse_answer(output, {"web", "pdf-x"}),
        R"({"skills":[{"index":21,"name":"pdf","description":"PDFs","source":"official","trust":"builtin","installed":false},)"
        R"({"index":22,"name":"web","description":"Web","source":"github","trust":"community","installed":true}],)"
        R"("page":2,"total_pages":3,"total_skills":45,"sources":{"github":33,"official":12}})");
    // An unreadable footer: count 0, pages 1 and 1; no rows.
    EXPECT_EQ(browse_answer("(page 2/8, 150 skills loaded)\n", {}),
              R"({"skills":[],"page":1,"total_pages":1,"total_skills":0,"sources":{}})");
    // The footer spread over lines is read with line feeds made blanks.
    EXPECT_EQ(Json::parse(browse_answer("(7 skills\nloaded, page\n1/1)", {}))["total_skills"], 7);
}

// The installed mark is an exact, case-sensitive name match, so "PDF" stays unmarked; output with
// no table rows gives an empty results list.
TEST(SearchAnswer, ResultsMarkedByExactName) {
    EXPECT_EQ(search_answer("│ pdf │ Reads │ hub │ x │\n│ PDF │ Other │ hub │ x │\n", {"pdf"}),
              R"({"results":[{"name":"pdf","description":"Reads","source":"hub","installed":true},)"
              R"({"name":"PDF","description":"Other","source":"hub","installed":false}]})");
    EXPECT_EQ(search_answer("no results\n", {}), R"({"results":[]})");
}

// Description and version come from the front matter, content is the text after the closing ---,
// and the missing author and license are null.
TEST(DetailAnswer, FrontMatterFieldsAndNulls) {
    EXPECT_EQ(
        detail_answer("pdf", "---\ndescription: Reads PDFs\nversion: 1.2\n---\nBody\n"),
        R"({"name":"pdf","description":"Reads PDFs","content":"Body\n","source":"hub","version":"1.2","author":null,"license":null})");
}

// For an install the success words are checked before the already-installed phrase, so "Installed
// x (already installed before)" is a success; "abandoned" passes because it contains "done", and
// lowercase "successfully" does not match.
TEST(ChangeOutcomes, SuccessWordsInOrder) {
    const std::vector<std::pair<std::string, std::string>> install_cases = {
        {"Successfully installed x", "安装成功"},
        {"Installed x (already installed before)", "安装成功"},
        {"x is already installed", "技能已安装"},
        {"abandoned", "安装成功"},
        {"✓ x", "安装成功"},
        {"successfully (lower case)", "安装失败: successfully (lower case)"},
        {"Error: unknown skill\n", "安装失败: Error: unknown skill\n"},
        {"", "安装失败: "},
    };
    for (const auto& [output, expected] : install_cases) {
        const auto r = install_outcome(output);
        EXPECT_EQ(r ? *r : r.error(), expected) << output;
    }
    const std::vector<std::pair<std::string, std::string>> uninstall_cases = {
        {"Removed x", "移除成功"},
        {"done", "移除成功"},
        {"✓", "移除成功"},
        {"Successfully removed", "移除成功"},
        {"not installed", "移除失败: not installed"},
    };
    for (const auto& [output, expected] : uninstall_cases) {
        const auto r = uninstall_outcome(output);
        EXPECT_EQ(r ? *r : r.error(), expected) << output;
    }
}
