#pragma once
// Several threads append long records to one log file at once; every record must land whole
// and once. Shared by the Linux and the Windows suites, so both file appends prove the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/log.hpp"

namespace orvane_concurrent_appends {

// A line that names its writer and number and repeats one letter of the writer, so a torn or
// overwritten record shows as a line of the wrong length or with foreign letters.
inline std::string record(int writer, int number, std::size_t body) {
    return std::to_string(writer) + ":" + std::to_string(number) + ":" +
           std::string(body + static_cast<std::size_t>(number % 7) * 1000, static_cast<char>('a' + writer)) + "\n";
}

inline void expect_whole_lines(const std::filesystem::path& file, int writers = 8, int lines = 40,
                               std::size_t body = 40000) {
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([=] {
            for (int n = 0; n < lines; ++n) orvane_manager::log::append_to_file(file, record(w, n, body));
        });
    }
    for (auto& t : threads) t.join();

    std::ifstream in(file, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    std::vector<std::vector<bool>> seen(static_cast<std::size_t>(writers), std::vector<bool>(lines, false));
    std::istringstream text(whole.str());
    std::string line;
    int count = 0, torn = 0;
    while (std::getline(text, line)) {
        ++count;
        int w = -1, n = -1;
        const auto first = line.find(':'), second = line.find(':', first + 1);
        if (first != std::string::npos && second != std::string::npos) {
            w = std::atoi(line.substr(0, first).c_str());
            n = std::atoi(line.substr(first + 1, second - first - 1).c_str());
        }
        if (w < 0 || w >= writers || n < 0 || n >= lines || line + "\n" != record(w, n, body) ||
            seen[static_cast<std::size_t>(w)][static_cast<std::size_t>(n)]) {
            ++torn;
            continue;
        }
        seen[static_cast<std::size_t>(w)][static_cast<std::size_t>(n)] = true;
    }
    EXPECT_EQ(torn, 0) << "records torn, overwritten or doubled";
    EXPECT_EQ(count, writers * lines);
    EXPECT_EQ(whole.str().size(), [&] {
        std::size_t total = 0;
        for (int w = 0; w < writers; ++w)
            for (int n = 0; n < lines; ++n) total += record(w, n, body).size();
        return total;
    }());
}

}  // namespace orvane_concurrent_appends
