#include "engine/searchpattern.h"

#include "engine/ansi.h"

TSearchPattern::TSearchPattern(std::string_view text, bool matchCase)
    : FText(text.substr(0, MaxSearchTextLength)), FMatchCase(matchCase)
{
    if (!FMatchCase)
        FText = AnsiUpperCase(std::move(FText));
    const int k = Length();
    FShift.fill(static_cast<uint8_t>(k));
    // Every character but the last shifts the window so that its last occurrence lines up.
    for (int i = 0; i + 1 < k; ++i)
        FShift[static_cast<unsigned char>(FText[i])] = static_cast<uint8_t>(k - 1 - i);
}

unsigned char TSearchPattern::fold(char c) const
{
    return FMatchCase ? static_cast<unsigned char>(c) : AnsiUpperTable[static_cast<unsigned char>(c)];
}

int TSearchPattern::FindFirst(const char *s, int from, int to) const
{
    const int k = Length();
    if (k == 0 || from < 0 || to - from < k)
        return -1;
    const char *p = FText.data();
    // The window is s[w .. w + k); it is compared backwards from its last character.
    for (int w = from; w + k <= to;) {
        const unsigned char last = fold(s[w + k - 1]);
        int i = k - 1;
        while (i >= 0 && fold(s[w + i]) == static_cast<unsigned char>(p[i]))
            --i;
        if (i < 0)
            return w;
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
