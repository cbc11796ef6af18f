#include "platform/instance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

const char *const TInstanceGuard::MessageName = "TZK message";

namespace {

constexpr char Acknowledge = 'A';
// Far above any path; only the user can reach the socket, this only stops runaway input.
constexpr qint64 MaxMessageBytes = 1 << 20;
constexpr int ConnectWaitMs = 2000;

QString cleanKey(const QString &key)
{
    QString result;
    for (QChar c : key)
        result += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('.')
                          || c == QLatin1Char('_') || c == QLatin1Char('-')
                      ? c
                      : QLatin1Char('_');
    return result.isEmpty() ? QStringLiteral("zorvek32") : result;
}

// The folder of the lock and the socket: only a private one. In a shared folder with fixed names
// another user could hold the lock (no start) or listen in place of the socket (and read the
// names handed over).
QString instanceFolder(const QString &folder)
{
    const QString chosen =
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    return TInstanceGuard::isPrivateFolder(chosen) ? chosen : QString();
}

QString pathIn(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

} // namespace

bool TInstanceGuard::isPrivateFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid())
        return false;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    return (info.permissions() & others) == QFile::Permissions();
}

TInstanceGuard::TInstanceGuard(const QString &key, const QString &folder)
    : LockPath(pathIn(instanceFolder(folder), cleanKey(key) + QStringLiteral(".lock"))),
      ServerPath(pathIn(instanceFolder(folder), cleanKey(key) + QStringLiteral(".sock"))),
      Lock(LockPath)
{
    // A start may hold the lock for as long as its login dialog is open; only a lock whose owner
    // has died counts as stale.
    Lock.setStaleLockTime(0);
}

TInstanceGuard::~TInstanceGuard()
{
    if (Server)
        Server->close();
    release();
}

QString TInstanceGuard::defaultKey()
{
    const QString key = qEnvironmentVariable("ZORVEK_INSTANCE_KEY");
    return key.isEmpty() ? QStringLiteral("zorvek32") : key;
}

bool TInstanceGuard::acquire(int waitMs)
{
    if (!usable())
        return false;
    if (Lock.isLocked())
        return true;
    return Lock.tryLock(waitMs);
}

bool TInstanceGuard::holdsLock() const
{
    return Lock.isLocked();
}

void TInstanceGuard::release()
{
    if (Lock.isLocked())
        Lock.unlock();
}

THandOver TInstanceGuard::handOver(const QString &fileName, int answerWaitMs) const
{
    if (!usable())
        return THandOver::NoAnswer;
    QLocalSocket socket;
    socket.connectToServer(ServerPath);
    if (!socket.waitForConnected(ConnectWaitMs))
        return THandOver::NoInstance;

    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QByteArray(MessageName) << QFile::encodeName(fileName);
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(answerWaitMs))
        return socket.state() == QLocalSocket::UnconnectedState ? THandOver::NoInstance
                                                                 : THandOver::NoAnswer;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(answerWaitMs))
            return socket.state() == QLocalSocket::UnconnectedState ? THandOver::NoInstance
                                                                     : THandOver::NoAnswer;
    }
    char answer = 0;
    socket.getChar(&answer);
    socket.disconnectFromServer();
    return answer == Acknowledge ? THandOver::Delivered : THandOver::NoAnswer;
}

bool TInstanceGuard::listen()
{
    if (!usable())
        return false;
    if (Server && Server->isListening())
        return true;
    {
        // A live instance must never lose its socket to this start.
        QLocalSocket probe;
        probe.connectToServer(ServerPath);
        if (probe.waitForConnected(ConnectWaitMs)) {
            probe.abort();
            return false;
        }
    }
    QLocalServer::removeServer(ServerPath); // left behind by a run that crashed
    Server = std::make_unique<QLocalServer>();
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!Server->listen(ServerPath)) {
        Server.reset();
        return false;
    }
    QObject::connect(Server.get(), &QLocalServer::newConnection, Server.get(), [this] {
        while (QLocalSocket *socket = Server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket,
                             [this, socket] { readMessage(socket); });
            if (socket->bytesAvailable() > 0)
                readMessage(socket);
        }
    });
    return true;
}

bool TInstanceGuard::isListening() const
{
    return Server && Server->isListening();
}

void TInstanceGuard::readMessage(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > MaxMessageBytes) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_4);
    in.startTransaction();
    QByteArray name;
    QByteArray encodedFile;
    in >> name >> encodedFile;
    if (!in.commitTransaction())
        return; // wait for the rest
    if (name != MessageName) {
        socket->abort();
        return;
    }
    socket->putChar(Acknowledge);
    socket->flush();
    socket->disconnectFromServer();

    const QString fileName = QFile::decodeName(encodedFile);
    if (OnBringForward)
        OnBringForward();
    // The sender makes names absolute; a relative one would resolve against the wrong folder.
    if (!fileName.isEmpty() && QDir::isAbsolutePath(fileName) && OnFileName)
        OnFileName(fileName);
}
