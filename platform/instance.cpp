#include "platform/instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// ---- The socket through the system's calls ------------------------------------------------------

// Closes a descriptor when it goes.
class TFd
{
public:
    explicit TFd(int fd = -1) : FFd(fd) {}
    ~TFd() { reset(); }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int get() const { return FFd; }
    int release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    void reset()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

private:
    int FFd;
};

// The socket's address; false when the path does not fit one.
bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits for the events on the descriptor until the deadline; false when it passed first.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 1 << 30)));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

enum class TConnect { Connected, NoListener, Busy };

// Connects the non-blocking socket, trying again up to the deadline while the listener's queue is
// full (a local socket does not go on connecting by itself).
TConnect connectTo(int fd, const QString &path, const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return TConnect::NoListener;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            return TConnect::Connected;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return TConnect::NoListener; // no file, no socket, nobody listening
        if (deadline.hasExpired())
            return TConnect::Busy;
        ::poll(nullptr, 0, int(qMin<qint64>(deadline.remainingTime(), 10)));
    }
}

void appendBytes(QByteArray &message, const QByteArray &bytes)
{
    const quint32 n = quint32(bytes.size());
    const char length[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    message.append(length, 4);
    message.append(bytes);
}

enum class TParse { Incomplete, Complete, Bad };

// Reads one byte string of the message from `at`; moves `at` past it when complete.
TParse takeBytes(const QByteArray &buffer, qsizetype &at, QByteArray &out)
{
    if (buffer.size() - at < 4)
        return TParse::Incomplete;
    const auto *p = reinterpret_cast<const unsigned char *>(buffer.constData() + at);
    const quint32 n = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    if (n == 0xFFFFFFFFu) { // a null string
        out.clear();
        at += 4;
        return TParse::Complete;
    }
    if (n > quint32(MaxMessageBytes))
        return TParse::Bad;
    if (buffer.size() - at - 4 < qsizetype(n))
        return TParse::Incomplete;
    out = buffer.mid(at + 4, qsizetype(n));
    at += 4 + qsizetype(n);
    return TParse::Complete;
}

} // namespace

// One later start's connection: its bytes are gathered until the message is whole.
class TInstanceConnection : public QObject
{
public:
    using TDelivered = std::function<void(const QByteArray &encodedFile)>;

    TInstanceConnection(int fd, TDelivered delivered, QObject *parent)
        : QObject(parent), FFd(fd), FNotifier(fd, QSocketNotifier::Read), FDelivered(std::move(delivered))
    {
        QObject::connect(&FNotifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    }
    ~TInstanceConnection() override { FNotifier.setEnabled(false); }

private:
    void finish()
    {
        FNotifier.setEnabled(false);
        FFd.reset();
        deleteLater();
    }

    void readAvailable()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(FFd.get(), chunk, sizeof chunk);
            if (n > 0) {
                FBuffer.append(chunk, qsizetype(n));
                if (FBuffer.size() > MaxMessageBytes)
                    return finish();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            return finish(); // the sender went away, or an error
        }
        qsizetype at = 0;
        QByteArray name, encodedFile;
        TParse parsed = takeBytes(FBuffer, at, name);
        if (parsed == TParse::Complete)
            parsed = takeBytes(FBuffer, at, encodedFile);
        if (parsed == TParse::Incomplete)
            return; // wait for the rest
        if (parsed == TParse::Bad || name != TInstanceGuard::MessageName)
            return finish();
        // The answer first: the sender's wait ends before this instance does what it was asked.
        const char answer = Acknowledge;
        (void)::send(FFd.get(), &answer, 1, MSG_NOSIGNAL);
        const TDelivered delivered = FDelivered;
        finish();
        delivered(encodedFile);
    }

    TFd FFd;
    QSocketNotifier FNotifier;
    TDelivered FDelivered;
    QByteArray FBuffer;
};

// The listening socket and its connections.
class TInstanceServer : public QObject
{
public:
    TInstanceServer(int fd, QString path, TInstanceConnection::TDelivered delivered)
        : FFd(fd), FPath(std::move(path)), FNotifier(fd, QSocketNotifier::Read), FDelivered(std::move(delivered))
    {
        QObject::connect(&FNotifier, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    }
    ~TInstanceServer() override
    {
        FNotifier.setEnabled(false);
        // The socket's file goes with the instance; its connections go as this object's children.
        ::unlink(QFile::encodeName(FPath).constData());
    }

private:
    void acceptAll()
    {
        for (;;) {
            const int fd = ::accept4(FFd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return; // none left (or none to be had now)
            }
            // Its notifier tells of what already came with the connection too.
            new TInstanceConnection(fd, FDelivered, this);
        }
    }

    TFd FFd;
    QString FPath;
    QSocketNotifier FNotifier;
    TInstanceConnection::TDelivered FDelivered;
};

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
{
    const QString chosen = instanceFolder(folder);
    LockPath = pathIn(chosen, cleanKey(key) + QStringLiteral(".lock"));
    ServerPath = pathIn(chosen, cleanKey(key) + QStringLiteral(".sock"));
}

TInstanceGuard::~TInstanceGuard()
{
    Server.reset();
    release();
}

QString TInstanceGuard::defaultKey()
{
    const QString key = qEnvironmentVariable("ZORVEK_INSTANCE_KEY");
    return key.isEmpty() ? QStringLiteral("zorvek32") : key;
}

// The lock is the system's lock on an open file, not the file's existence: it goes with its holder,
// so a start that crashed leaves nothing stale behind, and taking it writes nothing to the disk. A
// start may hold it for as long as its login dialog is open. The file itself stays: removing it
// while another start waits on it would let a third lock a new file of the same name.
bool TInstanceGuard::acquire(int waitMs)
{
    if (!usable())
        return false;
    if (LockFd >= 0)
        return true;
    TFd fd(::open(QFile::encodeName(LockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0)
        return false;
    const QDeadlineTimer deadline(qMax(waitMs, 0));
    for (;;) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            LockFd = fd.release();
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || deadline.hasExpired())
            return false;
        // The holder gives no sign when it lets go; a start waits seldom and briefly.
        ::poll(nullptr, 0, int(qMin<qint64>(deadline.remainingTime(), 10)));
    }
}

bool TInstanceGuard::holdsLock() const
{
    return LockFd >= 0;
}

void TInstanceGuard::release()
{
    if (LockFd < 0)
        return;
    ::close(LockFd); // closing the only descriptor of the open file lets the lock go
    LockFd = -1;
}

THandOver TInstanceGuard::handOver(const QString &fileName, int answerWaitMs) const
{
    if (!usable())
        return THandOver::NoAnswer;
    const TFd socket(newSocket());
    if (socket.get() < 0)
        return THandOver::NoInstance;
    switch (connectTo(socket.get(), ServerPath, QDeadlineTimer(ConnectWaitMs))) {
    case TConnect::Connected: break;
    case TConnect::NoListener: return THandOver::NoInstance;
    case TConnect::Busy: return THandOver::NoAnswer; // something listens but takes no one in
    }

    QByteArray message;
    appendBytes(message, QByteArray(MessageName));
    appendBytes(message, QFile::encodeName(fileName));
    const QDeadlineTimer writeDeadline(answerWaitMs);
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n = ::send(socket.get(), message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(socket.get(), POLLOUT, writeDeadline))
                return THandOver::NoAnswer;
            continue;
        }
        return THandOver::NoInstance; // the other side went away
    }

    const QDeadlineTimer answerDeadline(answerWaitMs);
    char answer = 0;
    for (;;) {
        const ssize_t n = ::read(socket.get(), &answer, 1);
        if (n == 1)
            break;
        if (n == 0)
            return THandOver::NoInstance; // closed without an answer
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return THandOver::NoInstance;
        if (!waitFor(socket.get(), POLLIN, answerDeadline))
            return THandOver::NoAnswer;
    }
    return answer == Acknowledge ? THandOver::Delivered : THandOver::NoAnswer;
}

bool TInstanceGuard::listen()
{
    if (!usable())
        return false;
    if (Server)
        return true;
    sockaddr_un address;
    if (!socketAddress(ServerPath, address))
        return false;
    {
        // A live instance must never lose its socket to this start.
        const TFd probe(newSocket());
        if (probe.get() < 0 || connectTo(probe.get(), ServerPath, QDeadlineTimer(ConnectWaitMs)) != TConnect::NoListener)
            return false;
    }
    ::unlink(address.sun_path); // left behind by a run that crashed
    TFd socket(newSocket());
    if (socket.get() < 0)
        return false;
    // The folder is the user's alone, so nobody else reaches the socket before its mode is set;
    // the mode keeps it so should the folder ever be opened.
    if (::bind(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return false;
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), SOMAXCONN) != 0) {
        ::unlink(address.sun_path);
        return false;
    }
    Server = std::make_unique<TInstanceServer>(socket.release(), ServerPath,
                                               [this](const QByteArray &encodedFile) { messageReceived(encodedFile); });
    return true;
}

bool TInstanceGuard::isListening() const
{
    return bool(Server);
}

void TInstanceGuard::messageReceived(const QByteArray &encodedFile)
{
    const QString fileName = QFile::decodeName(encodedFile);
    if (OnBringForward)
        OnBringForward();
    // The sender makes names absolute; a relative one would resolve against the wrong folder.
    if (!fileName.isEmpty() && QDir::isAbsolutePath(fileName) && OnFileName)
        OnFileName(fileName);
}
