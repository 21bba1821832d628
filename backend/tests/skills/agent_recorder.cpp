/*
 * Wraps the agent command in the testbed's virtual environment so tests can see and steer its
 * calls: the constructor moves the real command aside as orvane.real and puts a bash script in its
 * place. Each call appends its arguments as one JSON array line to agent-calls.log in the distro
 * home. If answer has stored an output for the call's first two words joined by "-", the script
 * prints it and exits with the stored code; otherwise it runs the real command with the same
 * arguments. calls parses that log back into argument lists in call order.
 */
#include "skills/agent_recorder.hpp"

#include <filesystem>
#include <sstream>

#include "core/json.hpp"

namespace skills_test {

namespace {

// python3's json.dumps writes each argument list as one line, so arguments with blanks, quotes or
// dollars read back exactly; the canned file is chosen by "$1-$2", the first two arguments.
const char* const kWrapper = R"SH(#!/bin/bash
python3 -c 'import json, sys; print(json.dumps(sys.argv[1:]))' "$@" >> "$HOME/agent-calls.log"
canned="$HOME/agent-canned/$1-$2"
if [ -f "$canned.out" ]; then
  cat "$canned.out"
  exit "$(cat "$canned.code")"
fi
exec "$(dirname "$0")/orvane.real" "$@"
)SH";

}  // namespace

AgentRecorder::AgentRecorder(const orvane_test::Testbed& tb) : tb_(tb) {
    const auto bin = tb.distro_home() / ".orvane/orvane-agent/.venv/bin";
    // The rename comes before the script is written, so the real command is kept and not
    // overwritten.
    std::filesystem::rename(bin / "orvane", bin / "orvane.real");
    orvane_test::write_file(bin / "orvane", kWrapper);
    std::filesystem::permissions(bin / "orvane", std::filesystem::perms::owner_all);
}

void AgentRecorder::answer(const std::string& verb, const std::string& output, int exit_code) const {
    const auto dir = tb_.distro_home() / "agent-canned";
    // Both files are written because the script tests only for the .out file and then reads the
    // .code file; a later answer for the same verb replaces both.
    orvane_test::write_file(dir / (verb + ".out"), output);
    orvane_test::write_file(dir / (verb + ".code"), std::to_string(exit_code));
}

std::vector<std::vector<std::string>> AgentRecorder::calls() const {
    std::vector<std::vector<std::string>> out;
    std::istringstream log(orvane_test::read_file(tb_.distro_home() / "agent-calls.log"));
    // One JSON array per line, one line per call, in the order the calls were made.
    for (std::string line; std::getline(log, line);)
        out.push_back(orvane_manager::Json::parse(line).get<std::vector<std::string>>());
    return out;
}

}  // namespace skills_test
