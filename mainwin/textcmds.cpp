#include "mainwin/textcmds.h"

#include "config/settings.h"
#include "engine/textfileeditor.h"
#include "mainwin/blockdlg.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/transformcmds.h"
#include "mainwin/zoreditm.h"
#include "mainwin/zorsort.h"
#include "platform/prompts.h"

#include <QAction>

#include <functional>
#include <stdexcept>

namespace {

constexpr int Rot13Sound = 230;

// The document a command works on: none while a toolbar builder is open.
TMDIChild *target(const TMainForm &form)
{
    return form.ToolbarBuilderMode ? nullptr : form.ActiveChild();
}

// The document a transform rewrites: none, after the background-load refusal, while its file is
// still loading (the half-loaded text is read-only, and a dialog or question would lead nowhere).
TMDIChild *editTarget(const TMainForm &form)
{
    TMDIChild *child = target(form);
    return child && !form.Documents->LoadingInBackground() ? child : nullptr;
}

// Word wrap on: asks to turn it off first. False when the user cancelled.
bool wrapOffForIndent(TMainForm &form, TMDIChild &child)
{
    if (!child.Editor().WordWrap())
        return true;
    if (Prompts().messageDlg(QStringLiteral("Indent does not work properly with word wrap enabled, would you "
                                            "like to continue and turn word wrap off?"),
                             mtWarning, mbOKCancel, mbNone, &form)
        != mbOK)
        return false;
    if (QAction *item = form.Menus.action(QStringLiteral("Wordwrap1")))
        item->setChecked(false);
    child.Editor().SetWordWrap(false);
    child.ApplySettings();
    return true;
}

// The answer of the indent box: empty means the tab size; a text that is not a whole number is
// the conversion error the command guard reports.
int indentCountFrom(const QString &answer, int tabSize)
{
    if (answer.isEmpty())
        return tabSize;
    bool ok = false;
    const int n = answer.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(("'" + answer + "' is not a whole number").toLocal8Bit().toStdString());
    return n;
}

void indent(TMainForm &form, bool withSpaces)
{
    TMDIChild *child = editTarget(form);
    if (!child || !wrapOffForIndent(form, *child))
        return;
    TTextFileEditor &pane = child->Active();
    int count = pane.TabSize();
    if (withSpaces) {
        QString answer;
        if (!Prompts().inputQuery(QStringLiteral("Indent with spaces"),
                                  QStringLiteral("Number of spaces to insert (1-1024):"), answer, &form))
            return;
        count = indentCountFrom(answer, count);
    }
    if (!IndentSelection(pane, count))
        Prompts().messageDlg(QStringLiteral("There is nothing selected to indent!"), mtError, mbOK, mbNone, &form);
}

void rot13(TMainForm &form)
{
    TMDIChild *child = editTarget(form);
    if (!child)
        return;
    if (form.Hooks.PlaySystemSound)
        form.Hooks.PlaySystemSound(Rot13Sound);
    Rot13Text(child->Active());
}

void blockFill(TMainForm &form)
{
    TMDIChild *child = editTarget(form);
    if (!child || !BlockDlg)
        return;
    BlockDlg->SetDocumentFont(child->Editor().FixedFont());
    if (Prompts().execModal(*BlockDlg) != QDialog::Accepted)
        return;
    BlockFillSelection(child->Active(), BlockDlg->Pattern(), BlockDlg->Options());
}

void sortLines(TMainForm &form)
{
    TMDIChild *child = editTarget(form);
    if (!child)
        return;
    TSortLines dialog(child->Active(), &form);
    dialog.ToolbarBuilderMode = [&form] { return form.ToolbarBuilderMode; };
    Prompts().execModal(dialog);
}

// A command on the active document's focused pane.
std::function<void(TMainForm &)> onPane(std::function<void(TCustomEditor &)> step)
{
    return [step = std::move(step)](TMainForm &form) {
        if (TMDIChild *child = editTarget(form))
            step(child->Active());
    };
}

} // namespace

void InstallTransformCommands(TMainForm &form)
{
    // Hidden until its command: made after the first paint, with the settings of that moment.
    form.MakeDialog([f = &form] {
        if (!BlockDlg)
            BlockDlg = new TBlockDlg(f);
    });
    ConfigHooks.BlockFillFromSettings = [] {
        if (BlockDlg)
            BlockDlg->FromSettings();
    };
    ConfigHooks.BlockFillToSettings = [] {
        if (BlockDlg)
            BlockDlg->ToSettings();
    };

    auto caseChange = [](TCaseChange c) { return onPane([c](TCustomEditor &p) { ChangeCase(p, c); }); };
    auto align = [](TAlignment a) { return onPane([a](TCustomEditor &p) { AlignLines(p, a); }); };
    const std::pair<const char *, std::function<void(TMainForm &)>> commands[] = {
        {"ROT13EncodeDecode1Click", rot13},
        {"IndentWithTabs1Click", [](TMainForm &f) { indent(f, false); }},
        {"IndentWithSpaces1Click", [](TMainForm &f) { indent(f, true); }},
        {"LowerCase1Click", caseChange(TCaseChange::Lower)},
        {"Uppercase1Click", caseChange(TCaseChange::Upper)},
        {"SwitchCase1Click", caseChange(TCaseChange::Switch)},
        {"Titlecase1Click", caseChange(TCaseChange::Capital)},
        {"Center1Click", align(TAlignment::Center)},
        {"FlushLeft1Click", align(TAlignment::FlushLeft)},
        {"FlushRight1Click", align(TAlignment::FlushRight)},
        {"WrapToParagraph1Click", onPane(WrapSelectionToParagraph)},
        {"Blockfill1Click", blockFill},
        {"SortLines1Click", sortLines},
    };
    for (const auto &[name, command] : commands)
        form.BindHandler(QString::fromLatin1(name), [&form, command = command] {
            command(form);
            form.UpdateButtons();
        });
}
