#pragma once
// The AI connection test: a Python script of ours, run inside the distribution with the agent's
// virtual environment, asks the configured model for one short answer and prints one JSON line.
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config {

inline constexpr std::string_view kAiTestScriptPath = "/tmp/orvane_test_ai.py";

// Pure: the script text. It reads "config.yaml" and ".env" of the agent home and takes the key
// from the variable that the sync sets for the configured provider kind, else "OPENAI_API_KEY".
std::string ai_test_script();

// Pure: the command line that runs the script.
std::string ai_test_run_line();

// Pure: the script's printed line as an AiTestResult (non-objects give every default).
OrderedJson ai_test_result(const Json& output);

// Pure: the error text of the result; an unsupported-model text becomes the Chinese hint.
std::string ai_test_error_text(std::string_view error);

Result<OrderedJson> test_ai_connection();

}  // namespace orvane_manager::commands::config
