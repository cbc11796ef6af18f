#include "mainwin/zoranimation.h"

#include "components/Animate.h"
#include "components/zorres.h"
#include "platform/sound.h"

#include <QCloseEvent>
#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

TAnimForm *AnimForm = nullptr;

TAnimForm::TAnimForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AnimForm"));
    AnimForm = this;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(0, 0, 0, 0);
    myanim = new TAnimated(Panel1);
    myanim->setObjectName(QStringLiteral("myanim"));
    {
        TResourceLib lib;
        const QImage strip = lib.Bitmap(QStringLiteral("MINIMIZEANIM"));
        if (!strip.isNull()) {
            myanim->setFixedWidth(int(strip.width() / FrameCount));
            myanim->setBitMap(strip);
        }
    }
    myanim->setFrameCount(FrameCount);
    myanim->setInterval(100);
    myanim->setTransparentColor(QColor(0, 255, 0));
    myanim->setLoop(false);
    myanim->setReverse(false);
    myanim->OnChangeFrame = [this](QObject *) { myanimChangeFrame(); };
    inner->addWidget(myanim);
    layout->addWidget(Panel1);
    Wait = [this](int ms, std::function<void()> done) {
        QTimer::singleShot(ms, this, std::move(done));
    };
    Bark = [this] {
        if (FLib && FLib->Loaded())
            PlaySound(FLib->SoundName(QStringLiteral("BARKSOUND")));
    };
}

TAnimForm::~TAnimForm()
{
    if (AnimForm == this)
        AnimForm = nullptr;
}

void TAnimForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TAnimForm::FormShow()
{
    if (FHolding)
        return;
    if (!FLib)
        FLib = std::make_unique<TResourceLib>();
    myanim->setPlay(false);
    myanim->setFrame(0);
    myanim->setPlay(true);
}

void TAnimForm::myanimChangeFrame()
{
    const int frame = myanim->Frame();
    if (frame == BarkFrame && Bark)
        Bark();
    if (frame == FrameCount - 1 && !FHolding) {
        myanim->setPlay(false);
        FHolding = true;
        // The last frame stays up for the hold; the window then closes (which frees it).
        Wait(HoldMs, [this] {
            FHolding = false;
            close();
        });
    }
}

void TAnimForm::FormClose()
{
    myanim->setPlay(false);
    FLib.reset();
}

void TAnimForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void ShowMinimizeAnimation(QWidget *owner)
{
    if (!AnimForm) {
        auto *form = new TAnimForm(owner);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    AnimForm->show();
    AnimForm->raise();
}
