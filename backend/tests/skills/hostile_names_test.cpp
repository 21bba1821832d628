// Skill names and settings holding hostile values reach the agent's command line exactly, as
// its own arguments, and nothing in them runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "skills/agent_recorder.hpp"
#include "support/hostile_values.hpp"
#include "support/testbed.hpp"

using orvane_manager::Json;
using Calls = std::vector<std::vector<std::string>>;

// Each hostile value goes through four skill commands. The recorder must then hold exactly the
// expected argument vectors, in invoke order, and no marker file may exist under the state
// directory.
TEST(SkillsHostileValues, NamesAndSettingsArriveAsTheAgentsArguments) {
    orvane_test::Testbed tb("installed");
    skills_test::AgentRecorder agent(tb);
    // Every verb these commands run gets the canned answer "done", so each invoke succeeds and the
    // recorder logs the call.
    for (const char* verb : {"skills-install", "skills-uninstall", "skills-config", "config-set"})
        agent.answer(verb, "done\n");
    Calls expected;
    for (const auto& [label, text] : orvane_test::kHostileValues) {
        SCOPED_TRACE(label);
        const std::string v(text);
        // A name that begins with "-" is refused (commands_testbed_test); inside a name it arrives.
        const std::string name = v.starts_with('-') ? "skill" + v : v;
        // The value sits in three places: as a string value, as a key, and as an array element.
        // That way the dumped config carries it in each position.
        const Json config = {{"value", v}, {v, {v}}};
        EXPECT_TRUE(tb.invoke("install_skill", Json({{"name", name}, {"source", v}}).dump()).ok);
        EXPECT_TRUE(tb.invoke("uninstall_skill", Json({{"name", name}}).dump()).ok);
        EXPECT_TRUE(tb.invoke("toggle_skill", Json({{"name", name}, {"enabled", false}}).dump()).ok);
        EXPECT_TRUE(tb.invoke("configure_skill", Json({{"name", name}, {"config", config}}).dump()).ok);
        // Expected calls are appended in the same order as the invokes. toggle_skill with enabled
        // false becomes the config verb with "false" as a separate argument. configure_skill
        // passes the whole dumped config as one argument.
        expected.insert(expected.end(), {{"skills", "install", name},
                                         {"skills", "uninstall", name},
                                         {"skills", "config", name, "false"},
                                         {"config", "set", "skills." + name + ".config", config.dump()}});
    }
    EXPECT_EQ(agent.calls(), expected);
    // A file named kHostileMark anywhere under the state directory fails the test as proof that a
    // value ran.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tb.state()))
        EXPECT_NE(entry.path().filename(), orvane_test::kHostileMark) << "a value ran: " << entry.path();
}
