// The `config` argument's decoder: its forms and its messages.
#include <gtest/gtest.h>

#include "commands/config/config_json.hpp"

using namespace orvane_manager;
using namespace orvane_manager::commands::config;

namespace {

// Runs one case through the decoder and returns a single comparable string: the decoded record
// written back as compact JSON, or "error: " followed by the decoder's message.
std::string decoded(const char* json) {
    auto c = decode_config(Json::parse(json));
    if (!c) return "error: " + c.error();
    // config_to_json writes every declared field, with unset ones as null, so even the empty
    // object `{}` answers with all eight sections present as null.
    return dump_json(config_to_json(*c));
}

}  // namespace

// Each pair is an input and its expected answer. The object form drops unknown keys, and null
// leaves a field unset. The array form maps positions to fields in order, so the top level needs
// exactly eight entries: seven is too short and nine too long. Integers for context_length must
// fit 0..4294967295, and a float is refused even when it is whole, as 5.0 or 1e3 are.
TEST(ConfigArgument, FormsAndMessages) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({})",
         R"({"model":null,"terminal":null,"memory":null,"display":null,"tts":null,"stt":null,"mcp_servers":null,"skills":null})"},
        // undeclared keys at any level are dropped; null means unset
        {R"({"extra": 1, "model": {"default": "m", "junk": [1], "provider": null}, "skills": null})",
         R"({"model":{"default":"m","provider":null,"base_url":null,"context_length":null},"terminal":null,"memory":null,"display":null,"tts":null,"stt":null,"mcp_servers":null,"skills":null})"},
        // arrays in entry order, sections as arrays in field order
        {R"([["m", "p", "u", 5], null, [true, false, 1, 2], null, ["t"], null, {"a": null}, [1]])",
         R"({"model":{"default":"m","provider":"p","base_url":"u","context_length":5},"terminal":null,"memory":{"memory_enabled":true,"user_profile_enabled":false,"memory_char_limit":1,"user_char_limit":2},"display":null,"tts":{"provider":"t"},"stt":null,"mcp_servers":{"a":null},"skills":[1]})"},
        {R"(null)", "error: invalid type: null, expected struct OrvaneConfig"},
        {R"("text")", "error: invalid type: string \"text\", expected struct OrvaneConfig"},
        {R"([1, 2, 3, 4, 5, 6, 7])", "error: invalid length 7, expected struct OrvaneConfig with 8 elements"},
        {R"([null, null, null, null, null, null, null, null, null])",
         "error: invalid length 9, expected fewer elements in array"},
        {R"({"model": "x"})", "error: invalid type: string \"x\", expected struct ModelConfig"},
        {R"({"display": [1]})", "error: invalid length 1, expected struct DisplayConfig with 3 elements"},
        {R"({"tts": []})", "error: invalid length 0, expected struct TtsConfig with 1 element"},
        {R"({"stt": ["a", "b"]})", "error: invalid length 2, expected fewer elements in array"},
        {R"({"model": {"context_length": -1}})", "error: invalid value: integer `-1`, expected u32"},
        {R"({"model": {"context_length": 4294967296}})", "error: invalid value: integer `4294967296`, expected u32"},
        {R"({"model": {"context_length": 5.0}})", "error: invalid type: floating point `5.0`, expected u32"},
        {R"({"model": {"context_length": 1e3}})", "error: invalid type: floating point `1000.0`, expected u32"},
        {R"({"memory": {"compact": 1, "memory_enabled": "true"}})",
         "error: invalid type: string \"true\", expected a boolean"},
        {R"({"model": {"default": 5}})", "error: invalid type: integer `5`, expected a string"},
    };
    // The input text is streamed after the check so a failing case names itself in the report.
    for (const auto& [json, expected] : cases) EXPECT_EQ(decoded(json), expected) << json;
}
