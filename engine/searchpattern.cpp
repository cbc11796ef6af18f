#include "engine/searchpattern.h"

#include "engine/ansi.h"

TSearchPattern::TSearchPattern(std::string_view text, bool matchCase)
    : FText(text.substr(0, MaxSearchTextLength)), FMatchCase(matchCase)
{
    if (!FMatchCase)
        FText = AnsiUpperCase(std::move(FText));
    static const std::array<unsigned char, 256> identity = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = static_cast<unsigned char>(i);
        return t;
    }();
    FFold = FMatchCase ? identity.data() : AnsiUpperTable;
    const int k = Length();
    std::array<uint8_t, 256> folded;
    folded.fill(static_cast<uint8_t>(k));
    // Every character but the last shifts the window so that its last occurrence lines up.
    for (int i = 0; i + 1 < k; ++i)
        folded[static_cast<unsigned char>(FText[i])] = static_cast<uint8_t>(k - 1 - i);
    for (int b = 0; b < 256; ++b)
        FShift[size_t(b)] = folded[FFold[b]];
}

unsigned char TSearchPattern::fold(char c) const
{
    return FFold[static_cast<unsigned char>(c)];
}

int TSearchPattern::FindFirst(const char *s, int from, int to) const
{
    const int k = Length();
    if (k == 0 || from < 0 || to - from < k)
        return -1;
    const char *p = FText.data();
    // The window is s[w .. w + k); it is compared backwards from its last character.
    const unsigned char pLast = static_cast<unsigned char>(p[k - 1]);
    for (int w = from; w + k <= to;) {
        const unsigned char last = static_cast<unsigned char>(s[w + k - 1]);
        if (FFold[last] == pLast) {
            int i = k - 2;
            while (i >= 0 && fold(s[w + i]) == static_cast<unsigned char>(p[i]))
                --i;
            if (i < 0)
                return w;
        }
        w += FShift[last];
    }
    return -1;
}

int TSearchPattern::FindLast(const char *s, int from, int to) const
{
    int last = -1;
    for (int m = FindFirst(s, from, to); m >= 0; m = FindFirst(s, m + 1, to))
        last = m;
    return last;
}

bool TSearchPattern::Equals(const char *s, int n) const
{
    if (n != Length())
        return false;
    for (int i = 0; i < n; ++i)
        if (fold(s[i]) != static_cast<unsigned char>(FText[i]))
            return false;
    return true;
}
