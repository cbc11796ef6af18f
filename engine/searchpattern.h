// A search text prepared for Boyer-Moore-Horspool matching inside one stretch of bytes. Without
// match case both the search text and the text searched are compared through the Windows-1252
// upper-case table, so accented letters match their other case too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Search and replacement texts are used up to this many characters.
inline constexpr int MaxSearchTextLength = 255;

class TSearchPattern {
public:
    TSearchPattern(std::string_view text, bool matchCase);

    int Length() const { return int(FText.size()); }
    bool Empty() const { return FText.empty(); }
    bool MatchCase() const { return FMatchCase; }

    // Offsets are 0-based; a match at m takes s[m .. m + Length()).
    // The first match starting at or after `from` that ends at or before `to`; -1 when none.
    int FindFirst(const char *s, int from, int to) const;
    // The last such match (matches may overlap); -1 when none.
    int FindLast(const char *s, int from, int to) const;
    // Whether the n bytes at s equal the search text under this pattern's case rule.
    bool Equals(const char *s, int n) const;
    // Scans in blocks of sixteen starts even where the processor has AVX2, as every x86-64
    // processor can (for tests of that path).
    void UseNarrowBlocks() { FWide = false; }

private:
    unsigned char fold(char c) const;
    // Picks the two bytes of the search text that candidates are looked for by.
    void chooseProbes();
    bool equalAt(const char *s) const;

    // A stretch is first scanned sixteen starts at a time (32 where the processor has AVX2) for
    // the two probe bytes of the search text in place (each in every raw form that folds to it, at
    // most two), and only there compared in full: far fewer steps than moving a window by at most
    // the text's length. Short stretches (of fewer starts than a block) are tested start by start.
    struct TProbe {
        int Offset = 0;
        unsigned char Raw[2] = {0, 0}; // the bytes of the text that match it (twice the same when one)
    };
    bool FProbed = false;
    bool FWide = false; // blocks of 32 starts
    TProbe FProbe1, FProbe2;

    std::string FText;  // upper-cased unless match case
    bool FMatchCase;
    // Indexed by the text's raw byte: the shift of the byte's folded form, so the window moves
    // on without folding the bytes it skips.
    std::array<uint8_t, 256> FShift{};
    const unsigned char *FFold; // identity or the upper-case table
};
