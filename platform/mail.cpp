#include "platform/mail.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const char AttachmentName[] = "zorvek-mail.txt";
const char MessagesName[] = "messages"; // what the tool wrote to its error output
const char StatusName[] = "status";     // its exit code, once it has ended
const char ReleasedName[] = "released"; // the editor no longer needs the folder

// The tool's words are shown in a message box: a few lines at most. More than is shown is read,
// so that a cut is known as one.
constexpr int MessageLimit = 4096;

// $1 tool, $2 file, $3 folder. Hangups are ignored (by the tool too), so that the session's end
// does not take the compose window with it. The status is renamed into place: whoever sees it
// sees all of it. After it, the shell removes the folder when the editor has let it go.
const char Supervisor[] = "trap '' HUP\n"
                          "\"$1\" --attach \"$2\" </dev/null >/dev/null 2>\"$3/messages\"\n"
                          "echo $? >\"$3/status.new\" && mv -f \"$3/status.new\" \"$3/status\"\n"
                          "if [ -e \"$3/released\" ]; then rm -rf \"$3\"; fi\n";

QByteArray readSmall(const QString &path, qint64 limit)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(limit) : QByteArray();
}

} // namespace

TMailer::TMailer() : FPoll(std::make_unique<QTimer>())
{
    FPoll->setInterval(100);
    QObject::connect(FPoll.get(), &QTimer::timeout, FPoll.get(), [this] { poll(); });
}

TMailer::~TMailer()
{
    FPoll->stop();
    for (const THandOver &s : FSends) {
        // Marked first, looked at second; the shell does the same in the other order. A tool
        // still running keeps its file (the shell removes it after the tool's end).
        QFile released(s.Folder + QLatin1Char('/') + QLatin1String(ReleasedName));
        if (released.open(QIODevice::WriteOnly))
            released.close();
        if (QFile::exists(s.Folder + QLatin1Char('/') + QLatin1String(StatusName)))
            QDir(s.Folder).removeRecursively();
    }
}

QString TMailer::Tool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

QStringList TMailer::TempFiles() const
{
    QStringList files;
    for (const THandOver &s : FSends)
        files << s.File;
    return files;
}

int TMailer::Running() const
{
    int n = 0;
    for (const THandOver &s : FSends)
        n += !s.Ended;
    return n;
}

bool TMailer::fail(const QString &reason)
{
    FLastError = reason;
    return false;
}

bool TMailer::Send(const QByteArray &text, TFailed failed)
{
    FLastError.clear();
    const QString tool = Tool();
    if (tool.isEmpty())
        return fail(QStringLiteral("No mail program is set up: the desktop's \"xdg-email\" was not found."));
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zorvek-mail-XXXXXX"));
    if (!folder.isValid())
        return fail(QStringLiteral("Unable to create a folder in %1: %2")
                        .arg(QDir::toNativeSeparators(QDir::tempPath()), folder.errorString()));
    const QString file = folder.filePath(QLatin1String(AttachmentName));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || out.write(text) != text.size() || !out.flush() || out.error() != QFileDevice::NoError) {
        return fail(QStringLiteral("Unable to write %1: %2").arg(QDir::toNativeSeparators(file), out.errorString()));
    }
    out.close();

    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/sh"));
    shell.setArguments({QStringLiteral("-c"), QString::fromLatin1(Supervisor), QStringLiteral("zorvek-mail"), tool,
                        file, folder.path()});
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    if (!shell.startDetached())
        return fail(QStringLiteral("Unable to start %1: %2").arg(tool, shell.errorString()));
    // From here the folder is the shell's and ours together.
    folder.setAutoRemove(false);
    FSends.push_back({folder.path(), file, std::move(failed), false});
    FPoll->start();
    return true;
}

void TMailer::poll()
{
    // Callbacks may send again: the hand-overs that ended are collected first.
    std::vector<std::pair<TFailed, QString>> failures;
    bool waiting = false;
    for (THandOver &s : FSends) {
        if (s.Ended)
            continue;
        const QString status = s.Folder + QLatin1Char('/') + QLatin1String(StatusName);
        if (!QFile::exists(status)) {
            waiting = true;
            continue;
        }
        s.Ended = true;
        bool ok = false;
        const int code = readSmall(status, 32).trimmed().toInt(&ok);
        if (ok && code == 0)
            continue;
        const QByteArray output = readSmall(s.Folder + QLatin1Char('/') + QLatin1String(MessagesName), MessageLimit + 1);
        const QString said = ToolWordsForMessage(output.left(MessageLimit), output.size() > MessageLimit);
        QString reason = QStringLiteral("\"xdg-email\" ended with exit code %1").arg(ok ? QString::number(code)
                                                                                    : QStringLiteral("(unknown)"));
        reason += said.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + said;
        if (s.Failed)
            failures.emplace_back(s.Failed, reason);
    }
    if (!waiting)
        FPoll->stop();
    for (const auto &[failedFn, reason] : failures)
        failedFn(reason);
}

QString ToolWordsForMessage(const QByteArray &output, bool more, int maxChars, int maxLines)
{
    QString text = QString::fromLocal8Bit(output);
    text.remove(QLatin1Char('\r'));
    bool cut = more;
    // Output read only in part may end inside a word (or a character): that word is not shown.
    if (more) {
        qsizetype blank = text.size();
        while (blank > 0 && !text.at(blank - 1).isSpace())
            --blank;
        if (blank > 0)
            text.truncate(blank);
    }
    text = text.trimmed();
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > maxLines) {
        lines = lines.mid(0, maxLines);
        cut = true;
    }
    text = lines.join(QLatin1Char('\n'));
    if (text.size() > maxChars) {
        // After the last whole word that fits; a single word longer than that is cut where it
        // must be.
        qsizetype end = maxChars;
        while (end > 0 && !text.at(end).isSpace())
            --end;
        if (end < maxChars / 2)
            end = text.at(maxChars - 1).isHighSurrogate() ? maxChars - 1 : maxChars;
        text.truncate(end);
        cut = true;
    }
    if (!cut)
        return text;
    // The mark follows the last word shown directly, so that it reads as "more was said".
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text + QChar(0x2026);
}
