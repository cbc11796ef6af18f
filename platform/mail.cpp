#include "platform/mail.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

TMailer::~TMailer()
{
    for (const QString &f : FFiles)
        QFile::remove(f);
}

QString TMailer::Tool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

bool TMailer::Send(const QByteArray &text)
{
    const QString tool = Tool();
    if (tool.isEmpty())
        return false;
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zorvek-mail-XXXXXX.txt"));
    file.setAutoRemove(false);
    if (!file.open())
        return false;
    FFiles << file.fileName();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(text) != text.size() || !file.flush())
        return false;
    file.close();

    QProcess process;
    process.setProgram(tool);
    process.setArguments({QStringLiteral("--attach"), file.fileName()});
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted() || !process.waitForFinished(TimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
