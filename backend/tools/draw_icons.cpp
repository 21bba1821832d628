// orvane-draw-icons DIR: draws the packaging icons into DIR (committed as backend/icons/):
// 32x32.png, 128x128.png, 128x128@2x.png, icon.icns and icon.ico, all of the window icon's
// badge. The output is the same on every run.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/window_icon.hpp"

namespace {

using Bytes = std::string;

// Appends v as four bytes, most significant first, which is the order PNG lengths, PNG CRCs and
// ICNS sizes use; for example 0x00000100 becomes 00 00 01 00.
void put_u32_be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}
// Writes the low byte first, the order ICO header fields use; for example 32 becomes 20 00.
void put_u16_le(Bytes& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put_u32_le(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xff);
}

// A PNG chunk is its data length, then its type, then the data, then a CRC-32. The length counts
// only the data, but the CRC covers the type plus the data, so the body is built first and crc32
// runs over both. IEND has empty data, so its length is 0 and its CRC covers just its four type
// bytes.
void png_chunk(Bytes& out, const char* type, const Bytes& data) {
    put_u32_be(out, static_cast<std::uint32_t>(data.size()));
    const Bytes body = Bytes(type, 4) + data;
    out += body;
    put_u32_be(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// An 8-bit RGBA PNG of the badge at `size` pixels.
Bytes png(int size) {
    // The rows are read as size*size*4 bytes, stored row by row, four RGBA bytes per pixel.
    const auto rgba = orvane_manager::app::draw_badge(size);
    Bytes raw;
    for (int y = 0; y < size; ++y) {
        // Each scanline starts with its filter byte, so a 32-pixel image gives 32*(1+128)=4128 raw
        // bytes.
        raw += '\0';  // filter type: none
        raw.append(reinterpret_cast<const char*>(&rgba[static_cast<std::size_t>(y) * size * 4]),
                   static_cast<std::size_t>(size) * 4);
    }
    // compressBound gives the worst-case deflate size. compress2 lowers packed_size to the actual
    // length, and the resize then trims the buffer to that.
    uLongf packed_size = compressBound(raw.size());
    Bytes packed(packed_size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
              raw.size(), Z_BEST_COMPRESSION);
    packed.resize(packed_size);

    Bytes header;
    put_u32_be(header, static_cast<std::uint32_t>(size));
    put_u32_be(header, static_cast<std::uint32_t>(size));
    header += Bytes("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
    // The 8-byte PNG signature comes first, IHDR must be the first chunk and IEND the last.
    Bytes out("\x89PNG\r\n\x1a\n", 8);
    png_chunk(out, "IHDR", header);
    png_chunk(out, "IDAT", packed);
    png_chunk(out, "IEND", "");
    return out;
}

// An ICNS container of PNG-coded members.
Bytes icns(const std::vector<std::pair<const char*, int>>& members) {
    Bytes body;
    for (const auto& [type, size] : members) {
        const Bytes image = png(size);
        body += Bytes(type, 4);
        // Each ICNS member's length counts its own 4-byte type and 4-byte length as well as the
        // PNG, so a 1000-byte PNG is recorded as 1008.
        put_u32_be(body, static_cast<std::uint32_t>(image.size() + 8));
        body += image;
    }
    Bytes out = "icns";
    // The file length also counts its own 8-byte header, made of "icns" plus this length.
    put_u32_be(out, static_cast<std::uint32_t>(body.size() + 8));
    return out + body;
}

// An ICO container of PNG-coded members (256 is written as 0 in the directory).
Bytes ico(const std::vector<int>& sizes) {
    Bytes directory, images;
    // The first image starts after the 6-byte ICO header and one 16-byte directory entry per
    // image; for the four sizes used, that is 6+64=70.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (int size : sizes) {
        const Bytes image = png(size);
        // Width and height get one byte each, so 256 cannot fit and is stored as 0.
        directory += static_cast<char>(size >= 256 ? 0 : size);
        directory += static_cast<char>(size >= 256 ? 0 : size);
        directory += Bytes("\0\0", 2);  // no palette, reserved
        put_u16_le(directory, 1);       // colour planes
        put_u16_le(directory, 32);      // bits per pixel
        put_u32_le(directory, static_cast<std::uint32_t>(image.size()));
        put_u32_le(directory, offset);
        // Images are appended in the same order as their entries, so each next offset is the
        // previous offset plus that image's size.
        offset += static_cast<std::uint32_t>(image.size());
        images += image;
    }
    Bytes out;
    // The ICO header is a reserved 0, then type 1, then the image count.
    put_u16_le(out, 0);
    put_u16_le(out, 1);  // icon
    put_u16_le(out, static_cast<std::uint16_t>(sizes.size()));
    return out + directory + images;
}

}  // namespace

// Exits with 2 on a wrong argument count and with 1 on the first file that cannot be written;
// files written before that one stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orvane-draw-icons DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    // 128x128@2x is drawn at 256 pixels. The ICNS lists both ic08 and ic13 at 256.
    const std::pair<const char*, Bytes> files[] = {
        {"32x32.png", png(32)},
        {"128x128.png", png(128)},
        {"128x128@2x.png", png(256)},
        {"icon.icns", icns({{"icp4", 16}, {"icp5", 32}, {"ic07", 128}, {"ic08", 256}, {"ic13", 256}})},
        {"icon.ico", ico({16, 32, 48, 256})},
    };
    for (const auto& [name, bytes] : files) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Checking the stream after the write catches both a failed open and a failed write.
        if (!out) {
            std::cerr << "orvane-draw-icons: cannot write " << (dir / name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
