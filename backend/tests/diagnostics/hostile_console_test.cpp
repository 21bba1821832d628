// The console's start script holds a hostile command exactly as given: it is the script's own
// line, untouched by the write that puts it into the distribution.
#include <gtest/gtest.h>

#include "diagnostics/fixtures.hpp"
#include "support/hostile_values.hpp"

using namespace diagnostics_test;

TEST(ConsoleHostileValues, TheScriptHoldsTheCommandExactly) {
    Agent agent("fresh");
    for (const auto& [label, text] : orvane_test::kHostileValues) {
        SCOPED_TRACE(label);
        const std::string command(text);
        const auto r = agent.call("run_gateway_setup_command", {{"command", command}});
        ASSERT_TRUE(answered(r));
        EXPECT_EQ(orvane_test::read_file("/tmp/orvane_cmd.sh"),
                  "source ~/.orvane/orvane-agent/.venv/bin/activate\n" + command + "\nexec bash\n");
    }
}
