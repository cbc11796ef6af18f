#pragma once
// Line-ending kinds of text files and their detection from the first bytes of a file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>

enum class TFileKind { Dos = 0, Mac = 1, Unix = 2, Binary = 3 };

// Bytes looked at to decide the kind, and the prefix in which a NUL byte means binary.
constexpr qsizetype KindProbeSize = 1024;
constexpr qsizetype BinaryProbeSize = 255;

// Kind of a file from (up to) its first KindProbeSize bytes.
TFileKind DetectKind(QByteArrayView head);

// " [DOS] ", " [MAC] ", " [UNIX] ", " [BINARY] ": the tag in captions.
QString KindTag(TFileKind kind);
// Image index in the tool windows' lists: 0 DOS, 1 MAC, 2 UNIX, 3 BINARY.
inline int KindImageIndex(TFileKind kind) { return static_cast<int>(kind); }
// Bytes that end a line of the kind; empty for binary, which is never written as such.
QByteArray KindLineEnd(TFileKind kind);

// An open, read, write or rename failure of a text file; the message names the file.
class ETextFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What the kind detection learns about a file.
struct TFileProbe
{
    TFileKind Kind = TFileKind::Dos;
    qint64 Size = 0;
    bool ReadOnlyAttr = false;
};

// Opens the file read-only, takes its size and detects its kind; ETextFileError when it cannot be
// opened or read, or is a pipe, a device or a socket (refused without being opened).
TFileProbe ProbeFile(const QString &fileName);
