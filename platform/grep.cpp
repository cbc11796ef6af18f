#include "platform/grep.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZOR_FIND_AVX2 1
#endif

namespace {

// Latin-1 case folding as the expression engine does it for text decoded from bytes: A-Z and
// 0xC0-0xDE except 0xD7 fold to their lower-case forms.
struct TFoldTable
{
    std::array<unsigned char, 256> Map{};
    std::array<unsigned char, 256> Partner{}; // the other case of a letter; any other byte itself
    TFoldTable()
    {
        for (int c = 0; c < 256; ++c)
            Map[c] = Partner[c] = static_cast<unsigned char>(c);
        auto pair = [this](int upper) {
            Map[upper] = static_cast<unsigned char>(upper + 32);
            Partner[upper] = static_cast<unsigned char>(upper + 32);
            Partner[upper + 32] = static_cast<unsigned char>(upper);
        };
        for (int c = 'A'; c <= 'Z'; ++c)
            pair(c);
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7)
                pair(c);
    }
};
const TFoldTable Fold;

bool isSpecial(char c)
{
    return std::strchr("\\^$.|?*+()[]{}", c) != nullptr;
}

// Letters whose case partners lie outside Latin-1 (the micro sign, y with diaeresis, sharp s)
// are left to the expression engine, which knows them.
bool foldsOutside(unsigned char c)
{
    return c == 0xB5 || c == 0xFF || c == 0xDF;
}

// True when the expression's matches depend only on the characters they span: no anchors, word
// boundaries, look-arounds or control verbs outside character classes.
bool contextFree(const QByteArray &p)
{
    bool inClass = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            if (++i >= p.size())
                return false;
            if (!inClass && std::strchr("bBAZzGKQ", p[i]))
                return false;
            continue;
        }
        if (inClass) {
            if (c == ']')
                inClass = false;
            continue;
        }
        if (c == '[') {
            inClass = true;
            if (i + 1 < p.size() && p[i + 1] == '^')
                ++i;
            if (i + 1 < p.size() && p[i + 1] == ']')
                ++i;
            continue;
        }
        if (c == '^' || c == '$')
            return false;
        if (c == '(' && i + 1 < p.size()
            && (p[i + 1] == '*' || (p[i + 1] == '?' && i + 2 < p.size() && std::strchr("=!<", p[i + 2]))))
            return false;
    }
    return true;
}

// The longest run of plain characters outside any group, class or alternation that every match
// must contain; empty when there is none or the pattern is one we do not take apart (options,
// alternation at the top).
QByteArray requiredText(const QByteArray &p)
{
    if (p.contains("(?") || p.contains("(*"))
        return {};
    QByteArray best, run;
    int depth = 0;
    auto endRun = [&] {
        if (run.size() > best.size())
            best = run;
        run.clear();
    };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            endRun();
            ++i;
            continue;
        }
        if (c == '[') {
            endRun();
            ++i;
            if (i < p.size() && p[i] == '^')
                ++i;
            if (i < p.size() && p[i] == ']')
                ++i;
            while (i < p.size() && p[i] != ']')
                i += p[i] == '\\' ? 2 : 1;
            continue;
        }
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            endRun();
            continue;
        }
        if (c == '|') {
            if (depth == 0)
                return {};
            continue;
        }
        if (c == '+') {
            endRun(); // the character before it stays required
            continue;
        }
        if (c == '*' || c == '?' || c == '{') {
            // The character before it may be absent; a counted repeat's numbers are no text.
            if (!run.isEmpty())
                run.chop(1);
            endRun();
            if (c == '{')
                while (i < p.size() && p[i] != '}')
                    ++i;
            continue;
        }
        if (depth > 0)
            continue;
        if (c == '.' || c == '^' || c == '$' || c == '}' || c == ']') {
            endRun();
            continue;
        }
        run += c;
    }
    endRun();
    return best;
}

// How common a byte is in text, higher for more common: blanks and lower-case letters by English
// frequency; everything else counts as rare. The rarest byte of a needle is the one looked for.
struct TByteFrequency
{
    std::array<unsigned char, 256> Rank{};
    TByteFrequency()
    {
        const char *order = "zqxjkvbpygfwmucldrhsnioate"; // rarest first
        for (int i = 0; order[i]; ++i)
            Rank[static_cast<unsigned char>(order[i])] = static_cast<unsigned char>(10 + i);
        Rank[' '] = 60;
        Rank['\n'] = 5;
    }
};
const TByteFrequency Frequency;

#ifdef ZOR_FIND_AVX2
// The processor has the 32-byte vector instructions: asked once.
const bool HaveAvx2 = __builtin_cpu_supports("avx2");

// TBytesFinder::Find's scan thirty-two starts at a time: the starts from s on where the needle's
// two rarest bytes (either case of each, `other`, when case is ignored) stand in place are
// compared whole. Returns the first match, or -1 with s the first start not yet looked at.
__attribute__((target("avx2"))) qsizetype findAvx2(const unsigned char *t, qsizetype n, const unsigned char *p,
                                                   qsizetype m, bool matchCase, qsizetype rare, qsizetype rare2,
                                                   unsigned char other1, unsigned char other2, qsizetype &s)
{
    const __m256i want1 = _mm256_set1_epi8(static_cast<char>(p[rare]));
    const __m256i want2 = _mm256_set1_epi8(static_cast<char>(p[rare2]));
    const __m256i alt1 = _mm256_set1_epi8(static_cast<char>(other1));
    const __m256i alt2 = _mm256_set1_epi8(static_cast<char>(other2));
    for (; s + 32 <= n - m + 1; s += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(t + s + rare));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(t + s + rare2));
        __m256i hitA = _mm256_cmpeq_epi8(a, want1);
        __m256i hitB = _mm256_cmpeq_epi8(b, want2);
        if (!matchCase) {
            hitA = _mm256_or_si256(hitA, _mm256_cmpeq_epi8(a, alt1));
            hitB = _mm256_or_si256(hitB, _mm256_cmpeq_epi8(b, alt2));
        }
        auto bits = unsigned(_mm256_movemask_epi8(_mm256_and_si256(hitA, hitB)));
        while (bits) {
            const qsizetype start = s + __builtin_ctz(bits);
            bool equal = true;
            if (matchCase) {
                equal = std::memcmp(t + start, p, size_t(m)) == 0;
            } else {
                for (qsizetype j = 0; j < m && equal; ++j)
                    equal = Fold.Map[t[start + j]] == p[j];
            }
            if (equal)
                return start;
            bits &= bits - 1;
        }
    }
    return -1;
}
#endif

} // namespace

void TBytesFinder::Set(const QByteArray &needle, bool matchCase)
{
    MatchCase = matchCase;
    Needle = needle;
    if (!MatchCase)
        for (char &c : Needle)
            c = static_cast<char>(Fold.Map[static_cast<unsigned char>(c)]);
    const qsizetype m = Needle.size();
    TByteCounts none{};
    Tune(none);
    Skip.fill(m);
    for (qsizetype i = 0; i + 1 < m; ++i)
        Skip[static_cast<unsigned char>(Needle[i])] = m - 1 - i;
}

void TBytesFinder::Tune(const TByteCounts &counts)
{
    // Fewest occurrences first; equal counts (or no sample) by the English table.
    // Without case a letter is looked for in both its cases: they count together.
    auto count = [&](unsigned char c) {
        return MatchCase || Fold.Partner[c] == c ? quint64(counts[c]) : quint64(counts[c]) + counts[Fold.Partner[c]];
    };
    auto rarer = [&](qsizetype a, qsizetype b) {
        const auto ca = static_cast<unsigned char>(Needle[a]), cb = static_cast<unsigned char>(Needle[b]);
        if (count(ca) != count(cb))
            return count(ca) < count(cb);
        return Frequency.Rank[ca] < Frequency.Rank[cb];
    };
    const qsizetype m = Needle.size();
    Rare = 0;
    for (qsizetype i = 1; i < m; ++i)
        if (rarer(i, Rare))
            Rare = i;
    Rare2 = Rare == 0 && m > 1 ? 1 : 0;
    for (qsizetype i = 0; i < m; ++i)
        if (i != Rare && rarer(i, Rare2))
            Rare2 = i;
}

qsizetype TBytesFinder::Find(const char *text, qsizetype n) const
{
    const qsizetype m = Needle.size();
    if (m == 0)
        return 0;
    if (m > n)
        return -1;
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    const auto *p = reinterpret_cast<const unsigned char *>(Needle.constData());
    // Look for the needle's two rarest bytes in place (in either case when case is ignored), then
    // compare the whole needle there.
    const unsigned char rare = p[Rare];
    const unsigned char rare2 = p[Rare2];
    auto equalAt = [&](qsizetype start) {
        if (MatchCase)
            return std::memcmp(t + start, p, size_t(m)) == 0;
        for (qsizetype j = 0; j < m; ++j)
            if (Fold.Map[t[start + j]] != p[j])
                return false;
        return true;
    };
    qsizetype s = 0; // the next start to look at
#ifdef ZOR_FIND_AVX2
    if (HaveAvx2 && (m > 1 || !MatchCase)) {
        const qsizetype at = findAvx2(t, n, p, m, MatchCase, Rare, Rare2, Fold.Partner[rare], Fold.Partner[rare2], s);
        if (at >= 0)
            return at;
    }
#endif
#ifdef __SSE2__
    // Sixteen starts at a time. A one-byte needle with case is left to memchr.
    if (m > 1 || !MatchCase) {
        const __m128i want1 = _mm_set1_epi8(static_cast<char>(rare));
        const __m128i want2 = _mm_set1_epi8(static_cast<char>(rare2));
        const __m128i other1 = _mm_set1_epi8(static_cast<char>(MatchCase ? rare : Fold.Partner[rare]));
        const __m128i other2 = _mm_set1_epi8(static_cast<char>(MatchCase ? rare2 : Fold.Partner[rare2]));
        for (; s + 16 <= n - m + 1; s += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + s + Rare));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + s + Rare2));
            const __m128i hitA = _mm_or_si128(_mm_cmpeq_epi8(a, want1), _mm_cmpeq_epi8(a, other1));
            const __m128i hitB = _mm_or_si128(_mm_cmpeq_epi8(b, want2), _mm_cmpeq_epi8(b, other2));
            unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(hitA, hitB)));
            while (bits) {
                const qsizetype start = s + __builtin_ctz(bits);
                if (equalAt(start))
                    return start;
                bits &= bits - 1;
            }
        }
    }
#endif
    if (MatchCase) {
        const qsizetype gap = Rare2 - Rare;
        const unsigned char *from = t + s + Rare;
        const unsigned char *last = t + (n - m) + Rare; // the last place the rare byte may be
        while (from <= last) {
            const auto *at = static_cast<const unsigned char *>(std::memchr(from, rare, size_t(last - from + 1)));
            if (!at)
                return -1;
            const unsigned char *start = at - Rare;
            if (at[gap] == rare2 && equalAt(start - t))
                return start - t;
            from = at + 1;
        }
        return -1;
    }
    // The rest (or all, without vector instructions): the needle's last byte decides the skip.
    const unsigned char last = p[m - 1];
    for (qsizetype i = s; i + m <= n;) {
        const unsigned char c = Fold.Map[t[i + m - 1]];
        if (c == last && equalAt(i))
            return i;
        i += Skip[c];
    }
    return -1;
}

int TGrepPattern::SCompileRGrep(const QByteArray &pattern, int caseFlag)
{
    const bool matchCase = caseFlag != 0;
    State = TState::Invalid;
    Required.clear();
    Plain.Set({}, true);
    // The library takes a zero-terminated pattern.
    const qsizetype nul = pattern.indexOf('\0');
    const QByteArray p = nul < 0 ? pattern : pattern.left(nul);
    auto foldable = [&](const QByteArray &text) {
        for (char c : text)
            if (!matchCase && foldsOutside(static_cast<unsigned char>(c)))
                return false;
        return true;
    };

    bool literal = !p.isEmpty() && foldable(p);
    for (char c : p)
        literal = literal && !isSpecial(c);
    if (literal) {
        Plain.Set(p, matchCase);
        State = TState::Literal;
        return 0;
    }

    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    Expression = QRegularExpression(QString::fromLatin1(p), options);
    if (!Expression.isValid())
        return 1;
    Expression.optimize();
    NoContext = contextFree(p);
    Required = requiredText(p);
    if (!foldable(Required))
        Required.clear();
    Plain.Set(Required, matchCase);
    State = TState::Expression;
    return 0;
}

bool TGrepPattern::expressionMatches(const char *text, qsizetype n, qsizetype *start) const
{
    // A text without the plain characters every match holds cannot match.
    if (!Plain.Empty() && Plain.Find(text, n) < 0)
        return false;
    Scratch.resize(n);
    char16_t *out = reinterpret_cast<char16_t *>(Scratch.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    // Bytes widened one to one are valid UTF-16 (nothing above U+00FF): the library need not
    // check every line it is given before matching it.
    const QRegularExpressionMatch m = Expression.match(QStringView(Scratch), 0, QRegularExpression::NormalMatch,
                                                       QRegularExpression::DontCheckSubjectStringMatchOption);
    if (m.hasMatch() && start)
        *start = m.capturedStart();
    return m.hasMatch();
}

int TGrepPattern::SRGrep(const char *text, qsizetype n) const
{
    if (State == TState::Invalid)
        return 0;
    if (const void *nul = std::memchr(text, 0, size_t(n)))
        n = static_cast<const char *>(nul) - text;
    if (State == TState::Literal)
        return Plain.Find(text, n) >= 0 ? 1 : 0;
    return expressionMatches(text, n, nullptr) ? 1 : 0;
}

qsizetype TGrepPattern::NextCandidate(const char *text, qsizetype n, qsizetype from) const
{
    if (from >= n)
        return -1;
    const qsizetype at = Plain.Find(text + from, n - from);
    return at < 0 ? -1 : from + at;
}

qsizetype TGrepPattern::FirstMatch(const char *text, qsizetype n, qsizetype from) const
{
    if (State == TState::Invalid || from >= n)
        return -1;
    if (State == TState::Literal) {
        const qsizetype at = Plain.Find(text + from, n - from);
        return at < 0 ? -1 : from + at;
    }
    qsizetype start = 0;
    return expressionMatches(text + from, n - from, &start) ? from + start : -1;
}
