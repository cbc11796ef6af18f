// The speed search of a tool window's list: a letter typed into the list opens a small box with
// that letter; Enter finds the first row whose caption begins with the box's text (without regard
// to case) from the selected row on, wrapping round past the end; Escape closes the box.
// User-interface thread.
#pragma once

#include <QFrame>
#include <QStringList>

class QLineEdit;
class TCoolListView;

// The row to go to: the first caption from start on (wrapping) that begins with text, ignoring
// case; -1 when none does. A start outside the list begins at row 0.
int FindSpeedSearchRow(const QStringList &captions, int start, const QString &text);

// The panel (SSPanel) with its edit box (SS).
class TSpeedSearch : public QFrame
{
    Q_OBJECT
public:
    TSpeedSearch(TCoolListView &list, QWidget *parent);

    QLineEdit *SS = nullptr;

    // The list's key-press handler for a letter: the box opens with that one character.
    void Open(QChar typed);
    // Enter in the box.
    void Search();
    // Escape in the box.
    void Cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TCoolListView &FList;
};
