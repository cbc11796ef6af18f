// Splits bytes read one buffer at a time into text lines, the way the searches read a text file:
// a line ends at LF, at CR LF or at a lone CR, and a CR LF pair that falls across two buffers is
// still one line end. Only the first Limit characters of a line are kept (the rest is skipped).
// A last line without a line end counts as a line; an empty input has no line.
//
// One object reads one file; it holds at most Limit bytes between calls. Any thread.
#pragma once

#include <QByteArray>

#include <functional>

class TLineSplitter
{
public:
    // Gets each line's kept characters; returning true ends the reading.
    using TOnLine = std::function<bool(const char *text, qsizetype length)>;

    explicit TLineSplitter(qsizetype limit) : Limit(limit) { Line.reserve(limit); }

    // The next buffer of the input; true when onLine ended the reading.
    bool Feed(const char *data, qsizetype n, const TOnLine &onLine);
    // The end of the input: hands over a last line without a line end. True when onLine ended
    // the reading.
    bool Finish(const TOnLine &onLine);

private:
    qsizetype Limit;
    QByteArray Line;     // the kept characters of the line being read
    bool InLine = false; // characters of that line were seen (it is still to be handed over)
    bool SkipLF = false; // the last buffer ended with CR: an LF first in the next one belongs to it
};
