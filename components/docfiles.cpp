/*
 * Checks a file before it is opened and turns the result into the document commands' questions.
 * TestFile classifies the node, reads a short head, then opens the file a second time; DecideOpen
 * reports its result through the prompts and returns an action. The other functions are string and
 * path rules for untitled numbers, captions, name comparison and the file dialogs' filter.
 * SameFile, TestFile and OpenFailureCause also query the file system.
 */
#include "components/docfiles.h"

#include "engine/loaderthread.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

QString OpenFailureCause(const QString &fileName)
{
    // O_NONBLOCK makes opening a named pipe with no writer return at once instead of waiting; the
    // descriptor is only a probe and is closed straight away.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    return qt_error_string(errno);
}

TFileTest TestFile(const QString &fileName)
{
    TFileTest test;
    // Special nodes and folders are refused here, before any open, so a pipe or device is never
    // read.
    switch (FileNodeOf(fileName)) {
    case TFileNode::Regular: break;
    case TFileNode::Missing:
        test.Status = TFileTest::Missing;
        // A missing file gets its cause from a real open attempt, so the message names the
        // system's own reason.
        test.Cause = OpenFailureCause(fileName);
        return test;
    case TFileNode::Folder:
        test.Status = TFileTest::Unreadable;
        test.Cause = qt_error_string(EISDIR);
        return test;
    case TFileNode::Pipe:
    case TFileNode::Device:
    case TFileNode::Socket: test.Status = TFileTest::NotRegular; return test;
    }
    // Taken before the reads; its permissions decide ReadOnly at the end.
    const QFileInfo info(fileName);
    QByteArray head;
    {
        QFile file(fileName);
        if (QString error; !OpenRegularFile(file, error)) {
            // Replaced by a pipe or a device since the look above: refused all the same.
            test.Status = IsSpecialFile(fileName) ? TFileTest::NotRegular : TFileTest::Unreadable;
            test.Cause = OpenFailureCause(fileName);
            return test;
        }
        // At most FileTestReadSize bytes are read, and a read error is checked before the head is
        // used.
        test.Size = file.size();
        head = file.read(FileTestReadSize);
        if (file.error() != QFileDevice::NoError) {
            test.Status = TFileTest::Unreadable;
            test.Cause = file.errorString();
            return test;
        }
    }
    {
        // Opened a second time the way the text readers will open it.
        QFile text(fileName);
        // A failure here is reported as Locked, with no cause, and FileTestFailureText turns that
        // into the lock line.
        if (QString error; !OpenRegularFile(text, error)) {
            test.Status = TFileTest::Locked;
            return test;
        }
    }
    test.Status = TFileTest::Ok;
    // Only the first 255 bytes count. An empty file gives probe 0 and is never binary; a NUL at
    // byte 300 of a 1024-byte head is ignored.
    const qsizetype probe = std::min<qsizetype>(head.size(), FileTestBinaryPrefix);
    test.Binary = probe > 0 && std::memchr(head.constData(), 0, size_t(probe)) != nullptr;
    // A clear owner write bit makes the file read-only even for a user who could still write it.
    test.ReadOnly = !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
    return test;
}

QString FileTestFailureText(const QString &fileName, TFileTest::TStatus status, const QString &cause)
{
    // The node is classified again now, so the text names what the file currently is.
    if (status == TFileTest::NotRegular)
        return NotRegularFileText(fileName, FileNodeOf(fileName));
    if (status == TFileTest::Locked)
        return QStringLiteral("Unable to open ") + QDir::toNativeSeparators(fileName)
               + QStringLiteral("!\n\rIt may be locked by another application.");
    return UnableToOpenText(fileName, cause);
}

TOpenAction DecideOpen(const QString &fileName, const TFileTest &test, TPrompts &prompts)
{
    // A failed test gets a warning with OK only, and nothing is opened.
    if (test.Status != TFileTest::Ok) {
        prompts.messageBox(QStringLiteral("Error"), FileTestFailureText(fileName, test.Status, test.Cause), mtWarning,
                           mbOK);
        return TOpenAction::Nothing;
    }
    // The binary question comes first, so a read-only binary file is asked only this one. Yes
    // opens the file; No does nothing.
    if (test.Binary) {
        const TMsgDlgBtn answer = prompts.messageBox(
            QStringLiteral("File Open"),
            QStringLiteral("The file you are trying to open is a binary file, you will not be able to edit or "
                           "save it.\n\nWould you like to view the text in this file?"),
            mtWarning, mbYesNo);
        return answer == mbYes ? TOpenAction::Open : TOpenAction::Nothing;
    }
    if (test.ReadOnly) {
        const TMsgDlgBtn answer = prompts.messageBox(
            QStringLiteral("File Open"),
            QStringLiteral("The file you are trying to open is a readonly file, you will not be able to edit or "
                           "save it.\n\nWould you like to create a new file using the text in this file?\n\n"
                           "If you say No the file will be opened read-only!"),
            mtWarning, mbYesNoCancel);
        // Yes gives an untitled copy, No opens the file itself, and Cancel or any other answer
        // does nothing.
        if (answer == mbYes)
            return TOpenAction::OpenAsCopy;
        return answer == mbNo ? TOpenAction::Open : TOpenAction::Nothing;
    }
    return TOpenAction::Open;
}

bool LoadsInBackground(qint64 size, bool backgroundOpen)
{
    // Loading moves to a thread only when the option is on and the size is strictly above the
    // threshold.
    return backgroundOpen && size > BackgroundLoadThreshold;
}

int TakeNonameNumber(TNonameNumbers &numbers)
{
    // The scan starts at 1, so the lowest free number wins: with 1, 2 and 4 used it returns 3.
    // When all 255 are used it returns 1 without marking it, so two windows can share 1.
    for (int n = 1; n <= MaxNonameNumber; ++n)
        if (!numbers.test(size_t(n))) {
            numbers.set(size_t(n));
            return n;
        }
    return 1;
}

QString NonameName(int number)
{
    return QStringLiteral("noname") + QString::number(number);
}

bool IsUntitledName(const QString &name)
{
    // A case-sensitive prefix test: any name starting with "noname" counts, not only those made by
    // NonameName.
    return name.startsWith(QLatin1String("noname"));
}

bool IsTempViewName(const QString &fileName)
{
    // The suffix follows the last dot, so "a.b.TRD" gives "TRD" and matches.
    return QFileInfo(fileName).suffix().compare(QLatin1String("trd"), Qt::CaseInsensitive) == 0;
}

QString FullFileName(const QString &fileName)
{
    // An empty name gives an empty result rather than a path.
    if (fileName.isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()));
}

bool IsInClipsFolder(const QString &fileName, const QString &configDir)
{
    if (fileName.isEmpty() || configDir.isEmpty())
        return false;
    // Only the file's own folder is compared, so a file in a subfolder of clips gives false.
    return FullFileName(QFileInfo(fileName).absolutePath()) == FullFileName(configDir + QStringLiteral("/clips"));
}

bool SameFileName(const QString &a, const QString &b)
{
    // An empty first name never matches, even an empty second one.
    return !a.isEmpty() && FullFileName(a) == FullFileName(b);
}

bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // The cheap name comparison comes first. stat follows symbolic links, and if either call fails
    // the names count as different files.
    if (SameFileName(a, b))
        return true;
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString FileNamePart(const QString &fileName)
{
    return QFileInfo(fileName).fileName();
}

QString FolderPart(const QString &fileName)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(fileName).absolutePath()));
}

QString DocumentCaption(const QString &fileName, TFileKind kind, bool readOnly)
{
    return FileNamePart(fileName) + KindTag(kind) + FolderPart(fileName) +
           (readOnly ? ReadOnlyCaptionSuffix : QString());
}

QString CopyCaption(const QString &fileName)
{
    return QStringLiteral("Copy of ") + FileNamePart(fileName);
}

QString FileDialogFilter(const QString &maskList, const QString &defaultMask)
{
    // The items alternate between description and mask.
    const QStringList items = maskList.split(QChar(0xE3));
    QString first, rest;
    // The i + 1 bound drops a trailing odd item: with 5 items the pairs are (0,1) and (2,3), and
    // item 4 is ignored.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString &description = items[i];
        const QString &mask = items[i + 1];
        // Only a pair with both parts empty is skipped; a pair with one empty part still makes an
        // entry.
        if (description.isEmpty() && mask.isEmpty())
            continue;
        const QString entry = description + QStringLiteral(" (") + mask + QStringLiteral(")|") + mask + QLatin1Char('|');
        // With default "*.txt", the pairs "All", "*.*", "Text", "*.txt" give "Text
        // (*.txt)|*.txt|All (*.*)|*.*". Several matching pairs keep their stored order among
        // themselves.
        if (mask.compare(defaultMask, Qt::CaseInsensitive) == 0)
            first += entry;
        else
            rest += entry;
    }
    QString filter = first + rest;
    if (filter.endsWith(QLatin1Char('|')))
        filter.chop(1); // the dialog's parser wants no empty last item
    return filter;
}

QString DefaultSaveExtension(const QString &defaultMask)
{
    const qsizetype dot = defaultMask.indexOf(QLatin1Char('.'));
    // "*.txt" gives "txt", "*.tar.gz" gives "tar.gz" (the first dot counts), and "*.*" gives none.
    if (dot < 0 || defaultMask == QLatin1String("*.*"))
        return {};
    return defaultMask.mid(dot + 1, 10);
}

QStringList DroppedFileNames(const QMimeData *mime)
{
    QStringList names;
    // A null mime object gives an empty list.
    if (!mime || !mime->hasUrls())
        return names;
    // URLs that are not local files, such as web addresses, are skipped.
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            names << QDir::toNativeSeparators(url.toLocalFile()); // whole, whatever its length
    return names;
}
