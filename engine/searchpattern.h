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

    // Says which starts of a stretch may hold a match (see FindFirstWhere).
    class TStartFilter {
    public:
        // Called for candidate starts in increasing order, before their bytes are compared.
        virtual bool Allows(int start) = 0;

    protected:
        ~TStartFilter() = default;
    };
    // Whether FindFirstWhere can be used: the search text has bytes to look for candidates by.
    bool FindsWhere() const { return FProbed; }
    // The first match in s[from, to) at a start that `filter` allows. The stretch may hold bytes
    // that belong to no text, between the texts it spans: every byte of it is read while looking
    // for candidates, but bytes are compared only at starts the filter allows, so it must allow
    // only starts whose match would lie wholly inside one text. Needs FindsWhere().
    int FindFirstWhere(const char *s, int from, int to, TStartFilter &filter) const;
    // Scans in blocks of sixteen starts even where the processor has AVX2, as every x86-64
    // processor can (for tests of that path).
    void UseNarrowBlocks() { FWide = false; }

private:
    unsigned char fold(char c) const;
    // Picks the two bytes of the search text that candidates are looked for by.
    void chooseProbes();
    bool equalAt(const char *s) const;
    // The first start in [from, to - Length()] whose probe bytes match and that `equal` takes.
    template <typename Equal>
    int probeScan(const char *s, int from, int to, const Equal &equal) const;

    // A stretch is first scanned sixteen starts at a time (32 where the processor has AVX2) for
    // the two probe bytes of the search text in place (each in every raw form that folds to it, at
    // most two; a text of one character is both probes), and only there compared in full: far
    // fewer steps than moving a window by at most the text's length. Short stretches (of fewer
    // starts than a block) are tested start by start. A text without such bytes is searched by
    // moving the window.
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
