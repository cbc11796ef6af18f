// A text big enough that opening it loads in the background and the load is still running when
// the test's next step comes: one CR LF line repeated to at least `size` bytes.
#pragma once

#include <QByteArray>

inline QByteArray LongLoadingText(qsizetype size = 40'000'000)
{
    QByteArray text;
    text.reserve(size + 64);
    while (text.size() < size)
        text += "a line of text that repeats and repeats\r\n";
    return text;
}
