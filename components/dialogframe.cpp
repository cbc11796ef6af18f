#include "components/dialogframe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QWindow>

#include <algorithm>

namespace {

// Set on a dialog whose size is fixed here: GrowsWithParts, or KeepsItsOwnSize for a dialog that
// sized itself (a message box).
const char *const FixedHere = "zorDialogSizeFixedHere";
enum { GrowsWithParts = 1, KeepsItsOwnSize = 2 };

// A scrolling view of the dialog's own window (a combo box's list lives in a popup of its own).
bool holdsScrollingView(const QWidget &dialog)
{
    const auto views = dialog.findChildren<QAbstractScrollArea *>();
    return std::any_of(views.begin(), views.end(), [&](const QAbstractScrollArea *view) {
        return view->window() == &dialog && !view->isHidden();
    });
}

void markOwner(QWidget &dialog)
{
    QWindow *own = dialog.windowHandle();
    if (!own || own->transientParent())
        return;
    QWidget *owner = dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    if (!owner || owner == &dialog)
        return;
    owner->winId();
    own->setTransientParent(owner->windowHandle());
}

void widenButtonRow(QMessageBox &box)
{
    auto *buttons = box.findChild<QDialogButtonBox *>();
    if (!buttons || !box.layout())
        return;
    const QMargins margins = box.layout()->contentsMargins() + box.contentsMargins();
    const int wanted = CaptionClientWidth(box.windowTitle()) - margins.left() - margins.right();
    buttons->setMinimumWidth(std::max(buttons->minimumWidth(), wanted));
}

class TDialogFrames : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show comes before the dialog's own show handler, which centres it on its owner at the
        // size found here; ShowToParent after it, for the dialogs that size themselves in that
        // handler (message boxes).
        const bool before = event->type() == QEvent::Show, after = event->type() == QEvent::ShowToParent;
        if ((before || after) && !event->spontaneous() && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            // A message box sizes itself in its show handler, from the least width of its parts:
            // its buttons' row is given the caption's width before, so that it comes up at its
            // width (a window resized as the window manager takes it on may stay at its first
            // size), and it is fitted after that only.
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && before)
                widenButtonRow(*box);
            if (widget->isWindow() && qobject_cast<QDialog *>(widget) && (after || !box)) {
                const int width = widget->width();
                FitDialogFrame(*widget);
                // Grown after its place was chosen: it stays centred where it was put. (A window
                // on screen takes its new width when the window system has made it; its least
                // width is the one asked for.)
                const int grown = std::max(widget->width(), widget->minimumWidth()) - width;
                if (after && grown > 0)
                    widget->move(widget->x() - grown / 2, widget->y());
            }
        }
        // While it is shown, a dialog whose size is fixed here keeps its caption's width (a
        // message box sizes itself again at times), and one that did not size itself grows when
        // a part needs more room (a longer text), as its layout would have made it.
        if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const int fixed = widget->isWindow() && widget->isVisible() ? widget->property(FixedHere).toInt() : 0;
            if (fixed) {
                QSize wanted = fixed == GrowsWithParts ? widget->size().expandedTo(widget->minimumSizeHint())
                                                       : widget->size();
                wanted.setWidth(std::max(wanted.width(), CaptionClientWidth(widget->windowTitle())));
                if (wanted != widget->size())
                    widget->setFixedSize(wanted);
            }
        }
        return false;
    }
};

} // namespace

int CaptionClientWidth(const QString &caption)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A title-bar button is about as wide as the bar is high; the icon, three buttons and the
    // spaces around the caption take five such widths.
    const int button = metrics.height() + 4;
    return metrics.horizontalAdvance(caption) + 5 * button;
}

void FitDialogFrame(QWidget &dialog)
{
    if (dialog.windowType() != Qt::Dialog || dialog.windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    markOwner(dialog);
    // A dialog that fixed its own size (a message box) knows it best; the others grow to what
    // their parts need at least.
    const int fixedHere = dialog.property(FixedHere).toInt();
    const bool sizedByItself = fixedHere == KeepsItsOwnSize || qobject_cast<QMessageBox *>(&dialog) ||
                               (!fixedHere && dialog.minimumSize() == dialog.maximumSize());
    QSize size = sizedByItself ? dialog.size() : dialog.size().expandedTo(dialog.minimumSizeHint());
    size.setWidth(std::max(size.width(), CaptionClientWidth(dialog.windowTitle())));
    if (!holdsScrollingView(dialog)) {
        // A layout that sets the window's least and largest sizes itself would undo these at its
        // next activation (cutting the caption, or letting the window be sized again).
        if (QLayout *layout = dialog.layout()) {
            const QLayout::SizeConstraint c = layout->sizeConstraint();
            if (c != QLayout::SetDefaultConstraint && c != QLayout::SetNoConstraint)
                layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        }
        dialog.setFixedSize(size);
        dialog.setProperty(FixedHere, sizedByItself ? KeepsItsOwnSize : GrowsWithParts);
        return;
    }
    if (dialog.maximumWidth() < size.width())
        return;
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), CaptionClientWidth(dialog.windowTitle())));
    if (dialog.size() != size)
        dialog.resize(size);
}

void InstallDialogFrames()
{
    static TDialogFrames *frames = nullptr;
    if (frames || !qApp)
        return;
    frames = new TDialogFrames(qApp);
    qApp->installEventFilter(frames);
}
