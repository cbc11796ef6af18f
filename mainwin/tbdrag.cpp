/*
 * Starts drags of toolbar controls from an event filter and keeps the dragged widget in one
 * file-level guarded pointer for drop handlers. EnableControlDrag attaches a TControlDragStarter
 * to a control; when it starts a drag it records the control, runs the drag to its end and clears
 * the record. DraggedControl hands that widget out only for drags in this mime format.
 */
#include "mainwin/tbdrag.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

const char *const ToolbarControlMime = "application/x-zorvek-toolbar-control";

namespace {

// A QPointer, so it reads null once the dragged widget is destroyed.
QPointer<QWidget> dragged;

class TControlDragStarter : public QObject
{
public:
    TControlDragStarter(QWidget *control, std::function<bool()> allowed)
        : QObject(control), FControl(control), FAllowed(std::move(allowed))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            // Armed only when the left button alone is down and allowed agrees at press time;
            // pressing two buttons never starts a drag.
            FArmed = e->buttons() == Qt::LeftButton && (!FAllowed || FAllowed());
            FStart = e->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            FArmed = false;
        } else if (event->type() == QEvent::MouseMove && FArmed) {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->buttons() != Qt::LeftButton) {
                FArmed = false;
            } else if ((e->position().toPoint() - FStart).manhattanLength() >= QApplication::startDragDistance()) {
                FArmed = false;
                auto *drag = new QDrag(FControl);
                auto *mime = new QMimeData;
                mime->setData(QString::fromLatin1(ToolbarControlMime), FControl->objectName().toUtf8());
                drag->setMimeData(mime);
                drag->setPixmap(FControl->grab());
                dragged = FControl;
                // exec returns only after the drop or cancel, so dragged is set for exactly that
                // span.
                drag->exec(Qt::MoveAction | Qt::CopyAction);
                dragged = nullptr;
                return true;
            }
        }
        return false;
    }

private:
    QWidget *FControl;
    std::function<bool()> FAllowed;
    QPoint FStart;
    bool FArmed = false;
};

} // namespace

void SetDraggedControl(QWidget *control)
{
    dragged = control;
}

void EnableControlDrag(QWidget *control, std::function<bool()> allowed)
{
    control->installEventFilter(new TControlDragStarter(control, std::move(allowed)));
}

QWidget *DraggedControl(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(QString::fromLatin1(ToolbarControlMime)))
        return nullptr;
    return dragged.data();
}
