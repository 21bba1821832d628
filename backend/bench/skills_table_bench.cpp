// The installed-skills table reader on 10,000 rows drawn as the agent draws them: box borders,
// padded cells, and a wrapped description on every fourth skill.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

#include "commands/skills/parsers.hpp"

namespace {

using namespace orvane_manager::commands::skills;

constexpr std::size_t kRows = 10'000;

// The text counts kRows body rows, but continuation rows are not counted in `skills`.
struct Table {
    std::string text;
    std::size_t skills = 0;
    Table() {
        text =
            "┏━━━━━━━━━━━━━━━━━━━━━━┳━━━━━━━━━━━━━━━━━━━━━━━━━━┳━━━━━━━━━━┳━━━━━━━━━┓\n"
            "┃ Name                 ┃ Category                 ┃ Source   ┃ Version ┃\n"
            "┡━━━━━━━━━━━━━━━━━━━━━━╇━━━━━━━━━━━━━━━━━━━━━━━━━━╇━━━━━━━━━━╇━━━━━━━━━┩\n";
        // `row` counts printed rows and `skills` counts skill rows; skill 3, 7, 11… also gets a
        // continuation row, so every 4 skills take 5 rows and kRows = 10,000 yields 8,000 skills.
        for (std::size_t row = 0; row < kRows; ++skills) {
            text += fmt::format("│ {:<20} │ {:<24} │ {:<8} │ {:<7} │\n", "skill-" + std::to_string(skills),
                                "research and writing", skills % 2 ? "hub" : "builtin", "1.2.0");
            ++row;
            // The `row < kRows` test keeps the total at exactly kRows when a continuation row
            // would fall past the end.
            if (skills % 4 == 3 && row < kRows) {
                text += fmt::format("│ {:<20} │ {:<24} │ {:<8} │ {:<7} │\n", "", "with long names", "", "");
                ++row;
            }
        }
        text += "└──────────────────────┴──────────────────────────┴──────────┴─────────┘\n";
    }
};

void BM_SkillsTableRead(benchmark::State& state) {
    static const Table table;
    for (auto _ : state) {
        auto entries = parse_skills_table(table.text);
        benchmark::DoNotOptimize(entries);
        // The reader must fold each continuation row into the skill above it, giving one entry per
        // skill.
        if (entries.size() != table.skills) {
            state.SkipWithError("the table did not read as its skills");
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(kRows);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table.text.size()));
}
BENCHMARK(BM_SkillsTableRead)->Unit(benchmark::kMillisecond);

}  // namespace
