#pragma once
// The page build embedded into the program: one Brotli-compressed entry per file of dist/,
// keyed by its absolute path, and the digest of the page's script for a content policy.
// The table itself is generated at build time (orvane-embed-assets).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvane_manager::app {

struct Asset {
    std::string_view key;                       // "/index.html", "/assets/index-….js"
    std::span<const unsigned char> compressed;  // Brotli stream
};

struct AssetTable {
    std::span<const Asset> assets;
    std::string_view script_digest;  // "'sha256-<base64>'" of the uncompressed script
};

// The table generated from the page build (defined in the generated source).
const AssetTable& embedded_assets();

// The served form of an asset: its decompressed bytes and content type.
struct ServedAsset {
    std::string bytes;
    std::string_view content_type;
};

// Looks `path` up ("/" stands for "/index.html"); none when no asset has that key or its
// stream does not decompress.
std::optional<ServedAsset> load_asset(const AssetTable& table, std::string_view path);

// Decompresses one Brotli stream; none when it is damaged.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> compressed);

// The content type that a key is served with, by its extension.
std::string_view content_type_of(std::string_view key);

}  // namespace orvane_manager::app
