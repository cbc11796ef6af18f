// A reproducible test text for the benchmarks: lines of 0 to 140 characters of words, blanks and
// now and then a TAB, separated by LF.
#pragma once

#include <cstdint>
#include <cstdio>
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

// Text that looks real rather than random letters, with CR LF line ends: lines of 0 to 140
// characters made of words from a short list (so that many lines share their first words, and
// comparing two lines reaches far into them), one line in ten starting with a TAB. With `log`,
// server-log lines instead: a date, a time and a level shared by long runs of lines, then a
// worker, a request number and a message.
inline std::string GenerateWordsText(size_t bytes, bool log = false, uint32_t seed = 7)
{
    static constexpr std::string_view Words[] = {
        "lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit", "sed", "do",
        "eiusmod", "tempor", "incididunt", "ut", "labore", "et", "dolore", "magna", "aliqua",
        "zorvek", "paragraph", "window", "buffer", "search"};
    static constexpr std::string_view Levels[] = {"INFO", "INFO", "INFO", "DEBUG", "WARN", "ERROR"};
    constexpr uint32_t WordCount = sizeof(Words) / sizeof(Words[0]);
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&x](uint32_t below) { // xorshift64*, then a number below `below`
        x ^= x >> 12;
        x ^= x << 25;
        x ^= x >> 27;
        return uint32_t(((x * 0x2545F4914F6CDD1Dull) >> 32) % below);
    };
    std::string out;
    out.reserve(bytes + 200);
    char buf[128];
    for (uint64_t i = 0; out.size() < bytes; ++i) {
        if (log) {
            const uint64_t sec = i / 400;
            std::snprintf(buf, sizeof buf, "2026-12-%02d %02d:%02d:%02d.%03d %-5s [worker-%u] request %u",
                          int(1 + sec / 86400 % 28), int(sec / 3600 % 24), int(sec / 60 % 60), int(sec % 60),
                          int(i % 1000), Levels[next(6)].data(), 1 + next(8), 1 + next(99999));
            out += buf;
            for (uint32_t w = 0, n = 2 + next(11); w < n; ++w) {
                out += ' ';
                out += Words[next(WordCount)];
            }
        } else {
            const size_t n = next(141);
            std::string line;
            while (line.size() < n) {
                if (!line.empty())
                    line += ' ';
                line += Words[next(WordCount)];
            }
            if (next(10) == 0)
                out += '\t';
            out += line;
        }
        out += "\r\n";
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
