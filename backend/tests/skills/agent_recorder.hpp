#pragma once
// Test helper: wraps the stand-in agent's command in the testbed's distribution so that every
// call's arguments are recorded, and a test can make one sub-command print a fixed text.
#include <string>
#include <vector>

#include "support/testbed.hpp"

namespace skills_test {

class AgentRecorder {
public:
    explicit AgentRecorder(const orvane_test::Testbed& tb);

    // `verb` is the first two words joined by "-", e.g. "skills-browse".
    void answer(const std::string& verb, const std::string& output, int exit_code = 0) const;

    // The argument lists of the calls so far, in order.
    std::vector<std::vector<std::string>> calls() const;

private:
    const orvane_test::Testbed& tb_;
};

}  // namespace skills_test
