/*
 * Keeps a hidden panel with an edit box above a list. Open shows the panel holding the typed
 * character, and an event filter on the box sends Enter to Search and Escape to Cancel. Search
 * hides the panel, gathers the list's captions and asks FindSpeedSearchRow for a row, starting
 * from the selected one. It then selects and shows that row, or reports that nothing matched.
 */
#include "components/speedsearch.h"

#include "components/coollist1.h"
#include "platform/prompts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

int FindSpeedSearchRow(const QStringList &captions, int start, const QString &text)
{
    const int count = int(captions.size());
    if (count == 0)
        return -1;
    if (start < 0 || start >= count)
        start = 0;
    for (int k = 0; k < count; ++k) {
        // The start row is tried first, so a selected row that already matches stays chosen.
        // Example: captions Alpha, Beta, alpine, start 1, text "al": Beta fails, then row 2
        // matches.
        const int row = (start + k) % count;
        if (captions[row].startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

TSpeedSearch::TSpeedSearch(TCoolListView &list, QWidget *parent) : QFrame(parent), FList(list)
{
    setObjectName(QStringLiteral("SSPanel"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    SS = new QLineEdit(this);
    SS->setObjectName(QStringLiteral("SS"));
    layout->addWidget(SS, 1);
    SS->installEventFilter(this);
    hide();
}

void TSpeedSearch::Open(QChar typed)
{
    SS->setText(QString(typed));
    show();
    // With no selection and the cursor after the typed character, the next keystrokes extend the
    // text instead of replacing it.
    SS->deselect();
    SS->setCursorPosition(1);
    SS->setFocus(Qt::OtherFocusReason);
}

void TSpeedSearch::Search()
{
    // Hidden before any message box appears, so the box never shows over the panel.
    hide();
    const TCoolListModel &items = FList.Items();
    QStringList captions;
    captions.reserve(items.Count());
    for (int i = 0; i < items.Count(); ++i)
        captions << items.Row(i).Caption;
    const int row = FindSpeedSearchRow(captions, FList.SelectedRow(), SS->text());
    if (row >= 0) {
        FList.SelectRow(row);
        FList.scrollTo(items.index(row, 0), QAbstractItemView::EnsureVisible);
        FList.setFocus(Qt::OtherFocusReason);
    } else {
        Prompts().messageBox(QStringLiteral("Speed Search"), QStringLiteral("No Match Found!"), mtInformation, mbOK,
                             mbNone, window());
    }
    SS->clear();
}

void TSpeedSearch::Cancel()
{
    hide();
    SS->clear();
    FList.setFocus(Qt::OtherFocusReason);
}

bool TSpeedSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SS && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Search();
            // Consumed, so the edit box never receives Enter or Escape; every other key passes
            // through to it.
            return true;
        }
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
