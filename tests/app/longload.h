// Large files loading in the background, for the window tests.
#pragma once

#include "engine/editorwidget.h"
#include "mainwin/childwin.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>

// A text big enough that opening it loads in the background and the load is still running when
// the test's next step comes: one CR LF line repeated to at least `size` bytes.
inline QByteArray LongLoadingText(qsizetype size = 40'000'000)
{
    QByteArray text;
    text.reserve(size + 64);
    while (text.size() < size)
        text += "a line of text that repeats and repeats\r\n";
    return text;
}

// Runs the event loop until the document's background load ends, pressing Down once in its first
// pane as soon as the text has grown past a screenful's start, as a user reading along would.
// Returns whether the key was pressed before the load ended.
inline bool PressDownWhileLoading(TMDIChild &child)
{
    bool moved = false;
    while (child.LoadingInBackground()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!moved && child.Editor().LineCount() > 10) {
            QTest::keyClick(child.Editor1, Qt::Key_Down);
            moved = true;
        }
    }
    return moved;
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
