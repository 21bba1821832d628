// The record's YAML reader and writer, and its JSON argument and answer forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include <fmt/format.h>

#include <unistd.h>

#include <filesystem>

#include "platform/platform.hpp"
#include "support/testbed.hpp"

#include "commands/config/config_json.hpp"
#include "commands/config/config_yaml.hpp"
#include "commands/config/yaml_core_schema.hpp"
#include "commands/config/yaml_document_survey.hpp"
#include "config/example_config.hpp"
#include "utils/text.hpp"

using namespace orvane_manager;
using namespace orvane_manager::commands::config;

namespace {

std::string answer_of_yaml(const std::string& yaml) {
    auto config = parse_config_yaml(yaml);
    if (!config) return "error: " + config.error();
    return dump_json(config_to_json(*config));
}

OrvaneConfig with_default(const std::string& text) {
    OrvaneConfig c;
    c.model = ModelConfig{};
    c.model->default_ = text;
    return c;
}

}  // namespace

TEST(ConfigYaml, ExampleArgumentRendersTheExampleFileAndReadsBackAsTheExampleAnswer) {
    auto config = decode_config(Json::parse(kExampleArgument));
    ASSERT_TRUE(config) << config.error();
    const auto yaml = render_config_yaml(*config);
    EXPECT_EQ(yaml, kExampleYaml);
    EXPECT_EQ(answer_of_yaml(yaml), kExampleAnswer);
}

TEST(ConfigYaml, DocumentsWithoutContentReadAsAllUnset) {
    for (const char* text : {"", "\n\n  \n", "# only\n# comments\n", "---\n", "~\n"})
        EXPECT_EQ(answer_of_yaml(text), kAllUnset) << text;
}

TEST(ConfigYaml, ReadingRules) {
    struct Case {
        const char* yaml;
        const char* expected;  // the answer, or "error: " and a part of the message
    };
    const Case cases[] = {
        // null forms leave the entry unset; an empty mapping is a present section
        {"memory:\n", kAllUnset},
        {"memory: ~\nmodel: null\ntts: NULL\n", kAllUnset},
        {"memory: {}\n",
         R"({"model":null,"terminal":null,"memory":{"memory_enabled":null,"user_profile_enabled":null,"memory_char_limit":null,"user_char_limit":null},"display":null,"tts":null,"stt":null,"mcp_servers":null,"skills":null})"},
        // unknown keys skipped with their values, at the top and inside sections
        {"browser:\n  headless: [1, 2]\nterminal:\n  backend: local\n  shell_cmd: bash\n  env: {A: 1}\n",
         R"({"model":null,"terminal":{"backend":"local","cwd":null,"timeout":null,"docker_image":null},"memory":null,"display":null,"tts":null,"stt":null,"mcp_servers":null,"skills":null})"},
        // texts take any scalar as text
        {"model:\n  default: 180\n  provider: true\n  base_url: 1.50\n",
         R"({"model":{"default":"180","provider":"true","base_url":"1.50","context_length":null},"terminal":null,"memory":null,"display":null,"tts":null,"stt":null,"mcp_servers":null,"skills":null})"},
        {"model:\n  context_length: 4294967295\n",
         R"({"model":{"default":null,"provider":null,"base_url":null,"context_length":4294967295},"terminal":null,"memory":null,"display":null,"tts":null,"stt":null,"mcp_servers":null,"skills":null})"},
        // anchors and aliases, quoted null is a text
        {"tts: &p\n  provider: 'null'\nstt: *p\n",
         R"({"model":null,"terminal":null,"memory":null,"display":null,"tts":{"provider":"null"},"stt":{"provider":"null"},"mcp_servers":null,"skills":null})"},
        // free values: core-schema scalars, later duplicate wins, nulls inside kept, keys sorted
        {"skills:\n  z: 1\n  a: [true, ~, 1.5, '7', -3, 0x10, x]\n  z: 2\n",
         R"({"model":null,"terminal":null,"memory":null,"display":null,"tts":null,"stt":null,"mcp_servers":null,"skills":{"a":[true,null,1.5,"7",-3,16,"x"],"z":2}})"},
        // refusals
        {"model:\n  default: a\nmodel:\n  default: b\n", "error: duplicate field `model`"},
        {"memory:\n  memory_enabled: true\n  memory_enabled: false\n", "error: duplicate field `memory_enabled`"},
        {"model:\n  context_length: 4294967296\n",
         "error: model.context_length: invalid value: integer `4294967296`, expected u32"},
        {"model:\n  context_length: -1\n", "error: invalid value: integer `-1`, expected u32"},
        {"model:\n  context_length: 1.5\n", "error: invalid type: floating point `1.5`, expected u32"},
        {"model:\n  context_length: \"180\"\n", "error: invalid type: string \"180\", expected u32"},
        {"memory:\n  compact: x\n  memory_enabled: yes\n", "error: invalid type: string \"yes\", expected a boolean"},
        {"model:\n  default: [a]\n", "error: invalid type: sequence, expected a string"},
        {"model: text\n", "error: invalid type: string \"text\", expected struct ModelConfig"},
        {"- a\n- b\n", "error: invalid type: sequence, expected struct OrvaneConfig"},
        {"just text\n", "error: expected struct OrvaneConfig"},
        {"model: {}\n---\nmodel: {}\n", "error: more than one document"},
        {"model: [1\n", "error: "},
    };
    for (const auto& c : cases) {
        const auto answer = answer_of_yaml(c.yaml);
        if (std::string_view(c.expected).starts_with("error: ")) {
            EXPECT_TRUE(answer.starts_with("error: ") && answer.find(c.expected + 7) != std::string::npos)
                << c.yaml << " -> " << answer;
        } else {
            EXPECT_EQ(answer, c.expected) << c.yaml;
        }
    }
}

TEST(ConfigYaml, HostileDocumentsAreRefusedWithoutExhaustingTheReader) {
    // Nine levels of tenfold aliases: a few hundred bytes that expand to a billion texts.
    std::string laughs = "skills:\n  l0: &l0 [lol, lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
    for (int level = 1; level <= 9; ++level) {
        laughs += fmt::format("  l{}: &l{} [", level, level);
        for (int i = 0; i < 10; ++i) laughs += fmt::format("{}*l{}", i ? ", " : "", level - 1);
        laughs += "]\n";
    }
    const struct {
        std::string yaml;
        const char* error;  // the message, or its start where it ends with "at line "
    } cases[] = {
        // a "," where a node should start: yaml-cpp read it as empty documents without end
        {",odel:\n  default: openrouter/anthropic/claude-sonnet-4\n",
         "did not find expected node content at line 1 column 1"},
        {"---\n,\n", "did not find expected node content at line 2 column 1"},
        // yaml-cpp took a NUL in a plain scalar for an escape: "\0N" read as a lone 0x85 byte
        {std::string("skills:\n  enabled: we\0N4\n", 25), "control characters are not allowed at line 2 column 14"},
        {laughs, "repetition limit exceeded at line "},
        {"mcp_servers: &all\n  again: *all\n", "recursive alias at line 2 column 10"},
        {"skills: &s [a, [b, *s]]\n", "recursive alias at line 1 column 20"},
    };
    for (const auto& c : cases) {
        const std::string expected = std::string("error: ") + c.error;
        const auto answer = answer_of_yaml(c.yaml);
        EXPECT_EQ(expected.ends_with(' ') ? answer.substr(0, expected.size()) : answer, expected) << c.yaml;
    }

    // Ordinary sharing: one anchored block used by every server, and a text used many times.
    std::string shared =
        "x: &env {PATH: /usr/bin, HOME: /home/u, TOKEN: &t abcdefghijklmnopqrstuvwxyz}\nmcp_servers:\n";
    for (int i = 0; i < 200; ++i) shared += fmt::format("  s{}: {{command: npx, env: *env, token: *t}}\n", i);
    const auto config = parse_config_yaml(shared);
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(config->mcp_servers->size(), 200u);
    EXPECT_EQ((*config->mcp_servers)["s199"]["env"]["TOKEN"], "abcdefghijklmnopqrstuvwxyz");
}

TEST(ConfigYaml, TextsThatWouldReadAsSomethingElseAreQuoted) {
    const std::pair<const char*, const char*> cases[] = {
        {"180", "'180'"},   {"true", "'true'"},   {"null", "'null'"}, {"", "''"},
        {"0123", "'0123'"}, {"yes", "'yes'"},     {"~", "'~'"},       {"1e3", "'1e3'"},
        {"a: b", "'a: b'"}, {" lead", "' lead'"}, {"it's", "it's"},   {"plain/text-1", "plain/text-1"},
    };
    for (const auto& [text, written] : cases) {
        const auto yaml = render_config_yaml(with_default(text));
        EXPECT_NE(yaml.find(std::string("  default: ") + written + "\n"), std::string::npos) << text << "\n" << yaml;
    }
    EXPECT_NE(render_config_yaml(with_default("a\nb")).find("  default: |-\n    a\n    b\n"), std::string::npos);
}

std::vector<std::string> awkward_texts() {
    std::vector<std::string> texts = {
        "",
        " ",
        "a\nb",
        "a\n",
        "a\n\n",
        "\n",
        "\n\na",
        " a\n b",
        "a\n ",
        "  \nx",
        "EOF",
        "a\nEOF\nb",
        "- x",
        "? x",
        ": x",
        "#x",
        "a #b",
        "a:",
        "a:b",
        "'",
        "\"",
        "\\",
        "tab\there",
        "cr\rlf",
        "\x01",
        "中文 テキスト",
        "x\xc2\x85y",
        "[a]",
        "{a: 1}",
        "&a",
        "*a",
        "!tag",
        "|",
        ">",
        "%x",
        "@x",
        "`x`",
        "...",
        "---",
        "-",
        "0x1F",
        "0o17",
        "1_000",
        "1:30",
        "2001-12-14",
        ".inf",
        "-.5",
        "+1",
        "NULL",
        "Off",
        "=",
        "<<",
        "a\tb\nc",
        "\xef\xbb\xbf"
        "bom",
        "line\xe2\x80\xa8sep",
        "trail  ",
        std::string("nul\0N", 5),
    };
    // Random texts over an alphabet of awkward characters.
    std::mt19937 rng(20240601);
    const std::string alphabet = "ab \n\t:#-?'\"\\{}[],&*!|>%@`~0123456789.eE+_=<\r";
    for (int i = 0; i < 400; ++i) {
        std::string s;
        const int length = static_cast<int>(rng() % 12);
        for (int k = 0; k < length; ++k) s += alphabet[rng() % alphabet.size()];
        texts.push_back(s);
    }
    return texts;
}

TEST(ConfigYaml, EveryWrittenTextReadsBackUnchanged) {
    for (const auto& text : awkward_texts()) {
        OrvaneConfig config = with_default(text);
        config.terminal = TerminalConfig{};
        config.terminal->cwd = text;
        config.skills = Json::object({{text, Json::array({text, Json::object({{text, text}})})}});
        const auto yaml = render_config_yaml(config);
        auto back = parse_config_yaml(yaml);
        ASSERT_TRUE(back) << utils::text::debug_quoted(text) << "\n" << yaml << "\n" << back.error();
        EXPECT_EQ(*back, config) << yaml;
    }
}

TEST(ConfigYaml, FreeValuesKeepTheirShape) {
    OrvaneConfig config;
    config.mcp_servers = Json::object();
    config.skills = Json::array();
    EXPECT_NE(render_config_yaml(config).find("mcp_servers: {}\nskills: []\n"), std::string::npos);

    config.skills = Json::parse(R"([[1, [2, 3]], {"a": {"b": [{}, []]}, "c": 3.0}, 1e20, -7, 0.1])");
    const auto yaml = render_config_yaml(config);
    auto back = parse_config_yaml(yaml);
    ASSERT_TRUE(back) << yaml;
    EXPECT_EQ(*back->skills, *config.skills) << yaml;
    EXPECT_NE(yaml.find("c: 3.0\n"), std::string::npos) << yaml;
}

// The reader, the answer and the writer recurse once per level of nesting, and through an alias
// into the node it names: a file nested deeper than the limit is refused before any of them
// runs, with a message of its own where yaml-cpp's parser would give up on its own at last.
TEST(ConfigYaml, DocumentsNestedBeyondTheLimitAreRefused) {
    constexpr std::size_t limit = yaml::kMaxYamlNesting;  // the top mapping counts as one
    const auto flow = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto block = [](std::size_t depth) {
        std::string text = "skills:\n";
        for (std::size_t i = 1; i < depth; ++i) text += std::string(2 * i, ' ') + "k:\n";
        return text + std::string(2 * depth, ' ') + "v: 1\n";
    };
    const auto dashes = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += "- ";
        return text;
    };
    // Skills nested `depth` levels around an alias to a node 66 levels deep.
    const auto aliased = [&](std::size_t depth) {
        return "a: &a " + flow(60) +
               "\nb: &b [[[*a, *a]]]\nc: &c [[[*b]]]\nskills: " + flow(depth).insert(depth, "*c") + "\n";
    };
    const auto refused = [](std::size_t line, std::size_t column) {
        return fmt::format(
            "error: recursion limit exceeded: more than 136 nested sequences and mappings at line {} "
            "column {}",
            line, column);
    };
    const struct {
        std::string yaml;
        std::string error;  // empty: read
    } cases[] = {
        {"skills: " + flow(limit - 1) + "\n", ""},
        {"skills: " + flow(limit) + "\n", refused(1, 9 + limit - 1)},
        {"skills: {a: " + flow(limit - 2) + "}\n", ""},
        {"skills:\n" + dashes(limit - 1) + "x\n", ""},
        {"skills:\n" + dashes(limit) + "x\n", refused(2, 2 * limit - 1)},
        {block(limit - 1), ""},
        {block(limit), refused(limit + 1, 2 * limit + 1)},
        {"skills: " + flow(20'000) + "\n", refused(1, 9 + limit - 1)},  // where yaml-cpp would fail at last
        // A skill's settings stand three levels down: the deepest the page may give reads back.
        {"skills:\n  pdf:\n    config: " + flow(kMaxNesting - 1) + "\n", ""},
        // An alias stands for its node at every place it is used.
        {"a: &a " + flow(limit - 2) + "\nskills: [*a]\n", ""},
        {"a: &a " + flow(limit - 2) + "\nskills: [[*a]]\n", refused(2, 11)},
        {aliased(limit - 67), ""},  // 1 + 69 + 66 levels
        {aliased(limit - 66), refused(4, 9 + limit - 66)},
    };
    for (const auto& c : cases) {
        const auto answer = answer_of_yaml(c.yaml);
        if (c.error.empty()) EXPECT_FALSE(answer.starts_with("error: ")) << c.yaml.substr(0, 80) << ": " << answer;
        else EXPECT_EQ(answer, c.error) << c.yaml.substr(0, 80);
    }
}

// Integers beyond 64 bits in any of the three bases: the nearest float, or null where no float
// holds them, and the file written from that reads back the same (found by fuzzing: a long
// hexadecimal number became an infinity that was written as "inf.0", a text).
TEST(ConfigYaml, IntegersBeyond64BitsReadAsTheNearestFloatAndWriteBackAsRead) {
    const auto yaml = "skills: [18446744073709551616, 0o7777777777777777777777, -9223372036854775809, 0x" +
                      std::string(300, 'F') + "]\n";
    const auto config = parse_config_yaml(yaml);
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(*config->skills,
              Json::parse("[1.8446744073709552e19, 7.378697629483821e19, -9.223372036854776e18, null]"));
    const auto back = parse_config_yaml(render_config_yaml(*config));
    ASSERT_TRUE(back) << render_config_yaml(*config);
    EXPECT_EQ(*back->skills, *config->skills) << render_config_yaml(*config);
}

namespace {

// An integer given by its binary digits, most significant first, in the three bases.
std::string in_power_of_two_base(std::string bits, int bits_per_digit) {
    bits.insert(0, (bits_per_digit - bits.size() % bits_per_digit) % bits_per_digit, '0');
    std::string digits;
    for (std::size_t i = 0; i < bits.size(); i += bits_per_digit)
        digits += "0123456789ABCDEF"[std::stoi(bits.substr(i, bits_per_digit), nullptr, 2)];
    return (bits_per_digit == 3 ? "0o" : "0x") + digits;
}
std::string in_decimal(const std::string& bits) {
    std::vector<std::uint32_t> limbs{0};  // base 10^9, least significant first
    for (char bit : bits) {
        std::uint64_t carry = bit == '1';
        for (auto& limb : limbs) {
            const std::uint64_t v = std::uint64_t(limb) * 2 + carry;
            limb = static_cast<std::uint32_t>(v % 1'000'000'000);
            carry = v / 1'000'000'000;
        }
        if (carry) limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    std::string text = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) text += fmt::format("{:09}", *it);
    return text;
}
// 2^top plus the given lower powers of two, in binary.
std::string power_sum(int top, std::initializer_list<int> lower = {}) {
    std::string bits(static_cast<std::size_t>(top) + 1, '0');
    bits[0] = '1';
    for (int p : lower) bits[static_cast<std::size_t>(top - p)] = '1';
    return bits;
}

}  // namespace

// The float nearest to an integer, the same in every base: octal and hexadecimal digits are
// rounded once, at the end, ties to even (a float sum taken digit by digit rounded at each
// step and gave another float than the decimal form of the same integer).
TEST(ConfigYaml, IntegersBeyond64BitsReadAsTheNearestFloatInEveryBase) {
    const double max = std::numeric_limits<double>::max();  // (2^53 - 1) * 2^971
    const struct {
        std::string bits;
        double nearest;
    } cases[] = {
        {power_sum(66, {13, 0}), std::ldexp(1, 66) + std::ldexp(1, 14)},         // just above half an ulp
        {power_sum(66, {13}), std::ldexp(1, 66)},                                // half: to the even 2^66
        {power_sum(66, {14, 13}), std::ldexp(1, 66) + std::ldexp(1, 15)},        // half: to the even above
        {"1" + std::string(53, '0') + std::string(13, '1'), std::ldexp(1, 66)},  // just below half
        {std::string(54, '1') + std::string(17, '0'), std::ldexp(1, 71)},        // half, carried into a new power
        {power_sum(64), std::ldexp(1, 64)},
        {std::string(64 * 4, '0') + power_sum(80, {30}),
         std::ldexp(1, 80) + std::ldexp(1, 30)},  // leading zeros count for nothing
        {std::string(53, '1') + std::string(971, '0'), max},
        {std::string(53, '1') + "0" + std::string(970, '1'), max},       // just below half above the largest
        {std::string(53, '1') + "1" + std::string(970, '0'), HUGE_VAL},  // half: to the even 2^1024
        {power_sum(1024), HUGE_VAL},
    };
    for (const auto& c : cases) {
        for (const auto& text : {in_power_of_two_base(c.bits, 3), in_power_of_two_base(c.bits, 4), in_decimal(c.bits)})
            EXPECT_EQ(yaml::int_as_float(text), c.nearest) << text;
    }

    // Random integers of 65 to 1030 bits against their decimal form, which strtod rounds.
    std::mt19937_64 random(20240229);
    for (int i = 0; i < 2000; ++i) {
        const auto length = std::uniform_int_distribution<std::size_t>(65, 1030)(random);
        std::string bits = "1";
        while (bits.size() < length) bits += (random() & 1) ? '1' : '0';
        // Every other one an exact half, or just below one, above its 53 leading bits.
        if (i % 4 == 1) bits.replace(53, std::string::npos, "1" + std::string(length - 54, '0'));
        if (i % 4 == 3) bits.replace(53, std::string::npos, "0" + std::string(length - 54, '1'));
        const double reference = std::strtod(in_decimal(bits).c_str(), nullptr);
        EXPECT_EQ(yaml::int_as_float(in_power_of_two_base(bits, 3)), reference) << bits;
        EXPECT_EQ(yaml::int_as_float(in_power_of_two_base(bits, 4)), reference) << bits;
    }

    // One integer written two ways reads as one float.
    const auto config = parse_config_yaml("skills: [0o10000000000000000020001, 73786976294838214657]\n");
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(*config->skills, Json::parse("[7.378697629483822e19, 7.378697629483822e19]"));
    EXPECT_EQ((*config->skills)[0].get<double>(), std::ldexp(1, 66) + std::ldexp(1, 14));
}

TEST(ConfigYaml, NextLineAndNoBreakSpaceEscapesReadAsTheirCharactersAndWriteBackAsRead) {
    // "\N" and "\_" are U+0085 and U+00A0; "\xC3\x85" (U+00C5) and "\xC2\xA0" hold the same
    // bytes as parts of other characters and stay as they are.
    const std::string yaml =
        "model:\n  default: \"a\\Nb\\_c \xC3\x85 \xC2\xA0\"\n"
        "skills:\n  \"k\\N\": \"v\\_\"\n";
    const auto config = parse_config_yaml(yaml);
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(*config->model->default_,
              "a\xC2\x85"
              "b\xC2\xA0"
              "c \xC3\x85 \xC2\xA0");
    EXPECT_EQ(*config->skills, Json::parse("{\"k\\u0085\": \"v\\u00a0\"}"));
    const auto back = parse_config_yaml(render_config_yaml(*config));
    ASSERT_TRUE(back) << render_config_yaml(*config);
    EXPECT_EQ(config_to_json(*back), config_to_json(*config)) << render_config_yaml(*config);
}

TEST(ConfigYaml, TheAgentsYamlReaderReadsTheSameTexts) {
    // The agent reads the file with PyYAML (YAML 1.1 rules), not with our reader.
    OrvaneConfig config;
    Json texts = Json::array();
    Json keys = Json::object();
    for (const auto& text : awkward_texts()) {
        texts.push_back(text);
        keys[text] = text;
    }
    config.skills = Json::array({texts, keys});
    const auto yaml = render_config_yaml(config);
    auto child = platform::run_child(
        "python3",
        {"-c", "import sys, json, yaml; d = yaml.safe_load(sys.argv[1]); print(json.dumps(d['skills']))", yaml});
    ASSERT_TRUE(child && child->exit_code == 0) << (child ? child->err : child.error());
    EXPECT_EQ(Json::parse(child->out), *config.skills);
}

TEST(ConfigYaml, EveryTextReadsBackAsTheFilesLastValueAndAsAKey) {
    // The file holds the rendered text and the here-document's one empty line. The agent's
    // reader (the testbed agent's YAML module) reads the same files.
    std::vector<std::string> texts = awkward_texts();
    texts.push_back(std::string(1100, 'k'));
    texts.push_back(std::string(600, 'x') + "\n" + std::string(600, 'y'));
    texts.push_back("a\n\n\n");
    Json files = Json::array();
    Json expected = Json::array();
    for (const auto& text : texts) {
        for (const Json& skills : {Json(text), Json::object({{text, text}}), Json::array({text})}) {
            OrvaneConfig config;
            config.skills = skills;
            const auto file = render_config_yaml(config) + "\n";
            auto back = parse_config_yaml(file);
            ASSERT_TRUE(back) << utils::text::debug_quoted(text) << "\n" << file << "\n" << back.error();
            EXPECT_EQ(back->skills, config.skills) << utils::text::debug_quoted(text) << "\n" << file;
            files.push_back(file);
            expected.push_back(skills);
        }
    }
    const auto vendor = orvane_test::source_dir() / "testbed/agent/orvane-agent/vendor/pyyaml";
    const auto list =
        std::filesystem::temp_directory_path() / ("orvane-yaml-files-" + std::to_string(::getpid()) + ".json");
    orvane_test::write_file(list, files.dump());
    auto child = platform::run_child(
        "python3", {"-c",
                    "import sys, json; sys.path.insert(0, sys.argv[1]); import yaml\n"
                    "print(json.dumps([yaml.safe_load(f)['skills'] for f in json.load(open(sys.argv[2]))]))",
                    vendor.string(), list.string()});
    std::filesystem::remove(list);
    ASSERT_TRUE(child && child->exit_code == 0) << (child ? child->err : child.error());
    const auto read = Json::parse(child->out);
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], expected[i]) << files[i].get<std::string>();
}
