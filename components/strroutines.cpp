/*
 * ASCII-only letter, digit and upper-case helpers serve the mask matcher and the wildcard finder.
 * ReplaceAll drives FindPosWild with 1-based positions and resumes after each replacement.
 */
#include "components/strroutines.h"

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

} // namespace

bool MatchMask(const QByteArray &text, const QByteArray &mask, int maxLength)
{
    if (text.isEmpty() || mask.isEmpty())
        return false;
    const qsizetype examined = maxLength > 0 && maxLength < text.size() ? maxLength : text.size();
    qsizetype mi = 0, ti = 0;
    bool consumed = false;
    // Required codes (0, A, C, |) fail at once on a mismatch. Optional ones leave ti where it is,
    // so the same text character is tried against the next mask code.
    while (mi < mask.size() && ti < examined) {
        const char m = mask[mi];
        const char t = text[ti];
        switch (m) {
        case '#': consumed = t == '-' || t == '+'; break;
        case '0': if (!isDigit(t)) return false; consumed = true; break;
        case '9': consumed = isDigit(t); break;
        case '?': case '@': consumed = true; break;
        case 'A': if (!isLetter(t) && !isDigit(t)) return false; consumed = true; break;
        case 'C': if (!isLetter(t)) return false; consumed = true; break;
        case 'a': consumed = isLetter(t) || isDigit(t); break;
        case 'c': consumed = isLetter(t); break;
        case '\\':
            if (++mi >= mask.size())
                return false;
            consumed = t == mask[mi];
            break;
        case '|':
            if (++mi >= mask.size() || t != mask[mi])
                return false;
            consumed = true;
            break;
        default: return false;
        }
        if (consumed)
            ++ti;
        ++mi;
    }
    // The last mask code tried must have used a character. Example: "1a" against "09": 0 takes 1,
    // 9 skips a, then the mask ends, so there is no fit.
    if (!consumed)
        return false;
    if (ti >= examined) { // the text was used up (first, or together with the mask)
        // Any maxLength other than -1, zero included, accepts a text that is used up before its
        // mask.
        if (maxLength != -1)
            return true;
        for (qsizetype i = mi; i < mask.size(); ++i)
            if (QByteArrayView("AC0?|").contains(mask[i]))
                return false;
        return true;
    }
    // The mask was used up first: only blanks may follow in the examined text.
    for (qsizetype i = ti; i < examined; ++i)
        if (text[i] != ' ')
            return false;
    return true;
}

int FindPosWild(const QByteArray &text, const QByteArray &pattern, int start)
{
    if (text.isEmpty() || pattern.isEmpty() || start == 0)
        return 0;
    // Example: text "abcab", pattern "a?", start 2: positions 2 and 3 fail on the first character
    // and position 4 fits, so the result is 4. A pattern longer than the text leaves last below
    // first and gives 0.
    const bool noCase = start < 0;
    const qsizetype first = noCase ? -qsizetype(start) : start;
    const qsizetype last = text.size() - pattern.size() + 1; // last position where it fits
    if (first > text.size() || first > last)
        return 0;
    for (qsizetype p = first; p <= last; ++p) {
        bool fits = true;
        for (qsizetype i = 0; i < pattern.size() && fits; ++i) {
            const char pc = pattern[i];
            const char tc = text[p - 1 + i];
            // Without case, only letters of the text are folded. '?' always matches, so a literal
            // '?' cannot be searched for.
            fits = pc == '?' || pc == tc || (noCase && isLetter(tc) && upper(tc) == upper(pc));
        }
        if (fits)
            return int(p);
    }
    return 0;
}

int CountCharsFrom(const QByteArray &text, const QByteArray &set, int start)
{
    if (text.isEmpty() || set.isEmpty() || start < 1 || start > text.size())
        return 0;
    int n = 0;
    for (qsizetype i = start - 1; i < text.size(); ++i)
        if (set.contains(text[i]))
            ++n;
    return n;
}

void ReplaceAll(QByteArray &text, const QByteArray &find, const QByteArray &replacement)
{
    if (find.isEmpty() || replacement.isEmpty())
        return;
    qsizetype from = 1;
    while (from <= text.size()) {
        const int p = FindPosWild(text, find, int(from));
        if (p == 0)
            break;
        text.replace(p - 1, find.size(), replacement);
        // Example: "aXa", replacing "a" by "bb": the match at 1 gives "bbXa" and from 3; the match
        // at 4 gives "bbXbb" and from 6, past the end. A replacement that holds find is therefore
        // never matched again.
        from = p + replacement.size();
    }
}

void ReplaceChar(QByteArray &text, char oldChar, char newChar)
{
    if (text.isEmpty() || oldChar == newChar)
        return;
    text.replace(oldChar, newChar);
}
