#pragma once
// Typed readers of IPC arguments. Each kind names its key and its C++ type; `read` answers
// the value or the inner error text that the dispatcher wraps into "invalid args ...".
#include <cstdint>
#include <optional>
#include <string>

#include "core/json.hpp"
#include "core/json_duplicates.hpp"
#include "core/result.hpp"

namespace orvane_manager::core {

// The payload of an IPC call: a JSON object of named arguments, or raw bytes.
struct Payload {
    std::optional<Json> json;  // none: the shell delivered a raw byte payload
    DuplicateKeys duplicates;  // keys that the call's JSON text gave more than once
    static Payload bytes() { return {}; }
    static Payload object(Json value, DuplicateKeys duplicates = {}) {
        return {std::move(value), std::move(duplicates)};
    }
};

// "invalid type: null, expected a string" and friends, in the JSON reader's words.
std::string describe_json_value(const Json& value);
std::string type_error(const Json& value, std::string_view expected);
std::string value_error(const Json& value, std::string_view expected);

Result<std::string> read_text(const Json& value);
Result<std::uint32_t> read_u32(const Json& value);
Result<bool> read_bool(const Json& value);

namespace arg {

// Whether an absent or null value reads as none.
template <class T>
struct Required {
    using type = T;
    static constexpr bool optional = false;
};

struct Text : Required<std::string> {
    std::string key;
    Result<type> read(const Json& v) const { return read_text(v); }
};
struct U32 : Required<std::uint32_t> {
    std::string key;
    Result<type> read(const Json& v) const { return read_u32(v); }
};
struct Bool : Required<bool> {
    std::string key;
    Result<type> read(const Json& v) const { return read_bool(v); }
};
// Any JSON value, taken unchanged (null included).
struct Any : Required<Json> {
    std::string key;
    Result<type> read(const Json& v) const { return v; }
};
struct OptText {
    using type = std::optional<std::string>;
    static constexpr bool optional = true;
    std::string key;
    Result<type> read(const Json& v) const {
        auto r = read_text(v);
        if (!r) return fail(r.error());
        return type(std::move(*r));
    }
};
struct OptU32 {
    using type = std::optional<std::uint32_t>;
    static constexpr bool optional = true;
    std::string key;
    Result<type> read(const Json& v) const {
        auto r = read_u32(v);
        if (!r) return fail(r.error());
        return type(*r);
    }
};
// A record read by its own decoder (the record's messages: "missing field `x`", "duplicate
// field `x`", ...), which is told the keys that the text repeated.
template <class R>
struct Record : Required<R> {
    std::string key;
    Result<R> (*decode)(const Json&, const DuplicateKeys&);
    Result<R> read(const Json& v, const DuplicateKeys& d) const { return decode(v, d); }
};

inline Text text(std::string key) { return {{}, std::move(key)}; }
inline U32 u32(std::string key) { return {{}, std::move(key)}; }
inline Bool boolean(std::string key) { return {{}, std::move(key)}; }
inline Any any(std::string key) { return {{}, std::move(key)}; }
inline OptText optional_text(std::string key) { return {std::move(key)}; }
inline OptU32 optional_u32(std::string key) { return {std::move(key)}; }
template <class R>
Record<R> record(std::string key, Result<R> (*decode)(const Json&, const DuplicateKeys&)) {
    return {{}, std::move(key), decode};
}

}  // namespace arg

// Reads one argument by its key (absent, null, wrong type), or answers the inner error.
template <class Spec>
Result<typename Spec::type> read_argument(const std::string& command, const Payload& payload, const Spec& spec) {
    if (!payload.json)
        return fail("command " + command + " expected a value for key " + spec.key +
                    " but the IPC call used a bytes payload");
    const Json& object = *payload.json;
    const auto it = object.is_object() ? object.find(spec.key) : object.end();
    if (it == object.end()) {
        if constexpr (Spec::optional) return typename Spec::type{};
        else return fail("command " + command + " missing required key " + spec.key);
    }
    if constexpr (Spec::optional) {
        if (it->is_null()) return typename Spec::type{};
    }
    // Required arguments give null to their reader, which answers its own type error.
    if constexpr (requires { spec.read(*it, payload.duplicates); })
        return spec.read(*it, payload.duplicates.member(spec.key));
    else return spec.read(*it);
}

}  // namespace orvane_manager::core
