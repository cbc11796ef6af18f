#pragma once
// One running editor per user. Start-ups are serialised by a lock on a file; the running instance
// listens on a local (Unix domain) socket for the "TZK message" of a later start, which asks it to
// come to the front and, when it carries a file name, to open that file. The message is two byte
// strings, each a 32-bit big-endian length and its bytes (the message name, the file name in the
// file system's encoding); the answer is one byte, 'A'. The socket is reached through the system's
// calls and a socket notifier: every start asks it, and a network library loaded for that would
// cost each start more than the asking does.
//
// A start-up goes:
//   TInstanceGuard guard;                     // key from ZORVEK_INSTANCE_KEY or the default
//   if (!guard.acquire()) return 0;            // another start holds the lock: end silently
//   if (guard.handOver(name) == THandOver::Delivered) return 0;
//   ... choose the configuration, create the main window ...
//   guard.listen(); guard.release();          // now later starts find this one

#include <QString>

#include <functional>
#include <memory>

class TInstanceServer;

enum class THandOver {
    NoInstance, // nothing listens: this start goes on and opens the file itself
    Delivered,  // the running instance took the message
    NoAnswer,   // something listens but did not confirm in time
};

class TInstanceGuard {
public:
    static constexpr int MutexWaitMs = 10000;
    static constexpr int AnswerWaitMs = 10000;
    static const char *const MessageName; // "TZK message"

    // key names the lock and socket (letters, digits, '.', '_' and '-'; others become '_');
    // folder holds them (empty: the user's runtime folder). A folder that is not private leaves
    // the guard unusable: it never takes the lock, hands over or listens.
    explicit TInstanceGuard(const QString &key = defaultKey(), const QString &folder = QString());
    ~TInstanceGuard();
    TInstanceGuard(const TInstanceGuard &) = delete;
    TInstanceGuard &operator=(const TInstanceGuard &) = delete;

    // "zorvek32", or the environment's ZORVEK_INSTANCE_KEY so that tests run side by side.
    static QString defaultKey();
    // A folder of the user's own that nobody else may enter or list.
    static bool isPrivateFolder(const QString &folder);
    // The lock and socket have a private folder.
    bool usable() const { return !LockPath.isEmpty(); }

    // Waits up to waitMs for the start-up lock.
    bool acquire(int waitMs = MutexWaitMs);
    bool holdsLock() const;
    // Lets the next start-up go on; the socket keeps listening.
    void release();

    // Asks a running instance to come to the front and to open fileName (an absolute path;
    // empty: only come to the front). Does not need the lock.
    THandOver handOver(const QString &fileName, int answerWaitMs = AnswerWaitMs) const;

    // Starts answering later starts. Call while holding the lock, so that a socket left by a
    // crashed run can be replaced safely. False when the socket cannot be set up.
    bool listen();
    bool isListening() const;

    QString lockFilePath() const { return LockPath; }
    QString serverPath() const { return ServerPath; }

    // The running instance's side: come to the front (restore when minimized) ...
    std::function<void()> OnBringForward;
    // ... and open this absolute file name (existing or not: the receiver decides).
    std::function<void(const QString &fileName)> OnFileName;

private:
    // A whole message arrived: the sender has had its answer.
    void messageReceived(const QByteArray &encodedFile);

    QString LockPath;
    QString ServerPath;
    int LockFd = -1; // open and locked while this start holds the lock
    std::unique_ptr<TInstanceServer> Server;
};
