// The window-free rules of the document commands: the file test that guards every open, the
// questions it asks, untitled numbers, captions, the kinds of names the commands treat apart, and
// the file dialogs' filter and default extension.
#pragma once

#include "engine/filekinds.h"
#include "engine/regularfile.h"

#include <QString>
#include <QStringList>

#include <bitset>

class QMimeData;
class TPrompts;

// The local files of a drop (from the desktop or a file manager), whole and in native form;
// other kinds of data give none.
QStringList DroppedFileNames(const QMimeData *mime);

// ---- The file test ----------------------------------------------------------------------------

// Bytes read for the test, and the prefix in which a NUL byte means binary.
constexpr qint64 FileTestReadSize = 1024;
constexpr qint64 FileTestBinaryPrefix = 255;

struct TFileTest
{
    enum TStatus {
        Ok,
        Missing,    // the file does not exist
        Unreadable, // it could not be opened or sized
        Locked,     // it opened as bytes but not as text
        NotRegular, // a named pipe, a device or a socket: refused without being opened
    };
    TStatus Status = Missing;
    qint64 Size = 0;
    bool Binary = false;   // a NUL byte among the first 255 bytes read
    bool ReadOnly = false; // the owner's write bit is clear, or this user cannot write it
    QString Cause;         // why a failed test failed, in the system's words ("Permission denied")
};

// Why the file cannot be opened for reading now, in the system's words; empty when it can.
QString OpenFailureCause(const QString &fileName);

// Reads the file's first bytes and attributes; never reads more than FileTestReadSize bytes. A
// pipe, a device or a socket is never opened (NotRegular).
TFileTest TestFile(const QString &fileName);

// The message of a failed test ("Unable to open NAME!" with its cause below, the lock line for
// Locked; the refusal of a pipe, device or socket for NotRegular).
QString FileTestFailureText(const QString &fileName, TFileTest::TStatus status, const QString &cause = QString());

// What an open does after its questions.
enum class TOpenAction {
    Nothing,      // a failure was reported, or the user said No (binary) or Cancel (read-only)
    Open,         // a document window on the file (read-only when the file is binary or read-only)
    OpenAsCopy,   // an editable, untitled copy of a read-only file
};

// Reports a failed test, asks the binary question (binary files, read-only or not) or the
// read-only question, and says what to do. Other text files open without a question.
TOpenAction DecideOpen(const QString &fileName, const TFileTest &test, TPrompts &prompts);

// Whether a file of this size loads on a loader thread.
bool LoadsInBackground(qint64 size, bool backgroundOpen);

// ---- Untitled numbers -------------------------------------------------------------------------

constexpr int MaxNonameNumber = 255;
using TNonameNumbers = std::bitset<MaxNonameNumber + 1>; // bit 0 unused

// The lowest free number from 1 to 255, marked as used; 1 (and nothing marked) when all are used.
int TakeNonameNumber(TNonameNumbers &numbers);
// "noname" + number.
QString NonameName(int number);
// Names (or captions) of untitled windows begin with "noname".
bool IsUntitledName(const QString &name);

// ---- Names the commands treat apart ------------------------------------------------------------

// A temporary view: extension "trd" (any case).
bool IsTempViewName(const QString &fileName);
// The file lies directly in the configuration's "clips" folder (paths compared exactly, after
// making them absolute).
bool IsInClipsFolder(const QString &fileName, const QString &configDir);
// Two names stand for the same file: equal once absolute and cleaned (case counts).
bool SameFileName(const QString &a, const QString &b);
// Two names reach one file: the same name, or both exist and resolve (through symbolic links)
// to the same device and inode, as a hard link or a symbolic link of the file does.
bool SameFile(const QString &a, const QString &b);
// Absolute, cleaned, native.
QString FullFileName(const QString &fileName);
// File name part, and folder part (native, no trailing separator except the root).
QString FileNamePart(const QString &fileName);
QString FolderPart(const QString &fileName);

// ---- Captions ---------------------------------------------------------------------------------

inline const QString ReadOnlyCaptionSuffix = QStringLiteral("    READ-ONLY");
inline const QString LoadingCaption = QStringLiteral("Loading....");

// File name part + kind tag + folder part (+ "    READ-ONLY").
QString DocumentCaption(const QString &fileName, TFileKind kind, bool readOnly);
// "Copy of " + the file name part.
QString CopyCaption(const QString &fileName);

// ---- File dialogs -----------------------------------------------------------------------------

// The Open and Save dialogs' filter ("Text files (*.txt)|*.txt|..."), from the list of
// description/mask pairs separated by 0xE3: pairs whose mask is the default mask first, then the
// others in stored order; a trailing odd item is ignored.
QString FileDialogFilter(const QString &maskList, const QString &defaultMask);
// Save As's default extension: the part after the first "." of the default mask, at most 10
// characters; none when the mask has no "." or is "*.*".
QString DefaultSaveExtension(const QString &defaultMask);
