/*
 * Starts drags from a list through an event filter on its viewport. A left press on a row arms the
 * filter when the optional check allows it; a release, or a move without the button, disarms it. A
 * move of the platform's drag distance starts a copy drag whose data is the list's object name.
 * The filter is parented to the list and goes with it.
 */
#include "tools/listdrag.h"

#include "components/coollist1.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace {

class TListDragStarter : public QObject
{
public:
    TListDragStarter(TCoolListView &list, std::function<bool()> allowed, const QPixmap &cursor)
        : QObject(&list), FList(list), FAllowed(std::move(allowed)), FCursor(cursor)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            // The check is asked once, at the press; a press on empty space arms nothing.
            FArmed = e->button() == Qt::LeftButton && FList.indexAt(e->position().toPoint()).isValid() &&
                     (!FAllowed || FAllowed());
            FStart = e->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            FArmed = false;
        } else if (event->type() == QEvent::MouseMove && FArmed) {
            auto *e = static_cast<QMouseEvent *>(event);
            if (!(e->buttons() & Qt::LeftButton)) {
                FArmed = false;
            } else if ((e->position().toPoint() - FStart).manhattanLength() >= QApplication::startDragDistance()) {
                // Disarmed before exec(), which blocks until the drop, so the moves that follow
                // start no second drag.
                FArmed = false;
                auto *drag = new QDrag(&FList);
                auto *mime = new QMimeData;
                mime->setData(QStringLiteral("application/x-zorvek-list"), FList.objectName().toUtf8());
                drag->setMimeData(mime);
                if (!FCursor.isNull()) {
                    drag->setDragCursor(FCursor, Qt::CopyAction);
                    drag->setDragCursor(FCursor, Qt::MoveAction);
                }
                drag->exec(Qt::CopyAction);
                // The move is consumed, so the list does not also handle it, for example by
                // extending its selection.
                return true;
            }
        }
        return false;
    }

private:
    TCoolListView &FList;
    std::function<bool()> FAllowed;
    QPixmap FCursor;
    QPoint FStart;
    bool FArmed = false;
};

} // namespace

void EnableListDrag(TCoolListView &list, std::function<bool()> allowed, const QPixmap &cursor)
{
    list.viewport()->installEventFilter(new TListDragStarter(list, std::move(allowed), cursor));
}
