// Hands a text to the user's mail client as a new message (the client's own compose window lets
// the user address and send it), through the desktop's "xdg-email".
//
// The text is written to a file in a private folder of its own (owner only), that goes to the
// client as an attachment; it never travels on a command line, where other users could read it
// and its size would be limited.
//
// The tool is never waited for and never ended by this program: it may stay in the foreground for
// as long as a client it started keeps its compose window open, and the user may quit the editor
// meanwhile. It runs under a small detached shell that keeps its messages and exit code beside the
// file. Send returns once that shell has started; when the tool later ends with an error, the
// failure callback runs (from the event loop) with the tool's own words and exit code.
//
// The file lives as long as either needs it: the client may read it after the tool has returned,
// so it stays while the TMailer lives (the program's run); a tool still running when the TMailer
// goes keeps its file, and the shell removes the folder once the tool has ended. (Each side marks
// its end before it looks for the other's mark, so exactly one of them, or both, remove it.)
//
// Owned by the main window's mail command; user-interface thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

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

    using TFailed = std::function<void(const QString &reason)>;

    // Starts a new message with text (bytes as they are). False when the message could not be
    // handed over at all (no tool, file not written, tool not started), with the reason in
    // LastError(); `failed` runs later when the tool ends with an error.
    bool Send(const QByteArray &text, TFailed failed = {});

    // Why the last Send returned false, in words for the user.
    const QString &LastError() const { return FLastError; }

    // Files handed over so far whose folders this TMailer still holds.
    QStringList TempFiles() const;
    // Tools started whose end has not been seen yet.
    int Running() const;

private:
    struct THandOver {
        QString Folder;   // private folder with the file, the tool's messages and its status
        QString File;
        TFailed Failed;
        bool Ended = false;
    };
    void poll();
    bool fail(const QString &reason);

    std::vector<THandOver> FSends;
    std::unique_ptr<QTimer> FPoll;
    QString FLastError;
};

// What a tool wrote to its error output, for a message box: whole when it is short; otherwise
// cut after the last whole word that fits in maxChars characters and maxLines lines, with "…" to
// show that more was said. `more` says that the output went on beyond `output` (read in part).
QString ToolWordsForMessage(const QByteArray &output, bool more = false, int maxChars = 400, int maxLines = 8);
