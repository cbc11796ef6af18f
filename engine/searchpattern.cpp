#include "engine/searchpattern.h"

#include "engine/ansi.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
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

#if defined(__GNUC__) && defined(__x86_64__)
bool hasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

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
#if defined(__GNUC__) && defined(__x86_64__)
    FWide = hasAvx2();
#endif
}

void TSearchPattern::chooseProbes()
{
    const int k = Length();
    if (k < 1)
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
    if (first < 0)
        return;
    if (second < 0)
        second = first; // one character: both probes look for it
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

// FindFirstWhere scans stretches that hold bytes of no text between the texts, which the
// address checker may know as unused (the gaps it keeps between pieces of pool memory): the loads
// that look for candidates are not checked. Comparisons are, and happen only inside texts.
#if defined(__clang__) || defined(__GNUC__)
#define ZOR_UNCHECKED_LOADS __attribute__((no_sanitize("address")))
#else
#define ZOR_UNCHECKED_LOADS
#endif

namespace {

// The probe scan: every start w in [from, lastStart] is a candidate when the bytes at w + Offset1
// and w + Offset2 are forms of the two probe bytes, and a candidate is compared in full. Blocks of
// starts are tested at once; a stretch that does not end on a block ends with one block more that
// overlaps the one before, its starts already tested masked off, so that no start is left to a
// slower loop. Candidates are tried in order, so the first match is the one returned.
struct TProbeScan {
    const char *S;
    int Offset1, Offset2;
    unsigned char A1, A2, B1, B2;

    ZOR_UNCHECKED_LOADS bool hit(int w) const
    {
        const char a = S[w + Offset1], b = S[w + Offset2];
        return (a == char(A1) || a == char(A2)) && (b == char(B1) || b == char(B2));
    }

    template <typename Equal>
    int scalar(int from, int lastStart, const Equal &equalAt) const
    {
        for (int w = from; w <= lastStart; ++w)
            if (hit(w) && equalAt(S + w))
                return w;
        return -1;
    }

    // The candidates among the starts of `bits` (bit i: start base + i), in order.
    template <typename Equal>
    int candidates(int base, unsigned bits, const Equal &equalAt) const
    {
        for (; bits; bits &= bits - 1) {
            const int w = base + __builtin_ctz(bits);
            if (equalAt(S + w))
                return w;
        }
        return -1;
    }

#ifdef __SSE2__
    ZOR_UNCHECKED_LOADS unsigned hits16(int base) const
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(S + base + Offset1));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(S + base + Offset2));
        const __m128i hitA = _mm_or_si128(_mm_cmpeq_epi8(a, _mm_set1_epi8(char(A1))), _mm_cmpeq_epi8(a, _mm_set1_epi8(char(A2))));
        const __m128i hitB = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(char(B1))), _mm_cmpeq_epi8(b, _mm_set1_epi8(char(B2))));
        return unsigned(_mm_movemask_epi8(_mm_and_si128(hitA, hitB)));
    }

    // The first whole block of starts from `from` on that holds a candidate (bits: which), or
    // where such blocks end. A loop of its own, so that nothing it keeps leaves the registers.
    ZOR_UNCHECKED_LOADS int nextBlock16(int from, int lastStart, unsigned &bits) const
    {
        for (; from + 16 - 1 <= lastStart; from += 16)
            if ((bits = hits16(from)) != 0)
                break;
        return from;
    }

    template <typename Equal>
    int sse2(int from, int lastStart, const Equal &equalAt) const
    {
        constexpr int Width = 16;
        if (lastStart - from + 1 < Width)
            return scalar(from, lastStart, equalAt);
        for (unsigned bits; (from = nextBlock16(from, lastStart, bits)) + Width - 1 <= lastStart; from += Width)
            if (const int w = candidates(from, bits, equalAt); w >= 0)
                return w;
        if (from > lastStart)
            return -1;
        const int base = lastStart - Width + 1;
        return candidates(base, hits16(base) & (~0u << (from - base)), equalAt);
    }
#endif

#if defined(__GNUC__) && defined(__x86_64__)
    // The same 32 starts a block, for processors with AVX2 (chosen at run time).
    ZOR_UNCHECKED_LOADS __attribute__((target("avx2"))) unsigned hits32(int base) const
    {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(S + base + Offset1));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(S + base + Offset2));
        const __m256i hitA = _mm256_or_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8(char(A1))), _mm256_cmpeq_epi8(a, _mm256_set1_epi8(char(A2))));
        const __m256i hitB = _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(char(B1))), _mm256_cmpeq_epi8(b, _mm256_set1_epi8(char(B2))));
        return unsigned(_mm256_movemask_epi8(_mm256_and_si256(hitA, hitB)));
    }

    // The first whole block of starts from `from` on that holds a candidate (bits: which), or
    // where such blocks end. A loop of its own, so that nothing it keeps leaves the registers.
    ZOR_UNCHECKED_LOADS __attribute__((target("avx2"))) int nextBlock32(int from, int lastStart, unsigned &bits) const
    {
        for (; from + 32 - 1 <= lastStart; from += 32)
            if ((bits = hits32(from)) != 0)
                break;
        return from;
    }

    template <typename Equal>
    __attribute__((target("avx2"))) int avx2(int from, int lastStart, const Equal &equalAt) const
    {
        constexpr int Width = 32;
        if (lastStart - from + 1 < Width)
            return sse2(from, lastStart, equalAt);
        for (unsigned bits; (from = nextBlock32(from, lastStart, bits)) + Width - 1 <= lastStart; from += Width)
            if (const int w = candidates(from, bits, equalAt); w >= 0)
                return w;
        if (from > lastStart)
            return -1;
        const int base = lastStart - Width + 1;
        return candidates(base, hits32(base) & (~0u << (from - base)), equalAt);
    }
#endif
};

} // namespace

template <typename Equal>
int TSearchPattern::probeScan(const char *s, int from, int to, const Equal &equal) const
{
    const TProbeScan scan{s, FProbe1.Offset, FProbe2.Offset, FProbe1.Raw[0], FProbe1.Raw[1], FProbe2.Raw[0], FProbe2.Raw[1]};
    const int lastStart = to - Length();
#if defined(__GNUC__) && defined(__x86_64__)
    if (FWide)
        return scan.avx2(from, lastStart, equal);
#endif
#ifdef __SSE2__
    return scan.sse2(from, lastStart, equal);
#else
    return scan.scalar(from, lastStart, equal);
#endif
}

int TSearchPattern::FindFirstWhere(const char *s, int from, int to, TStartFilter &filter) const
{
    const int k = Length();
    if (!FProbed || from < 0 || to - from < k)
        return -1;
    if (FMatchCase)
        return probeScan(s, from, to, [&](const char *w) {
            return filter.Allows(int(w - s)) && std::memcmp(w, FText.data(), size_t(k)) == 0;
        });
    return probeScan(s, from, to, [&](const char *w) { return filter.Allows(int(w - s)) && equalAt(w); });
}

int TSearchPattern::FindFirst(const char *s, int from, int to) const
{
    const int k = Length();
    if (k == 0 || from < 0 || to - from < k)
        return -1;
    if (FProbed) {
        if (FMatchCase)
            return probeScan(s, from, to, [this, k](const char *w) { return std::memcmp(w, FText.data(), size_t(k)) == 0; });
        return probeScan(s, from, to, [this](const char *w) { return equalAt(w); });
    }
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
