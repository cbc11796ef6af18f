/*
 * Binds the main window's find, replace, find-next, marker, statistics and date-and-time commands
 * to their handlers and dialogs. InstallFindCommands has MakeDialog's callback create the three
 * dialogs, points FindDocument at the active pane, chains onto the menu-state filler, and binds
 * each command name to a handler followed by UpdateButtons. The find handlers share the global
 * FindOptions bits, which askSelected and FindNext1Click rewrite for later searches. Each command
 * handler returns without acting in toolbar builder mode or with no active child window.
 */
#include "mainwin/findcmds.h"

#include "config/settings.h"
#include "engine/ansi.h"
#include "engine/paralist.h"
#include "engine/textwriter.h"
#include "mainwin/MarkDlg.h"
#include "mainwin/asksel.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/dtformat.h"
#include "mainwin/markerrules.h"
#include "mainwin/panecmds.h"
#include "components/shareddlg.h"
#include "mainwin/statdlg.h"
#include "mainwin/waitcursor.h"
#include "mainwin/wordcount.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "platform/typeahead.h"
#include "tools/basicfind.h"
#include "tools/basicreplace.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QShortcut>

namespace {

// The selection of Editor1 as a search text: without trailing blanks and control characters, at
// most what a search box holds.
QString searchTextOf(const TCustomEditor &editor)
{
    QByteArray text = editor.GetSelText();
    qsizetype end = text.size();
    // Every byte at or below the space code counts as a blank: "abc \r\n" (6 bytes) stops with end
    // at 3 and yields "abc".
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    // The 255 cap is taken in bytes, before conversion, so a longer selection is cut after its
    // 255th byte.
    return AnsiToQString(text.left(std::min<qsizetype>(end, 255)));
}

// With a selection in Editor1, asks whether it is the text to search for or the range to search
// in; false when the user cancelled. replace: the Replace command keeps the from-the-first-line
// bit when the search is restricted.
bool askSelected(TMainForm &form, TCustomEditor &editor1, bool replace, void (*useText)(const QString &))
{
    // Without a selection there is nothing to ask, and the options stay as they are.
    if (!editor1.HasSelection())
        return true;
    TAskSelected &dialog = SharedDialog(AskSelected, form);
    if (Prompts().execModal(dialog) != QDialog::Accepted)
        return false;
    // Searching for the marked text clears the selected-only bit so the whole text is searched;
    // searching within it sets the bit instead.
    if (dialog.UseMarked->isChecked()) {
        useText(searchTextOf(editor1));
        FindOptions &= std::uint8_t(~soSelectedOnly);
    } else {
        if (!replace)
            FindOptions &= std::uint8_t(~soFromFirstLine);
        FindOptions |= soSelectedOnly;
    }
    return true;
}

void showModeless(QDialog &dialog)
{
    // The dialog is shown without blocking, so the caller returns at once and the user can go on
    // editing with it open.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // The keys typed after the one that opened it are the dialog's, even before it has the focus.
    TypeAheadTo(&dialog);
}

QFont smallFont(const TTextFileEditor &editor)
{
    QFont f = editor.FixedFont();
    f.setPointSize(8);
    return f;
}

} // namespace

static void reportNoMarkers(TMainForm &form)
{
    Prompts().messageDlg(QStringLiteral("No markers are set in this file."), mtInformation, mbOK, mbNone, &form);
}

void InstallFindCommands(TMainForm &form)
{
    TMainForm *f = &form;
    // The pointers from new are not kept here: handlers reach the Find and Replace dialogs through
    // BasicFindDlg and BasicReplaceDlg, and the connect below needs BasicFindDlg set by the time
    // it runs.
    form.MakeDialog([f] {
        new TBasicFindDlg(f);
        new TBasicReplaceDlg(f);
        auto *dates = new Tdtform(f);
        dates->ActivePane = [f]() -> TCustomEditor * {
            // Looked up on every call: null in toolbar builder mode or with no child window,
            // unlike FindDocument's pane below.
            TMDIChild *child = f->ToolbarBuilderMode ? nullptr : f->ActiveChild();
            return child ? &child->Active() : nullptr;
        };
        // Find next follows the Find box at once.
        QObject::connect(BasicFindDlg->FindBox, &QComboBox::editTextChanged, f, [f] { f->UpdateButtons(); });
    });

    FindDocument.ActivePane = [f]() -> TCustomEditor * {
        TMDIChild *child = f->ActiveChild();
        return child ? &child->Active() : nullptr;
    };
    FindDocument.DocumentFont = [f] {
        TMDIChild *child = f->ActiveChild();
        return child ? child->Editor().FixedFont() : QFont();
    };
    // Resetting FindDocument when the form is destroyed drops the lambdas above, which hold the
    // form's pointer.
    QObject::connect(&form, &QObject::destroyed, [] { FindDocument = TFindDocument(); });

    // The earlier filler runs first, so several installers can chain on the same hook; markers and
    // findBoxText are then set here, over anything it wrote.
    auto fill = form.Hooks.FillDocState;
    form.Hooks.FillDocState = [f, fill](TMenuDocState &state) {
        if (fill)
            fill(state);
        state.markers = state.doc && f->HasMarkers();
        state.findBoxText = BasicFindDlg && !BasicFindDlg->FindText().isEmpty();
    };

    using M = void (TMainForm::*)();
    const std::pair<const char *, M> commands[] = {
        {"Find1Click", &TMainForm::Find1Click},
        {"Replace1Click", &TMainForm::Replace1Click},
        {"FindNext1Click", &TMainForm::FindNext1Click},
        {"SetMarker1Click", &TMainForm::SetMarker1Click},
        {"GoToMarker1Click", &TMainForm::GoToMarker1Click},
        {"Clearmarker1Click", &TMainForm::Clearmarker1Click},
        {"CurrentFileStatistics1Click", &TMainForm::CurrentFileStatistics1Click},
        {"InsertDateTime1Click", &TMainForm::InsertDateTime1Click},
    };
    for (const auto &[name, member] : commands)
        form.BindHandler(QString::fromLatin1(name), [f, member = member] {
            (f->*member)();
            // After every command, so enabled states follow what the command changed.
            f->UpdateButtons();
        });

    // Go to marker's key while the text has no marker (its item is disabled then) says why
    // nothing happens instead of doing nothing.
    if (QAction *goTo = form.Menus.action(QStringLiteral("Gotomarker1"))) {
        // A second shortcut on the same key is enabled only while the action is disabled, so at
        // most one of the two takes the key at a time.
        auto *key = new QShortcut(goTo->shortcut(), &form);
        key->setContext(Qt::WindowShortcut);
        const auto follow = [key, goTo] { key->setEnabled(!goTo->isEnabled()); };
        // Matches the action's state at install time; the connection then follows each later
        // change.
        follow();
        QObject::connect(goTo, &QAction::changed, key, follow);
        QObject::connect(key, &QShortcut::activated, &form, [f] {
            if (!f->ToolbarBuilderMode && f->ActiveChild())
                reportNoMarkers(*f);
        });
    }
}

// ---- Find and replace -------------------------------------------------------------------------

void TMainForm::Find1Click()
{
    TMDIChild *child = ToolbarBuilderMode ? nullptr : ActiveChild();
    if (!child || !BasicFindDlg)
        return;
    // Cancelling the question ends the command before the sound and the dialog.
    if (!askSelected(*this, child->Editor(), false, [](const QString &text) { BasicFindDlg->SetFindText(text); }))
        return;
    playSound(240);
    BasicFindDlg->FindBox->setFont(smallFont(child->Editor()));
    showModeless(*BasicFindDlg);
}

void TMainForm::Replace1Click()
{
    TMDIChild *child = ToolbarBuilderMode ? nullptr : ActiveChild();
    if (!child || !BasicReplaceDlg)
        return;
    // True keeps from-the-first-line when the search is narrowed to the selection.
    if (!askSelected(*this, child->Editor(), true, [](const QString &text) { BasicReplaceDlg->SetFindText(text); }))
        return;
    playSound(250);
    BasicReplaceDlg->FindBox->setFont(smallFont(child->Editor()));
    BasicReplaceDlg->ReplaceBox->setFont(smallFont(child->Editor()));
    showModeless(*BasicReplaceDlg);
}

void TMainForm::FindNext1Click()
{
    TMDIChild *child = ToolbarBuilderMode ? nullptr : ActiveChild();
    if (!child || !BasicFindDlg)
        return;
    playSound(240);
    const QString typed = BasicFindDlg->FindText();
    TSearchOptions options = FindOptions;
    // The text goes converted for the search and also as typed; FindNextIn works on a copy of the
    // options, stored back so the next Find next starts from them.
    FindNextIn(child->Active(), QStringToAnsi(ConvertSpecChars(typed)), typed, options, this);
    FindOptions = options;
}

// ---- Markers ----------------------------------------------------------------------------------

bool TMainForm::HasMarkers() const
{
    TMDIChild *child = ActiveChild();
    return child && AnyMarkerSet(child->Active());
}

static void runMarkerDialog(TMainForm &form, TMarkerMode mode)
{
    TMDIChild *child = form.ToolbarBuilderMode ? nullptr : form.ActiveChild();
    if (!child)
        return;
    // Go to and Clear need at least one marker; Set works on a file without any. The dialog starts
    // at the active pane's caret line.
    if (mode != TMarkerMode::Set && !form.HasMarkers()) {
        reportNoMarkers(form);
        return;
    }
    TTextFileEditor &pane = child->Active();
    TMarkerDlg dialog(pane, mode, pane.CaretLine(), &form);
    Prompts().execModal(dialog);
}

void TMainForm::SetMarker1Click() { runMarkerDialog(*this, TMarkerMode::Set); }
void TMainForm::GoToMarker1Click() { runMarkerDialog(*this, TMarkerMode::GoTo); }
void TMainForm::Clearmarker1Click() { runMarkerDialog(*this, TMarkerMode::Clear); }

// ---- Statistics, date and time ------------------------------------------------------------------

void TMainForm::CurrentFileStatistics1Click()
{
    if (ToolbarBuilderMode || !Documents || Documents->LoadingInBackground())
        return;
    TMDIChild *child = ActiveChild();
    if (!child)
        return;
    TTextFileEditor &editor = child->Editor();
    TFileStats stats;
    SetWaitCursor(true);
    {
        TParaList &list = editor.Paragraphs();
        // The lock spans only the count and is released before the dialog opens; lines are counted
        // as displayed.
        const auto lock = list.Locked();
        TParaListLines lines(list, TParaListLines::DisplayLines);
        WordCount = CountWords(lines);
    }
    SetWaitCursor(false);
    stats.FileName = child->Active().FileName();
    stats.Chars = editor.TextLength();
    stats.Words = WordCount;
    stats.Lines = editor.LineCount();
    stats.Modified = editor.GetModified();
    TStatDialog dialog(stats, this);
    Prompts().execModal(dialog);
}

void TMainForm::InsertDateTime1Click()
{
    if (ToolbarBuilderMode || !ActiveChild() || !dtform)
        return;
    Prompts().execModal(*dtform);
}
