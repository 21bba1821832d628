// Pure halves of the mirror listing: the request URL, the status text and the answer's reading.
#include "commands/skills/mirror.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "commands/skills/answers.hpp"

namespace orvane_manager::commands::skills {

namespace {

// The RFC 3986 unreserved set is ASCII only, so every byte of 0x80 and above is encoded.
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The upper-case-initial key first; the other form only when the first is absent. A present
// key of the wrong type counts as missing and does not lead to the other form.
const Json* lookup(const Json& object, std::string_view primary, std::string_view secondary) {
    // A non-object, such as an array item that is a number, yields null, and callers fall back to
    // their defaults.
    if (!object.is_object()) return nullptr;
    auto it = object.find(primary);
    if (it == object.end()) it = object.find(secondary);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> text_field(const Json& object, std::string_view primary, std::string_view secondary) {
    const Json* v = lookup(object, primary, secondary);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

// 45 reads as 45; 45.0, -3, a string or a missing key give 0; 2^32 + 5 keeps its low bits and
// gives 5.
std::uint32_t total_of(const Json& answer) {
    const Json* v = lookup(answer, "Total", "total");
    // Non-negative integers only (45.0 is not one); the low 32 bits of the 64-bit value.
    if (!v || !v->is_number_unsigned()) return 0;
    return static_cast<std::uint32_t>(v->get<std::uint64_t>() & 0xFFFFFFFFull);
}

// A linear search with exact, case-sensitive comparison.
bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Built once, on first call, as a function-local static.
const std::map<long, std::string_view>& reason_phrases() {
    // A table laid out by hand.
    // clang-format off
    static const std::map<long, std::string_view> phrases = {
        {100, "Continue"}, {101, "Switching Protocols"}, {102, "Processing"}, {103, "Early Hints"},
        {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non-Authoritative Information"},
        {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
        {208, "Already Reported"}, {226, "IM Used"}, {300, "Multiple Choices"}, {301, "Moved Permanently"},
        {302, "Found"}, {303, "See Other"}, {304, "Not Modified"}, {305, "Use Proxy"},
        {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"}, {401, "Unauthorized"},
        {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"},
        {406, "Not Acceptable"}, {407, "Proxy Authentication Required"}, {408, "Request Timeout"},
        {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"},
        {413, "Payload Too Large"}, {414, "URI Too Long"}, {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"}, {417, "Expectation Failed"}, {418, "I'm a teapot"},
        {421, "Misdirected Request"}, {422, "Unprocessable Entity"}, {423, "Locked"}, {424, "Failed Dependency"},
        {425, "Too Early"}, {426, "Upgrade Required"}, {428, "Precondition Required"}, {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"}, {508, "Loop Detected"},
        {510, "Not Extended"}, {511, "Network Authentication Required"},
    };
    // clang-format on
    return phrases;
}

}  // namespace

std::string percent_encode(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Upper-case hex: "a b/é" becomes "a%20b%2F%C3%A9".
        if (unreserved(c)) out += ch;
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string mirror_url(std::string_view base, std::uint32_t page, std::uint32_t size,
                       const std::optional<std::string>& search) {
    // The base goes in as given; with base "B", page 2, size 20 and search "pdf tools" the result
    // is "B/v1/skills?page=2&size=20&search=pdf%20tools".
    auto url = fmt::format("{}/v1/skills?page={}&size={}", base, page, size);
    // Only the blank test trims; the search is sent as the page typed it.
    if (search && !is_blank(*search)) url += "&search=" + percent_encode(*search);
    return url;
}

// 404 gives "404 Not Found"; 299, absent from the table, gives "299 <unknown status code>".
std::string status_text(long code) {
    const auto& phrases = reason_phrases();
    const auto it = phrases.find(code);
    return fmt::format("{} {}", code, it == phrases.end() ? std::string_view("<unknown status code>") : it->second);
}

// 45 skills at 20 a page give ceil(2.25) = 3; 0 skills give 0, raised to 1. A size of 0 with
// skills divides to infinity and saturates; 0 of 0 is NaN, fails both tests and ends as 1.
std::uint32_t mirror_total_pages(std::uint32_t total, std::uint32_t size) {
    const double pages = std::ceil(static_cast<double>(total) / static_cast<double>(size));
    std::uint32_t whole = 0;  // not a number (0 of 0) saturates to 0
    // Clamps values above the 32-bit range before the cast, which would otherwise be undefined.
    if (pages >= 4294967295.0) whole = 4294967295u;
    else if (pages > 0) whole = static_cast<std::uint32_t>(pages);
    return std::max(whole, 1u);
}

BrowseSkillsPage mirror_page(const Json& answer, std::uint32_t page, std::uint32_t size,
                             const std::vector<std::string>& installed) {
    BrowseSkillsPage result;
    result.page = page;
    result.total_skills = total_of(answer);
    result.total_pages = mirror_total_pages(result.total_skills, size);
    const Json* items = lookup(answer, "Skills", "skills");
    // A missing or non-array skills list still answers the page with its totals, just without
    // entries.
    if (!items || !items->is_array()) return result;
    std::uint32_t position = 0;
    for (const auto& item : *items) {
        // Every array element counts and becomes an entry, even a non-object one, whose fields
        // then all take their defaults.
        ++position;
        const auto slug = text_field(item, "Slug", "slug").value_or("");
        // The display name falls back to the slug, and the entry's name below prefers the slug.
        const auto display = text_field(item, "Name", "name").value_or(slug);
        BrowseSkillEntry e;
        // Page 3 at 20 a page numbers its first entry 41.
        e.index = size * (page - 1u) + position;  // unsigned 32-bit, modulo 2^32
        e.name = slug.empty() ? display : slug;
        e.description = text_field(item, "Description", "description").value_or("");
        e.source = "clawhub-mirror/" + text_field(item, "SourceType", "source_type").value_or("clawhub");
        e.trust = "community";
        // Installed if the list holds either the display name or the slug.
        e.installed = listed(installed, display) || listed(installed, slug);
        result.skills.push_back(std::move(e));
    }
    return result;
}

}  // namespace orvane_manager::commands::skills
