// The embedded asset table against the page build it was generated from: every file present
// under its absolute path, decompressed bytes equal to the file, and the script digest equal
// to the SHA-256 of the script that index.html loads.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "app/assets.hpp"
#include "support/testbed.hpp"

namespace orvane_manager::app {
const AssetTable& fixture_assets();
}

namespace {

namespace fs = std::filesystem;
using namespace orvane_manager::app;
using orvane_test::read_file;

std::string sha256_source(const std::string& bytes) {
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), hash);
    unsigned char base64[64] = {};
    EVP_EncodeBlock(base64, hash, SHA256_DIGEST_LENGTH);
    return "'sha256-" + std::string(reinterpret_cast<char*>(base64)) + "'";
}

std::set<std::string> files_of(const fs::path& dist) {
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(dist))
        if (entry.is_regular_file()) keys.insert("/" + fs::relative(entry.path(), dist).generic_string());
    return keys;
}

// The key of the module that the document loads.
std::string document_script(const fs::path& dist) {
    std::smatch script;
    const std::string html = read_file(dist / "index.html");
    if (!std::regex_search(html, script, std::regex(R"(<script[^>]*\ssrc="(/[^"]+)\")"))) return {};
    return script[1].str();
}

void expect_table_matches(const AssetTable& table, const fs::path& dist) {
    std::set<std::string> keys;
    for (const auto& asset : table.assets) keys.insert(std::string(asset.key));
    EXPECT_EQ(keys, files_of(dist));
    for (const auto& key : keys) {
        auto served = load_asset(table, key);
        ASSERT_TRUE(served) << key;
        EXPECT_EQ(served->bytes, read_file(dist / key.substr(1))) << key;
        EXPECT_EQ(served->content_type, content_type_of(key));
    }
    // The script is the module that the document loads, not any other chunk of the build.
    EXPECT_EQ(table.script_digest, sha256_source(read_file(dist / document_script(dist).substr(1))));
}

TEST(AssetTable, FixtureBuildIsEmbeddedWhole) {
    expect_table_matches(fixture_assets(), ORVANE_FIXTURE_DIST_DIR);
    // Keys with blanks and non-ASCII characters, empty and binary files survive.
    EXPECT_EQ(load_asset(fixture_assets(), "/nested/空 格.txt")->bytes, "名字里有空格\n");
    EXPECT_EQ(load_asset(fixture_assets(), "/nested/empty.txt")->bytes, "");
}

TEST(AssetTable, PageBuildIsEmbeddedWhole) {
    const fs::path dist = ORVANE_DIST_DIR;
    expect_table_matches(embedded_assets(), dist);
    const auto& assets = embedded_assets().assets;
    EXPECT_TRUE(std::ranges::any_of(assets, [](const Asset& a) { return a.key == "/index.html"; }));
    EXPECT_TRUE(std::ranges::any_of(assets, [](const Asset& a) { return a.key == "/orvane.svg"; }));
    // Stored compressed: the page's script is much smaller in the table than served (a chunk
    // of a few hundred bytes need not be).
    const auto script = std::ranges::find(assets, document_script(dist), &Asset::key);
    ASSERT_NE(script, assets.end());
    EXPECT_LT(script->compressed.size() * 2, load_asset(embedded_assets(), script->key)->bytes.size());
}

TEST(AssetTable, LookupByPath) {
    const auto& table = fixture_assets();
    EXPECT_EQ(load_asset(table, "/")->bytes, load_asset(table, "/index.html")->bytes);
    EXPECT_FALSE(load_asset(table, "/missing.js"));
    EXPECT_FALSE(load_asset(table, "index.html"));  // keys are absolute
    EXPECT_FALSE(load_asset(table, "/INDEX.HTML"));
}

TEST(AssetTable, DamagedStreamIsNotServed) {
    const unsigned char garbage[] = {0xff, 0xff, 0xff, 0xff, 0x00, 0x01};
    const Asset broken[] = {{"/index.html", garbage}};
    EXPECT_FALSE(load_asset(AssetTable{broken, ""}, "/index.html"));
    // A valid stream cut short is damaged too.
    const auto& whole = fixture_assets().assets.front();
    EXPECT_FALSE(brotli_decompress(whole.compressed.first(whole.compressed.size() / 2)));
}

TEST(AssetTable, ContentTypes) {
    const std::pair<const char*, const char*> cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-DGlvuLoI.js", "text/javascript"},
        {"/assets/t4-cs-Ab_c-9Z1.js", "text/javascript"},  // a chunk: hyphens and "_" in its name
        {"/assets/index-CNmgboT2.css", "text/css"},
        {"/orvane.svg", "image/svg+xml"},
        {"/icons/a.PNG", "image/png"},
        {"/fonts/inter.woff2", "font/woff2"},
        {"/data.json", "application/json"},
        {"/no-extension", "application/octet-stream"},
        {"/dir.v2/file", "application/octet-stream"},
    };
    for (const auto& [key, type] : cases) EXPECT_EQ(content_type_of(key), type) << key;
}

}  // namespace
