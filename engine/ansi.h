// 8-bit text: a character is one Windows-1252 byte. Conversion to and from Unicode for the screen
// and clipboard, the byte case tables, and the small routines on blanks, TABs and columns that the
// paragraph store and the editor share. Positions here are 1-based character positions.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

// --- Windows-1252 <-> Unicode -------------------------------------------------------------------
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value, so every byte round-trips.
char16_t AnsiToUnicode(unsigned char c);
// The byte for a Unicode character, or -1 when Windows-1252 has none.
int UnicodeToAnsi(char32_t u);
QString AnsiToQString(const char *s, qsizetype n);
QString AnsiToQString(const QByteArray &s);
QString AnsiToQString(const std::string &s);
// Characters without a byte become `replacement`.
QByteArray QStringToAnsi(const QString &s, char replacement = '?');

// --- case ---------------------------------------------------------------------------------------
extern const unsigned char AnsiUpperTable[256];
extern const unsigned char AnsiLowerTable[256];
inline char AnsiUpper(char c) { return static_cast<char>(AnsiUpperTable[static_cast<unsigned char>(c)]); }
inline char AnsiLower(char c) { return static_cast<char>(AnsiLowerTable[static_cast<unsigned char>(c)]); }
std::string AnsiUpperCase(std::string s);
std::string AnsiLowerCase(std::string s);

// --- blanks and words ---------------------------------------------------------------------------
// Only space and TAB are blanks for wrapping, trimming and indentation.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The editor's word delimiters: TAB, LF, CR, space and ' , . / ? ; : ` < > [ ] { } - = \ + | ( ) % & ^ $ # ! ~ * @ "
extern const char WordDelimiters[];
bool IsWordDelimiter(char c);
// The word holding the character at 1-based position `pos` of `text`, which is no delimiter: its
// first position and the position just after it, 1-based.
struct TWordBounds
{
    int From;
    int To;
};
TWordBounds WordAround(std::string_view text, int pos);

// --- widths and columns (tab size T; T <= 0 counts a TAB as one column) -------------------------
// Screen columns taken by at most n characters from a line start; stops at a zero byte.
int DisplayWidth(const char *s, int n, int tabSize);
// Characters consumed until the column reaches `width` or more; when the n characters (or the text
// up to a zero byte) end first, that length + 1.
int CharsThatFit(const char *s, int n, int width, int tabSize);
// Position after the last blank before position pos in s; pos itself when no blank precedes.
int WordStartBefore(const char *s, int pos);
// Length of the first piece of a text longer than `limit` (a line over the paragraph limit):
// cut just after the last blank within the first `limit` characters, or at `limit` when none. A
// text within the limit is one piece. Every loader and AppendParagraph cut by this one rule.
qsizetype FirstPieceLength(const char *text, qsizetype length, int limit);
// Pads s with `fill` up to `width` characters (nothing when it is already that long).
void PadString(std::string &s, int width, char fill = ' ');
// Offset just after the first LF among n characters; n when there is none.
int OffsetAfterLF(const char *s, int n);
// Display column of character position p in a line of n characters.
int ColumnOfPosition(const char *s, int n, int p, int tabSize);
// Character position of display column c in a line of n characters; a column inside a TAB's span
// maps to the TAB, columns past the end one position each.
int PositionOfColumn(const char *s, int n, int c, int tabSize);
