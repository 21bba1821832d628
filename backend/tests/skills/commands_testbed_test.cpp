// The skills commands through the dispatcher against the stand-in agent's real tables.
#include <gtest/gtest.h>

#include <utility>

#include "skills/agent_recorder.hpp"
#include "skills/answer_document.hpp"
#include "support/testbed.hpp"
#include "utils/quote.hpp"

// File name of the tool that runs one command from its arguments, joined to bin_dir further down.
extern const char* orvane_test_invoke_tool;

using orvane_manager::Json;
using orvane_test::Testbed;
using skills_test::AgentRecorder;
using Calls = std::vector<std::vector<std::string>>;

using skills_test::answer_document;

namespace {

std::vector<std::string> names_of(const Json& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e["name"]);
    return names;
}

}  // namespace

// The answer is a JSON document carried as a string; its start is compared as text to pin the key
// order of the first skill.
TEST(SkillsCommands, InstalledListFromTheAgentsTable) {
    Testbed tb("installed");
    const auto r = tb.invoke("get_skills_list");
    const auto doc = answer_document(r);
    EXPECT_EQ(names_of(doc["skills"]), (std::vector<std::string>{"github-issues", "pdf", "web-search"}));
    const std::string start =
        R"({"skills":[{"name":"github-issues","description":"List, triage and comment on GitHub issues of a repository","version":"0.6.0","enabled":true,)";
    EXPECT_TRUE(r.value.get<std::string>().starts_with(start)) << r.value;
    EXPECT_EQ(doc["skills"][0]["source"], "github");
    EXPECT_TRUE(doc["skills"][0]["config"].is_null());
}

TEST(SkillsCommands, ListingFallbackAndPassThrough) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    // Output that is not JSON reaches the caller unchanged.
    agent.answer("skills-list", "[not json, passed on\n");
    auto r = tb.invoke("get_skills_list");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, "[not json, passed on\n");

    // A failing agent that printed only on its error stream: the line prints an empty line.
    agent.answer("skills-list", "", 1);
    r = tb.invoke("get_skills_list");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, R"({"skills": []})");
}

// Installed marks need a second agent call, skills list, made after the browse, as the recorded
// calls show; 42 skills in pages of 5 make 9 pages.
TEST(SkillsCommands, BrowsePageWithFooterSourcesAndInstalledMarks) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    const auto doc = answer_document(tb.invoke("browse_skills", R"({"page":1,"size":5,"source":"all"})"));
    EXPECT_EQ(names_of(doc["skills"]), (std::vector<std::string>{"pdf", "docx", "xlsx", "pptx", "web-search"}));
    EXPECT_EQ(doc["skills"][0]["description"], "Read, fill in and merge PDF documents, extract their text and tables");
    EXPECT_EQ(doc["skills"][4]["index"], 5);
    std::vector<bool> installed;
    for (const auto& e : doc["skills"]) installed.push_back(e["installed"]);
    EXPECT_EQ(installed, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(doc["page"], 1);
    EXPECT_EQ(doc["total_pages"], 9);
    EXPECT_EQ(doc["total_skills"], 42);
    EXPECT_EQ(doc["sources"], Json::parse(R"({"official":12,"github":18,"community":12})"));
    EXPECT_EQ(agent.calls(),
              (Calls{{"skills", "browse", "--page", "1", "--size", "5", "--source", "all"}, {"skills", "list"}}));
    const auto log = orvane_test::read_file(tb.log_file());
    EXPECT_NE(log.find("[技能] 解析 page=1, total_pages=9"), std::string::npos) << log;
    EXPECT_NE(log.find("[技能] 解析到 5 个技能, 页 1 / 9"), std::string::npos) << log;
}

// A blank browse output gives the empty page document, and the installed listing is never read:
// one call in all.
TEST(SkillsCommands, EmptyBrowseOutputSkipsTheInstalledListing) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    agent.answer("skills-browse", " \n\n");
    const auto r = tb.invoke("browse_skills", R"({"page":3,"size":20,"source":"github"})");
    ASSERT_TRUE(answered(r));
    EXPECT_EQ(r.value, R"({"skills":[],"page":1,"total_pages":1,"total_skills":0,"sources":{}})");
    EXPECT_EQ(agent.calls().size(), 1u);
}

// search_skills with only a query sends the same agent call as search_hub_skills with source all
// and limit 20; each search is followed by a list read, hence four calls.
TEST(SkillsCommands, SearchMarksInstalledAndSearchSkillsUsesAllAndTwenty) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    const auto hub = tb.invoke("search_hub_skills", R"({"query":"pdf","source":"all","limit":20})");
    EXPECT_EQ(answer_document(hub), Json::parse(R"({"results":[{"name":"pdf","description":
        "Read, fill in and merge PDF documents, extract their text and tables","source":"official","installed":true}]})"));
    const auto plain = tb.invoke("search_skills", R"({"query":"pdf"})");
    EXPECT_EQ(plain.value, hub.value);
    const auto calls = agent.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], calls[2]);
    EXPECT_EQ(calls[2], (std::vector<std::string>{"skills", "search", "pdf", "--source", "all", "--limit", "20"}));

    // The agent rejects a limit of 0 with a non-zero exit: its message is parsed, nothing found.
    const auto rejected = tb.invoke("search_hub_skills", R"({"query":"pdf","source":"all","limit":0})");
    EXPECT_EQ(answer_document(rejected), Json::parse(R"({"results":[]})"));
}

// The detail fields come from the skill file's front matter, and the content starts with its title
// line.
TEST(SkillsCommands, InspectReadsTheFrontMatter) {
    Testbed tb("installed");
    const auto doc = answer_document(tb.invoke("inspect_skill", R"({"name":"pdf"})"));
    EXPECT_EQ(doc["name"], "pdf");
    EXPECT_EQ(doc["description"], "Read, fill in and merge PDF documents, extract their text and tables");
    EXPECT_EQ(doc["source"], "official");
    EXPECT_EQ(doc["version"], "1.2.0");
    EXPECT_EQ(doc["author"], "Orvane Team");
    EXPECT_EQ(doc["license"], "MIT");
    EXPECT_EQ(doc["content"].get<std::string>().substr(0, 6), "# pdf\n");

    // An unknown skill: the agent exits non-zero, its message went to the joined output.
    const auto unknown = tb.invoke("inspect_skill", R"({"name":"no-such-skill"})");
    // A non-zero exit fails the command with an empty error, because the agent's message is only
    // in the output, which is not used.
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.error, "");

    AgentRecorder agent(tb);
    agent.answer("skills-inspect", "  \n\n");
    const auto blank = tb.invoke("inspect_skill", R"({"name":"pdf"})");
    // Output that is only blanks gives the fixed not-found error rather than an empty detail.
    EXPECT_EQ(blank.error, "技能不存在或无法获取详情");
}

// A full cycle against the real agent: install, list, repeat install, unknown skill, uninstall,
// list, repeat uninstall.
TEST(SkillsCommands, InstallThenListShowsTheSkillAndUninstallRemovesIt) {
    Testbed tb("installed");
    auto r = tb.invoke("install_skill", R"({"name":"docx","source":"hub"})");
    EXPECT_EQ(r.value, "安装成功") << r.error;
    auto names = names_of(answer_document(tb.invoke("get_skills_list"))["skills"]);
    EXPECT_NE(std::find(names.begin(), names.end(), "docx"), names.end());

    r = tb.invoke("install_skill", R"({"name":"docx","source":"hub"})");
    EXPECT_EQ(r.value, "技能已安装") << r.error;

    r = tb.invoke("install_skill", R"({"name":"no-such-skill","source":"hub"})");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "");  // non-zero exit: the agent's message is in the discarded output

    r = tb.invoke("uninstall_skill", R"({"name":"docx"})");
    EXPECT_EQ(r.value, "移除成功") << r.error;
    names = names_of(answer_document(tb.invoke("get_skills_list"))["skills"]);
    EXPECT_EQ(std::find(names.begin(), names.end(), "docx"), names.end());

    r = tb.invoke("uninstall_skill", R"({"name":"docx"})");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "");
}

TEST(SkillsCommands, InstallAndUninstallWords) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    const std::vector<std::tuple<std::string, std::string, bool, std::string>> cases = {
        {"skills-install", "Installed x, which was already installed", true, "安装成功"},
        {"skills-install", "x is already installed\n", true, "技能已安装"},
        {"skills-install", "the download was abandoned\n", true, "安装成功"},
        {"skills-install", "Error: disk full\n", false, "安装失败: Error: disk full\n"},
        {"skills-uninstall", "nothing happened\n", false, "移除失败: nothing happened\n"},
    };
    for (const auto& [verb, output, ok, text] : cases) {
        agent.answer(verb, output);
        const auto r =
            tb.invoke(verb == "skills-install" ? "install_skill" : "uninstall_skill", R"({"name":"x","source":"hub"})");
        // Each canned output exits 0, so only the words decide: "Installed x, which was already
        // installed" is a success because that word is checked before the already-installed
        // phrase.
        EXPECT_EQ(r.ok, ok) << output;
        EXPECT_EQ(r.ok ? r.value.get<std::string>() : r.error, text) << output;
    }
}

TEST(SkillsCommands, PageValuesReachTheAgentUnchanged) {
    Testbed tb("installed");
    // A name holding a quote, a dollar, backquotes and double quotes, made real as a skill folder
    // so inspect finds it.
    const std::string name = "it's a $kill `x` \"q\"";
    orvane_test::write_file(tb.distro_home() / ".orvane/skills" / name / "SKILL.md", "Odd name\n");
    AgentRecorder agent(tb);
    const Json args = {{"name", name}, {"source", "hub"}};
    const auto detail = answer_document(tb.invoke("inspect_skill", args.dump()));
    EXPECT_EQ(detail["name"], name);
    EXPECT_EQ(detail["description"], "Odd name");
    tb.invoke("uninstall_skill", args.dump());
    tb.invoke("search_hub_skills", Json({{"query", " "}, {"source", "$HOME"}, {"limit", 3}}).dump());
    tb.invoke("browse_skills", Json({{"page", 0}, {"size", 4294967295u}, {"source", "a'b"}}).dump());
    const auto calls = agent.calls();
    // calls[3] and calls[5] are the list reads after the search and the browse, so only the other
    // four are checked.
    ASSERT_EQ(calls.size(), 6u);  // the search and the refused browse each read the installed list too
    EXPECT_EQ(calls[0], (std::vector<std::string>{"skills", "inspect", name}));
    EXPECT_EQ(calls[1], (std::vector<std::string>{"skills", "uninstall", name}));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"skills", "search", " ", "--source", "$HOME", "--limit", "3"}));
    // Page 0 and the largest 32-bit size are passed to the agent as they are.
    EXPECT_EQ(calls[4],
              (std::vector<std::string>{"skills", "browse", "--page", "0", "--size", "4294967295", "--source", "a'b"}));
}

TEST(SkillsCommands, ToggleAndConfigureAnswerWithoutReadingTheOutput) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    // Toggle and configure answer from the enabled flag or a fixed text when the exit code is 0,
    // even after output such as "Error: something odd".
    auto r = tb.invoke("toggle_skill", R"({"name":"pdf","enabled":false})");
    EXPECT_EQ(r.value, "已禁用") << r.error;
    agent.answer("skills-config", "Error: something odd\n", 0);
    r = tb.invoke("toggle_skill", R"({"name":"pdf","enabled":true})");
    EXPECT_EQ(r.value, "已启用") << r.error;

    r = tb.invoke("configure_skill", R"({"name":"pdf","config":{"b":1,"a":[true,null,"x y"]}})");
    EXPECT_EQ(r.value, "配置已保存") << r.error;
    r = tb.invoke("configure_skill", R"({"name":"pdf","config":"abc"})");
    EXPECT_EQ(r.value, "配置已保存") << r.error;
    const auto calls = agent.calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"skills", "config", "pdf", "false"}));
    // The settings object reaches the agent as compact JSON with sorted keys, a before b, and the
    // string setting becomes a quoted JSON string.
    EXPECT_EQ(calls[2],
              (std::vector<std::string>{"config", "set", "skills.pdf.config", R"({"a":[true,null,"x y"],"b":1})"}));
    EXPECT_EQ(calls[3], (std::vector<std::string>{"config", "set", "skills.pdf.config", R"("abc")"}));
    // This call was not canned, so the agent itself wrote the value into config.yaml.
    const auto yaml = orvane_test::read_file(tb.distro_home() / ".orvane/config.yaml");
    EXPECT_NE(yaml.find("abc"), std::string::npos) << yaml;

    // A toggle that the agent ends with a non-zero exit: the runner's empty error.
    agent.answer("skills-config", "Error: skill 'nope' is not installed\n", 1);
    r = tb.invoke("toggle_skill", R"({"name":"nope","enabled":true})");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "");
}

TEST(SkillsCommands, ArgumentErrorsRunNothing) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    // Missing size and a string for enabled are refused while the arguments are decoded, so the
    // agent is never called.
    const auto r = tb.invoke("browse_skills", R"({"page":1,"source":"all"})");
    EXPECT_EQ(r.error,
              "invalid args `size` for command `browse_skills`: command browse_skills missing required key size");
    const auto bad = tb.invoke("toggle_skill", R"({"name":"pdf","enabled":"yes"})");
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(agent.calls().empty());
}

// A name from the page or the mirror that begins with "-" would reach the agent as an option
// ("-h" prints its usage, which read as the answer): refused, and the agent never runs.
TEST(SkillsCommands, NamesThatBeginWithADashAreRefusedBeforeTheAgentRuns) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    const std::pair<const char*, Json> calls[] = {
        {"install_skill", {{"name", "-h"}, {"source", "hub"}}},
        {"uninstall_skill", {{"name", "--help"}}},
        {"inspect_skill", {{"name", "-h"}}},
        {"toggle_skill", {{"name", "-h"}, {"enabled", true}}},
        {"configure_skill", {{"name", "--version"}, {"config", {{"api_key", "k"}}}}},
    };
    // Each command checks the name before any agent line is built, and the error appends the name
    // to a fixed text.
    for (const auto& [command, args] : calls) {
        SCOPED_TRACE(command);
        const auto r = tb.invoke(command, args.dump());
        EXPECT_FALSE(r.ok) << r.value;
        EXPECT_EQ(r.error, "无效的技能名称: " + args["name"].get<std::string>());
    }
    EXPECT_EQ(agent.calls(), Calls{});
}

// Copying the settings and writing them recurse once per level: 60,000 levels ended the
// process. Arguments nested beyond the limit are refused as they are read, before any command.
TEST(SkillsCommands, SettingsNestedBeyondTheLimitAreRefusedAndTheDeepestAllowedReachTheAgent) {
    Testbed tb("installed");
    AgentRecorder agent(tb);
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The huge input goes through the invoke tool under bash so its exit code can be read; code 2
    // with the recursion message is expected, and the printed text is cut to 2000 characters in
    // failure messages.
    int code = 0;
    const auto tool = orvane_test::bin_dir() / orvane_test_invoke_tool;
    using orvane_manager::utils::quote::bash_word;
    const auto args = R"({"name":"pdf","config":)" + nested(60'000) + "}";
    const auto printed = tb.bash(bash_word(tool.string()) + " configure_skill " + bash_word(args) + " 2>&1", &code);
    EXPECT_EQ(code, 2) << printed.substr(0, 2000);
    EXPECT_NE(printed.find("recursion limit exceeded: more than 128 nested arrays and objects"), std::string::npos)
        << printed.substr(0, 2000);
    EXPECT_TRUE(agent.calls().empty());

    // Below the arguments' object, the settings may nest 127 levels.
    const auto deepest = nested(orvane_manager::kMaxNesting - 1);
    const auto r = tb.invoke("configure_skill", R"({"name":"pdf","config":)" + deepest + "}");
    EXPECT_EQ(r.value, "配置已保存") << r.error;
    EXPECT_EQ(agent.calls(), (Calls{{"config", "set", "skills.pdf.config", deepest}}));
}
