/*
 * Keeps per-user settings as a tree of keys holding named dword, string and binary values, stored
 * in one text file of bracketed key paths followed by quoted "name"=value lines. TRegKey and
 * TRegTree hold the tree in memory and convert it to and from that text. A TRegIniStore handle
 * reads the tree when it is made, applies each write to its own tree at once and records it as an
 * Op in its journal. Flush replays the journal on a fresh read of the file under a lock file and
 * replaces the file. An open TBatch collects the journals of its thread's handles so they reach
 * the file in one write. A single-entry cache of the last parsed file, guarded by its mutex,
 * spares repeated parses.
 */
#include "platform/registry.h"

#include "platform/safewrite.h"

#include "platform/prompts.h"

#include <QApplication>
#include <QThread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <algorithm>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// First line of every serialized file; Parse ignores it, like any line that starts with neither
// '[' nor '"'.
constexpr char Header[] = "Zorvek Edit registry store 1";
// How long writeJournal waits for another holder to release the lock file before throwing.
constexpr int LockWaitMs = 10000;

// Every key and value lookup goes through this, which is why "WordWrap" and "wordwrap" name the
// same entry.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Escapes per UTF-8 byte; the escapes are all single ASCII bytes, so multibyte characters pass
// through untouched. Example: a"b becomes "a\"b" and a line break becomes the two characters \n,
// which keeps each value on one line of the file.
QByteArray quote(const QString &s)
{
    QByteArray out = "\"";
    for (char c : s.toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    return out + '"';
}

// Reads a quoted text at pos (which holds '"'); pos ends after the closing quote.
bool unquote(const QByteArray &line, qsizetype &pos, QString &out)
{
    // pos must point at the opening quote; a line without one fails without consuming anything.
    if (pos >= line.size() || line[pos] != '"')
        return false;
    QByteArray raw;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            out = QString::fromUtf8(raw);
            return true;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            const char e = line[++pos];
            raw += e == 'n' ? '\n' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
        } else {
            raw += c;
        }
    }
    // Reached when no unescaped closing quote appears before the end of the line.
    return false;
}

QByteArray formatValue(const TRegValue &v)
{
    QByteArray out = quote(v.Name) + '=';
    switch (v.Kind) {
    case TRegValue::Type::Dword:
        // Written as eight lowercase hex digits of the unsigned bit pattern. Example: -1 becomes
        // dword:ffffffff and 1 becomes dword:00000001.
        out += "dword:" + QByteArray::number(quint32(v.Dword), 16).rightJustified(8, '0');
        break;
    case TRegValue::Type::String:
        out += quote(v.Text);
        break;
    case TRegValue::Type::Binary: {
        out += "hex:";
        // Bytes as two hex digits separated by commas, such as 0a,ff; an empty array leaves just
        // "hex:".
        out += v.Data.toHex(',');
        break;
    }
    }
    return out;
}

bool parseValue(const QByteArray &line, TRegValue &v)
{
    qsizetype pos = 0;
    // A value line must begin with a quoted name immediately followed by '='.
    if (!unquote(line, pos, v.Name) || pos >= line.size() || line[pos] != '=')
        return false;
    const QByteArray rest = line.mid(pos + 1);
    if (rest.startsWith("dword:")) {
        bool ok = false;
        // The digits are read as unsigned and then cast, so ffffffff reads back as -1, matching
        // formatValue. Text that is not hex makes the whole line fail and be skipped.
        const quint32 d = rest.mid(6).toUInt(&ok, 16);
        if (!ok)
            return false;
        v.Kind = TRegValue::Type::Dword;
        v.Dword = std::int32_t(d);
        return true;
    }
    if (rest.startsWith("hex:")) {
        QByteArray digits = rest.mid(4);
        // The commas are removed so fromHex sees a plain run of digits.
        digits.replace(',', "");
        v.Kind = TRegValue::Type::Binary;
        v.Data = QByteArray::fromHex(digits);
        return true;
    }
    // Anything after '=' that is neither dword: nor hex: must be a quoted string; otherwise the
    // line is rejected.
    qsizetype p = 0;
    v.Kind = TRegValue::Type::String;
    return unquote(rest, p, v.Text);
}

void serializeKey(const TRegKey &key, const QString &path, QByteArray &out)
{
    // The root has no header line and none of its values are written, so only paths of real keys
    // appear in the file; Parse likewise never gives the root values.
    if (!path.isEmpty()) {
        out += "\n[" + path.toUtf8() + "]\n";
        for (const auto &v : key.Values)
            out += formatValue(v) + '\n';
    }
    // Depth-first in stored order. Each subkey's path is its parent's path plus a backslash and
    // its name, so root → Software → A gives [Software] and then [Software\A].
    for (const auto &sub : key.SubKeys)
        serializeKey(*sub, path.isEmpty() ? sub->Name : path + '\\' + sub->Name, out);
}

} // namespace

// ---- TRegKey --------------------------------------------------------------------------------

TRegKey *TRegKey::Find(const QString &name) const
{
    // Returns the first case-insensitive match. FindOrAdd never adds a second spelling of an
    // existing name, so for trees built here that match is the only one.
    for (const auto &k : SubKeys)
        if (sameName(k->Name, name))
            return k.get();
    return nullptr;
}

TRegKey *TRegKey::FindOrAdd(const QString &name)
{
    if (TRegKey *k = Find(name))
        return k;
    // A new key goes to the end, which is how keys keep the order they were first written in.
    SubKeys.push_back(std::make_unique<TRegKey>());
    SubKeys.back()->Name = name;
    return SubKeys.back().get();
}

TRegValue *TRegKey::FindValue(const QString &name)
{
    for (auto &v : Values)
        if (sameName(v.Name, name))
            return &v;
    return nullptr;
}

const TRegValue *TRegKey::FindValue(const QString &name) const
{
    // The non-const overload only searches, so casting away const here changes nothing.
    return const_cast<TRegKey *>(this)->FindValue(name);
}

void TRegKey::SetValue(const TRegValue &v)
{
    if (TRegValue *old = FindValue(v.Name)) {
        // The stored spelling is saved before the whole value is overwritten and then restored.
        // Example: with "WordWrap" stored, writing "wordwrap" replaces the type and data in place
        // but the entry stays "WordWrap".
        const QString spelling = old->Name;
        *old = v;
        old->Name = spelling;
    } else {
        Values.push_back(v);
    }
}

bool TRegKey::RemoveValue(const QString &name)
{
    for (auto it = Values.begin(); it != Values.end(); ++it)
        if (sameName(it->Name, name)) {
            // Only the first match is erased; returns false when no value had that name.
            Values.erase(it);
            return true;
        }
    return false;
}

bool TRegKey::RemoveSubKey(const QString &name)
{
    for (auto it = SubKeys.begin(); it != SubKeys.end(); ++it)
        if (sameName((*it)->Name, name)) {
            // Erasing the unique_ptr frees the whole subtree below it.
            SubKeys.erase(it);
            return true;
        }
    return false;
}

// ---- TRegTree -------------------------------------------------------------------------------

TRegTree::TRegTree() : FRoot(std::make_unique<TRegKey>()) {}

QStringList TRegTree::SplitPath(const QString &path)
{
    // Leading, trailing and doubled backslashes give no empty parts, so "\A\\B\" and "A\B" split
    // alike into [A, B].
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

TRegKey *TRegTree::FindKey(const QStringList &path) const
{
    // An empty path yields the root. The walk stops at the first missing part.
    TRegKey *k = FRoot.get();
    for (const auto &part : path)
        if (!(k = k->Find(part)))
            return nullptr;
    return k;
}

TRegKey *TRegTree::CreateKey(const QStringList &path)
{
    // Checked before anything is added, so a refused path leaves no partial chain of keys behind.
    // An empty path returns the root itself.
    if (path.size() > MaxKeyDepth)
        return nullptr;
    TRegKey *k = FRoot.get();
    for (const auto &part : path)
        k = k->FindOrAdd(part);
    return k;
}

bool TRegTree::DeleteKey(const QStringList &path)
{
    if (path.isEmpty())
        return false; // the root itself stays
    // Finds the parent of the last part. A missing parent or a missing last part both give false.
    TRegKey *parent = FindKey(path.mid(0, path.size() - 1));
    return parent && parent->RemoveSubKey(path.last());
}

namespace {

std::unique_ptr<TRegKey> copyKey(const TRegKey &key)
{
    // Recurses once per level. Trees built through CreateKey stay within MaxKeyDepth levels, which
    // bounds this recursion.
    auto copy = std::make_unique<TRegKey>();
    copy->Name = key.Name;
    copy->Values = key.Values;
    copy->SubKeys.reserve(key.SubKeys.size());
    for (const std::unique_ptr<TRegKey> &sub : key.SubKeys)
        copy->SubKeys.push_back(copyKey(*sub));
    return copy;
}

} // namespace

TRegTree TRegTree::Copy() const
{
    TRegTree copy;
    // Replaces the empty root that the default constructor made with a deep copy, so the two trees
    // share no keys.
    copy.FRoot = copyKey(*FRoot);
    return copy;
}

QByteArray TRegTree::Serialize() const
{
    QByteArray out = QByteArray(Header) + '\n';
    serializeKey(*FRoot, QString(), out);
    return out;
}

TRegTree TRegTree::Parse(const QByteArray &text, QStringList *refused)
{
    TRegTree tree;
    TRegKey *current = nullptr;
    // Splits on '\n' and drops a trailing '\r', so files with CRLF line endings parse the same.
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[')) {
            // Uses the last ']' so a key name holding ']' still parses. A '[' line without one
            // resets current, and the value lines after it are dropped.
            const qsizetype end = line.lastIndexOf(']');
            current = nullptr;
            if (end > 0) {
                const QString path = QString::fromUtf8(line.mid(1, end - 1));
                current = tree.CreateKey(SplitPath(path));
                if (!current && refused)
                    refused->append(path.left(80) + QStringLiteral("..."));
            }
            // A header with an empty path, such as "[]", resolves to the root. Clearing current
            // keeps values out of the root, which serializeKey never writes.
            if (current == tree.FRoot.get())
                current = nullptr;
        } else if (current && line.startsWith('"')) {
            TRegValue v;
            if (parseValue(line, v))
                current->SetValue(v);
        }
    }
    return tree;
}

// ---- TRegIniStore ---------------------------------------------------------------------------

struct TRegIniStore::Op
{
    // Journal entry: one mutation, replayed in order on the handle's tree, on a batch or on the
    // file's current contents.
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind What;
    QStringList Path;
    // The path is already absolute, resolved against the handle's current key when the op was
    // recorded.
    TRegValue Value; // SetValue: the value; DeleteValue: its Name
};

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives empty bytes, which Parse turns into an empty tree.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The settings file as last read and parsed, kept for the handles that follow: a start opens a
// handle per group of settings, and each parsed the whole file again. A handle gets a copy of the
// tree while the file is still the one that was read (same inode, size, modification and change
// times). The file's times come from a clock that advances in ticks, so a file changed less than
// a tick before it was read could be changed again within the same tick unseen: such a file is
// not kept until it has aged.
struct TFileIdentity
{
    // The fields start as values that no file produces (size -1), so a default identity never
    // equals one taken from a real file.
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    timespec Modified{}, Changed{};

    static bool Of(int fd, TFileIdentity &id)
    {
        struct stat st{};
        if (::fstat(fd, &st) != 0)
            return false;
        // The same fields are taken from an open descriptor, so what was read can be checked
        // against the very file that was opened.
        id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
        return true;
    }
    static bool Of(const QString &path, TFileIdentity &id)
    {
        struct stat st{};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return false;
        id = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
        return true;
    }
    bool operator==(const TFileIdentity &o) const
    {
        const auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return Device == o.Device && Inode == o.Inode && Size == o.Size && same(Modified, o.Modified)
               && same(Changed, o.Changed);
    }
    // Changed long enough ago that a change from now on gives it other times.
    bool Settled() const
    {
        // Example: a file last changed 50 ms before it was read is too fresh and is parsed again
        // next time; one changed 200 ms before is kept.
        constexpr long long SettleNs = 100'000'000; // several ticks of the file system's clock
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const auto ns = [](const timespec &t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; };
        return ns(now) - std::max(ns(Modified), ns(Changed)) > SettleNs;
    }
};

struct TParsedFile
{
    QString Path;
    TFileIdentity Identity;
    QByteArray Text;
    TRegTree Tree;
    QStringList Refused;
};

// Guards parsedFile, whose single entry is shared by every handle and by every thread of the
// process.
QMutex parsedLock;
std::unique_ptr<TParsedFile> parsedFile; // the settings file is the one a process reads

// The file's bytes and their tree (a copy of its own); the keys refused while parsing added to
// `refused`.
TRegTree readTree(const QString &path, QByteArray *text, QStringList *refused)
{
    // The cheap path: stat the path and, if it matches the kept file exactly, return a copy of its
    // tree without opening or parsing the file.
    TFileIdentity before;
    if (TFileIdentity::Of(path, before)) {
        QMutexLocker locked(&parsedLock);
        if (parsedFile && parsedFile->Path == path && parsedFile->Identity == before) {
            if (text)
                *text = parsedFile->Text;
            if (refused)
                *refused += parsedFile->Refused;
            // The caller gets its own copy, because each handle changes its tree freely.
            return parsedFile->Tree.Copy();
        }
    }
    QFile f(path);
    QByteArray bytes;
    TFileIdentity read;
    bool known = false;
    if (f.open(QIODevice::ReadOnly)) {
        known = TFileIdentity::Of(f.handle(), read);
        bytes = f.readAll();
        TFileIdentity after;
        // Kept only when the descriptor's identity was the same before and after reading, and the
        // file had settled. A change during the read or a very fresh file is parsed but not kept.
        known = known && TFileIdentity::Of(f.handle(), after) && after == read && read.Settled();
    }
    QStringList parseRefused;
    TRegTree tree = TRegTree::Parse(bytes, &parseRefused);
    if (known) {
        auto kept = std::make_unique<TParsedFile>();
        kept->Path = path;
        kept->Identity = read;
        kept->Text = bytes;
        // The kept tree is a separate copy, so the tree returned to this caller can change without
        // affecting what later readers get.
        kept->Tree = tree.Copy();
        kept->Refused = parseRefused;
        QMutexLocker locked(&parsedLock);
        parsedFile = std::move(kept);
    }
    if (text)
        *text = bytes;
    if (refused)
        *refused += parseRefused;
    return tree;
}

bool onGuiThread()
{
    // Requires a QApplication (a plain core application has no windows) and the thread that owns
    // it, so message boxes are shown only where widgets may be used.
    return qobject_cast<QApplication *>(QCoreApplication::instance())
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Said once per file and process: every store handle reads the same file again.
void reportRefusedKeys(const QString &file, const QStringList &refused)
{
    // Function-local statics shared by all threads. The file name is marked before the warning is
    // shown, and the box is shown after the lock is released, so a modal box blocks no other
    // thread.
    static QMutex lock;
    static QSet<QString> said;
    {
        QMutexLocker locked(&lock);
        if (said.contains(file))
            return;
        said.insert(file);
    }
    const QString text = QStringLiteral("The settings file %1 holds %2 key(s) nested deeper than %3 levels. "
                                        "They were skipped; the rest of the settings was read.")
                             .arg(QDir::toNativeSeparators(file))
                             .arg(refused.size())
                             .arg(TRegTree::MaxKeyDepth);
    // A message box on the GUI thread, otherwise a qWarning line.
    if (onGuiThread())
        Prompts().messageBox(QStringLiteral("Warning!"), text, mtWarning, mbOK);
    else
        qWarning("%s", qPrintable(text));
}

// A save that nobody is left to be told by a throw: the user is, where a window can say it.
void tellUnsaved(const std::exception &e)
{
    // If showing the box throws in turn, the error still reaches the log below instead of escaping
    // a destructor.
    if (onGuiThread()) {
        try {
            Prompts().messageBox(DefaultCaption(mtError), QString::fromLocal8Bit(e.what()), mtError, mbOK);
            return;
        } catch (const std::exception &) {
        }
    }
    qWarning("Registry store not saved: %s", e.what());
}

// Why the lock file cannot be made where the lock took none: it is made here the way the lock
// makes it (created, then written), and the system's answer read. 0 when that worked.
int lockFileProblem(const QString &lockPath)
{
    // O_EXCL makes an existing lock file fail with EEXIST, which lockFailureText reads as a holder
    // being present.
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    // A short write is reported as ENOSPC, because a full disk shows up that way when only a
    // little space is left.
    const QByteArray probe(256, 'x'); // more than a lock's process id, program and host
    int err = 0;
    const ssize_t n = ::write(fd, probe.constData(), size_t(probe.size()));
    if (n < 0)
        err = errno;
    else if (n < probe.size())
        err = ENOSPC;
    ::close(fd);
    ::unlink(name.constData());
    return err;
}

// The lock's failure in the user's words: who holds it, or why it cannot be taken.
std::string lockFailureText(const QLockFile &lock, const QString &storePath)
{
    // Only called after tryLock has failed.
    const QString store = QDir::toNativeSeparators(storePath);
    int err = 0;
    if (lock.error() != QLockFile::LockFailedError) {
        // For any error other than a held lock, the lock file is made by hand to learn the
        // system's reason. If that works, the lock's own error is mapped to EACCES or EIO so a
        // reason is always given.
        err = lockFileProblem(storePath + QStringLiteral(".lock"));
        if (err == 0)
            err = lock.error() == QLockFile::PermissionError ? EACCES : EIO;
    }
    if (lock.error() == QLockFile::LockFailedError || err == EEXIST) {
        qint64 pid = 0;
        QString host, program;
        // Adds the holder's process id and program when the lock file names them, otherwise gives
        // just the store path.
        if (lock.getLockInfo(&pid, &host, &program) && pid > 0)
            return QStringLiteral("Registry store is locked: %1 (held by process %2%3)")
                .arg(store)
                .arg(pid)
                .arg(program.isEmpty() ? QString() : QStringLiteral(", ") + program)
                .toStdString();
        return ("Registry store is locked: " + store).toStdString();
    }
    return QStringLiteral("Unable to lock the registry store %1: %2")
        .arg(store, QString::fromLocal8Bit(std::strerror(err)))
        .toStdString();
}

} // namespace

struct TRegIniStore::TBatch::State
{
    // File the batch is for; handles of other files write as usual.
    QString Path;
    // Only handles running on this thread join the batch.
    std::thread::id Thread;
    // Journals handed over by the Flush of joined handles, in the order they flushed.
    std::vector<Op> Journal;
};

namespace {

// The open batch; handles of its thread and file join it.
QMutex batchLock;
// At most one batch is open at a time in the process. The pointer is owned by the outermost
// TBatch's FState and cleared in Commit.
TRegIniStore::TBatch::State *openBatch = nullptr;

TRegIniStore::TBatch::State *batchFor(const QString &path)
{
    QMutexLocker locked(&batchLock);
    // Both the thread and the file must match. A handle on another thread therefore writes the
    // file itself even while a batch is open.
    return openBatch && openBatch->Thread == std::this_thread::get_id() && openBatch->Path == path ? openBatch
                                                                                                : nullptr;
}

} // namespace

// FPath is fixed at construction, so changing the environment later does not move an existing
// handle.
TRegIniStore::TRegIniStore(const QString &root, const QString &subKey) : FPath(FilePath())
{
    if (root.compare(QLatin1String("C_USERS"), Qt::CaseInsensitive) != 0)
        throw ERegistryException("Unknown registry root: " + root.toStdString());
    QStringList refused;
    // Refused deep keys are reported once per file and process; the rest of the tree is still
    // used.
    FTree = readTree(FPath, nullptr, &refused);
    if (!refused.isEmpty())
        reportRefusedKeys(FPath, refused);
    // Replays the open batch's pending writes on the fresh tree, so a handle opened during the
    // batch sees what earlier handles wrote but has not reached the file.
    if (const TBatch::State *batch = batchFor(FPath))
        for (const Op &op : batch->Journal)
            apply(FTree, op);
    // An existing key records nothing; a missing one records a CreateKey op, which the destructor
    // then flushes.
    if (!subKey.isEmpty())
        OpenKey(subKey, true);
}

TRegIniStore::~TRegIniStore()
{
    // Flush keeps its journal after throwing. When nothing was written since then, the journal
    // length still equals FToldFailure and retrying would only repeat the error the caller already
    // saw. Example: a throw with 3 ops sets 3; one more write makes 4, and all 4 are retried here.
    if (FToldFailure != 0 && FJournal.size() == FToldFailure)
        return; // the caller was told by Flush's throw
    try {
        Flush();
    } catch (const std::exception &e) {
        tellUnsaved(e);
    }
}

QString TRegIniStore::FilePath()
{
    // A non-empty environment override names the file outright; otherwise it lies in the user's
    // generic configuration directory.
    const QString over = qEnvironmentVariable("ZORVEK_REGISTRY");
    if (!over.isEmpty())
        return over;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillon Works/ZorvekEdit32.reg");
}

QString TRegIniStore::CurrentPath() const
{
    return FCurrent.join(QLatin1Char('\\'));
}

QStringList TRegIniStore::resolve(const QString &section) const
{
    const QStringList parts = TRegTree::SplitPath(section);
    // A section starting with a backslash is absolute. Example: with current key [Software, App],
    // "Configs\X" gives [Software, App, Configs, X] and "\Other" gives [Other]. An empty section
    // gives the current key.
    return section.startsWith(QLatin1Char('\\')) ? parts : FCurrent + parts;
}

bool TRegIniStore::OpenKey(const QString &key, bool canCreate)
{
    const QStringList path = resolve(key);
    if (!FTree.FindKey(path)) {
        if (!canCreate)
            return false;
        // record may throw for a path that is too deep, and then the current key stays unchanged.
        record({Op::Kind::CreateKey, path, {}});
    }
    FCurrent = path;
    return true;
}

void TRegIniStore::CreateKey(const QString &key)
{
    const QStringList path = resolve(key);
    if (!FTree.FindKey(path))
        record({Op::Kind::CreateKey, path, {}});
}

bool TRegIniStore::KeyExists(const QString &key) const
{
    return FTree.FindKey(resolve(key)) != nullptr;
}

bool TRegIniStore::DeleteKey(const QString &key)
{
    const QStringList path = resolve(key);
    // An empty resolved path would be the root, which is never deleted.
    if (path.isEmpty() || !FTree.FindKey(path))
        return false;
    record({Op::Kind::DeleteKey, path, {}});
    return true;
}

const TRegValue *TRegIniStore::value(const QString &section, const QString &name) const
{
    const TRegKey *k = FTree.FindKey(resolve(section));
    return k ? k->FindValue(name) : nullptr;
}

bool TRegIniStore::ValueExists(const QString &section, const QString &name) const
{
    return value(section, name) != nullptr;
}

bool TRegIniStore::DeleteValue(const QString &section, const QString &name)
{
    if (!ValueExists(section, name))
        return false;
    TRegValue v;
    v.Name = name;
    // The op carries only the value's name; apply removes by that name.
    record({Op::Kind::DeleteValue, resolve(section), v});
    return true;
}

QStringList TRegIniStore::GetKeyNames(const QString &section) const
{
    QStringList names;
    if (const TRegKey *k = FTree.FindKey(resolve(section)))
        for (const auto &s : k->SubKeys)
            names << s->Name;
    return names;
}

QStringList TRegIniStore::ReadSection(const QString &section) const
{
    QStringList names;
    if (const TRegKey *k = FTree.FindKey(resolve(section)))
        for (const auto &v : k->Values)
            names << v.Name;
    return names;
}

QStringList TRegIniStore::ReadSectionValues(const QString &section) const
{
    QStringList lines;
    if (const TRegKey *k = FTree.FindKey(resolve(section)))
        for (const auto &v : k->Values) {
            QString text;
            switch (v.Kind) {
            // Dwords are shown in signed decimal, so ffffffff appears as -1.
            case TRegValue::Type::Dword: text = QString::number(v.Dword); break;
            case TRegValue::Type::String: text = v.Text; break;
            case TRegValue::Type::Binary: text = QString::fromLatin1(v.Data.toHex()); break;
            }
            lines << v.Name + QLatin1Char('=') + text;
        }
    return lines;
}

QString TRegIniStore::ReadString(const QString &section, const QString &name, const QString &def) const
{
    const TRegValue *v = value(section, name);
    if (!v)
        return def;
    switch (v->Kind) {
    case TRegValue::Type::String: return v->Text;
    // A dword read as a string gives its decimal text; binary data gives def.
    case TRegValue::Type::Dword: return QString::number(v->Dword);
    case TRegValue::Type::Binary: break;
    }
    return def;
}

std::int32_t TRegIniStore::ReadInteger(const QString &section, const QString &name, std::int32_t def) const
{
    const TRegValue *v = value(section, name);
    if (!v)
        return def;
    if (v->Kind == TRegValue::Type::Dword)
        return v->Dword;
    if (v->Kind == TRegValue::Type::String) {
        bool ok = false;
        // Surrounding whitespace is allowed. Example: " 42 " gives 42, while "4x" or an empty
        // string gives def.
        const int n = v->Text.trimmed().toInt(&ok);
        return ok ? n : def;
    }
    return def;
}

bool TRegIniStore::ReadBool(const QString &section, const QString &name, bool def) const
{
    // def is passed as 1 or 0, so a missing value returns def unchanged, and any non-zero dword,
    // such as -1, reads as true.
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

double TRegIniStore::ReadFloat(const QString &section, const QString &name, double def) const
{
    const TRegValue *v = value(section, name);
    if (!v)
        return def;
    // Only a binary of exactly sizeof(double) bytes, the form WriteFloat stores, is read as raw
    // bytes; other sizes give def.
    if (v->Kind == TRegValue::Type::Binary && v->Data.size() == sizeof(double)) {
        double d;
        std::memcpy(&d, v->Data.constData(), sizeof d);
        return d;
    }
    if (v->Kind == TRegValue::Type::String) {
        bool ok = false;
        const double d = v->Text.trimmed().toDouble(&ok);
        return ok ? d : def;
    }
    return def;
}

QByteArray TRegIniStore::ReadBinaryData(const QString &section, const QString &name) const
{
    const TRegValue *v = value(section, name);
    return v && v->Kind == TRegValue::Type::Binary ? v->Data : QByteArray();
}

void TRegIniStore::WriteString(const QString &section, const QString &name, const QString &text)
{
    TRegValue v;
    v.Name = name;
    v.Kind = TRegValue::Type::String;
    v.Text = text;
    record({Op::Kind::SetValue, resolve(section), v});
}

void TRegIniStore::WriteInteger(const QString &section, const QString &name, std::int32_t n)
{
    TRegValue v;
    v.Name = name;
    v.Kind = TRegValue::Type::Dword;
    v.Dword = n;
    record({Op::Kind::SetValue, resolve(section), v});
}

void TRegIniStore::WriteBool(const QString &section, const QString &name, bool b)
{
    WriteInteger(section, name, b ? 1 : 0);
}

void TRegIniStore::WriteFloat(const QString &section, const QString &name, double d)
{
    // The double's raw bytes are stored as a binary value that ReadFloat's size check accepts.
    QByteArray data(sizeof d, '\0');
    std::memcpy(data.data(), &d, sizeof d);
    WriteBinaryData(section, name, data);
}

void TRegIniStore::WriteBinaryData(const QString &section, const QString &name, const QByteArray &data)
{
    TRegValue v;
    v.Name = name;
    v.Kind = TRegValue::Type::Binary;
    v.Data = data;
    record({Op::Kind::SetValue, resolve(section), v});
}

void TRegIniStore::apply(TRegTree &tree, const Op &op)
{
    switch (op.What) {
    // A path deeper than MaxKeyDepth makes CreateKey return null, and then these ops do nothing.
    case Op::Kind::CreateKey: tree.CreateKey(op.Path); break;
    case Op::Kind::DeleteKey: tree.DeleteKey(op.Path); break;
    case Op::Kind::SetValue:
        if (TRegKey *k = tree.CreateKey(op.Path))
            k->SetValue(op.Value);
        break;
    case Op::Kind::DeleteValue:
        // Deleting a value under a missing key does nothing and does not create the key.
        if (TRegKey *k = tree.FindKey(op.Path))
            k->RemoveValue(op.Value.Name);
        break;
    }
}

void TRegIniStore::record(Op op)
{
    // Checked before the op touches the tree or the journal, so a throw leaves both as they were.
    if (op.Path.size() > TRegTree::MaxKeyDepth)
        throw ERegistryException("Registry key path deeper than "
                                 + std::to_string(TRegTree::MaxKeyDepth) + " levels");
    // The handle's tree changes at once, so its own reads see its writes before any Flush.
    apply(FTree, op);
    FJournal.push_back(std::move(op));
}

void TRegIniStore::Flush()
{
    // A handle that never wrote does no file work at all.
    if (FJournal.empty())
        return;
    if (TBatch::State *batch = batchFor(FPath)) {
        // The ops move to the batch and FTree keeps them applied; the batch's Commit writes them
        // later.
        batch->Journal.insert(batch->Journal.end(), FJournal.begin(), FJournal.end());
        FJournal.clear();
        return;
    }
    try {
        // The handle adopts the merged tree, so it then also sees what other handles and processes
        // had written.
        FTree = writeJournal(FPath, FJournal);
    } catch (const ERegistryException &) {
        // The journal is kept so the destructor can retry if more writes follow. Only
        // ERegistryException is marked this way.
        FToldFailure = FJournal.size();
        throw;
    }
    FJournal.clear();
    FToldFailure = 0;
}

TRegTree TRegIniStore::writeJournal(const QString &path, const std::vector<Op> &journal)
{
    // Most saves store what the file already holds (keys made sure of at every start, settings
    // written back unchanged): then the file keeps its bytes and its identity, and neither the
    // lock nor a synced rewrite is paid. The file is only ever replaced whole, so a read without
    // the lock sees one complete version of it.
    {
        QByteArray before;
        // May be served from the parse cache, so the fast path usually touches only the file's
        // metadata.
        TRegTree replayed = readTree(path, &before, nullptr);
        for (const Op &op : journal)
            apply(replayed, op);
        if (replayed.Serialize() == before)
            return replayed;
    }

    const QFileInfo info(path);
    // Creates the directory first, because the lock file lives beside the store file.
    QDir().mkpath(info.absolutePath());
    // The lock is held until this function returns, when the QLockFile is destroyed, so the read,
    // merge and write below are one step for every writer that takes the lock.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        throw ERegistryException(lockFailureText(lock, path));

    // Merge with what others wrote since the handle read the file.
    const QByteArray current = readFile(path);
    TRegTree merged = TRegTree::Parse(current);
    for (const Op &op : journal)
        apply(merged, op);
    const QByteArray text = merged.Serialize();
    // Others may have written the same changes meanwhile; then the file is left untouched.
    if (text == current)
        return merged;

    QString error;
    // Owner read and write only.
    if (!WriteFileSafely(path, text, &error, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ERegistryException(error.toStdString());
    return merged;
}

// ---- TBatch -------------------------------------------------------------------------------------

TRegIniStore::TBatch::TBatch()
{
    // The path is taken before locking; it is what batchFor later compares against each handle's
    // FPath.
    const QString path = FilePath();
    QMutexLocker locked(&batchLock);
    // Both early returns leave FState null, so this TBatch's destructor and Commit do nothing.
    if (openBatch && openBatch->Thread == std::this_thread::get_id())
        return; // joins the outer batch
    if (openBatch)
        return; // another thread's batch: this one's handles write as usual
    FState = std::make_unique<State>();
    FState->Path = path;
    FState->Thread = std::this_thread::get_id();
    openBatch = FState.get();
}

TRegIniStore::TBatch::~TBatch()
{
    // Commit is a no-op after an explicit Commit, because FState is already empty by then.
    try {
        Commit();
    } catch (const std::exception &e) {
        tellUnsaved(e);
    }
}

// Returns at once for a batch that joined another or found another thread's batch, so only the
// outermost batch writes.
void TRegIniStore::TBatch::Commit()
{
    if (!FState)
        return;
    {
        // Deregistered before writing, so handles that flush from now on write the file themselves
        // instead of feeding a batch that is closing.
        QMutexLocker locked(&batchLock);
        if (openBatch == FState.get())
            openBatch = nullptr;
    }
    // The state moves to a local, so a throw from writeJournal still discards it and a later
    // Commit does nothing.
    const std::unique_ptr<State> state = std::move(FState);
    if (!state->Journal.empty())
        writeJournal(state->Path, state->Journal);
}
