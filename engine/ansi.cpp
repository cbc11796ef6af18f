/*
 * Converts between single-byte text and Unicode and does the byte-level case, word and column
 * arithmetic on it. Bytes 0x80 to 0x9F go through the 32-entry kHigh table, and every other byte
 * keeps its value as its code point; UnicodeToAnsi inverts this by range first, then by searching
 * the table. The case tables are filled at compile time by one formula per byte, and word tests
 * use a 256-entry set built on first use. The column routines share tabAdvance, so a TAB always
 * moves to the next multiple of the tab size.
 */
#include "engine/ansi.h"

#include <array>
#include <cstring>

namespace {

const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Flags every byte of WordDelimiters. It is built once, by the function-local static in
// IsWordDelimiter, so each later test is one array lookup.
struct DelimiterSet {
    bool is[256] = {};
    DelimiterSet()
    {
        for (const char *p = WordDelimiters; *p; ++p)
            is[static_cast<unsigned char>(*p)] = true;
    }
};

// Next tab stop after col columns: with tabSize 4, both col 4 and col 5 give 8. A tab size of 0 or
// less advances one column.
inline int tabAdvance(int col, int tabSize) { return tabSize > 0 ? (col / tabSize + 1) * tabSize : col + 1; }

} // namespace

const char WordDelimiters[] = "\t\n\r ',./?;:`<>[]{}-=\\+|()%&^$#!~*@\"";

// Windows upper-casing of the code page: ASCII letters, the accented Latin-1 letters (not the
// multiplication and division signs, not sharp s), and s/z caron, oe and y diaeresis.
const unsigned char AnsiUpperTable[256] = {
#define R(i) static_cast<unsigned char>(                                                          \
    ((i) >= 'a' && (i) <= 'z') || ((i) >= 0xE0 && (i) <= 0xFE && (i) != 0xF7) ? (i) - 32          \
    : (i) == 0x9A ? 0x8A : (i) == 0x9C ? 0x8C : (i) == 0x9E ? 0x8E : (i) == 0xFF ? 0x9F : (i))
#define R4(i) R(i), R(i + 1), R(i + 2), R(i + 3)
#define R16(i) R4(i), R4(i + 4), R4(i + 8), R4(i + 12)
    R16(0x00), R16(0x10), R16(0x20), R16(0x30), R16(0x40), R16(0x50), R16(0x60), R16(0x70),
    R16(0x80), R16(0x90), R16(0xA0), R16(0xB0), R16(0xC0), R16(0xD0), R16(0xE0), R16(0xF0),
#undef R
};
// R is redefined here for lowering, but R4 and R16 are kept from the table above, which is why
// they are undefined only after this one. For example, 0xC9 becomes 0xE9 and 0x8A becomes 0x9A.
const unsigned char AnsiLowerTable[256] = {
#define R(i) static_cast<unsigned char>(                                                          \
    ((i) >= 'A' && (i) <= 'Z') || ((i) >= 0xC0 && (i) <= 0xDE && (i) != 0xD7) ? (i) + 32          \
    : (i) == 0x8A ? 0x9A : (i) == 0x8C ? 0x9C : (i) == 0x8E ? 0x9E : (i) == 0x9F ? 0xFF : (i))
    R16(0x00), R16(0x10), R16(0x20), R16(0x30), R16(0x40), R16(0x50), R16(0x60), R16(0x70),
    R16(0x80), R16(0x90), R16(0xA0), R16(0xB0), R16(0xC0), R16(0xD0), R16(0xE0), R16(0xF0),
#undef R
#undef R4
#undef R16
};

char16_t AnsiToUnicode(unsigned char c)
{
    return (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : char16_t(c);
}

int UnicodeToAnsi(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

QString AnsiToQString(const char *s, qsizetype n)
{
    // One QChar per byte, so the result has exactly n characters.
    QString out(n, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = QChar(AnsiToUnicode(static_cast<unsigned char>(s[i])));
    return out;
}

QString AnsiToQString(const QByteArray &s) { return AnsiToQString(s.constData(), s.size()); }
QString AnsiToQString(const std::string &s) { return AnsiToQString(s.data(), qsizetype(s.size())); }

QByteArray QStringToAnsi(const QString &s, char replacement)
{
    QByteArray out;
    out.reserve(s.size());
    for (auto it = s.cbegin(); it != s.cend(); ++it) {
        char32_t u = it->unicode();
        // A surrogate pair is joined into one code point, so a character beyond 16 bits yields one
        // replacement byte, not two; a lone surrogate has no byte and is replaced as well.
        if (it->isHighSurrogate() && it + 1 != s.cend() && (it + 1)->isLowSurrogate()) {
            u = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        const int b = UnicodeToAnsi(u);
        out.append(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

std::string AnsiUpperCase(std::string s)
{
    for (char &c : s)
        c = AnsiUpper(c);
    return s;
}

std::string AnsiLowerCase(std::string s)
{
    for (char &c : s)
        c = AnsiLower(c);
    return s;
}

bool IsWordDelimiter(char c)
{
    static const DelimiterSet set;
    return set.is[static_cast<unsigned char>(c)];
}

TWordBounds WordAround(std::string_view text, int pos)
{
    int from = pos;
    // Steps left while the character before position from is no delimiter, and right past the last
    // word character. For example, in "ab cd" with pos 4, from stays 4 and to ends at 6.
    while (from > 1 && !IsWordDelimiter(text[from - 2]))
        --from;
    int to = pos;
    while (to <= int(text.size()) && !IsWordDelimiter(text[to - 1]))
        ++to;
    return {from, to};
}

int DisplayWidth(const char *s, int n, int tabSize)
{
    int col = 0;
    for (int i = 0; i < n && s[i]; ++i)
        col = s[i] == '\t' ? tabAdvance(col, tabSize) : col + 1;
    return col;
}

int CharsThatFit(const char *s, int n, int width, int tabSize)
{
    int col = 0;
    int i = 0;
    while (i < n && s[i]) {
        col = s[i] == '\t' ? tabAdvance(col, tabSize) : col + 1;
        ++i;
        // For example, "\tab" with tabSize 4 and width 5 takes 2 characters (columns 4, then 5);
        // with width 10 the text ends first and 4 is returned.
        if (col >= width)
            return i;
    }
    return i + 1;
}

int WordStartBefore(const char *s, int pos)
{
    // q is 1-based, so s[q - 1] is the character at position q; in "ab cd" with pos 5, the blank
    // at position 3 gives 4.
    for (int q = pos - 1; q >= 1; --q)
        if (IsBlank(s[q - 1]))
            return q + 1;
    return pos;
}

qsizetype FirstPieceLength(const char *text, qsizetype length, int limit)
{
    if (length <= limit)
        return length;
    // For example, "abc defgh" with limit 5 finds the blank at index 3 and gives a first piece of
    // 4 bytes, "abc ".
    for (qsizetype i = limit - 1; i >= 0; --i)
        if (IsBlank(text[i]))
            return i + 1;
    return limit;
}

void PadString(std::string &s, int width, char fill)
{
    if (int(s.size()) < width)
        s.append(size_t(width) - s.size(), fill);
}

int OffsetAfterLF(const char *s, int n)
{
    // An n of 0 or less searches nothing and returns n.
    const void *lf = n > 0 ? std::memchr(s, '\n', size_t(n)) : nullptr;
    return lf ? int(static_cast<const char *>(lf) - s) + 1 : n;
}

int ColumnOfPosition(const char *s, int n, int p, int tabSize)
{
    if (p <= 1 || n <= 0)
        return p;
    if (p <= n)
        return DisplayWidth(s, p - 1, tabSize) + 1;
    // Past the line's end, each further position adds one column: "ab" with p 5 gives 2 + 3 = 5.
    return DisplayWidth(s, n, tabSize) + (p - n);
}

int PositionOfColumn(const char *s, int n, int c, int tabSize)
{
    if (c <= 1 || n <= 0)
        return c;
    int col = 0;
    for (int i = 0; i < n; ++i) {
        col = s[i] == '\t' ? tabAdvance(col, tabSize) : col + 1;
        // The first character whose span reaches column c is returned, so a column inside a TAB's
        // span gives the TAB: "\tx" with tabSize 4 gives 1 for c 3.
        if (col >= c)
            return i + 1;
    }
    // Past the end, each remaining column adds one position: "\tx" with c 7 ends at column 5 and
    // gives 2 + 2 = 4.
    return n + (c - col);
}
