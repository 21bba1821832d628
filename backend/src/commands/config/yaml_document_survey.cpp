#include "commands/config/yaml_document_survey.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

namespace orvane_manager::commands::config::yaml {

namespace {

std::string at(const YAML::Mark& mark) { return fmt::format(" at line {} column {}", mark.line + 1, mark.column + 1); }

// Counts one document's expanded size; sizes saturate just above the budget.
class ExpansionCount : public YAML::EventHandler {
public:
    explicit ExpansionCount(std::uint64_t budget) : cap_(budget + 1) {}

    YAML::Mark start;                  // where the document's first token stands
    std::optional<std::string> error;  // the first refusal
    std::uint64_t total = 0;

    void OnDocumentStart(const YAML::Mark& mark) override { start = mark; }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { leaf(mark, anchor, 1); }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string& value) override {
        leaf(mark, anchor, 1 + value.size());
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        if (anchor < sizes_.size() && sizes_[anchor] == kOpen) {
            if (!error) error = "recursive alias" + at(mark);
            return;
        }
        add(mark, anchor < sizes_.size() ? sizes_[anchor] : 1);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        start_collection(mark, anchor);
    }
    void OnSequenceEnd() override { close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        start_collection(mark, anchor);
    }
    void OnMapEnd() override { close(); }

private:
    struct Open {
        YAML::Mark mark;
        YAML::anchor_t anchor;
        std::uint64_t size;
    };

    // An anchored collection is open while its content is read: an alias to it then is a cycle.
    static constexpr std::uint64_t kOpen = ~std::uint64_t(0);

    void start_collection(const YAML::Mark& mark, YAML::anchor_t anchor) {
        name(anchor, kOpen);
        open_.push_back({mark, anchor, 1});
    }
    void leaf(const YAML::Mark& mark, YAML::anchor_t anchor, std::uint64_t size) {
        size = std::min(size, cap_);
        name(anchor, size);
        add(mark, size);
    }
    void close() {
        const Open done = open_.back();
        open_.pop_back();
        name(done.anchor, done.size);
        add(done.mark, done.size);
    }
    void name(YAML::anchor_t anchor, std::uint64_t size) {
        if (anchor == YAML::NullAnchor) return;
        if (sizes_.size() <= anchor) sizes_.resize(anchor + 1, 1);
        sizes_[anchor] = size;
    }
    void add(const YAML::Mark& mark, std::uint64_t size) {
        std::uint64_t& into = open_.empty() ? total : open_.back().size;
        into = std::min(into + size, cap_);  // both at most the cap: no wrap
        // Every part ends up in the total, so a part over the budget is the document over it.
        if (into >= cap_ && !error) error = "repetition limit exceeded" + at(mark);
    }

    std::uint64_t cap_;
    std::vector<Open> open_;
    std::vector<std::uint64_t> sizes_;  // by anchor: the expanded size of the node it names, or kOpen
};

}  // namespace

Result<void> survey_documents(std::string_view text, std::uint64_t budget) {
    std::istringstream in{std::string(text)};
    YAML::Parser parser(in);
    std::optional<YAML::Mark> previous;
    int documents = 0;
    // Three documents at most: a second one is refused anyway, and a token that no node takes
    // shows as a document starting where the one before it started.
    while (documents < 3) {
        ExpansionCount count(budget);
        if (!parser.HandleNextDocument(count)) break;
        if (previous && previous->pos == count.start.pos)
            return fail("did not find expected node content" + at(count.start));
        if (documents == 0 && count.error) return fail(*count.error);
        previous = count.start;
        ++documents;
    }
    if (documents > 1) return fail("deserializing from YAML containing more than one document is not supported");
    return {};
}

}  // namespace orvane_manager::commands::config::yaml
