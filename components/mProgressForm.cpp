/*
 * A progress window built on demand: Show creates a fresh TfrmProgress sized from Width, ranged
 * Min to Max and centred on the owner's frame, then disables the owner; Hide enables the owner and
 * deletes the form. Between the two, SetPosition and setCaption update the form and let pending
 * non-input events run. The form refuses closing and swallows every key.
 */
#include "components/mProgressForm.h"
#include "platform/windowframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QWindow>

// The size and bar geometry set here are replaced by Show.
TfrmProgress::TfrmProgress()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Capt"));
    resize(251, 95);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(13, 18, 219, 15);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
}

void TfrmProgress::closeEvent(QCloseEvent *e)
{
    e->ignore();
}

void TfrmProgress::keyPressEvent(QKeyEvent *e)
{
    // Escape would reject (close) a dialog.
    e->accept();
}

TmProgressWnd::TmProgressWnd(QWidget *owner)
    : QObject(owner), FOwner(owner ? owner->window() : nullptr)
{
}

TmProgressWnd::~TmProgressWnd()
{
    Hide();
}

void TmProgressWnd::setCaption(const QString &value)
{
    if (!FShown) {
        FCaption = value;
        return;
    }
    if (FForm)
        FForm->setWindowTitle(value);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TmProgressWnd::Show()
{
    if (FShown)
        return;
    auto *form = new TfrmProgress();
    FForm = form;
    // Width 256 gives a bar 216 wide with 20 pixels on each side.
    form->resize(Width, form->ProgressBar->height() + 40);
    form->ProgressBar->setGeometry(20, 20, form->width() - 40, form->ProgressBar->height());
    form->ProgressBar->setRange(Min, Max);
    form->setWindowTitle(FCaption);
    int left = 0, top = 0;
    if (FOwner) {
        const QRect o = OuterGeometry(*FOwner); // the frame as the window manager has it now
        left = o.left() + o.width() / 2 - form->width() / 2;
        top = o.top() + o.height() / 2 - form->height() / 2;
        // Owned by the owner's window, so it stays above it, without being its child widget
        // (a child would be disabled with it).
        form->winId();
        if (form->windowHandle() && FOwner->windowHandle())
            form->windowHandle()->setTransientParent(FOwner->windowHandle());
    }
    // The handler receives the centred position and may replace it before the move.
    if (OnPositionWindow)
        OnPositionWindow(this, left, top);
    form->move(left, top);
    form->show();
    if (FOwner)
        FOwner->setEnabled(false);
    FShown = true;
}

void TmProgressWnd::Hide()
{
    if (!FShown)
        return;
    if (FOwner)
        FOwner->setEnabled(true);
    // The QPointer becomes null when the form is deleted, so SetPosition and setCaption stop
    // touching it.
    delete FForm.data();
    FShown = false;
}

void TmProgressWnd::SetPosition(int value)
{
    if (!FShown || !FForm)
        return;
    FForm->ProgressBar->setValue(value);
    // Input stays queued: the user could otherwise reach other windows mid-operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
