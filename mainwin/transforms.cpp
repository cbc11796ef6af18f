#include "mainwin/transforms.h"

#include "engine/ansi.h"

#include <algorithm>
#include <cstdint>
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
