/*
 * Counts words line by line; the global keeps the last statistics result for the print preview.
 */
#include "mainwin/wordcount.h"

#include "engine/textwriter.h"

int WordCount = 0;

int CountWords(TLineSource &lines)
{
    int words = 0;
    const qint64 count = lines.LineCount();
    for (qint64 i = 0; i < count; ++i) {
        const QByteArrayView line = lines.Line(i);
        bool inWord = false;
        for (char c : line) {
            const bool blank = c == ' ';
            // A word counts at its first non-blank: "ab  c" gives 2. Lines never join, so a word
            // split across two lines counts twice.
            if (!blank && !inWord)
                ++words;
            inWord = !blank;
        }
    }
    return words;
}
