// Whole-file reads and writes for the persistence tests, byte for byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace DuskvaneTest {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The path in single quotes, for a shell command.
inline std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

inline void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace DuskvaneTest
