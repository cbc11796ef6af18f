// Per-file state of a document: what closing its window records in the configuration's history
// file (tabs, wrap, indent, font, the ten markers, the caret, the file's size, kind and dates) and
// what opening the file again takes back from it. No windows here: the document window hands in
// its editor, its font and the file's facts, and gets a notice hook called when the file changed.
#pragma once

#include "components/zorvekvar.h"
#include "tools/filehistory.h"
#include "components/listdates.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class TCustomEditor;
class TCustomTextFileEditor;

// The kind text of a document from its kind flags; the first set one of DOS, MAC, UNIX, BINARY
// decides, DOS when none is set.
QByteArray FileTypeText(bool isDos, bool isMac, bool isUnix, bool isBinary);

// What the disk says about a file when its line is written.
struct TFileStamp {
    qint64 Size = 0;
    QByteArray Created = ListDates::Unknown; // list date text, or "(unknown)"
};

// The file's size and creation time; nullopt when it cannot be opened for reading (`error` then
// holds the system's reason).
std::optional<TFileStamp> ReadFileStamp(const QString &path, QString *error = nullptr);

// The font text of a document font: the face (cut so that it and its comma fit), the colour,
// size, pitch and style letters.
QByteArray FontAttrOf(const TFont &font);

// Parses a font text into a font. Only a complete text (four commas, a colour that converts, a
// size from 1 up) is taken; an unknown pitch letter keeps the font's pitch. The font is left
// untouched otherwise. Returns the font either way.
TFont &ReadFont(QByteArrayView text, TFont &font);
// The same, telling whether the text was taken.
bool ReadFontText(QByteArrayView text, TFont &font);

// The history line of a document: `fileName` as the file system has it, the editor's settings,
// markers and caret, the document font, the file's stamp and the closing time. Nullopt when the
// line cannot be written (a name with TAB, CR or LF, a value out of range).
std::optional<TFileHistoryLine> BuildHistoryLine(const TCustomEditor &editor, const QString &fileName,
                                                 QByteArrayView fileType, const TFont &font,
                                                 const TFileStamp &stamp, const QDateTime &closed);

// What applying a file's lines did.
struct TAppliedState {
    int Lines = 0;            // lines applied
    bool SizeChanged = false; // a line was written for another size: its markers and caret skipped
    bool FontTaken = false;   // `font` was replaced by a line's font
    int RefusedPositions = 0; // markers or caret the text does not hold, left as they were
};

// Applies lines to an editor in order (a later line wins): tab type and size, wrap column, word
// wrap, wrap to window, auto indent and the font always; the markers and the caret only from a
// line whose size equals `expectedSize`, the size measured when the file was opened. A position
// the text does not hold is skipped, never fatal.
TAppliedState ApplyHistoryLines(TCustomEditor &editor, const QList<TFileHistoryLine> &lines,
                                qint64 expectedSize, TFont &font);

// Closing a document: builds its line and records it (its old lines go, the limit applies).
// The history file's failures are shown as "Unable to open <path>!" boxes titled
// "File Tracker Error"; a file that cannot be read is shown as an error. Never throws.
struct TSaveStateResult {
    bool Written = false;
    QString Dropped; // file dropped to keep the history at its limit
    std::optional<TFileHistoryLine> Line;
};
TSaveStateResult SaveFileState(TFileHistory &history, const TCustomEditor &editor, const QString &fileName,
                               QByteArrayView fileType, const TFont &font, const QDateTime &closed);

// Opening a document: applies the file's lines from the history file. A missing history file
// means no state; one that cannot be read shows "Unable to open <path>!" once. When a line was
// written for another size, `notice` runs once with the file's name part. Never throws.
TAppliedState GetFileState(const TFileHistory &history, TCustomEditor &editor, const QString &fileName,
                           qint64 expectedSize, TFont &font,
                           const std::function<void(const QString &namePart)> &notice);

// The same for a file editor: its file name, kind flags and the size measured at opening.
TSaveStateResult SaveFileState(TFileHistory &history, const TCustomTextFileEditor &editor, const TFont &font,
                               const QDateTime &closed);
TAppliedState GetFileState(const TFileHistory &history, TCustomTextFileEditor &editor, TFont &font,
                           const std::function<void(const QString &namePart)> &notice);


// The text of the history file's failure box: "Unable to open <path>!" with the path as the file
// system has it, and the cause below it when one is known.
QString FileTrackerErrorText(const QString &path, const QString &cause = QString());
inline constexpr char FileTrackerErrorCaption[] = "File Tracker Error";
