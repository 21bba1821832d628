// The readers of the agent's skills output, against small tables drawn as the agent draws them.
#include <gtest/gtest.h>

#include "commands/skills/parsers.hpp"
#include "commands/skills/unicode_text.hpp"

using namespace orvane_manager::commands::skills;

namespace {

// The installed-skills table drawn as the agent draws it: heavy borders around the header and
// light bars around the rows. The second row's blank Name cell makes it a continuation of the
// Category text above.
const char* const kInstalledTable =
    "┏━━━━━━┳━━━━━━━━━━━┳━━━━━━━━━┳━━━━━━━━━┓\n"
    "┃ Name ┃ Category  ┃ Source  ┃ Version ┃\n"
    "┡━━━━━━╇━━━━━━━━━━━╇━━━━━━━━━╇━━━━━━━━━┩\n"
    "│ pdf  │ documents │ builtin │ Builtin │\n"
    "│      │ and forms │         │         │\n"
    "└──────┴───────────┴─────────┴─────────┘\n";

}  // namespace

// The continuation text is joined with a single space. The version is lower-cased. Entries read
// from the table are enabled and carry a null config.
TEST(SkillsTable, WrappedDescriptionBetweenBordersGivesOneEntry) {
    const auto entries = parse_skills_table(kInstalledTable);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "pdf");
    EXPECT_EQ(entries[0].description, "documents and forms");
    EXPECT_EQ(entries[0].source, "builtin");
    EXPECT_EQ(entries[0].version, "builtin");
    EXPECT_TRUE(entries[0].enabled);
    EXPECT_TRUE(entries[0].config.is_null());
}

TEST(SkillsTable, RowsOfEveryWidth) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::tuple<std::string, std::string, std::string>> expected;  // name, description, version
    };
    // Rows whose first cell is Name add nothing, even inside an entry. A three-column row leaves
    // the version empty. A one-column row continues the description unless it reads Name or
    // Category. A line containing a tee character, or a line with no vertical bar, ends the
    // pending entry, so a later continuation is dropped. A continuation with no pending entry is
    // lost. Lower-casing is full Unicode: a final Σ becomes ς, and İ becomes i plus a combining
    // dot.
    const std::vector<Case> cases = {
        {"header drawn with bars adds nothing", "│ Name │ Category │ Source │ Version │\n", {}},
        {"header row inside an entry is not a piece",
         "│ a │ one │ s │ V1 │\n│ Name │ Category │ x │ y │\n",
         {{"a", "one", "v1"}}},
        {"three columns: empty version, one-column row continues",
         "│ a │ first │ hub │\n│ second │\n",
         {{"a", "first second", ""}}},
        {"one-column rows Name and Category are skipped",
         "│ a │ first │ hub │ 1.0 │\n│ Name │\n│ Category │\n│ more │\n",
         {{"a", "first more", "1.0"}}},
        {"a tee line closes the entry", "│ a │ one │ s │ v │\n│ ┯ │\n│ │ two │ │ │\n", {{"a", "one", "v"}}},
        {"separator without bars ends the first skill",
         "│ a │ one │ s │ v │\n├───┼───┤ ─── \n──────\n│ b │ two │ s │ v │\n│ │ more │ │ │\n",
         {{"a", "one", "v"}, {"b", "two more", "v"}}},
        {"continuation without a pending entry is dropped", "│ │ orphan │ │ │\n│ a │ │ s │ v │\n", {{"a", "", "v"}}},
        {"no-break and ideographic spaces are trimmed", "│\u00a0a\u3000│ one\u00a0│ s │ V │\n", {{"a", "one", "v"}}},
        {"carriage returns before line feeds", "│ a │ one │ s │ v │\r\n│ │ two │ │ │\r\n", {{"a", "one two", "v"}}},
        {"version is lower-cased in full", "│ a │ d │ s │ ΑΣ-İ │\n", {{"a", "d", "ας-i\u0307"}}},
        {"plain text lines", "No skills installed.\n\n", {}},
    };
    // The count is asserted first so the loop never indexes past the shorter list.
    for (const auto& c : cases) {
        const auto entries = parse_skills_table(c.text);
        ASSERT_EQ(entries.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].name, std::get<0>(c.expected[i])) << c.name;
            EXPECT_EQ(entries[i].description, std::get<1>(c.expected[i])) << c.name;
            EXPECT_EQ(entries[i].version, std::get<2>(c.expected[i])) << c.name;
        }
    }
}

// The browse table adds an index column and a trust column. The footer and the Sources line after
// the table yield no entries. Cells are split at the bars, so a row whose cells are wider than the
// header still reads correctly.
TEST(BrowseTable, EntriesSourcesAndContinuations) {
    const std::string text =
        "┏━━━━┳━━━━━━━━━━━━┳━━━━━━━━━━━━━━━━┳━━━━━━━━┳━━━━━━━━━━━┓\n"
        "┃ #  ┃ Name       ┃ Description    ┃ Source ┃ Trust     ┃\n"
        "┡━━━━╇━━━━━━━━━━━━╇━━━━━━━━━━━━━━━━╇━━━━━━━━╇━━━━━━━━━━━┩\n"
        "│ 12 │ web-search │ Search the web │ github │ community │\n"
        "│    │            │ with filters   │        │           │\n"
        "│ 13 │ pdf        │ PDFs           │ official │ builtin │\n"
        "└────┴────────────┴────────────────┴────────┴───────────┘\n"
        "(150 skills loaded, page 2/8)\n"
        "Sources: official: 12, github: 30, lobehub: 0, nocolon\n";
    const auto table = parse_browse_table(text);
    ASSERT_EQ(table.entries.size(), 2u);
    const auto& first = table.entries[0];
    EXPECT_EQ(first.index, 12u);
    EXPECT_EQ(first.name, "web-search");
    EXPECT_EQ(first.description, "Search the web with filters");
    EXPECT_EQ(first.source, "github");
    EXPECT_EQ(first.trust, "community");
    EXPECT_FALSE(first.installed);
    EXPECT_EQ(table.entries[1].name, "pdf");
    // The zero count and the piece without a colon are both left out.
    EXPECT_EQ(table.sources, (SourceCounts{{"official", 12}, {"github", 30}}));
}

TEST(BrowseTable, RowRules) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<std::uint32_t, std::string>> expected;  // index, description
    };
    // Only rows whose first cell is all ASCII digits become entries. A plus sign, a trailing
    // letter or a digit of another script all refuse the row, even though read_number accepts
    // "+7". An index that does not fit 32 bits becomes 0 while the row is kept. A continuation
    // needs the full seven bar-split pieces, so a five-piece row is ignored. Unlike the installed
    // table, a tee line is read as an ordinary continuation. The Sources line ends the pending
    // entry.
    const std::vector<Case> cases = {
        {"# header", "│ # │ Name │ Description │ Source │ Trust │\n", {}},
        {"digit then letter", "│ 1a │ n │ d │ s │ t │\n", {}},
        {"digit of another script", "│ ١ │ n │ d │ s │ t │\n", {}},
        {"plus sign is not a digit", "│ +1 │ n │ d │ s │ t │\n", {}},
        {"eleven digits give index 0", "│ 12345678901 │ n │ d │ s │ t │\n", {{0, "d"}}},
        {"largest index", "│ 4294967295 │ n │ d │ s │ t │\n", {{4294967295u, "d"}}},
        {"rows of five cells are ignored", "│ 1 │ n │ d │ s │ t │\n│ │ x │ more │\n", {{1, "d"}}},
        {"a tee line is a row here", "│ 1 │ n │ d │ s │ t │\n│ ┯ │ │ more │ │ │\n", {{1, "d more"}}},
        {"the sources line closes the entry", "│ 1 │ n │ d │ s │ t │\nSources: a: 1\n│ │ │ lost │ │ │\n", {{1, "d"}}},
    };
    for (const auto& c : cases) {
        const auto entries = parse_browse_table(c.text).entries;
        ASSERT_EQ(entries.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].index, c.expected[i].first) << c.name;
            EXPECT_EQ(entries[i].description, c.expected[i].second) << c.name;
        }
    }
}

// The "sources:" prefix is matched in any case. A later line overwrites the counts it names and
// keeps the others, giving a 5 and b 2. A line containing the word without the colon prefix adds
// nothing.
TEST(BrowseTable, SourcesLinesFoundInAnyCase) {
    const auto table = parse_browse_table("SOURCES: a: 1, b: 2\nsources: a: 5\nno colon here sources\n");
    EXPECT_EQ(table.sources, (SourceCounts{{"a", 5}, {"b", 2}}));
}

TEST(SearchTable, RowRules) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::tuple<std::string, std::string, std::string>> expected;  // name, description, source
    };
    // Search rows continue at cell 2 whenever they split into three or four pieces; an empty cell
    // 2, as in "│ four │", adds nothing. Here a row starting with Name is a continuation, not a
    // header to skip. A tee line still closes the entry.
    const std::vector<Case> cases = {
        {"header drawn with bars", "│ Name │ Description │ Source │ Trust │\n", {}},
        {"wrapped description",
         "┏━━━━━┳━━━━━━┓\n┃ Name ┃ Description ┃\n┡━━━━━╇━━━━━━┩\n"
         "│ pdf │ Reads │ hub │ official │\n│ │ PDF files │ │ │\n└─────┴──────┘\n",
         {{"pdf", "Reads PDF files", "hub"}}},
        {"rows of three and four cells continue at cell 2",
         "│ a │ one │ s │ t │\n│ x │ two\n│ x │ three │\n│ four │\n",
         {{"a", "one two three", "s"}}},
        {"a tee line closes the entry", "│ a │ one │ s │ t │\n│ ┯ │ │ │ │\n│ │ two │ │ │\n", {{"a", "one", "s"}}},
        {"a Name row continues with its cell 2", "│ a │ one │ s │ t │\n│ Name │ two │ │ │\n", {{"a", "one two", "s"}}},
    };
    for (const auto& c : cases) {
        const auto entries = parse_search_table(c.text);
        ASSERT_EQ(entries.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].name, std::get<0>(c.expected[i])) << c.name;
            EXPECT_EQ(entries[i].description, std::get<1>(c.expected[i])) << c.name;
            EXPECT_EQ(entries[i].source, std::get<2>(c.expected[i])) << c.name;
            // Search results are never marked installed.
            EXPECT_FALSE(entries[i].installed);
        }
    }
}

// Every bar splits, and the empty pieces before the first bar and after the last are kept, so n
// bars always give n + 1 trimmed pieces.
TEST(RowCells, EveryBarSplitsAndPiecesAreTrimmed) {
    EXPECT_EQ(row_cells("│ a │ b │"), (std::vector<std::string>{"", "a", "b", ""}));
    EXPECT_EQ(row_cells("x│y"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(row_cells("││"), (std::vector<std::string>{"", "", ""}));
}

// Accepts one optional plus followed only by ASCII digits, and leading zeros are allowed. A minus
// sign, even in "-0", white space, a decimal point, other-script digits, or any value above
// 4294967295 gives nullopt.
TEST(ReadNumber, Table) {
    const std::vector<std::pair<std::string, std::optional<std::uint32_t>>> cases = {
        {"0", 0u},
        {"+7", 7u},
        {"007", 7u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"-0", std::nullopt},
        {"++1", std::nullopt},
        {" 1", std::nullopt},
        {"1.0", std::nullopt},
        {"١", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(read_number(text), expected) << text;
}

TEST(Footer, CountAndPageNumbers) {
    struct Case {
        std::string text;
        std::optional<std::uint32_t> total;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> pages;
    };
    // Only the group opened by the last "(" is read. That is why the trailing-parenthesis case
    // finds nothing and the two-group case finds only the pages. The count must open the group and
    // come before "skills loaded"; the page must come after it, written as "page P/T". Page
    // numbers are not checked against each other, so 5/2 passes. Plus signs and Unicode spaces are
    // trimmed. A page total beyond 32 bits drops the pages but keeps the count.
    const std::vector<Case> cases = {
        {"table (150 skills loaded, page 2/8)", 150u, std::pair{2u, 8u}},
        {"(page 2/8, 150 skills loaded)", std::nullopt, std::nullopt},
        {"(150 skills loaded, page 2/8) trailing (", std::nullopt, std::nullopt},
        {"(3 skills loaded) (page 1/1)", std::nullopt, std::pair{1u, 1u}},
        {"(page 0/0, 0 skills loaded)", std::nullopt, std::nullopt},
        {"(9 skills loaded, page 5/2)", 9u, std::pair{5u, 2u}},
        {"(  +4\u00a0skills loaded, page  3 / 4 )", 4u, std::pair{3u, 4u}},
        {"no footer at all", std::nullopt, std::nullopt},
        {"skills loaded page without parentheses", std::nullopt, std::nullopt},
        {"(pages 2/8)", std::nullopt, std::nullopt},
        {"(page 2 of 8)", std::nullopt, std::nullopt},
        {"(1 skills loaded, page 1/99999999999)", 1u, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_total_skills(c.text), c.total) << c.text;
        EXPECT_EQ(parse_page_info(c.text), c.pages) << c.text;
    }
}

TEST(SourcesLine, PiecesAndCounts) {
    struct Case {
        std::string line;
        SourceCounts expected;
    };
    // Text after the first colon is split on commas, and each piece must be exactly "name: count".
    // Pieces are dropped when the name is empty, when there is a second colon, or when the count
    // is zero or fails read_number. A repeated name keeps its last count.
    const std::vector<Case> cases = {
        {"Sources: official: 12, github: 30, lobehub: 0, broken", {{"official", 12}, {"github", 30}}},
        {"no colon at all", {}},
        {"Sources: : 4, x: -1, y: +2, z: 4294967296, w: 3 skills", {{"y", 2}}},
        {"Sources: a: 1, a: 9", {{"a", 9}}},
        {"Sources: local: host: 3", {}},
    };
    for (const auto& c : cases) {
        SourceCounts sources;
        parse_sources_line(c.line, sources);
        EXPECT_EQ(sources, c.expected) << c.line;
    }
}

TEST(FrontMatter, Variants) {
    // Keys between the "---" fences fill the fields, and the content is whatever follows the
    // closing fence. The source defaults to "hub", and an absent author or license stays nullopt.
    const auto with_header = parse_skill_front_matter("---\ndescription: Reads PDFs\nversion: 1.2\n---\n# PDF\nBody\n");
    EXPECT_EQ(with_header.description, "Reads PDFs");
    EXPECT_EQ(with_header.version, "1.2");
    EXPECT_EQ(with_header.source, "hub");
    EXPECT_EQ(with_header.author, std::nullopt);
    EXPECT_EQ(with_header.license, std::nullopt);
    EXPECT_EQ(with_header.content, "# PDF\nBody\n");

    // Values are trimmed and the last duplicate key wins. An indented key line is ignored. The
    // description then falls back to the first line of the content.
    const auto all_fields = parse_skill_front_matter(
        "---\nsource:  local \nauthor: Ann\nlicense: MIT\nauthor: Bob\n  description: indented\n---\nfirst line\n");
    EXPECT_EQ(all_fields.source, "local");
    EXPECT_EQ(all_fields.author, "Bob");
    EXPECT_EQ(all_fields.license, "MIT");
    EXPECT_EQ(all_fields.description, "first line");

    // A key present with an empty value gives "", even over the "hub" default. The description
    // fallback takes the first line even when it is empty.
    const auto empty_values = parse_skill_front_matter("---\nsource:\nversion:\n---\n\ntext\n");
    EXPECT_EQ(empty_values.source, "");
    EXPECT_EQ(empty_values.version, "");
    EXPECT_EQ(empty_values.description, "");

    // Without a closing fence nothing counts as front matter. The whole text is the content, and
    // its first line "---" becomes the description.
    const auto unclosed = parse_skill_front_matter("---\ndescription: x\nno closing fence");
    EXPECT_EQ(unclosed.content, "---\ndescription: x\nno closing fence");
    EXPECT_EQ(unclosed.description, "---");

    // Plain text keeps its content untouched, and the description is its first line trimmed.
    const auto plain = parse_skill_front_matter("  Plain skill text  \nmore");
    EXPECT_EQ(plain.description, "Plain skill text");
    EXPECT_EQ(plain.content, "  Plain skill text  \nmore");

    const auto empty_header = parse_skill_front_matter("---\n---\n");
    EXPECT_EQ(empty_header.content, "");
    EXPECT_EQ(empty_header.description, "");
}

// Trimming strips Unicode white space at both ends, including ideographic, no-break,
// line-separator and next-line characters. A zero-width space is not white space, so it stops the
// trim and the space after it stays. Lower-casing gives a word-final Σ as ς and a middle Σ as σ.
TEST(UnicodeText, TrimAndLower) {
    EXPECT_EQ(unicode_trim("\u3000\u00a0\t x y \u2028\u0085"), "x y");
    EXPECT_EQ(unicode_trim("\u200b x"), "\u200b x");  // a zero-width space is not white space
    EXPECT_EQ(unicode_trim(""), "");
    EXPECT_EQ(unicode_lower("Builtin ÄÖ ΌΣΟΣ"), "builtin äö όσος");
}
