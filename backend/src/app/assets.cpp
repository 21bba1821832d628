/*
 * Serves the embedded page build: load_asset finds an entry by key, brotli_decompress inflates its
 * stream, and content_type_of picks the type from the key's extension. Each lookup decompresses
 * afresh; nothing is cached. A missing key or a damaged stream gives no asset, and an unknown
 * extension falls back to a generic binary type.
 */
#include "app/assets.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <brotli/decode.h>

namespace orvane_manager::app {

// Streams through a 64 KiB buffer and appends each filled part, so the output size need not be
// known beforehand.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> compressed) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state) return std::nullopt;
    std::string out;
    std::array<unsigned char, 64 * 1024> buffer{};
    const std::uint8_t* next_in = compressed.data();
    std::size_t available_in = compressed.size();
    // Seeded with NEEDS_MORE_OUTPUT so the loop runs at least once, even for empty input.
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        std::uint8_t* next_out = buffer.data();
        std::size_t available_out = buffer.size();
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        // buffer.size() − available_out is the number of bytes this round wrote.
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
    }
    BrotliDecoderDestroyInstance(state);
    // A truncated or broken stream ends the loop with another result and fails here; bytes left
    // over after a finished stream also fail.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
    return out;
}

std::string_view content_type_of(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html"},        {".js", "text/javascript"}, {".mjs", "text/javascript"},
        {".css", "text/css"},          {".svg", "image/svg+xml"},  {".png", "image/png"},
        {".ico", "image/x-icon"},      {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},         {".webp", "image/webp"},    {".json", "application/json"},
        {".map", "application/json"},  {".woff", "font/woff"},     {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},          {".otf", "font/otf"},       {".txt", "text/plain"},
        {".wasm", "application/wasm"},
    };
    // Only the last path part is searched for a dot, so "/a.b/c" has no extension and is served as
    // octet-stream.
    const auto slash = key.rfind('/');
    const auto name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        std::string extension(name.substr(dot));
        // Lower-cased to match the all-lower-case table, so ".PNG" matches ".png"; only the part
        // after the last dot counts, so ".tar.gz" looks up ".gz".
        std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const auto& [ext, type] : kTypes)
            if (ext == extension) return type;
    }
    return "application/octet-stream";
}

std::optional<ServedAsset> load_asset(const AssetTable& table, std::string_view path) {
    // An empty path is served as the index too.
    const std::string_view key = path == "/" || path.empty() ? std::string_view("/index.html") : path;
    const auto it = std::ranges::find(table.assets, key, &Asset::key);
    if (it == table.assets.end()) return std::nullopt;
    auto bytes = brotli_decompress(it->compressed);
    if (!bytes) return std::nullopt;
    // The type comes from the resolved key, so "/" is served as text/html.
    return ServedAsset{std::move(*bytes), content_type_of(key)};
}

}  // namespace orvane_manager::app
