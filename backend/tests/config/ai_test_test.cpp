// The connection test's pure parts: the answer built from the script's line, the error texts.
#include <gtest/gtest.h>

#include "commands/config/ai_test.hpp"

using namespace orvane_manager;
using namespace orvane_manager::commands::config;

TEST(AiTestResult, BuiltFromTheScriptsLine) {
    // A field of the wrong type falls back to its default: success is false, provider and model
    // are "unknown", and response, error and latency are null. A negative latency is kept.
    // 9223372036854775808 is one past the int64 maximum and becomes null, and a line that is no
    // object gives all defaults. In each case the answer has the same six fields in the same
    // order.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"success": true, "model": "m", "provider": "p", "response": "OK", "latency_ms": 12})",
         R"({"success":true,"provider":"p","model":"m","response":"OK","error":null,"latency_ms":12})"},
        {R"({"success": false, "error": "API Key not configured"})",
         R"({"success":false,"provider":"unknown","model":"unknown","response":null,"error":"API Key not configured","latency_ms":null})"},
        {R"({"success": "yes", "model": 5, "latency_ms": 1.5, "error": 7})",
         R"({"success":false,"provider":"unknown","model":"unknown","response":null,"error":null,"latency_ms":null})"},
        {R"({"success": true, "latency_ms": -3})",
         R"({"success":true,"provider":"unknown","model":"unknown","response":null,"error":null,"latency_ms":-3})"},
        {R"({"latency_ms": 9223372036854775808})",
         R"({"success":false,"provider":"unknown","model":"unknown","response":null,"error":null,"latency_ms":null})"},
        {R"([1, 2])",
         R"({"success":false,"provider":"unknown","model":"unknown","response":null,"error":null,"latency_ms":null})"},
    };
    for (const auto& [line, answer] : cases) EXPECT_EQ(dump_json(ai_test_result(Json::parse(line))), answer) << line;
}

TEST(AiTestResult, UnsupportedModelTextsBecomeTheHint) {
    // The model name is taken from backquotes or single quotes, and without one it is "unknown".
    // Text that does not say "not supported" passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Error code: 400 - {'error': {'message': 'The model `gpt-x` is not supported.'}}",
         "模型 \"gpt-x\" 不支持，请更换有效模型"},
        {"model 'qwen-9' not supported", "模型 \"qwen-9\" 不支持，请更换有效模型"},
        {"this model is not supported", "模型 \"unknown\" 不支持，请更换有效模型"},
        {"API Key invalid or expired", "API Key invalid or expired"},
        {"model `a` is fine", "model `a` is fine"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(ai_test_error_text(error), text) << error;
}

TEST(AiTestScript, BeginsWithAnEmptyLineAndNeverEndsItsHereDocumentEarly) {
    const auto script = ai_test_script();
    EXPECT_TRUE(script.starts_with("\nimport os\nimport json\nimport time\nimport yaml\nimport re\n"));
    // The script goes into a here-document closed by a SCRIPT_END line, so that line must not
    // appear inside it.
    EXPECT_EQ(script.find("\nSCRIPT_END\n"), std::string::npos);
    EXPECT_NE(script.find("\"zai\": \"GLM_API_KEY\""), std::string::npos);
}
