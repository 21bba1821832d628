// What wsl.exe prints: the distribution list in UTF-16LE, --status, and the Python probe.
#include "fuzz_input.hpp"
#include "utils/wsl.hpp"

using namespace orvane_manager::utils::wsl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = orvane_fuzz::text_of(data, size);
    const auto decoded = decode_wsl_output(bytes);
    for (const auto& name : parse_distro_list(decoded)) orvane_fuzz::require(!name.empty());
    (void)status_says_installed(decoded);
    (void)parse_python_version(bytes);
    return 0;
}
