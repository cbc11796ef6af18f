// Hands a text to the user's mail client as a new message (the client's own compose window lets
// the user address and send it), through the desktop's "xdg-email".
//
// The text is written to a temporary file, readable by its owner only, that goes to the client
// as an attachment; it never travels on a command line, where other users could read it and its
// size would be limited. The client may read the file after "xdg-email" has returned, so the
// files stay until the TMailer goes (the program's exit).
//
// Owned by the main window's mail command; user-interface thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TMailer
{
public:
    TMailer() = default;
    ~TMailer();
    TMailer(const TMailer &) = delete;
    TMailer &operator=(const TMailer &) = delete;

    // The tool's path on the PATH; empty when it is missing.
    static QString Tool();
    static bool Available() { return !Tool().isEmpty(); }

    // Starts a new message with text (bytes as they are) and waits for the tool to return; false
    // when the tool is missing, fails to start, times out or exits with an error.
    bool Send(const QByteArray &text);

    // Files written so far (kept until destruction).
    const QStringList &TempFiles() const { return FFiles; }
    // How long the tool may take to hand the message over.
    int TimeoutMs = 30000;

private:
    QStringList FFiles;
};
