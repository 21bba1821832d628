/*
 * Parses JSON text into a value while recording every object key that appears more than once, each
 * with the JSON pointer of the object holding it. The parser drives Builder through SAX events.
 * Builder keeps a stack of frames, one per open array or object. It places each scalar or new
 * container into the top frame, or into the root when the stack is empty, and reports repeated
 * keys to DuplicateKeys::add. A DuplicateKeys copy made by member() or element() shares the same
 * list through a shared pointer and only extends its own pointer prefix, so first_among matches
 * entries made at that exact position.
 */
#include "core/json_duplicates.hpp"

#include <algorithm>
#include <set>

namespace orvane_manager::core {

namespace {

// A JSON pointer reference token: "~" as "~0", "/" as "~1".
std::string token(std::string_view key) {
    // Example: the key "a/b~c" becomes "/a~1b~0c", and the empty key becomes "/".
    std::string out = "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Builds the value as the library's own parser does, and tracks where it is to name the
// object of a repeated key.
class Builder : public nlohmann::json_sax<Json> {
public:
    // Holds the whole parsed value; the frames point into it.
    Json root;
    DuplicateKeys duplicates;
    std::string error;

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t&) override { return false; }  // JSON text holds none

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        // A key event only arrives inside an object, so the stack is not empty here.
        Frame& f = frames_.back();
        // The depth of the current object is frames_.size() - 1. For {"a":[{"x":1,"x":2}]} the
        // second "x" is reported at depth 2 with the pointer "/a/0".
        if (!f.keys.insert(k).second) duplicates.add(pointer(frames_.size() - 1), k);
        f.child = k;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }

private:
    // container points into root. A container only grows while it is the top frame, and deeper
    // frames are popped by then, so pointers held lower in the stack stay valid.
    struct Frame {
        Json* container;
        std::set<std::string> keys;
        std::string child;  // the member being read
        // The position of the next element when the container is an array; unused for objects.
        std::size_t index = 0;
    };
    std::vector<Frame> frames_;

    // The JSON pointer of the container at `depth`.
    std::string pointer(std::size_t depth) const {
        std::string p;
        // Only frames above `depth` contribute. An array parent adds its current index, which has
        // not yet moved past the element being read; an object parent adds the escaped key being
        // read.
        for (std::size_t i = 0; i < depth; ++i)
            p += frames_[i].container->is_array() ? "/" + std::to_string(frames_[i].index) : token(frames_[i].child);
        return p;
    }

    Json* place(Json value) {
        if (frames_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& f = frames_.back();
        if (f.container->is_array()) {
            f.container->push_back(std::move(value));
            return &f.container->back();
        }
        // operator[] creates the member on first sight and finds the existing one for a repeated
        // key.
        Json& slot = (*f.container)[f.child];
        slot = std::move(value);  // a repeated key: the later value
        return &slot;
    }

    bool put(Json value) {
        place(std::move(value));
        // The index advances only after the scalar is placed, so pointers taken while reading an
        // element name its own position.
        if (!frames_.empty() && frames_.back().container->is_array()) ++frames_.back().index;
        return true;
    }
    bool open(Json empty) {
        // Refuses a container once kMaxNesting are already open. The parse stops and the caller
        // gets nesting_error().
        if (frames_.size() == kMaxNesting) {
            error = nesting_error();
            return false;
        }
        // The new container is placed first, so its frame points at its slot inside the parent,
        // not at the temporary.
        frames_.push_back({place(std::move(empty)), {}, {}, 0});
        return true;
    }
    bool close() {
        frames_.pop_back();
        // A finished array or object counts as one element of an enclosing array.
        if (!frames_.empty() && frames_.back().container->is_array()) ++frames_.back().index;
        return true;
    }
};

}  // namespace

DuplicateKeys DuplicateKeys::member(std::string_view key) const {
    // Shares the list and appends only to this copy's pointer.
    DuplicateKeys d = *this;
    d.at_ += token(key);
    return d;
}

DuplicateKeys DuplicateKeys::element(std::size_t index) const {
    DuplicateKeys d = *this;
    d.at_ += "/" + std::to_string(index);
    return d;
}

std::optional<std::string> DuplicateKeys::first_among(std::span<const std::string_view> names) const {
    // A view with no list has no duplicates at all.
    if (!list_) return std::nullopt;
    for (const auto& [object, key] : *list_)
        if (object == at_ && std::find(names.begin(), names.end(), key) != names.end()) return key;
    return std::nullopt;
}

void DuplicateKeys::add(std::string object, std::string key) {
    // The list is made on the first repeated key. Views copied before that hold no list and never
    // see it.
    if (!list_) list_ = std::make_shared<List>();
    // The object pointer is taken relative to this view, so on the root view (empty prefix) it is
    // absolute.
    list_->emplace_back(at_ + object, std::move(key));
}

std::string nesting_error() {
    return "recursion limit exceeded: more than " + std::to_string(kMaxNesting) + " nested arrays and objects";
}

Result<ParsedJson> parse_json_noting_duplicates(std::string_view text) {
    Builder builder;
    // When the parse fails without a message (for example, a binary event), the fallback "invalid
    // JSON" is used.
    if (!Json::sax_parse(text, &builder)) return fail(builder.error.empty() ? "invalid JSON" : builder.error);
    // The recorded value keeps the later value of each repeated key.
    return ParsedJson{std::move(builder.root), std::move(builder.duplicates)};
}

Result<Json> parse_json(std::string_view text) {
    auto parsed = parse_json_noting_duplicates(text);
    if (!parsed) return fail(std::move(parsed.error()));
    return std::move(parsed->value);
}

}  // namespace orvane_manager::core
