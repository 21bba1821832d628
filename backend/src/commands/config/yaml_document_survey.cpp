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

// A collection opened, or an alias's node standing, below `kMaxYamlNesting` others (the readers
// walk an alias into the node it names); it ends the survey at once.
struct TooDeep {
    YAML::Mark mark;
};

// Counts one document's expanded size and depth; sizes saturate just above the budget.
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
        const Node node = anchor < named_.size() ? named_[anchor] : Node{1, 0};
        if (node.size == kOpen) {
            if (!error) error = "recursive alias" + at(mark);
            return;
        }
        if (open_.size() + node.depth > kMaxYamlNesting) throw TooDeep{mark};
        add(mark, node);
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
    // A node's expanded size, and how many collections nest in it (0 for a scalar).
    struct Node {
        std::uint64_t size;
        std::size_t depth;
    };
    struct Open {
        YAML::Mark mark;
        YAML::anchor_t anchor;
        Node node;  // so far: the collection itself and what it holds
    };

    // An anchored collection is open while its content is read: an alias to it then is a cycle.
    static constexpr std::uint64_t kOpen = ~std::uint64_t(0);

    void start_collection(const YAML::Mark& mark, YAML::anchor_t anchor) {
        // Thrown, not noted: yaml-cpp's parser recurses as deep as the text goes.
        if (open_.size() == kMaxYamlNesting) throw TooDeep{mark};
        name(anchor, {kOpen, 0});
        open_.push_back({mark, anchor, {1, 1}});
    }
    void leaf(const YAML::Mark& mark, YAML::anchor_t anchor, std::uint64_t size) {
        const Node node{std::min(size, cap_), 0};
        name(anchor, node);
        add(mark, node);
    }
    void close() {
        const Open done = open_.back();
        open_.pop_back();
        name(done.anchor, done.node);
        add(done.mark, done.node);
    }
    void name(YAML::anchor_t anchor, Node node) {
        if (anchor == YAML::NullAnchor) return;
        if (named_.size() <= anchor) named_.resize(anchor + 1, Node{1, 0});
        named_[anchor] = node;
    }
    void add(const YAML::Mark& mark, Node node) {
        std::uint64_t& into = open_.empty() ? total : open_.back().node.size;
        into = std::min(into + node.size, cap_);  // both at most the cap: no wrap
        if (!open_.empty()) open_.back().node.depth = std::max(open_.back().node.depth, node.depth + 1);
        // Every part ends up in the total, so a part over the budget is the document over it.
        if (into >= cap_ && !error) error = "repetition limit exceeded" + at(mark);
    }

    std::uint64_t cap_;
    std::vector<Open> open_;
    std::vector<Node> named_;  // by anchor: the node it names (its size kOpen while it is read)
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
        try {
            if (!parser.HandleNextDocument(count)) break;
        } catch (const TooDeep& deep) {
            return fail(fmt::format("recursion limit exceeded: more than {} nested sequences and mappings{}",
                                    kMaxYamlNesting, at(deep.mark)));
        }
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
