// The three table grammars share one pass over the lines: border and other lines close the
// pending entry; row lines start an entry or continue its wrapped description.
#include <algorithm>
#include <array>

#include "commands/skills/parsers.hpp"
#include "commands/skills/skills.hpp"
#include "commands/skills/unicode_text.hpp"
#include "core/log.hpp"
#include "utils/text.hpp"

namespace orvane_manager::commands::skills {

namespace {

// kBar separates cells. A line holding kTee is not a row when the caller passes tee_ends_rows, and
// a line holding any of kBorders is never a row.
constexpr std::string_view kBar = "│";
constexpr std::string_view kTee = "┯";
constexpr std::array<std::string_view, 6> kBorders = {"━", "┏", "┗", "┃", "┡", "└"};

using Cells = std::vector<std::string>;

bool is_row_line(std::string_view line, bool tee_ends_rows) {
    if (!utils::text::contains(line, kBar)) return false;
    if (tee_ends_rows && utils::text::contains(line, kTee)) return false;
    return std::none_of(kBorders.begin(), kBorders.end(),
                        [&](std::string_view b) { return utils::text::contains(line, b); });
}

bool ascii_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The entry being assembled and its description pieces; at most one is pending.
template <class Entry>
class Assembler {
public:
    // Closes the previous entry first, so a new row line always finishes the one before it even
    // without a border between them.
    void start(Entry entry, const std::string& first_piece) {
        close();
        pending_ = std::move(entry);
        add(first_piece);
    }
    // Empty cells carry nothing; without a pending entry the piece is dropped.
    void add(const std::string& piece) {
        if (pending_ && !piece.empty()) pieces_.push_back(piece);
    }
    // Joins the pieces with single spaces, e.g. pieces "Fetch web" and "pages" give "Fetch web
    // pages"; an entry with no pieces gets an empty description.
    void close() {
        if (!pending_) return;
        std::string description;
        for (const auto& p : pieces_) {
            if (!description.empty()) description += ' ';
            description += p;
        }
        pending_->description = std::move(description);
        done_.push_back(std::move(*pending_));
        pending_.reset();
        pieces_.clear();
    }
    std::vector<Entry> finish() {
        close();
        return std::move(done_);
    }

private:
    std::vector<Entry> done_;
    std::optional<Entry> pending_;
    std::vector<std::string> pieces_;
};

template <class Entry, class RowRule, class LineHook>
std::vector<Entry> read_table(std::string_view text, bool tee_ends_rows, RowRule row_rule, LineHook line_hook) {
    Assembler<Entry> assembler;
    for (const auto& line : utils::text::lines(text)) {
        line_hook(line);
        // Any non-row line, blank ones included since they hold no bar, ends the wrapped
        // description, so a description never runs across a border.
        if (!is_row_line(line, tee_ends_rows)) {
            assembler.close();
            continue;
        }
        row_rule(row_cells(line), assembler);
    }
    return assembler.finish();
}

// Cells start with the empty text before the first bar, so c[1] is the first column. A non-empty
// name other than the header word starts an entry; otherwise c[2] continues the pending
// description.
void installed_row(const Cells& c, Assembler<InstalledSkillEntry>& a) {
    const auto n = c.size();
    if (n >= 4) {
        if (!c[1].empty() && c[1] != "Name") {
            InstalledSkillEntry e;
            e.name = c[1];
            e.source = c[3];
            // The version column is lower-cased, e.g. "V1.2" becomes "v1.2"; a row of exactly four
            // cells leaves it empty.
            if (n >= 5) e.version = unicode_lower(c[4]);
            a.start(std::move(e), c[2]);
        } else if (c[2] != "Category") {
            a.add(c[2]);
        }
    } else if (c[1] != "Category" && c[1] != "Name") {  // n is 2 or 3: a row line has a bar
        a.add(c[1]);
    }
}

void browse_row(const Cells& c, Assembler<BrowseSkillEntry>& a) {
    // Rows with fewer than six cells are ignored without closing the pending entry. Example: "│ 12
    // │ foo │ desc │ src │ builtin │" gives seven cells: index "12", name "foo", description
    // "desc", source "src", trust "builtin".
    if (c.size() < 6) return;
    if (ascii_digits(c[1])) {
        BrowseSkillEntry e;
        e.index = read_number(c[1]).value_or(0);  // too large for 32 bits
        e.name = c[2];
        e.source = c[4];
        e.trust = c[5];
        a.start(std::move(e), c[3]);
    } else {
        a.add(c[3]);
    }
}

void search_row(const Cells& c, Assembler<SkillSearchEntry>& a) {
    const auto n = c.size();
    // Five or more cells may start an entry; rows of three or four cells only continue the
    // description.
    if (n >= 5) {
        if (!c[1].empty() && c[1] != "Name") {
            SkillSearchEntry e;
            e.name = c[1];
            e.source = c[3];
            a.start(std::move(e), c[2]);
        } else {
            a.add(c[2]);
        }
    } else if (n >= 3) {
        a.add(c[2]);
    }
}

}  // namespace

// Accepts one leading plus and then ASCII digits only. The check after each digit keeps the 64-bit
// accumulator far from overflow: "+42" gives 42, while "4294967296", "" and "+" give none.
std::optional<std::uint32_t> read_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Splits on every bar and trims each piece, keeping the pieces before the first bar and after the
// last, so "│ a │ b │" gives "", "a", "b", "".
Cells row_cells(std::string_view line) {
    Cells cells;
    std::size_t start = 0;
    while (true) {
        const auto pos = line.find(kBar, start);
        const auto piece = line.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
        cells.emplace_back(unicode_trim(piece));
        if (pos == std::string_view::npos) return cells;
        start = pos + kBar.size();
    }
}

std::vector<InstalledSkillEntry> parse_skills_table(std::string_view text) {
    return read_table<InstalledSkillEntry>(text, true, installed_row, [](const std::string&) {});
}

BrowseTable parse_browse_table(std::string_view text) {
    BrowseTable table;
    // The hook also runs on row lines, so any line whose lower-cased text contains "sources" is
    // handed to parse_sources_line with table.sources and logged.
    table.entries = read_table<BrowseSkillEntry>(text, false, browse_row, [&](const std::string& line) {
        if (!utils::text::contains(unicode_lower(line), "sources")) return;
        parse_sources_line(line, table.sources);
        log::info(kTarget, "[技能] 发现 Sources 行: {}", line);
    });
    return table;
}

std::vector<SkillSearchEntry> parse_search_table(std::string_view text) {
    return read_table<SkillSearchEntry>(text, true, search_row, [](const std::string&) {});
}

}  // namespace orvane_manager::commands::skills
