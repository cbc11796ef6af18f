#include "mainwin/transforms.h"

#include "engine/ansi.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view LineEnd("\r\n", 2);

std::string_view view(QByteArrayView s) { return {s.data(), size_t(s.size())}; }

void append(QByteArray &out, std::string_view s) { out.append(s.data(), qsizetype(s.size())); }

// Calls f(line, index) for every line of text (lines are separated by CR LF).
template <typename F> void forEachLine(QByteArrayView text, F f)
{
    const std::string_view s = view(text);
    size_t from = 0;
    for (int index = 0;; ++index) {
        const size_t end = s.find(LineEnd, from);
        if (end == std::string_view::npos) {
            f(s.substr(from), index);
            return;
        }
        f(s.substr(from, end - from), index);
        from = end + LineEnd.size();
    }
}

std::vector<std::string_view> splitLines(QByteArrayView text)
{
    std::vector<std::string_view> lines;
    forEachLine(text, [&](std::string_view line, int) { lines.push_back(line); });
    return lines;
}

// The lines joined again, each replaced by what f appends for it.
template <typename F> QByteArray mapLines(const TLines &lines, F f)
{
    qsizetype size = 0;
    for (const std::string_view line : lines)
        size += qsizetype(line.size() + LineEnd.size());
    QByteArray out;
    out.reserve(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            append(out, LineEnd);
        f(out, lines[i]);
    }
    return out;
}

bool isControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view trimLeft(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && isControlOrBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string_view trim(std::string_view s)
{
    s = trimLeft(s);
    size_t n = s.size();
    while (n > 0 && isControlOrBlank(s[n - 1]))
        --n;
    return s.substr(0, n);
}

unsigned char sortByte(char c, bool caseSensitive)
{
    return static_cast<unsigned char>(caseSensitive ? c : AnsiUpper(c));
}

// A line in the sort: its first eight bytes as the sort sees them (zero-padded), so that most
// comparisons of lines that differ early need not reach into the text, and where its bytes are,
// so that a comparison that must go on reads them at once rather than looking the line up again.
struct SortLine
{
    uint64_t Key;
    const char *Text;
    uint32_t Length;
    uint32_t Index;
};

SortLine sortLine(std::string_view line, uint32_t index, bool caseSensitive)
{
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i)
        key = (key << 8) | (i < line.size() ? sortByte(line[i], caseSensitive) : 0u);
    return {key, line.data(), uint32_t(line.size()), index};
}

// The text of line i, from lines held as views or through references.
std::string_view lineText(const TLines &lines, size_t i) { return lines[i]; }
std::string_view lineText(const TLineRefs &lines, size_t i) { return lines.At(lines.Items[i]); }

uint64_t load8(const char *p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Ascending order of two lines: byte by byte as the sort sees them, a prefix first. Different
// keys decide alone: zero padding puts a line before any line it is a prefix of.
struct LineLess
{
    bool caseSensitive;
    bool operator()(const SortLine &a, const SortLine &b) const
    {
        if (a.Key != b.Key)
            return a.Key < b.Key;
        const size_t n = std::min(a.Length, b.Length);
        if (n > 8) {
            const char *x = a.Text, *y = b.Text;
            if (caseSensitive) {
                const int c = std::memcmp(x + 8, y + 8, n - 8);
                if (c != 0)
                    return c < 0;
            } else {
                // Eight bytes at a time while they are the same as they are stored (the same
                // after the case mapping too); only where they differ is each byte mapped.
                size_t i = 8;
                for (;;) {
                    while (i + 8 <= n && load8(x + i) == load8(y + i))
                        i += 8;
                    const size_t stop = std::min(n, i + 8);
                    for (; i < stop; ++i) {
                        const unsigned char p = sortByte(x[i], false), q = sortByte(y[i], false);
                        if (p != q)
                            return p < q;
                    }
                    if (i >= n)
                        break;
                }
            }
        }
        return a.Length < b.Length;
    }
};

// Runs f(0) .. f(count - 1) at once, each on a thread of its own (the caller's takes f(0)), and
// returns when all are done.
template <typename F> void runTogether(size_t count, const F &f)
{
    std::vector<std::thread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    for (size_t i = 1; i < count; ++i)
        threads.emplace_back([&f, i] { f(i); });
    if (count > 0)
        f(0);
    for (std::thread &t : threads)
        t.join();
}

// How many of b's first elements come among the first k of the stable merge of a and b (on a
// tie a's element comes first), found by halving.
template <typename Less>
size_t mergeSplit(size_t k, const SortLine *a, size_t na, const SortLine *b, size_t nb, const Less &less)
{
    size_t lo = k > nb ? k - nb : 0, hi = std::min(k, na);
    while (lo < hi) {
        const size_t i = lo + (hi - lo) / 2;
        if (!less(b[k - i - 1], a[i]))
            lo = i + 1; // a[i] comes before b's k - i th element: it is among the first k
        else
            hi = i;
    }
    return k - lo;
}

// The stable merge of a and b, each element handed to out in turn.
template <typename Less, typename Out>
void mergeInto(const SortLine *a, const SortLine *aEnd, const SortLine *b, const SortLine *bEnd, const Less &less,
               Out out)
{
    while (a != aEnd && b != bEnd)
        out(less(*b, *a) ? *b++ : *a++);
    while (a != aEnd)
        out(*a++);
    while (b != bEnd)
        out(*b++);
}

// Lines below this many per thread are sorted on fewer threads: starting one would cost more
// than its share of the work.
constexpr size_t MinLinesPerThread = 16384;
// Each thread sorts this many runs one after another: the standard stable sort takes a buffer as
// large as the run it sorts, so the buffers held at once come to a quarter of the keys' size
// instead of all of it.
constexpr size_t RunsPerThread = 4;

// The numbers of the lines in the stable order of less. The text is cut into runs, each keyed
// and sorted on its own (the threads taking them in turn); the runs are then merged pairwise
// until one run is left. A stable merge of stable runs, each taking the earlier run's line on a
// tie, gives exactly the order of one stable sort of the whole.
//
// Memory counts: on a text of short lines these arrays weigh as much as a third of the text. A
// merge therefore goes back into the keys' own array with a copy of its first run only, and the
// pairs merged at once hold no more copies than a quarter of the keys (the merges are quick
// beside the sorts: fewer threads for the last ones cost little); the last merge writes the
// numbers alone, cut into parts across all the threads.
template <typename Lines, typename Less>
std::vector<uint32_t> sortedOrder(const Lines &lines, size_t n, bool caseSensitive, int runCount, const Less &less)
{
    const size_t threads =
        std::clamp<size_t>(n / MinLinesPerThread, 1, size_t(std::max(1, QThread::idealThreadCount())));
    const size_t runTotal = runCount > 0 ? std::clamp<size_t>(size_t(runCount), 1, std::max<size_t>(n, 1))
                                         : (threads > 1 ? threads * RunsPerThread : 1);
    const size_t workers = std::min(runTotal, runCount > 0 ? std::max<size_t>(threads, 2) : threads);
    std::vector<SortLine> keys(n);
    std::vector<size_t> runs(runTotal + 1);
    for (size_t t = 0; t <= runTotal; ++t)
        runs[t] = n * t / runTotal;
    {
        std::atomic<size_t> next{0};
        runTogether(workers, [&](size_t) {
            for (size_t r = next++; r < runTotal; r = next++) {
                for (size_t i = runs[r]; i < runs[r + 1]; ++i)
                    keys[i] = sortLine(lineText(lines, i), uint32_t(i), caseSensitive);
                std::stable_sort(keys.begin() + std::ptrdiff_t(runs[r]), keys.begin() + std::ptrdiff_t(runs[r + 1]),
                                 less);
            }
        });
    }
    std::vector<uint32_t> order;
    if (runs.size() == 2) {
        order.resize(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = keys[i].Index;
        return order;
    }
    while (runs.size() > 3) {
        // The pairs of this round; a run without a partner stays as it is. A pair's first run is
        // copied out and merged with the second back into the array from the first's start:
        // what is written never passes what is still to be read of the second.
        const size_t pairs = (runs.size() - 1) / 2;
        size_t longest = 0;
        for (size_t r = 0; r + 2 < runs.size(); r += 2)
            longest = std::max(longest, runs[r + 1] - runs[r]);
        const size_t together = std::clamp<size_t>(n / 4 / std::max<size_t>(longest, 1), 1, std::min(pairs, workers));
        std::atomic<size_t> next{0};
        runTogether(together, [&](size_t) {
            std::vector<SortLine> first;
            for (size_t p = next++; p < pairs; p = next++) {
                SortLine *a = keys.data() + runs[2 * p], *b = keys.data() + runs[2 * p + 1];
                SortLine *const bEnd = keys.data() + runs[2 * p + 2];
                first.assign(a, b);
                SortLine *at = a;
                mergeInto(first.data(), first.data() + first.size(), b, bEnd, less,
                          [&](const SortLine &l) { *at++ = l; });
            }
        });
        std::vector<size_t> nextRuns;
        for (size_t r = 0; r + 1 < runs.size(); r += 2)
            nextRuns.push_back(runs[r]);
        nextRuns.push_back(n);
        runs = std::move(nextRuns);
    }
    // The last merge, straight into the numbers, each thread taking a part of it.
    order.resize(n);
    const SortLine *a = keys.data(), *b = keys.data() + runs[1];
    const size_t na = runs[1], nb = n - runs[1];
    const size_t parts = std::max<size_t>(threads, 1);
    runTogether(parts, [&](size_t part) {
        const size_t k0 = n * part / parts, k1 = n * (part + 1) / parts;
        const size_t b0 = mergeSplit(k0, a, na, b, nb, less), b1 = mergeSplit(k1, a, na, b, nb, less);
        size_t at = k0;
        mergeInto(a + (k0 - b0), a + (k1 - b1), b + b0, b + b1, less, [&](const SortLine &l) { order[at++] = l.Index; });
    });
    return order;
}

} // namespace

// ---- Case ------------------------------------------------------------------------------------------

void UpperCaseBytes(char *s, qsizetype n)
{
    std::transform(s, s + n, s, [](char c) { return IsLowerAlpha(c) ? UpCaseChar(c) : c; });
}

void LowerCaseBytes(char *s, qsizetype n)
{
    std::transform(s, s + n, s, [](char c) { return IsUpperAlpha(c) ? LowCaseChar(c) : c; });
}

// The byte transforms are written as selects without branches, so that the compiler turns them
// into vector code: a whole text goes through them in one pass at memory speed.
void SwapCaseBytes(char *s, qsizetype n)
{
    std::transform(s, s + n, s, [](char c) {
        const auto k = static_cast<unsigned char>((c | 0x20) - 'a');
        return k < 26 ? char(c ^ 0x20) : c;
    });
}

void TitleCaseBytes(char *s, qsizetype n, bool textStart)
{
    LowerCaseBytes(s, n);
    for (qsizetype i = 0; i < n; ++i)
        if (IsLowerAlpha(s[i]) && (i == 0 ? textStart : s[i - 1] == ' '))
            s[i] = UpCaseChar(s[i]);
}

void Rot13Bytes(char *s, qsizetype n)
{
    std::transform(s, s + n, s, [](char c) {
        const auto k = static_cast<unsigned char>((c | 0x20) - 'a');
        return k < 26 ? char(c + (k < 13 ? 13 : -13)) : c;
    });
}

namespace {

template <typename F> QByteArray mapped(QByteArrayView s, F f)
{
    QByteArray out = s.toByteArray();
    f(out.data(), out.size());
    return out;
}

} // namespace

QByteArray UpperCaseStr(QByteArrayView s) { return mapped(s, UpperCaseBytes); }

QByteArray LowerCaseStr(QByteArrayView s) { return mapped(s, LowerCaseBytes); }

QByteArray SwapCaseStr(QByteArrayView s) { return mapped(s, SwapCaseBytes); }

QByteArray TitleCaseStr(QByteArrayView s)
{
    return mapped(s, [](char *t, qsizetype n) { TitleCaseBytes(t, n, true); });
}

QByteArray Rot13Str(QByteArrayView s) { return mapped(s, Rot13Bytes); }

// ---- Lines -----------------------------------------------------------------------------------------

QByteArray IndentLines(const TLines &lines, int count)
{
    const qsizetype blanks = std::clamp(count, 0, MaxIndent);
    // A selection that ends at column 1 of a line does not take that line.
    const std::string_view *skip = lines.size() > 1 && lines.back().empty() ? &lines.back() : nullptr;
    return mapLines(lines, [&](QByteArray &out, const std::string_view &line) {
        if (&line != skip)
            out.append(blanks, ' ');
        append(out, line);
    });
}

QByteArray IndentLines(QByteArrayView text, int count) { return IndentLines(splitLines(text), count); }

QByteArray CenterLines(QByteArrayView text, int wrapColumn) { return CenterLines(splitLines(text), wrapColumn); }

TAlignedLine CenterLine(std::string_view line, int wrapColumn)
{
    const std::string_view rest = trim(line);
    // An all-blank rest puts only blanks in the field, and its trailing blanks go again.
    const long long lead = (static_cast<long long>(wrapColumn) - static_cast<long long>(rest.size())) / 2;
    return {rest.empty() ? 0 : qsizetype(std::max(0LL, lead)), rest};
}

TAlignedLine FlushLeftLine(std::string_view line) { return {0, trimLeft(line)}; }

TAlignedLine FlushRightLine(std::string_view line, int wrapColumn)
{
    // An empty line stays empty; an all-blank one fills the field with blanks.
    if (line.empty())
        return {};
    const std::string_view rest = trim(line);
    return {qsizetype(std::max(0LL, static_cast<long long>(wrapColumn) - static_cast<long long>(rest.size()))), rest};
}

namespace {

template <typename F> QByteArray alignLines(const TLines &lines, F align)
{
    return mapLines(lines, [&align](QByteArray &out, std::string_view line) {
        const TAlignedLine a = align(line);
        out.append(a.Lead, ' ');
        append(out, a.Rest);
    });
}

} // namespace

QByteArray CenterLines(const TLines &lines, int wrapColumn)
{
    return alignLines(lines, [wrapColumn](std::string_view line) { return CenterLine(line, wrapColumn); });
}

QByteArray FlushLeftLines(QByteArrayView text) { return FlushLeftLines(splitLines(text)); }

QByteArray FlushLeftLines(const TLines &lines) { return alignLines(lines, FlushLeftLine); }

QByteArray FlushRightLines(QByteArrayView text, int wrapColumn)
{
    return FlushRightLines(splitLines(text), wrapColumn);
}

QByteArray FlushRightLines(const TLines &lines, int wrapColumn)
{
    return alignLines(lines, [wrapColumn](std::string_view line) { return FlushRightLine(line, wrapColumn); });
}

namespace {

bool isRun(char c) { return c == '\r' || c == '\n' || c == ' '; }

} // namespace

QByteArray WrapToParagraph(QByteArrayView text, int breakEvery)
{
    breakEvery = std::max(breakEvery, 1);
    // Runs shrink and nothing grows but by a line end after a blank, at most one per breakEvery - 2
    // characters of the text (by the k-th the result holds k * breakEvery bytes, 2 * (k - 1) of them
    // line ends).
    QByteArray out(text.size() + 2 * (text.size() / std::max(breakEvery - 2, 1) + 1), Qt::Uninitialized);
    char *const start = out.data();
    char *w = start;
    qsizetype nextBreak = breakEvery;
    bool blank = false;
    for (const char c : text) {
        if (!isRun(c)) {
            *w++ = c;
            blank = false;
            continue;
        }
        if (blank)
            continue;
        *w++ = ' ';
        blank = true;
        if (w - start >= nextBreak) {
            *w++ = '\r';
            *w++ = '\n';
            nextBreak += breakEvery;
        }
    }
    out.truncate(w - start);
    const qsizetype lead = qsizetype(view(out).size() - trimLeft(view(out)).size());
    out.remove(0, lead);
    return out;
}

TParagraphStream::TParagraphStream(int breakEvery) : FBreakEvery(std::max(breakEvery, 1)), FNextBreak(FBreakEvery)
{
}

void TParagraphStream::Line(std::string_view line, const TOut &out)
{
    // A line end between two lines is a run of line-end characters like any other.
    if (!FFirstLine)
        add(std::string_view("\n", 1), out);
    FFirstLine = false;
    add(line, out);
}

void TParagraphStream::add(std::string_view text, const TOut &out)
{
    // Room for all of it at once: nothing grows but by the line end a break hands out.
    if (FPara.size() < FUsed + text.size() + 1)
        FPara.resize(std::max(2 * FPara.size(), FUsed + text.size() + 1));
    char *const p = FPara.data();
    size_t used = FUsed;
    qsizetype start = FTotal - qsizetype(used); // where the paragraph starts in the result
    qsizetype nextBreak = FNextBreak;
    qsizetype limit = nextBreak - start; // a blank that makes the paragraph this long breaks it
    bool blank = FBlank;
    const char *const s = text.data();
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
#if defined(__SSE2__)
        // Sixteen bytes at a time where nothing goes and no break falls (no run of two, the
        // common case of words between single blanks): line-end characters become blanks.
        const __m128i blanks = _mm_set1_epi8(' ');
        while (n - i >= 16 && qsizetype(used) + 16 < limit) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
            const auto runs = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, blanks), ends)));
            if ((runs & ((runs << 1) | unsigned(blank))) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p + used), _mm_or_si128(_mm_andnot_si128(ends, v), _mm_and_si128(ends, blanks)));
            used += 16;
            i += 16;
            blank = (runs >> 15) != 0;
        }
#endif
        // Then byte by byte, up to sixteen: every byte is written, and counted unless it is a
        // blank after a blank, with no branch but the rare one of a break.
        for (const size_t stop = std::min(n, i + 16); i < stop; ++i) {
            const char c = s[i];
            const bool run = (c == ' ') | (c == '\r') | (c == '\n');
            p[used] = run ? ' ' : c;
            const bool kept = !(run & blank);
            used += kept;
            blank = run;
            if ((run & kept) & (qsizetype(used) >= limit)) {
                FUsed = used;
                handOut(out);
                start += qsizetype(used) + 2;
                nextBreak += FBreakEvery;
                limit = nextBreak - start;
                used = 0;
            }
        }
    }
    FUsed = used;
    FTotal = start + qsizetype(used);
    FNextBreak = nextBreak;
    FBlank = blank;
}

void TParagraphStream::handOut(const TOut &out)
{
    std::string_view para(FPara.data(), FUsed);
    FUsed = 0;
    if (FTrimming) {
        para = trimLeft(para);
        if (para.empty())
            return; // the trim goes on through the line end into the next paragraph
        FTrimming = false;
    }
    out(para);
    FAnyOut = true;
}

void TParagraphStream::End(const TOut &out)
{
    handOut(out);
    if (!FAnyOut)
        out(std::string_view());
    FTotal = 0;
    FNextBreak = FBreakEvery;
    FBlank = false;
    FFirstLine = true;
    FTrimming = true;
    FAnyOut = false;
}

TBlockFiller::TBlockFiller(QByteArrayView pattern, TBlockFillOptions options)
    : FPattern(pattern.first(std::min<qsizetype>(pattern.size(), MaxFillPattern))), FOptions(options)
{
}

void TBlockFiller::Line(char *s, qsizetype n)
{
    if (FPattern.isEmpty())
        return;
    if (!FOptions.Serial)
        FNext = 0;
    // The pattern's next character by a compare, not a division per byte.
    const char *pattern = FPattern.data();
    const qsizetype size = FPattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (FOptions.Literal && IsBlank(s[i]))
            continue;
        s[i] = pattern[FNext];
        if (++FNext == size)
            FNext = 0;
    }
}

QByteArray BlockFill(QByteArrayView text, QByteArrayView pattern, TBlockFillOptions options)
{
    TBlockFiller filler(pattern, options);
    return mapLines(splitLines(text), [&](QByteArray &out, std::string_view line) {
        const qsizetype at = out.size();
        append(out, line);
        filler.Line(out.data() + at, qsizetype(line.size()));
    });
}

namespace {

template <typename Lines>
std::vector<uint32_t> sortOrderOf(const Lines &lines, size_t n, bool ascending, bool caseSensitive, int runs)
{
    const LineLess less{caseSensitive};
    if (ascending)
        return sortedOrder(lines, n, caseSensitive, runs, less);
    return sortedOrder(lines, n, caseSensitive, runs, [&less](const SortLine &a, const SortLine &b) { return less(b, a); });
}

} // namespace

std::vector<uint32_t> SortOrder(const TLines &lines, bool ascending, bool caseSensitive, int runs)
{
    return sortOrderOf(lines, lines.size(), ascending, caseSensitive, runs);
}

std::vector<uint32_t> SortOrder(const TLineRefs &lines, bool ascending, bool caseSensitive, int runs)
{
    return sortOrderOf(lines, lines.Items.size(), ascending, caseSensitive, runs);
}

QByteArray SortLines(QByteArrayView text, bool ascending, bool caseSensitive)
{
    const std::vector<std::string_view> lines = splitLines(text);
    const std::vector<uint32_t> order = SortOrder(lines, ascending, caseSensitive);
    QByteArray out;
    out.reserve(text.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            append(out, LineEnd);
        append(out, lines[order[i]]);
    }
    return out;
}
