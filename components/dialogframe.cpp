#include "components/dialogframe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// Set on a dialog whose size is fixed here: GrowsWithParts, or KeepsItsOwnSize for a dialog that
// sized itself (a message box).
const char *const FixedHere = "zorDialogSizeFixedHere";
enum { GrowsWithParts = 1, KeepsItsOwnSize = 2 };
// Set on a dialog with a fixed border (SetFixedBorder).
const char *const FixedBorder = "zorDialogFixedBorder";

bool hasFixedBorder(const QWidget &dialog)
{
    // The font dialog's lists show the families, styles and sizes to choose from: a larger window
    // would show more rows of them, nothing the choice needs. (It may be a part of a dialog of
    // ours, beside the colour.)
    return dialog.property(FixedBorder).toBool() || qobject_cast<const QFontDialog *>(&dialog) ||
           dialog.findChild<QFontDialog *>() != nullptr;
}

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

QWidget *ownerOf(const QWidget &dialog)
{
    if (QWidget *parent = dialog.parentWidget())
        return parent->window();
    QWindow *own = dialog.windowHandle();
    QWindow *owner = own ? own->transientParent() : nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (owner && top->windowHandle() == owner)
            return top;
    return nullptr;
}

// Moves a dialog whose size is final into the screen it is shown on: the screen of the window it
// belongs to (it is put over that window), else the one under its middle. Before the window
// manager has framed it, its frame is taken to be as wide as its owner's.
void keepWithinScreen(QWidget &dialog)
{
    const QWidget *owner = ownerOf(dialog);
    QScreen *screen = owner && owner->isVisible() ? QGuiApplication::screenAt(owner->frameGeometry().center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(dialog.geometry().center());
    if (!screen)
        screen = dialog.screen();
    if (!screen)
        return;
    QMargins frame = dialog.windowHandle() ? dialog.windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() && owner && owner->windowHandle())
        frame = owner->windowHandle()->frameMargins();
    const QRect area = screen->availableGeometry();
    const QRect outer = dialog.geometry().marginsAdded(frame);
    // Its right and bottom edges first, so that a dialog larger than the screen shows its caption
    // and its left edge.
    int dx = std::min(0, area.right() - outer.right()), dy = std::min(0, area.bottom() - outer.bottom());
    dx = std::max(dx, area.left() - outer.left());
    dy = std::max(dy, area.top() - outer.top());
    if (dx || dy)
        dialog.move(dialog.pos() + QPoint(dx, dy));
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

// Set on a window whose minimizing is undone at once (comeBackFromMinimized): it never learns of
// it, neither of the minimizing nor of its end.
const char *const MinimizeUndone = "zorMinimizeUndone";

// A modal dialog the window manager minimized although it offers no minimizing (a window manager
// may offer it on every dialog, whatever the dialog asks for, and take the windows it belongs to
// with it): it comes back at once with those windows, so that the program never vanishes from the
// screen while a dialog waits for an answer.
void comeBackFromMinimized(QWidget &dialog)
{
    QMetaObject::invokeMethod(
        &dialog,
        [dialog = QPointer<QWidget>(&dialog)] {
            if (!dialog || !dialog->isVisible())
                return;
            // The windows it belongs to first, so that it is put back above them.
            QList<QWidget *> chain;
            for (QWidget *owner = ownerOf(*dialog); owner && !chain.contains(owner) && owner != dialog;
                 owner = ownerOf(*owner))
                chain.prepend(owner);
            chain << dialog.data();
            for (QWidget *window : std::as_const(chain))
                if (window->isMinimized())
                    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            dialog->raise();
            dialog->activateWindow();
        },
        Qt::QueuedConnection);
}

// The modal dialog up over this window (one it belongs to, through its owners) that offers no
// minimizing; none when there is none.
QWidget *modalDialogOver(QWidget &window)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == &window || !OffersNoMinimizing(*modal) || !qobject_cast<QDialog *>(modal))
        return nullptr;
    QList<QWidget *> seen;
    for (QWidget *owner = ownerOf(*modal); owner && !seen.contains(owner); owner = ownerOf(*owner)) {
        if (owner == &window)
            return modal;
        seen << owner;
    }
    return nullptr;
}

class TDialogFrames : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            auto *widget = static_cast<QWidget *>(watched);
            // A modeless one goes with the window it belongs to, when the user minimizes that.
            if (widget->isMinimized() && widget->isModal() && OffersNoMinimizing(*widget) &&
                qobject_cast<QDialog *>(widget)) {
                comeBackFromMinimized(*widget);
            } else if (widget->isMinimized()) {
                // A window under such a dialog, minimized with it: it is back at once, and does
                // nothing of what it does when the user minimizes it (its tool windows and
                // pictures would come over the dialog meanwhile).
                if (QWidget *modal = modalDialogOver(*widget)) {
                    widget->setProperty(MinimizeUndone, true);
                    comeBackFromMinimized(*modal);
                    return true;
                }
            } else if (widget->property(MinimizeUndone).toBool()) {
                widget->setProperty(MinimizeUndone, QVariant());
                return true;
            }
        }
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
                if (after)
                    keepWithinScreen(*widget);
            }
        }
        // While it is shown, a dialog whose size is fixed here keeps its caption's width (a
        // message box sizes itself again at times), and one that did not size itself grows when
        // a part needs more room (a longer text), as its layout would have made it.
        if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const int fixed = widget->isWindow() && widget->isVisible() ? widget->property(FixedHere).toInt() : 0;
            if (fixed && event->spontaneous()) {
                // The window system's word on the size (an old one may still come, or one it
                // took before the fixed size reached it) is never made the dialog's own. One too
                // small for it is asked back to the fixed size, so that nothing in it is cut.
                if (widget->width() < widget->minimumWidth() || widget->height() < widget->minimumHeight())
                    QMetaObject::invokeMethod(
                        widget,
                        [dialog = QPointer<QWidget>(widget)] {
                            if (dialog && dialog->isVisible() && dialog->size() != dialog->minimumSize() &&
                                dialog->property(FixedHere).toInt())
                                dialog->resize(dialog->minimumSize());
                        },
                        Qt::QueuedConnection);
            } else if (fixed) {
                QSize wanted = fixed == GrowsWithParts ? widget->size().expandedTo(widget->minimumSizeHint())
                                                       : widget->size();
                wanted.setWidth(std::max(wanted.width(), CaptionClientWidth(widget->windowTitle())));
                if (wanted != widget->size()) {
                    widget->setFixedSize(wanted);
                    keepWithinScreen(*widget);
                }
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
    if (hasFixedBorder(dialog) || !holdsScrollingView(dialog)) {
        // A layout that sets the window's least and largest sizes itself would undo these at its
        // next activation (cutting the caption, or letting the window be sized again).
        if (QLayout *layout = dialog.layout()) {
            const QLayout::SizeConstraint c = layout->sizeConstraint();
            if (c != QLayout::SetDefaultConstraint && c != QLayout::SetNoConstraint)
                layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        }
        // No grip in a corner either (the font dialog brings one, also as a part of another).
        if (auto *own = qobject_cast<QDialog *>(&dialog))
            own->setSizeGripEnabled(false);
        for (QDialog *part : dialog.findChildren<QDialog *>())
            if (!part->isWindow())
                part->setSizeGripEnabled(false);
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

bool OffersNoMinimizing(const QWidget &dialog)
{
    return dialog.isWindow() && dialog.windowType() == Qt::Dialog &&
           !dialog.windowFlags().testFlag(Qt::FramelessWindowHint) &&
           !dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
}

void SetFixedBorder(QWidget &dialog)
{
    dialog.setProperty(FixedBorder, true);
}

void InstallDialogFrames()
{
    static TDialogFrames *frames = nullptr;
    if (frames || !qApp)
        return;
    frames = new TDialogFrames(qApp);
    qApp->installEventFilter(frames);
}
