// The spell check's question for one unknown word, and the thesaurus lookup dialog. Both are
// modal, shown through the prompts service (tests drive them with scripts) and read by the spell
// commands afterwards. User-interface thread only.
#pragma once

#include "mainwin/spellcheck.h"
#include "platform/spell.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TSpellDialog : public QDialog
{
    Q_OBJECT
public:
    TSpellDialog(const QString &word, const QStringList &suggestions, QWidget *parent = nullptr);

    QLabel *NotFound = nullptr;      // the unknown word
    QLineEdit *ChangeTo = nullptr;   // the replacement (first suggestion, else the word)
    QListWidget *Suggestions = nullptr;
    QPushButton *IgnoreBtn = nullptr, *IgnoreAllBtn = nullptr, *ChangeBtn = nullptr,
                *ChangeAllBtn = nullptr, *AddBtn = nullptr, *CancelBtn = nullptr;

    // What the user chose (Cancel until a button is pressed).
    TSpellAnswer Answer;

private:
    void choose(TSpellAction action);
};

class TThesaurusDialog : public QDialog
{
    Q_OBJECT
public:
    static const QString Caption; // "ZorvekEdit³² Thesaurus Lookup:"

    TThesaurusDialog(const QString &word, std::vector<TThesaurus::TMeaning> meanings, QWidget *parent = nullptr);

    QListWidget *Meanings = nullptr;
    QListWidget *Synonyms = nullptr;
    QLineEdit *ReplaceWith = nullptr;
    QPushButton *ReplaceBtn = nullptr, *CancelBtn = nullptr;

private:
    void showMeaning(int row);
    std::vector<TThesaurus::TMeaning> FMeanings;
};
