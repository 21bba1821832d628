#pragma once
// A first pass over a YAML text's parser events, before any node is built: how many documents
// it holds and how far its first document grows once every alias stands expanded. yaml-cpp
// shares an aliased node instead of copying it, but every reader that walks the nodes (ours
// into JSON, the writer after it) copies it each time, so a few lines of nested aliases would
// ask for gigabytes; and each of them recurses once per level of nesting.
#include <cstdint>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvane_manager::commands::config::yaml {

// How deep sequences and mappings may nest in the file: as deep as an argument may, and a few
// levels more for the keys above a value that the page gave (a skill's settings stand under
// `skills`, the skill's name and `config`), so that what was saved reads back.
inline constexpr std::size_t kMaxYamlNesting = kMaxNesting + 8;

// Refuses, with a message like the reader's others, a text that holds more than one document,
// a document that stands on a token no node starts with (yaml-cpp would read it as an empty
// document again and again), an alias inside the node it names, sequences and mappings nested
// deeper than `kMaxYamlNesting`, and a first document that the aliases expand beyond `budget` (one
// for each node plus each scalar's bytes). A parse error
// comes out as YAML::Exception, as from YAML::Load.
Result<void> survey_documents(std::string_view text, std::uint64_t budget);

// The budget for a text of `size` bytes: without aliases a document's expanded size stays
// near its length, and ordinary anchors (a block shared by a few entries) well within this.
constexpr std::uint64_t expansion_budget(std::size_t size) { return 16 * std::uint64_t(size) + 65536; }

}  // namespace orvane_manager::commands::config::yaml
