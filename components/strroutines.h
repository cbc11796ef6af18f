// Text routines on the program's 8-bit strings. Positions count from 1; no state is kept.
#pragma once

#include <QByteArray>

// True when text fits the picture mask. Codes: '#' optional sign, '0' required digit, '9'
// optional digit, '?' and '@' any character, 'A'/'a' required/optional letter or digit, 'C'/'c'
// required/optional letter, '\' next mask character literally and optionally, '|' next mask
// character literally and required; any other mask character fails. With maxLength above 0 only
// that many characters of the text are examined; with -1 a text that ends early fits only when
// the rest of the mask holds no required code. Example: "12/31/97" fits "00|/00|/00" with 8.
bool MatchMask(const QByteArray &text, const QByteArray &mask, int maxLength);

// Position of the first match of pattern ('?' matches any character) at or after |start|, or 0.
// A negative start compares letters without case.
int FindPosWild(const QByteArray &text, const QByteArray &pattern, int start);

// Number of characters of text from position start to its end that occur in set.
int CountCharsFrom(const QByteArray &text, const QByteArray &set, int start);

// Replaces every match of find ('?' matches any character, case counts) by replacement, going on
// after each inserted replacement. Nothing happens when find or replacement is empty.
void ReplaceAll(QByteArray &text, const QByteArray &find, const QByteArray &replacement);

// Replaces every oldChar by newChar.
void ReplaceChar(QByteArray &text, char oldChar, char newChar);
