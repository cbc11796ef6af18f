/*
 * Plays the minimize strip once in a self-deleting window. The constructor builds the window,
 * sizes it to one frame, and sets the default Wait and Bark. Each show, through showEvent and
 * FormShow, takes the resource library and restarts from frame 0. Frame changes go to
 * myanimChangeFrame, which barks at BarkFrame and starts the hold at the last frame. The window
 * closes after the hold, and FormClose then stops the player and drops the library. FHolding keeps
 * a show made during the hold from restarting the strip.
 */
#include "mainwin/zoranimation.h"

#include "components/Animate.h"
#include "components/zorres.h"
#include "platform/sound.h"

#include <QCloseEvent>
#include <QFrame>
#include <QTimer>
#include <QVBoxLayout>

TAnimForm *AnimForm = nullptr;

TAnimForm::TAnimForm() : TToolWindowFrame(nullptr, TFormBorderStyle::Dialog)
{
    setObjectName(QStringLiteral("AnimForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The global points at this window from construction on.
    AnimForm = this;
    QJCaptionBar1 = CaptionBar();
    auto *layout = new QVBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(Content());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(0, 0, 0, 0);
    myanim = new TAnimated(Panel1);
    myanim->setObjectName(QStringLiteral("myanim"));
    {
        TResourceLib lib;
        const QImage strip = lib.Bitmap(QStringLiteral("MINIMIZEANIM"));
        if (!strip.isNull()) {
            // The strip holds every frame side by side, so one frame is width / FrameCount wide: a
            // 1700-pixel strip gives 100. Without the picture no fixed size is set.
            myanim->setFixedSize(int(strip.width() / FrameCount), strip.height());
            myanim->setBitMap(strip);
        }
    }
    myanim->setFrameCount(FrameCount);
    myanim->setInterval(100);
    // Pure green pixels of the strip are drawn transparent.
    myanim->setTransparentColor(QColor(0, 255, 0));
    myanim->setLoop(false);
    myanim->setReverse(false);
    myanim->OnChangeFrame = [this](QObject *) { myanimChangeFrame(); };
    inner->addWidget(myanim);
    layout->addWidget(Panel1);
    // The frame around one picture of the strip: border, bar, picture, border.
    const int border = FrameWidth();
    // Built from the player's minimum size, which the fixed size above sets when the strip loaded.
    setFixedSize(myanim->minimumWidth() + 2 * border, QJCaptionBar1->Height() + myanim->minimumHeight() + 2 * border);
    Wait = [this](int ms, std::function<void()> done) {
        QTimer::singleShot(ms, this, std::move(done));
    };
    Bark = [this] {
        // The bark plays only while the library taken at show is held and loaded.
        if (FLib && FLib->Loaded())
            PlaySound(FLib->SoundName(QStringLiteral("BARKSOUND")));
    };
}

TAnimForm::~TAnimForm()
{
    // Cleared only when it still points here, since another window may have taken the global.
    if (AnimForm == this)
        AnimForm = nullptr;
}

void TAnimForm::showEvent(QShowEvent *event)
{
    TToolWindowFrame::showEvent(event);
    FormShow();
}

void TAnimForm::FormShow()
{
    // A show during the hold keeps the held last frame instead of restarting.
    if (FHolding)
        return;
    if (!FLib)
        FLib = std::make_unique<TResourceLib>();
    // Stop, rewind, play: each show begins at frame 0.
    myanim->setPlay(false);
    myanim->setFrame(0);
    myanim->setPlay(true);
}

void TAnimForm::myanimChangeFrame()
{
    const int frame = myanim->Frame();
    if (frame == BarkFrame && Bark)
        Bark();
    // The FHolding check stops a repeated last-frame notice from starting a second hold.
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
    // Releasing the library ends the bark's source until the next show.
    FLib.reset();
}

void TAnimForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    TToolWindowFrame::closeEvent(event);
}

void ShowMinimizeAnimation(QWidget *owner)
{
    // Only one window at a time; a repeated call shows the existing one again, which restarts
    // unless it is holding.
    if (!AnimForm) {
        auto *form = new TAnimForm;
        form->setAttribute(Qt::WA_DeleteOnClose);
        if (owner) {
            // Centred on the owner; gone with it when the program ends during the animation.
            form->move(owner->geometry().center() - form->rect().center());
            // The form is the lambda's context, so the connection goes with the form when it
            // closes and frees itself first.
            QObject::connect(owner, &QObject::destroyed, form, [form] { delete form; });
        }
    }
    AnimForm->show();
    AnimForm->raise();
}
