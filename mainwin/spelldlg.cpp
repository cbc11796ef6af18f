/*
 * Builds the two modal dialogs used by the spell commands. TSpellDialog shows one unknown word
 * with its suggestions. Each of its six buttons records an action and the Change To text in
 * Answer, then closes the dialog; Cancel rejects and the other buttons accept. TThesaurusDialog
 * lists meanings. Choosing one fills the synonym list, stripped of bracketed notes, and choosing a
 * synonym fills Replace With, which the caller reads after an accepted run.
 */
#include "mainwin/spelldlg.h"

#include "components/dialogframe.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSpellDialog::TSpellDialog(const QString &word, const QStringList &suggestions, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SpellDialog"));
    setWindowTitle(QStringLiteral("Spell Check"));
    // A dialog border: the suggestions scroll in their list.
    SetFixedBorder(*this);
    // Removes the title bar's help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Not in Dictionary:"), this), 0, 0);
    NotFound = new QLabel(word, this);
    NotFound->setObjectName(QStringLiteral("NotFound"));
    NotFound->setTextFormat(Qt::PlainText);
    grid->addWidget(NotFound, 0, 1);
    auto *changeLabel = new QLabel(QStringLiteral("C&hange To:"), this);
    // Starts with the first suggestion, for example "their" for "thier", or the word itself when
    // there are none.
    ChangeTo = new QLineEdit(suggestions.isEmpty() ? word : suggestions.first(), this);
    ChangeTo->setObjectName(QStringLiteral("ChangeTo"));
    changeLabel->setBuddy(ChangeTo);
    grid->addWidget(changeLabel, 1, 0);
    grid->addWidget(ChangeTo, 1, 1);
    auto *suggestLabel = new QLabel(QStringLiteral("Suggestio&ns:"), this);
    Suggestions = new QListWidget(this);
    Suggestions->setObjectName(QStringLiteral("Suggestions"));
    Suggestions->addItems(suggestions);
    suggestLabel->setBuddy(Suggestions);
    grid->addWidget(suggestLabel, 2, 0, Qt::AlignTop);
    grid->addWidget(Suggestions, 2, 1);
    // Picking a suggestion copies it into Change To, where the user can still edit it before
    // pressing a button.
    connect(Suggestions, &QListWidget::currentTextChanged, ChangeTo, &QLineEdit::setText);

    auto *buttons = new QVBoxLayout;
    auto button = [&](const QString &caption, const char *name, TSpellAction action) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default, Enter triggers the default Change button instead of whichever
        // button holds focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, action] { choose(action); });
        buttons->addWidget(b);
        return b;
    };
    IgnoreBtn = button(QStringLiteral("&Ignore"), "IgnoreBtn", TSpellAction::Ignore);
    IgnoreAllBtn = button(QStringLiteral("I&gnore All"), "IgnoreAllBtn", TSpellAction::IgnoreAll);
    ChangeBtn = button(QStringLiteral("&Change"), "ChangeBtn", TSpellAction::Change);
    ChangeAllBtn = button(QStringLiteral("Change &All"), "ChangeAllBtn", TSpellAction::ChangeAll);
    AddBtn = button(QStringLiteral("A&dd"), "AddBtn", TSpellAction::Add);
    CancelBtn = button(QStringLiteral("Cancel"), "CancelBtn", TSpellAction::Cancel);
    ChangeBtn->setDefault(true);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
}

void TSpellDialog::choose(TSpellAction action)
{
    Answer.Action = action;
    // The replacement is recorded for every action, Cancel included; callers decide by Action
    // whether to use it.
    Answer.Replacement = ChangeTo->text();
    if (action == TSpellAction::Cancel)
        reject();
    else
        accept();
}

// ---- Thesaurus ----------------------------------------------------------------------------------

const QString TThesaurusDialog::Caption = QStringLiteral("ZorvekEdit\u00b3\u00b2 Thesaurus Lookup:");

TThesaurusDialog::TThesaurusDialog(const QString &word, std::vector<TThesaurus::TMeaning> meanings, QWidget *parent)
    : QDialog(parent), FMeanings(std::move(meanings))
{
    setObjectName(QStringLiteral("ThesaurusDialog"));
    setWindowTitle(Caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *looked = new QLabel(QStringLiteral("Looked up: %1").arg(word), this);
    looked->setTextFormat(Qt::PlainText);
    layout->addWidget(looked);
    auto *lists = new QHBoxLayout;
    Meanings = new QListWidget(this);
    Meanings->setObjectName(QStringLiteral("Meanings"));
    Synonyms = new QListWidget(this);
    Synonyms->setObjectName(QStringLiteral("Synonyms"));
    lists->addWidget(Meanings);
    lists->addWidget(Synonyms);
    layout->addLayout(lists, 1);
    // The lists stay in place even when empty, with a note below them.
    if (FMeanings.empty())
        layout->addWidget(new QLabel(QStringLiteral("No synonyms found."), this));
    auto *replaceLabel = new QLabel(QStringLiteral("&Replace with:"), this);
    ReplaceWith = new QLineEdit(word, this);
    ReplaceWith->setObjectName(QStringLiteral("ReplaceWith"));
    replaceLabel->setBuddy(ReplaceWith);
    layout->addWidget(replaceLabel);
    layout->addWidget(ReplaceWith);
    auto *box = new QDialogButtonBox(this);
    ReplaceBtn = box->addButton(QStringLiteral("&Replace"), QDialogButtonBox::AcceptRole);
    ReplaceBtn->setObjectName(QStringLiteral("ReplaceBtn"));
    CancelBtn = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    for (const auto &m : FMeanings)
        Meanings->addItem(m.Definition);
    // Selecting a meaning refills the synonym list.
    connect(Meanings, &QListWidget::currentRowChanged, this, [this](int row) { showMeaning(row); });
    connect(Synonyms, &QListWidget::currentTextChanged, this, [this](const QString &s) {
        // An empty current text leaves the box as it is, for example while the list is cleared for
        // another meaning.
        if (!s.isEmpty())
            ReplaceWith->setText(s);
    });
    // Selecting the first meaning lists its synonyms at once.
    if (!FMeanings.empty())
        Meanings->setCurrentRow(0);
    // Set once more at the end, so the box opens with the looked-up word whatever the first
    // meaning's listing caused.
    ReplaceWith->setText(word);
}

void TThesaurusDialog::showMeaning(int row)
{
    Synonyms->clear();
    // A row of -1 (no selection) or one past the end leaves the list empty.
    if (row < 0 || row >= int(FMeanings.size()))
        return;
    for (const QString &s : FMeanings[size_t(row)].Synonyms) {
        // A synonym's note in brackets ("city (generic term)") is not part of the word.
        QString plain = s;
        // The cut requires the bracket after index 0, so a text beginning with " (" is kept whole.
        if (const qsizetype bracket = plain.indexOf(QLatin1String(" (")); bracket > 0)
            plain.truncate(bracket);
        Synonyms->addItem(plain);
    }
}
