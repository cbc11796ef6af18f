// The editor's commands: what each command code does to the text, the caret and the selection of
// one editor. A short-lived helper over TCustomEditor, so the editor class keeps the state and
// this file keeps the editing rules.
#pragma once

#include <QByteArray>

class TCustomEditor;
class TParaList;

class TEditCommands {
public:
    explicit TEditCommands(TCustomEditor &editor);

    // Runs one command code; false when the code is not one the editor handles.
    bool Process(int command, char ch);

    // Editing actions, also used by the editor's public operations and key handling.
    void TypeChar(char ch);
    void Delete();
    void Backspace();
    void DelBol();
    void DelEol();
    void DelLine();
    void DelWord();
    void Tab();
    void Enter(bool split);
    int InsertText(const QByteArray &text);
    // Deletes the selection and puts the caret at its start; false when nothing was selected.
    bool DeleteSelection();

    // Caret moves.
    void CaretLeft(bool extend);
    void CaretRight(bool extend);
    void WordLeft(bool extend);
    void WordRight(bool extend);
    void Home(bool extend);
    void End(bool extend);
    void Page(int direction, bool extend);
    void TopOfPage(bool extend);
    void BotOfPage(bool extend);
    void FirstPage(bool extend);
    void LastPage(bool extend);

private:
    void insertBlanks(int n);
    int smartTabTarget(int line, int displayCol) const;
    int pos() const;
    int paraLength(int para) const;

    TCustomEditor &E;
    TParaList &L;
};
