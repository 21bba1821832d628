#pragma once
// A first pass over a YAML text's parser events, before any node is built: how many documents
// it holds and how far its first document grows once every alias stands expanded. yaml-cpp
// shares an aliased node instead of copying it, but every reader that walks the nodes (ours
// into JSON, the writer after it) copies it each time, so a few lines of nested aliases would
// ask for gigabytes.
#include <cstdint>
#include <string_view>

#include "core/result.hpp"

namespace orvane_manager::commands::config::yaml {

// Refuses, with a message like the reader's others, a text that holds more than one document,
// a document that stands on a token no node starts with (yaml-cpp would read it as an empty
// document again and again), an alias inside the node it names, and a first document that the
// aliases expand beyond `budget` (one for each node plus each scalar's bytes). A parse error
// comes out as YAML::Exception, as from YAML::Load.
Result<void> survey_documents(std::string_view text, std::uint64_t budget);

// The budget for a text of `size` bytes: without aliases a document's expanded size stays
// near its length, and ordinary anchors (a block shared by a few entries) well within this.
constexpr std::uint64_t expansion_budget(std::size_t size) { return 16 * std::uint64_t(size) + 65536; }

}  // namespace orvane_manager::commands::config::yaml
