// Lines as the searches read them: the three line ends, a CR LF pair cut by a buffer boundary,
// lines cut at the limit, a last line without an end, and a reading ended by its line handler.
#include "tools/search/linereader.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The lines of input, fed in pieces of at most `piece` bytes (0: all at once).
QList<QByteArray> linesOf(const QByteArray &input, qsizetype limit, qsizetype piece)
{
    QList<QByteArray> lines;
    const TLineSplitter::TOnLine collect = [&](const char *text, qsizetype n) {
        lines << QByteArray(text, n);
        return false;
    };
    TLineSplitter splitter(limit);
    const qsizetype step = piece > 0 ? piece : std::max<qsizetype>(input.size(), 1);
    for (qsizetype at = 0; at < input.size(); at += step)
        EXPECT_FALSE(splitter.Feed(input.constData() + at, std::min(step, input.size() - at), collect));
    EXPECT_FALSE(splitter.Finish(collect));
    return lines;
}

TEST(LineSplitter, LinesAreTheSameHoweverTheInputIsCut)
{
    struct Case
    {
        const char *Name;
        QByteArray Input;
        QList<QByteArray> Lines;
    };
    const Case cases[] = {
        {"empty input", "", {}},
        {"DOS lines", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"UNIX lines", "ab\ncd\n", {"ab", "cd"}},
        {"MAC lines", "ab\rcd\r", {"ab", "cd"}},
        {"last line without end", "ab\r\ncd", {"ab", "cd"}},
        {"empty lines kept", "\r\n\n\r\r\nx", {"", "", "", "", "x"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"long line cut at the limit", "0123456789\nab\n", {"01234", "ab"}},
        {"only a line end", "\r\n", {""}},
    };
    for (const Case &c : cases) {
        // Every size of piece puts the boundary at every place once, across each CR LF too.
        for (qsizetype piece : {0, 1, 2, 3, 4, 7}) {
            EXPECT_EQ(linesOf(c.Input, 5, piece), c.Lines) << c.Name << ", pieces of " << piece;
        }
    }
}

TEST(LineSplitter, TheHandlerEndsTheReading)
{
    int seen = 0;
    const TLineSplitter::TOnLine stopAtB = [&](const char *text, qsizetype n) {
        ++seen;
        return QByteArray(text, n) == "b";
    };
    TLineSplitter splitter(255);
    EXPECT_FALSE(splitter.Feed("a\r", 2, stopAtB));
    EXPECT_TRUE(splitter.Feed("\nb\r\nc\n", 6, stopAtB));
    EXPECT_EQ(seen, 2);

    // A last line without an end is handed over by Finish, and its answer returned.
    TLineSplitter last(255);
    seen = 0;
    EXPECT_FALSE(last.Feed("a\nb", 3, stopAtB));
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(last.Finish(stopAtB));
    EXPECT_EQ(seen, 2);
}

} // namespace
