// A reproducible test text for the benchmarks: lines of 0 to 140 characters of words, blanks and
// now and then a TAB, separated by LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline std::string GenerateText(size_t bytes, uint32_t seed = 12345)
{
    std::string out;
    out.reserve(bytes + 160);
    uint32_t x = seed;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    while (out.size() < bytes) {
        const int len = int(next() % 141);
        int n = 0;
        while (n < len) {
            if (next() % 40 == 0) {
                out += '\t';
                ++n;
                continue;
            }
            const int word = std::min(len - n, int(1 + next() % 9));
            for (int i = 0; i < word; ++i)
                out += char('a' + next() % 26);
            n += word;
            if (n < len) {
                out += ' ';
                ++n;
            }
        }
        out += '\n';
    }
    return out;
}

// The lines of a text without their LF.
inline std::vector<std::string_view> SplitLines(const std::string &text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            lines.emplace_back(text.data() + start, i - start);
            start = i + 1;
        }
    return lines;
}

// The shared 100 MB text, built once.
inline const std::string &HundredMegabytes()
{
    static const std::string text = GenerateText(100u * 1000u * 1000u);
    return text;
}

} // namespace bench
