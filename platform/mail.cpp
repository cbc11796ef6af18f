#include "platform/mail.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

TMailer::TMailer() : FProcesses(std::make_unique<QObject>()) {}

TMailer::~TMailer()
{
    // Tools still running are ended before their files go; that is no failure to report.
    for (QProcess *p : FProcesses->findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        p->disconnect();
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(1000);
        }
    }
    FProcesses.reset();
    for (const QString &f : FFiles)
        QFile::remove(f);
}

QString TMailer::Tool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

int TMailer::Running() const
{
    int n = 0;
    for (const QProcess *p : FProcesses->findChildren<QProcess *>(Qt::FindDirectChildrenOnly))
        n += p->state() != QProcess::NotRunning;
    return n;
}

bool TMailer::Send(const QByteArray &text, std::function<void()> failed)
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

    auto *process = new QProcess(FProcesses.get());
    process->setProgram(tool);
    process->setArguments({QStringLiteral("--attach"), file.fileName()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    // Starting is quick (a fork and exec); only the tool's own run is left to the event loop.
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && failed)
            failed();
        process->deleteLater();
    });
    return true;
}
