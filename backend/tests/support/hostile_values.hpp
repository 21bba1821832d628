#pragma once
// Values that a shell, the Windows argument parser or cmd would take as something other than
// text: each must reach the distribution exactly and run nothing. One table, shared by the
// suites on the testbed and the Windows suite under Wine.
#include <string_view>

namespace orvane_test {

struct HostileValue {
    std::string_view label;  // names the case in failure messages
    std::string_view text;
};

inline constexpr HostileValue kHostileValues[] = {
    {"dollar variable", "$HOME"},
    {"process id", "pa$$w0rd"},
    {"command substitution", "$(id)"},
    {"substitution that leaves a mark", "$(touch hostile-ran)"},
    {"backquotes", "`touch hostile-ran`"},
    {"backslash", "\\"},
    {"two backslashes", "a\\\\b"},
    {"trailing backslash", "ends\\"},
    {"escaped double quote", "say \\\"hi\\\""},
    {"double quote", "a\"b"},
    {"single quote", "it's"},
    {"history mark", "wow!"},
    {"percent variable", "%PATH%"},
    {"caret", "a^b"},
    {"ampersand", "a&b"},
    {"pipe", "a|b"},
    {"less than", "a<b"},
    {"greater than", "a>b"},
    {"semicolon", "a;touch hostile-ran"},
    {"hash", "#not a comment"},
    {"leading dash", "-n"},
    {"spaces", "two  spaces here"},
    {"tab", "tab\there"},
    {"CJK text", "中文配置值"},
    {"emoji", "🚀✨"},
};

// The file that a value which runs as a command would create in the distribution's home.
inline constexpr std::string_view kHostileMark = "hostile-ran";

}  // namespace orvane_test
