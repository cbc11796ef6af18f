#include "engine/searchpattern.h"

#include "engine/ansi.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// How common a byte is in ordinary text, higher for more common: blanks, then letters by English
// frequency; digits, punctuation and everything else count as rare.
int commonness(unsigned char c)
{
    static const std::array<uint8_t, 256> rank = [] {
        std::array<uint8_t, 256> r{};
        const char *order = "zqxjkvbpygfwmucldrhsnioate"; // rarest first
        for (int i = 0; order[i]; ++i) {
            r[static_cast<unsigned char>(order[i])] = static_cast<uint8_t>(10 + i);
            r[static_cast<unsigned char>(order[i] - 'a' + 'A')] = static_cast<uint8_t>(10 + i);
        }
        r[' '] = 60;
        return r;
    }();
    return rank[c];
}

} // namespace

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
    chooseProbes();
}

void TSearchPattern::chooseProbes()
{
    const int k = Length();
    if (k < 2)
        return;
    // The raw forms of each byte of the search text; a byte with more than two is no probe.
    const auto rawForms = [this](unsigned char c, TProbe &probe) {
        int n = 0;
        for (int b = 0; b < 256; ++b)
            if (FFold[b] == c) {
                if (n == 2)
                    return false;
                probe.Raw[n++] = static_cast<unsigned char>(b);
            }
        if (n == 1)
            probe.Raw[1] = probe.Raw[0];
        return n > 0;
    };
    int first = -1, second = -1;
    const auto rarer = [this](int a, int b) {
        return commonness(static_cast<unsigned char>(FText[a])) < commonness(static_cast<unsigned char>(FText[b]));
    };
    for (int i = 0; i < k; ++i) {
        TProbe probe;
        if (!rawForms(static_cast<unsigned char>(FText[i]), probe))
            continue;
        if (first < 0 || rarer(i, first)) {
            second = first;
            first = i;
        } else if (second < 0 || rarer(i, second)) {
            second = i;
        }
    }
    if (first < 0 || second < 0)
        return;
    FProbe1.Offset = first;
    FProbe2.Offset = second;
    FProbed = rawForms(static_cast<unsigned char>(FText[first]), FProbe1)
              && rawForms(static_cast<unsigned char>(FText[second]), FProbe2);
}

bool TSearchPattern::equalAt(const char *s) const
{
    const int k = Length();
    if (FMatchCase)
        return std::memcmp(s, FText.data(), size_t(k)) == 0;
    for (int i = 0; i < k; ++i)
        if (fold(s[i]) != static_cast<unsigned char>(FText[size_t(i)]))
            return false;
    return true;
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
#ifdef __SSE2__
    if (FProbed) {
        const int lastStart = to - k;
        const __m128i a1 = _mm_set1_epi8(static_cast<char>(FProbe1.Raw[0]));
        const __m128i a2 = _mm_set1_epi8(static_cast<char>(FProbe1.Raw[1]));
        const __m128i b1 = _mm_set1_epi8(static_cast<char>(FProbe2.Raw[0]));
        const __m128i b2 = _mm_set1_epi8(static_cast<char>(FProbe2.Raw[1]));
        for (; from + 15 <= lastStart; from += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + from + FProbe1.Offset));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + from + FProbe2.Offset));
            const __m128i hitA = _mm_or_si128(_mm_cmpeq_epi8(a, a1), _mm_cmpeq_epi8(a, a2));
            const __m128i hitB = _mm_or_si128(_mm_cmpeq_epi8(b, b1), _mm_cmpeq_epi8(b, b2));
            for (unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(hitA, hitB))); bits; bits &= bits - 1) {
                const int w = from + __builtin_ctz(bits);
                if (equalAt(s + w))
                    return w;
            }
        }
    }
#endif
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
