// Hands a text to the user's mail client as a new message (the client's own compose window lets
// the user address and send it), through the desktop's "xdg-email".
//
// The text is written to a temporary file, readable by its owner only, that goes to the client
// as an attachment; it never travels on a command line, where other users could read it and its
// size would be limited. The client may read the file after "xdg-email" has returned, so the
// files stay until the TMailer goes (the program's exit).
//
// The tool is never waited for: it may stay in the foreground for as long as a client it started
// keeps its compose window open. Send returns once the tool has started; when the tool later ends
// with an error the failure callback runs (from the event loop). A tool still running when the
// TMailer goes is ended; the client it started is not its to end and keeps running.
//
// Owned by the main window's mail command; user-interface thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

class TMailer
{
public:
    TMailer();
    ~TMailer();
    TMailer(const TMailer &) = delete;
    TMailer &operator=(const TMailer &) = delete;

    // The tool's path on the PATH; empty when it is missing.
    static QString Tool();
    static bool Available() { return !Tool().isEmpty(); }

    // Starts a new message with text (bytes as they are). False when the message could not be
    // handed over at all (tool missing, file not written, tool not started); failed runs later
    // when the tool ends with an error or crashes.
    bool Send(const QByteArray &text, std::function<void()> failed = {});

    // Files written so far (kept until destruction).
    const QStringList &TempFiles() const { return FFiles; }
    // Tools started and not yet ended.
    int Running() const;

private:
    QStringList FFiles;
    std::unique_ptr<QObject> FProcesses; // parent of the running tools
};
