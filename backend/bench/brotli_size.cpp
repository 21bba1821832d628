// orvane-brotli-size FILE...: prints "BYTES BROTLI FILE" for each file, BROTLI being its size
// compressed at Brotli's highest quality (11) with the default window, as the page is embedded.
#include <brotli/encode.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            status = 1;
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
        std::size_t size = out.size();
        if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                                   reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                                   reinterpret_cast<std::uint8_t*>(out.data()))) {
            std::fprintf(stderr, "cannot compress %s\n", argv[i]);
            status = 1;
            continue;
        }
        std::printf("%zu %zu %s\n", bytes.size(), size, argv[i]);
    }
    return status;
}
