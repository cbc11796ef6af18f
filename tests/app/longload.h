// Large files loading in the background, for the window tests.
#pragma once

#include "engine/editorwidget.h"
#include "engine/loadgate.h"
#include "mainwin/childwin.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>

// A text big enough that opening it loads in the background: one CR LF line repeated to at least
// `size` bytes. A test that acts during the load holds it open with a TLoadGate.
inline QByteArray LongLoadingText(qsizetype size = 4'000'000)
{
    QByteArray text;
    text.reserve(size + 64);
    while (text.size() < size)
        text += "a line of text that repeats and repeats\r\n";
    return text;
}

// How many paragraphs a load of `text` held at `bytes` has at most: the lines wholly before the
// gate and the one it cuts. A load that shows more has gone past the gate.
inline int ParasBeforeGate(const QByteArray &text, qint64 bytes)
{
    return int(text.left(bytes).count('\n')) + 1;
}

// Runs the event loop (which answers the loader's steps) until a load waits at the gate.
inline bool WaitUntilHeld(const TLoadGate &gate)
{
    return QTest::qWaitFor([&] { return gate.Held(); }, 60000);
}

// Runs the event loop until the document's background load has ended (its loader's steps are
// answered by the loop). False when the window went meanwhile or the load outlasted the deadline.
inline bool WaitForLoadEnd(TMDIChild *child, int timeoutMs = 120000)
{
    QPointer<TMDIChild> guard(child);
    QDeadlineTimer deadline(timeoutMs);
    while (guard && guard->LoadingInBackground() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return guard && !guard->LoadingInBackground();
}
