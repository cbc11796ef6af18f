/*
 * Records a document's shown state into the history file when it closes and applies it back when
 * the file opens. SaveFileState reads the file's stamp, builds a line from the editor and font,
 * then hands it to TFileHistory::Record, stopping with a box or an empty result at the first step
 * that fails. GetFileState fetches the file's lines through LinesOf and passes them to
 * ApplyHistoryLines, which applies them in order so that a later line overrides an earlier one.
 * Positions are taken only from lines whose recorded size matches the size measured at opening.
 */
#include "tools/filestate.h"

#include "engine/ansi.h"
#include "engine/editor.h"
#include "engine/textfileeditor.h"
#include "platform/prompts.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {

// A parsed font size outside 1..MaxFontSize makes ReadFontText reject the whole font text.
constexpr int MaxFontSize = 32767;

// Shows whatever path and cause the history object last stored, so it is called right after the
// history call that failed.
void showTrackerError(const TFileHistory &history)
{
    Prompts().messageBox(QString::fromLatin1(FileTrackerErrorCaption),
                         FileTrackerErrorText(history.ErrorPath(), history.ErrorCause()), mtWarning, mbOK);
}

// Runs one editor call that may refuse a position; true when it was taken.
template <class F> bool tryPosition(F &&f)
{
    // Only exceptions derived from std::exception count as a refused position; anything else
    // propagates.
    try {
        f();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

QString FileTrackerErrorText(const QString &path, const QString &cause)
{
    // The path as the file system has it: a lower-cased copy names no file on this system.
    return UnableToOpenText(path, cause);
}

QByteArray FileTypeText(bool isDos, bool isMac, bool isUnix, bool isBinary)
{
    // The first set flag wins: isDos and isUnix both true gives "DOS", and no flag set also gives
    // "DOS".
    if (isDos)
        return "DOS";
    if (isMac)
        return "MAC";
    if (isUnix)
        return "UNIX";
    if (isBinary)
        return "BINARY";
    return "DOS";
}

std::optional<TFileStamp> ReadFileStamp(const QString &path, QString *error)
{
    QFile f(path);
    // Opening for reading both proves the file is readable and gives its size; on failure QFile's
    // own reason goes back to the caller.
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    TFileStamp stamp;
    stamp.Size = f.size();
    f.close();
    stamp.Created = ListDates::FormatCreated(QFileInfo(path).birthTime());
    return stamp;
}

QByteArray FontAttrOf(const TFont &font)
{
    // Fixed pitch maps to 'f', variable to 'v', and any other pitch to 'd'.
    const char pitch = font.Pitch == TFontPitch::fpFixed ? 'f' : font.Pitch == TFontPitch::fpVariable ? 'v' : 'd';
    return TFileHistoryLine::MakeFontAttr(QStringToAnsi(font.Name), ColorToString(font.Color).toLatin1(), font.Size,
                                          pitch, font.Bold, font.Italic, font.Underline, font.StrikeOut);
}

bool ReadFontText(QByteArrayView text, TFont &font)
{
    const std::optional<TFontText> parsed = ParseFontText(AnsiToQString(text.data(), text.size()));
    // Name, colour and size must all be present and the size within 1..32767; otherwise nothing is
    // assigned and the font stays as it was.
    if (!parsed || parsed->Name.isEmpty() || !parsed->Color || !parsed->Size || *parsed->Size < 1
        || *parsed->Size > MaxFontSize)
        return false;
    // Works on a copy, so any TFont members the text does not carry keep their current values.
    TFont taken = font;
    taken.Name = parsed->Name;
    taken.Color = *parsed->Color;
    taken.Size = *parsed->Size;
    taken.Pitch = parsed->Pitch.value_or(font.Pitch); // an unknown letter keeps the pitch
    taken.Bold = parsed->Bold;
    taken.Italic = parsed->Italic;
    taken.Underline = parsed->Underline;
    taken.StrikeOut = parsed->StrikeOut;
    font = taken;
    return true;
}

TFont &ReadFont(QByteArrayView text, TFont &font)
{
    // The success flag is dropped; callers get the font back, unchanged when the text was
    // rejected.
    ReadFontText(text, font);
    return font;
}

std::optional<TFileHistoryLine> BuildHistoryLine(const TCustomEditor &editor, const QString &fileName,
                                                 QByteArrayView fileType, const TFont &font,
                                                 const TFileStamp &stamp, const QDateTime &closed)
{
    TFileHistoryLine l;
    l.FName = fileName;
    l.FileType = fileType.toByteArray();
    l.TType = int(editor.TabType());
    l.FileSize = stamp.Size;
    l.Created = stamp.Created;
    l.TimeDate = ListDates::FormatListDate(closed);
    l.WrapCol = editor.WrapColumn();
    l.WrapOn = editor.WordWrap();
    l.WrapWindow = editor.WrapToWindow();
    l.IndentOn = editor.AutoIndent();
    l.FontAttr = FontAttrOf(font);
    l.TSize = editor.TabSize();
    // A marker counts as set only when both its line and column are positive; the others keep the
    // default unset marker.
    for (int i = 0; i < TFileHistoryLine::MarkerCount; ++i) {
        int col = 0;
        const int line = editor.GetBookmark(i, col);
        if (line > 0 && col > 0)
            l.Markers[i] = {true, line, col};
    }
    int col = 1;
    l.CursLine = editor.GetCaretPosition(col);
    l.CursCol = col;
    // ToLine serves only as a check here; the text it builds is discarded.
    if (!l.ToLine()) // a path that would break the line, or a value out of range
        return std::nullopt;
    return l;
}

TAppliedState ApplyHistoryLines(TCustomEditor &editor, const QList<TFileHistoryLine> &lines,
                                qint64 expectedSize, TFont &font)
{
    TAppliedState state;
    // Settings and font are applied before the size check, so a line written for another size
    // still sets tabs, wrap, indent and font.
    for (const TFileHistoryLine &l : lines) {
        ++state.Lines;
        editor.SetTabType(TTabType(l.TType));
        editor.SetTabSize(l.TSize);
        editor.SetWrapColumn(l.WrapCol);
        editor.SetWordWrap(l.WrapOn);
        editor.SetWrapToWindow(l.WrapWindow);
        editor.SetAutoIndent(l.IndentOn);
        if (ReadFontText(l.FontAttr, font)) {
            state.FontTaken = true;
            editor.SetFixedFont(font.QtFont());
        }
        // With expectedSize 1200 and a line recorded at 1180, SizeChanged is set and that line's
        // markers and caret are skipped, while later lines are still applied.
        if (l.FileSize != expectedSize) {
            state.SizeChanged = true;
            continue;
        }
        for (int i = 0; i < TFileHistoryLine::MarkerCount; ++i) {
            const THistoryMarker &m = l.Markers[i];
            // Each marker or caret the editor refuses adds one to RefusedPositions and leaves that
            // position as it was.
            if (m.Set && !tryPosition([&] { editor.SetBookmarkAt(i, m.Line, m.Col); }))
                ++state.RefusedPositions;
        }
        if (!tryPosition([&] { editor.SetCaretPosition(l.CursLine, l.CursCol); }))
            ++state.RefusedPositions;
    }
    return state;
}

TSaveStateResult SaveFileState(TFileHistory &history, const TCustomEditor &editor, const QString &fileName,
                               QByteArrayView fileType, const TFont &font, const QDateTime &closed)
{
    TSaveStateResult result;
    QString error;
    // An unreadable document stops the save before any line is built, with an error box giving the
    // system's reason.
    const auto stamp = ReadFileStamp(fileName, &error);
    if (!stamp) {
        Prompts().messageBox(DefaultCaption(mtError), fileName + QStringLiteral(": ") + error, mtError, mbOK);
        return result;
    }
    result.Line = BuildHistoryLine(editor, fileName, fileType, font, *stamp, closed);
    // A line that cannot be written ends the save without a box; Written stays false and Line is
    // empty.
    if (!result.Line)
        return result;
    // Record drops the file's old lines and, at the limit, the file closed longest ago; that path
    // lands in Dropped.
    if (!history.Record(*result.Line, &result.Dropped)) {
        showTrackerError(history);
        return result;
    }
    result.Written = true;
    return result;
}

TAppliedState GetFileState(const TFileHistory &history, TCustomEditor &editor, const QString &fileName,
                           qint64 expectedSize, TFont &font,
                           const std::function<void(const QString &namePart)> &notice)
{
    // A missing history file gives an empty state without a box.
    if (!history.Exists())
        return {};
    QList<TFileHistoryLine> lines;
    if (!history.LinesOf(fileName, lines)) {
        showTrackerError(history);
        return {};
    }
    const TAppliedState state = ApplyHistoryLines(editor, lines, expectedSize, font);
    // Runs at most once, however many lines had another size, and receives only the name part of
    // the path.
    if (state.SizeChanged && notice)
        notice(QFileInfo(fileName).fileName());
    return state;
}

TSaveStateResult SaveFileState(TFileHistory &history, const TCustomTextFileEditor &editor, const TFont &font,
                               const QDateTime &closed)
{
    return SaveFileState(history, editor, editor.FileName(),
                         FileTypeText(editor.IsDos, editor.IsMac, editor.IsUnix, editor.IsBinary), font, closed);
}

TAppliedState GetFileState(const TFileHistory &history, TCustomTextFileEditor &editor, TFont &font,
                           const std::function<void(const QString &namePart)> &notice)
{
    return GetFileState(history, editor, editor.FileName(), editor.ExpectedSize, font, notice);
}
