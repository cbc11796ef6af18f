/*
 * Implements the splash window. The constructor registers the window in SplashForm and loads the
 * picture, and the destructor clears that global only while it still points here. User closes all
 * go through closeByUser, which clears Closable and sets FClosing before accept, so reject and
 * closeEvent let the close through. While Closable is false and FClosing is unset, reject does
 * nothing and closeEvent refuses a close on a modal splash.
 */
#include "mainwin/Spsplshu.h"

#include "components/zorres.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TSplashForm *SplashForm = nullptr;

TSplashForm::TSplashForm(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("SplashForm"));
    // The window built last takes the global; the check in the destructor keeps a newer window
    // registered when an older one is destroyed.
    SplashForm = this;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(1, 1, 1, 1);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->installEventFilter(this);
    inner->addWidget(Image1);
    layout->addWidget(Panel1);
    // The picture is put in at once, so the start-up splash shows it before its first show.
    TResourceLib lib;
    const QImage picture = lib.Bitmap(QStringLiteral("SPLASH"));
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));
}

TSplashForm::~TSplashForm()
{
    if (SplashForm == this)
        SplashForm = nullptr;
}

void TSplashForm::FormShow()
{
    // Only a closable splash reloads the picture when shown; the start-up splash already got it in
    // the constructor.
    if (!Closable)
        return;
    TResourceLib lib;
    const QImage picture = lib.Bitmap(QStringLiteral("SPLASH"));
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));
}

void TSplashForm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TSplashForm::closeByUser()
{
    if (!Closable)
        return;
    // Clearing Closable first turns a second key or click during the close into a no-op.
    Closable = false;
    FClosing = true;
    accept();
}

void TSplashForm::Image1MouseDown()
{
    closeByUser();
}

void TSplashForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        closeByUser();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TSplashForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        Image1MouseDown();
        // Returning true consumes the press, so the label itself never receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSplashForm::reject()
{
    // Escape reaches here through the dialog's own handling; only a closable splash goes.
    if (Closable || FClosing)
        QDialog::reject();
}

void TSplashForm::closeEvent(QCloseEvent *event)
{
    // The window system's close request counts as the user's; the start-up closes it by hide().
    if (!Closable && !FClosing && isModal()) {
        // A splash that is not modal closes normally even when it is not closable.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
