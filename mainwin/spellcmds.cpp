/*
 * Holds the main window's spell check, thesaurus and mail commands around one speller whose
 * lifetime the window's hooks control. CreateSpeller only allows the speller to exist; Speller()
 * builds it on first use from the run's spell configuration and rebuilds it when that
 * configuration changes. SpellClick and Thesaurus1Click ask the user through the replaceable Ask
 * and ChooseSynonym callbacks and then edit the active document. Send1Click hands the document's
 * text to the mailer. InstallSpellCommands parents the object to the form, binds the handlers by
 * name and links the configuration pages' list counters to the speller.
 */
#include "mainwin/spellcmds.h"

#include "components/zorvekvar.h"
#include "config/configdlg.h"
#include "engine/ansi.h"
#include "engine/textfileeditor.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/spelldlg.h"
#include "mainwin/waitcursor.h"
#include "mainwin/zoreditm.h"
#include "platform/mail.h"
#include "platform/prompts.h"
#include "platform/spell.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>

namespace {

void playSound(TMainForm &form, int number)
{
    // The hook may be unset, and then no sound is played.
    if (form.Hooks.PlaySystemSound)
        form.Hooks.PlaySystemSound(number);
}

} // namespace

TSpellCommands::TSpellCommands(TMainForm &form) : QObject(&form), FForm(form)
{
    setObjectName(QStringLiteral("SpellCommands"));
    Mailer = std::make_unique<TMailer>();
    // With AutoSuggest off the dialog gets no suggestions, so its Change To box starts with the
    // unknown word itself.
    Ask = [this](const QString &word, const QStringList &suggestions) {
        TSpellDialog dialog(word, AutoSuggest ? suggestions : QStringList(), &FForm);
        Prompts().execModal(dialog);
        return dialog.Answer;
    };
    ChooseSynonym = [this](const QString &word) -> std::optional<QString> {
        // The thesaurus is made at the first lookup and kept until FreeSpeller.
        if (!FThesaurus)
            FThesaurus = std::make_unique<TThesaurus>();
        TThesaurusDialog dialog(word, FThesaurus->Lookup(word), &FForm);
        if (Prompts().execModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        // Only an accepted dialog yields text, which may be empty; Thesaurus1Click treats empty
        // text like a cancel.
        return dialog.ReplaceWith->text();
    };
}

TSpellCommands::~TSpellCommands() = default;

TSpellDictionaries TSpellCommands::Dictionaries(const SpellConfig &config)
{
    TSpellDictionaries d;
    d.MainFiles = config.EnabledMainFiles();
    d.UserFiles = config.EnabledUserFiles();
    d.AddToFile = config.AddToFile();
    return d;
}

void TSpellCommands::CreateSpeller()
{
    // Only marks the speller as allowed: nothing is read until Speller() is called.
    FCreated = true;
}

void TSpellCommands::FreeSpeller()
{
    FCreated = false;
    FSpeller.reset();
    FThesaurus.reset();
}

TSpellChecker *TSpellCommands::Speller()
{
    if (!FCreated)
        return nullptr;
    // The configuration is read on every call, so a change made in the configuration dialog is
    // seen at the next check.
    const SpellConfig config = SpellConfig::Load(ConfigName);
    if (!FSpeller || !(config == FConfig)) {
        auto made = std::make_unique<TSpellChecker>(Dictionaries(config));
        // The replaced speller's session lists move to the new one, so the ignore-all and
        // change-all choices outlive a change of dictionaries.
        if (FSpeller)
            made->TakeSessionLists(*FSpeller);
        FSpeller = std::move(made);
        FConfig = config;
    }
    // The options are set on every call, reused speller or not, so switching an option never
    // reloads the dictionaries.
    FSpeller->IgnoreUpperCase = config.IsOption(soIgnoreUpCase);
    FSpeller->IgnoreNumbers = config.IsOption(soIgnoreNumbers);
    FSpeller->SuggestPrimaryOnly = config.IsOption(soPrimaryOnly);
    AutoSuggest = config.IsOption(soAutoSuggest);
    TextOptions.SkipTags = config.IsOption(soIgnoreHTML);
    TextOptions.SkipInternet = config.IsOption(soIgnoreInternet);
    TextOptions.ReCheck = config.IsOption(soReCheck);
    return FSpeller.get();
}

void TSpellCommands::SpellClick()
{
    TMDIChild *child = FForm.ToolbarBuilderMode ? nullptr : FForm.ActiveChild();
    if (!child || FForm.Documents->LoadingInBackground() || child->Editor().ReadOnly())
        return;
    // The wait cursor covers Speller(), which may build a checker.
    SetWaitCursor(true);
    playSound(FForm, 170);
    TSpellChecker *speller = Speller();
    SetWaitCursor(false);
    if (!speller)
        return;
    if (!speller->Loaded()) {
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("The spelling dictionary could not be opened."),
                             mtError, mbOK, mbNone, &FForm);
        return;
    }
    // Errors during the run are shown as they come, and the check continues under
    // SpellCheckEditor's control.
    const TSpellRun run = SpellCheckEditor(child->Editor(), *speller, Ask, TextOptions, [this](const QString &message) {
        Prompts().messageBox(QStringLiteral("Error"), message, mtError, mbOK, mbNone, &FForm);
    });
    // The completion sound plays even after a cancel; only the summary message depends on
    // Cancelled.
    SpellComplete();
    if (!run.Cancelled)
        Prompts().messageDlg(QStringLiteral("Spell Check Complete!"), mtInformation, mbOK, mbNone, &FForm);
    FForm.UpdateButtons();
}

void TSpellCommands::SpellComplete()
{
    playSound(FForm, 180);
}

void TSpellCommands::Thesaurus1Click()
{
    TMDIChild *child = FForm.ToolbarBuilderMode ? nullptr : FForm.ActiveChild();
    if (!child || FForm.Documents->LoadingInBackground())
        return;
    TTextFileEditor &editor = child->Editor();
    const TThesaurusTarget target = ThesaurusTargetOf(editor);
    if (target.Word.isEmpty() || editor.ReadOnly())
        return;
    // The editor's word is 8-bit text and is converted for the dialog; the chosen replacement is
    // converted back before it replaces the target.
    const std::optional<QString> chosen = ChooseSynonym(AnsiToQString(target.Word));
    if (!chosen || chosen->isEmpty())
        return;
    ReplaceTarget(editor, target, QStringToAnsi(*chosen));
    FForm.UpdateButtons();
}

QByteArray MailBody(const TCustomEditor &editor)
{
    // The text stays locked while all paragraphs are read, so the copy is consistent.
    const auto lock = editor.LockText();
    QByteArray text;
    // Each paragraph gains two bytes for CR LF. For example, paragraphs "ab" and "" give
    // "ab\r\n\r\n", 6 bytes.
    text.reserve(editor.TextLength() + 2 * editor.ParaCount());
    // Paragraphs are numbered from 1.
    for (int p = 1; p <= editor.ParaCount(); ++p) {
        int length = 0;
        const char *s = editor.GetPara(p, length);
        text.append(s, length);
        text.append("\r\n");
    }
    return text;
}

void TSpellCommands::Send1Click()
{
    TMDIChild *child = FForm.ToolbarBuilderMode ? nullptr : FForm.ActiveChild();
    // A background load still appends to the text: it is refused like the other commands.
    if (!child || FForm.Documents->LoadingInBackground())
        return;
    playSound(FForm, 190);
    // The tool runs on while the client shows its compose window; it is not waited for. A
    // failure says what failed, below the usual line.
    QPointer<TMainForm> form(&FForm);
    // The form is held through a QPointer because the mailer may report after the call returns; if
    // the window is gone by then, the message has no parent.
    const auto report = [form](const QString &reason) {
        Prompts().messageDlg(QStringLiteral("Error sending mail") + QStringLiteral("\n") + reason, mtError, mbOK,
                             mbNone, form.data());
    };
    // A failure the mailer reports itself goes through report; a refused start is reported here
    // with LastError.
    if (!Mailer->Send(MailBody(child->Active()), report))
        report(Mailer->LastError());
}

TSpellCommands &InstallSpellCommands(TMainForm &form)
{
    // Owned by the form as its QObject child; the hooks hold the raw pointer.
    auto *cmds = new TSpellCommands(form);
    form.Hooks.CreateSpeller = [cmds] { cmds->CreateSpeller(); };
    form.Hooks.FreeSpeller = [cmds] {
        cmds->FreeSpeller();
        // Clearing the link stops the configuration pages from reaching a freed speller.
        ConfigSpellerLink = {};
    };
    // The speller pages' reset buttons act on this run's lists.
    QPointer<TSpellCommands> link(cmds);
    ConfigSpellerLink.IgnoreAllCount = [link] {
        TSpellChecker *s = link ? link->Speller() : nullptr;
        return s ? int(s->IgnoreAllList().size()) : 0;
    };
    ConfigSpellerLink.ChangeAllCount = [link] {
        TSpellChecker *s = link ? link->Speller() : nullptr;
        return s ? int(s->ChangeAllList().size()) : 0;
    };
    ConfigSpellerLink.ResetIgnoreAll = [link] {
        if (TSpellChecker *s = link ? link->Speller() : nullptr)
            s->ResetIgnoreAll();
    };
    ConfigSpellerLink.ResetChangeAll = [link] {
        if (TSpellChecker *s = link ? link->Speller() : nullptr)
            s->ResetChangeAll();
    };
    form.Hooks.MailLayerAvailable = [] { return TMailer::Available(); };
    form.BindHandler(QStringLiteral("SpellClick"), [cmds] { cmds->SpellClick(); });
    // Both menu entries run the same check.
    form.BindHandler(QStringLiteral("SpellCheck2Click"), [cmds] { cmds->SpellClick(); });
    form.BindHandler(QStringLiteral("Thesaurus1Click"), [cmds] { cmds->Thesaurus1Click(); });
    form.BindHandler(QStringLiteral("Send1Click"), [cmds] { cmds->Send1Click(); });
    return *cmds;
}

TSpellCommands *SpellCommandsOf(const TMainForm &form)
{
    // Finds the object by the name its constructor set; null before InstallSpellCommands.
    return form.findChild<TSpellCommands *>(QStringLiteral("SpellCommands"), Qt::FindDirectChildrenOnly);
}
