#pragma once
// The Text menu's transforms as pure functions over 8-bit text: no editor, no window, no locale.
// A text holds lines separated by CR LF with none after the last (the form a selection is taken
// in), and each function gives the whole replacement text, which the caller puts back with one
// replace of the selection. Lines are taken whole, whatever their length. Any thread may call them.

#include <QByteArray>
#include <QByteArrayView>

#include "mainwin/linesort.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- Characters and case: only the 26 ASCII letters change ---------------------------------------

constexpr bool IsUpperAlpha(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLowerAlpha(char c) { return c >= 'a' && c <= 'z'; }
constexpr char UpCaseChar(char c) { return char(c & ~0x20); }
constexpr char LowCaseChar(char c) { return char(c | 0x20); }

QByteArray UpperCaseStr(QByteArrayView s);
QByteArray LowerCaseStr(QByteArrayView s);
// Upper becomes lower and lower becomes upper.
QByteArray SwapCaseStr(QByteArrayView s);
// Lower-cases everything, then upper-cases a letter that begins the text or follows a blank
// (code 32; not a TAB or a line end).
QByteArray TitleCaseStr(QByteArrayView s);
// A to M and a to m gain 13, N to Z and n to z lose 13; every other byte stays. Its own inverse.
QByteArray Rot13Str(QByteArrayView s);

// The same changes made where the bytes are: these transforms keep every byte's place, so the
// editor changes its stored text in place, a stretch at a time. textStart: the stretch begins
// the text (title case capitalises a letter there).
void UpperCaseBytes(char *s, qsizetype n);
void LowerCaseBytes(char *s, qsizetype n);
void SwapCaseBytes(char *s, qsizetype n);
void TitleCaseBytes(char *s, qsizetype n, bool textStart);
void Rot13Bytes(char *s, qsizetype n);

// ---- Line transforms -------------------------------------------------------------------------------

// Puts count blanks (at most MaxIndent; none below 1) in front of every line, except a last line
// that is empty after a line break (a selection that ends at column 1 leaves that line alone).
inline constexpr int MaxIndent = 1024;
QByteArray IndentLines(QByteArrayView text, int count);

// The line transforms take the lines joined, or as they are held anywhere (the selected part of
// each paragraph), without joining them first.
QByteArray IndentLines(const TLines &lines, int count);
QByteArray CenterLines(const TLines &lines, int wrapColumn);
QByteArray FlushLeftLines(const TLines &lines);
QByteArray FlushRightLines(const TLines &lines, int wrapColumn);

// Per line; an empty line stays empty. Trimming removes characters of codes 0 to 32.
// Centre: trimmed, then when shorter than wrapColumn preceded by (wrapColumn - length) div 2
// blanks. Flush left: leading characters removed, the end kept. Flush right: trimmed, then when
// shorter than wrapColumn preceded by blanks up to wrapColumn characters.
QByteArray CenterLines(QByteArrayView text, int wrapColumn);
QByteArray FlushLeftLines(QByteArrayView text);
QByteArray FlushRightLines(QByteArrayView text, int wrapColumn);

// One line of each, for callers that hold the lines where they are: the new line is `Lead` blanks
// followed by `Rest` (a part of the line given).
struct TAlignedLine
{
    qsizetype Lead = 0;
    std::string_view Rest;
};
TAlignedLine CenterLine(std::string_view line, int wrapColumn);
TAlignedLine FlushLeftLine(std::string_view line);
TAlignedLine FlushRightLine(std::string_view line, int wrapColumn);

// Wrap to paragraph: every run of CR, LF and blanks becomes one blank; each time the result has
// grown by breakEvery characters (the inserted line ends counting) a CR LF follows the blank;
// leading characters of codes 0 to 32 are removed.
inline constexpr int ParagraphBreakEvery = 32000;
QByteArray WrapToParagraph(QByteArrayView text, int breakEvery = ParagraphBreakEvery);
// The same as a stream over lines held anywhere, handed over one after another: the paragraphs
// of WrapToParagraph's result on the lines joined by CR LF, each handed out once it is complete
// (the last by End), without the joined text or the whole result ever being held. A paragraph
// that the leading trim empties goes with its line end: the trim goes on into the next. End gives
// at least one paragraph (an empty one for a result with nothing left), and starts the stream
// again with no text.
class TParagraphStream
{
public:
    using TOut = std::function<void(std::string_view paragraph)>;
    explicit TParagraphStream(int breakEvery = ParagraphBreakEvery);
    void Line(std::string_view line, const TOut &out);
    void End(const TOut &out);

private:
    void add(std::string_view text, const TOut &out);
    void handOut(const TOut &out);

    int FBreakEvery;
    std::string FPara;          // room for the paragraph being made, as the result has it (before the trim)
    size_t FUsed = 0;           // its length
    qsizetype FTotal = 0;       // the result's length so far, line ends counted
    qsizetype FNextBreak;       // a blank that makes the result this long is followed by a line end
    bool FBlank = false;        // the last character written is a blank
    bool FFirstLine = true;
    bool FTrimming = true;      // nothing but the leading trim's characters handed out so far
    bool FAnyOut = false;       // a paragraph was handed out
};
// Block fill: every character of a line becomes the pattern's next character, keeping the line
// breaks (empty lines stay empty). The absolute pattern starts again at each line; the serial one
// carries on. Literal fill keeps blanks and TABs and does not advance the pattern over them.
// An empty pattern leaves the text as it is. The pattern is used up to MaxFillPattern characters.
inline constexpr int MaxFillPattern = 1024;
struct TBlockFillOptions
{
    bool Literal = false; // keep blanks and TABs
    bool Serial = false;  // the pattern carries on across lines
};
QByteArray BlockFill(QByteArrayView text, QByteArrayView pattern, TBlockFillOptions options);
// Block fill in place, one line after another (each Line call gets one whole line), for a pattern
// without line ends: it keeps every byte's place.
class TBlockFiller
{
public:
    TBlockFiller(QByteArrayView pattern, TBlockFillOptions options);
    void Line(char *s, qsizetype n);

private:
    QByteArrayView FPattern;
    TBlockFillOptions FOptions;
    qsizetype FNext = 0;
};

// Sorts the lines, stable, byte by byte (case-sensitive) or after the Windows-1252 upper-case
// mapping; a line that is a prefix of another comes first (so empty lines sort first ascending and
// last descending). Any number of lines.
QByteArray SortLines(QByteArrayView text, bool ascending, bool caseSensitive);
// The same order for lines held anywhere: SortOrder in mainwin/linesort.h.
