// The per-user registry store: keys and typed values with the Windows registry's behaviour,
// kept in one text file in the style of a registry export.
//
//   [Software\Quillon Works\ZorvekEdit32\Configs\ZORVEK]
//   "WordWrap"=dword:00000001
//   "LastPath"="/home/me/docs"
//   "LPMarg"=hex:00,00,00,00,00,00,f0,3f
//
// Key and value names compare without case but keep their spelling; keys and values keep the
// order they were written in; an empty key exists until deleted; values keep their type.
//
// File: $ZORVEK_REGISTRY when set, else $XDG_CONFIG_HOME/Quillon Works/ZorvekEdit32.reg (0600).
// A store handle reads the file when opened; its writes go to memory and are recorded. Flush()
// (and the destructor) take the file's lock, read the file again, replay the recorded writes on
// it and replace it atomically, so handles of this and other processes never lose each other's
// writes and a crash never leaves a half-written file. A failure leaves the file as it was and
// names its cause: a lock held by another process (with its process id), or why the lock or the
// file could not be written ("No space left on device", "Permission denied").
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// Raised for an unknown root, a lock that cannot be had, or a file that cannot be written.
class ERegistryException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct TRegValue
{
    enum class Type { Dword, String, Binary };
    QString Name;
    Type Kind = Type::String;
    std::int32_t Dword = 0;
    QString Text;
    QByteArray Data;
};

// One key of the tree with its values and subkeys, in written order.
struct TRegKey
{
    QString Name;
    std::vector<TRegValue> Values;
    std::vector<std::unique_ptr<TRegKey>> SubKeys;

    TRegKey *Find(const QString &name) const;
    TRegKey *FindOrAdd(const QString &name);
    TRegValue *FindValue(const QString &name);
    const TRegValue *FindValue(const QString &name) const;
    // Replaces a value of the same name in place (keeping its place and spelling) or appends.
    void SetValue(const TRegValue &v);
    bool RemoveValue(const QString &name);
    bool RemoveSubKey(const QString &name);
};

// The whole tree below the user's root and its text form.
class TRegTree
{
public:
    // The registry's own limit on nested keys. Deeper paths are refused: a chain that deep would
    // overflow the stack when the tree is freed and make every save grow with its square.
    static constexpr int MaxKeyDepth = 512;

    TRegTree();
    TRegKey *FindKey(const QStringList &path) const;
    // Null when the path is deeper than MaxKeyDepth.
    TRegKey *CreateKey(const QStringList &path);
    bool DeleteKey(const QStringList &path);

    QByteArray Serialize() const;
    // A tree of its own with the same keys and values.
    TRegTree Copy() const;
    // Lines that cannot be understood are skipped; the rest is kept. Keys deeper than MaxKeyDepth
    // are skipped with their values and their paths added to `refused`.
    static TRegTree Parse(const QByteArray &text, QStringList *refused = nullptr);

    static QStringList SplitPath(const QString &path);

private:
    std::unique_ptr<TRegKey> FRoot;
};

class TRegIniStore
{
public:
    // root: "C_USERS" (the only root this program uses); subKey: the current key, created when
    // missing (as the utility pack's store does). Throws ERegistryException for another root.
    explicit TRegIniStore(const QString &root = QStringLiteral("C_USERS"), const QString &subKey = QString());
    // Flushes; a failure there is shown to the user on the user-interface thread, else reported
    // with qWarning (destructors do not throw). A failure that Flush already threw to its caller
    // is not tried and told again, unless writes came after it.
    ~TRegIniStore();
    TRegIniStore(const TRegIniStore &) = delete;
    TRegIniStore &operator=(const TRegIniStore &) = delete;

    // The store file for this user (see the top of this header).
    static QString FilePath();

    // Current key, without leading "\". Paths below are relative to it unless they begin with "\".
    QString CurrentPath() const;
    // Makes key the current key; false (current key unchanged) when it is missing and !canCreate.
    bool OpenKey(const QString &key, bool canCreate);
    void CreateKey(const QString &key);
    bool KeyExists(const QString &key) const;
    // Deletes the key with all its subkeys and values. False when it did not exist.
    bool DeleteKey(const QString &key);

    // section: a subkey path relative to the current key, "" for the current key itself.
    bool ValueExists(const QString &section, const QString &name) const;
    bool DeleteValue(const QString &section, const QString &name);
    bool SectionExists(const QString &section) const { return KeyExists(section); }
    void EraseSection(const QString &section) { DeleteKey(section); }

    // Names of the subkeys / values of section, in written order (empty when it is missing).
    QStringList GetKeyNames(const QString &section = QString()) const;
    QStringList ReadSection(const QString &section) const;
    // "name=value" lines of the section's values in written order (numbers in decimal, binary as
    // hex digits).
    QStringList ReadSectionValues(const QString &section) const;

    // Typed reads: a missing value, or one of a type that does not convert, gives def.
    // Integers and Booleans come from dwords (a string holding a number converts too);
    // any non-zero value reads as true; floats from 8-byte binaries (or a number string).
    QString ReadString(const QString &section, const QString &name, const QString &def) const;
    std::int32_t ReadInteger(const QString &section, const QString &name, std::int32_t def) const;
    bool ReadBool(const QString &section, const QString &name, bool def) const;
    double ReadFloat(const QString &section, const QString &name, double def) const;
    QByteArray ReadBinaryData(const QString &section, const QString &name) const;

    // Writes create the section when missing and replace a value of the same name (any case),
    // keeping its place and its spelling.
    void WriteString(const QString &section, const QString &name, const QString &value);
    void WriteInteger(const QString &section, const QString &name, std::int32_t value);
    void WriteBool(const QString &section, const QString &name, bool value);
    void WriteFloat(const QString &section, const QString &name, double value);
    void WriteBinaryData(const QString &section, const QString &name, const QByteArray &data);

    // Writes create the section when missing; a section deeper than TRegTree::MaxKeyDepth throws
    // ERegistryException.
    // Writes the recorded changes to the file now (to the batch, while one is open). Throws
    // ERegistryException on failure.
    void Flush();

    // While a batch lives, the handles of its thread hand their writes to it instead of writing
    // the file, and handles opened meanwhile see those writes: a save made of many parts (the
    // program's exit saves its windows, toolbars and settings) reaches the file in one write under
    // one lock, and a failure is met, and told, once. A batch opened inside another joins it.
    class TBatch
    {
    public:
        TBatch();
        // Commits a batch that was not committed; a failure is told as a handle's destructor does.
        ~TBatch();
        TBatch(const TBatch &) = delete;
        TBatch &operator=(const TBatch &) = delete;
        // Writes the batch's changes now. Throws ERegistryException on failure; the changes are
        // then dropped (the file stays as it was).
        void Commit();

        struct State;

    private:
        std::unique_ptr<State> FState; // null for a batch that joined an outer one
    };

private:
    struct Op;
    QStringList resolve(const QString &section) const;
    const TRegValue *value(const QString &section, const QString &name) const;
    void record(Op op);
    static void apply(TRegTree &tree, const Op &op);
    // Replays the journal on the file under its lock and replaces the file; the tree written.
    static TRegTree writeJournal(const QString &path, const std::vector<Op> &journal);

    QString FPath;
    QStringList FCurrent;
    TRegTree FTree;
    std::vector<Op> FJournal;
    std::size_t FToldFailure = 0; // journal length when Flush last threw; 0: none
};
