// How GoogleTest prints Qt's strings in a failed assertion: as quoted text, as a reader compares
// it, rather than as the bytes of the object ("2-byte object <52-00>" per character). Part of the
// test programs' shared precompiled header, so that every test unit prints them alike.
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

namespace qtprint_detail {

// One character of a quoted string: quotes, backslashes and control characters escaped, and with
// octets outside ASCII as hex escapes (bytes of a code page are not UTF-8).
inline void PutQuoted(std::ostream &os, unsigned char c, bool hexAboveAscii)
{
    static const char Hex[] = "0123456789abcdef";
    switch (c) {
    case '"': os << "\\\""; return;
    case '\\': os << "\\\\"; return;
    case '\n': os << "\\n"; return;
    case '\r': os << "\\r"; return;
    case '\t': os << "\\t"; return;
    default: break;
    }
    if (c < 0x20 || c == 0x7f || (hexAboveAscii && c >= 0x80))
        os << "\\x" << Hex[c >> 4] << Hex[c & 0xf];
    else
        os << char(c);
}

} // namespace qtprint_detail

// "text", in UTF-8.
inline void PrintTo(const QString &s, std::ostream *os)
{
    if (s.isNull()) {
        *os << "null QString";
        return;
    }
    *os << '"';
    for (const char c : s.toUtf8())
        qtprint_detail::PutQuoted(*os, static_cast<unsigned char>(c), false);
    *os << '"';
}

// "bytes", with the bytes outside printable ASCII as \xHH.
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    if (b.isNull()) {
        *os << "null QByteArray";
        return;
    }
    *os << '"';
    for (const char c : b)
        qtprint_detail::PutQuoted(*os, static_cast<unsigned char>(c), true);
    *os << '"';
}
