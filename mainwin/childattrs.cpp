// The document window's per-file state: its line of the configuration's history file, written as
// the window closes and applied after the file is loaded. The work itself is in filestate.
#include "mainwin/childwin.h"

#include "components/toolevents.h"
#include "engine/editorwidget.h"
#include "mainwin/documents.h"
#include "tools/filestate.h"
#include "mainwin/modwarn.h"

#include <QDateTime>

namespace {

TFileHistory configHistory()
{
    return TFileHistory(TFileHistory::FileNameFor(ConfigDir, ConfigName));
}

} // namespace

void TMDIChild::SaveAttributes()
{
    // Untitled texts, copies and temporary views have no file of their own to remember.
    if (!NeedsName() && !SkipFileHistory) {
        TFileHistory history = configHistory();
        if (!history.FileName().isEmpty()) {
            const TSaveStateResult result =
                SaveFileState(history, Editor(), DocumentFont, QDateTime::currentDateTime());
            // The file tracker's rows follow the file.
            if (result.Written && FManager && FManager->Listeners)
                FManager->Listeners->HistoryWritten(Editor().FileName(), result.Dropped);
        }
    }
    SkipFileHistory = false;
}

void TMDIChild::GetAttributes()
{
    const TFileHistory history = configHistory();
    if (history.FileName().isEmpty() || NeedsName())
        return;
    TFont font = DocumentFont;
    // The notice belongs to the main window, so that its "skip" tick lasts for the run.
    QWidget &owner = *window();
    const TAppliedState state = GetFileState(history, Editor(), font, [&owner](const QString &namePart) {
        ShowModifiedNotice(owner, namePart);
    });
    MatchSplitPane(); // a window split while its file loaded
    if (!state.FontTaken)
        return;
    DocumentFont = font;
    Editor1->SetFontColor(ColorToQColor(DocumentFont.Color));
    if (SplitEditor) {
        Split()->SetFixedFont(Editor().FixedFont());
        SplitEditor->SetFontColor(Editor1->FontColor());
    }
}

TFont &TMDIChild::ReadFont(QByteArrayView text, TFont &font)
{
    return ::ReadFont(text, font);
}
