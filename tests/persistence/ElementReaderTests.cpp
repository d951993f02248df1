// Numbers in a save are read by a short way for the fixed notation the writer uses; it must give
// the bits the general reader gives, for what the game writes and for any other fixed text.
#include "persistence/ElementReader.h"

#include "core/TypeConverter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using Duskvane::ElementReader;
using Duskvane::TypeConverter;

void ExpectReadAsTheGeneralReaderDoes(const std::string& text) {
    const std::optional<float> expected = TypeConverter::TryStringToFloat(text);
    const std::optional<float> actual = ElementReader::ParseFloat(text);
    ASSERT_EQ(actual.has_value(), expected.has_value()) << text;
    if (expected) {
        ASSERT_EQ(std::bit_cast<uint32_t>(*actual), std::bit_cast<uint32_t>(*expected)) << text;
    }
}

TEST(ElementReader, ReadsNumbersAtTheEdgesOfTheShortWayAsTheGeneralReaderDoes) {
    // Exactly halfway between two floats, and just off it (the last three so little off that
    // their nearest double is halfway); fifteen and sixteen digits; 22 and 23 places after the
    // point; forms the short way leaves to the general reader.
    const char* numbers[] = {"16777217",
                             "0.0386784877628088",
                             "0.000260501736192964",
                             "0.139386348426342",
                             "-16777219",
                             "16777217.00001",
                             "16777216.99999",
                             "8388608.5",
                             "8388609.5",
                             "0.1",
                             "0.30000001",
                             "4.0000001",
                             "-0.0",
                             "0",
                             "00012.500",
                             "123456789012345",
                             "1234567890123456",
                             "0.0000000000000000000001",
                             "0.00000000000000000000001",
                             "340282346638528859811704183484516925440",
                             "1.",
                             ".5",
                             "-.5",
                             "1..2",
                             "1.5e1",
                             "2E-3",
                             "-",
                             "3.4028235E+38"};
    for (const char* number : numbers)
        ExpectReadAsTheGeneralReaderDoes(number);
}

TEST(ElementReader, ReadsEveryFloatTheWriterPutsIntoASaveBackToItsBits) {
    // Magnitudes a save holds (positions, conditions, angles): 1E-04 to 1E+07, both signs.
    uint32_t seed = 0x2545F491u;
    for (int i = 0; i < 100000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float magnitude = std::ldexp(float(seed >> 8) / float(1u << 24), int(seed % 37) - 13);
        const float value = seed & 0x80u ? -magnitude : magnitude;
        const std::string text = TypeConverter::FloatToString(value);
        const std::optional<float> back = ElementReader::ParseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(value)) << text;
    }
}

TEST(ElementReader, ReadsAnyFixedTextAsTheGeneralReaderDoes) {
    // Up to sixteen digits with the point anywhere, most of them not the shortest text of a
    // float, so that the rounding of the short way is checked, not only its round trip.
    uint64_t seed = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 50000; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const int count = 1 + int((seed >> 59) % 16);
        std::string digits = std::to_string((seed >> 5) % 10000000000000000u);
        digits = std::string(size_t(std::max(0, count - int(digits.size()))), '0') +
                 digits.substr(0, size_t(count));
        const size_t point = size_t((seed >> 4) % uint64_t(count + 1));
        std::string text =
            digits.substr(0, point) + (point < digits.size() ? "." + digits.substr(point) : "");
        if (text.front() == '.') text.insert(text.begin(), '0');
        if (seed & 1) text.insert(text.begin(), '-');
        ExpectReadAsTheGeneralReaderDoes(text);
    }
}

} // namespace
