/*
 * Plays a strip of frames laid side by side, one control width each. The timer drives Step, Step
 * moves the frame through setFrame, and setFrame repaints, so paintEvent always draws the frame
 * that CurrentFrameImage cuts out. setInterval and setPlay both go through restartTimer, which
 * keeps the timer running only while playing with an interval above 0.
 */
#include "components/Animate.h"

#include <QPainter>

TAnimated::TAnimated(QWidget *parent)
    : QWidget(parent), FColor(palette().color(QPalette::Window))
{
    resize(30, 30);
    // paintEvent covers every pixel with fillRect and then the frame, so Qt need not clear the
    // widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&FTimer, &QTimer::timeout, this, &TAnimated::Step);
}

void TAnimated::setBitMap(const QImage &value)
{
    FBitMap = value;
    resize(width(), FBitMap.height() > 0 ? FBitMap.height() : 30);
    update();
}

void TAnimated::setFrameCount(int value)
{
    FFrameCount = std::max(1, value);
    // setFrame wraps the frame by modulo: frame 7 with 5 frames becomes 2.
    if (FFrame >= FFrameCount)
        setFrame(FFrame);
    update();
}

void TAnimated::setFrame(int value)
{
    // Forward play wraps through here: with 5 frames, 5 becomes 0. Any negative value, such as -1
    // from reverse play at frame 0, gives the last frame.
    const int frame = value < 0 ? FFrameCount - 1 : value % FFrameCount;
    if (frame == FFrame)
        return;
    FFrame = frame;
    if (OnChangeFrame)
        OnChangeFrame(this);
    update();
}

void TAnimated::restartTimer()
{
    FTimer.stop();
    if (FPlay && FInterval > 0)
        FTimer.start(FInterval);
}

void TAnimated::setInterval(int value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    restartTimer();
}

void TAnimated::setPlay(bool value)
{
    if (value == FPlay)
        return;
    FPlay = value;
    restartTimer();
}

void TAnimated::setTransparentColor(const QColor &value)
{
    if (value != FTransparentColor) {
        FTransparentColor = value;
        update();
    }
}

void TAnimated::setColor(const QColor &value)
{
    FColor = value;
    update();
}

void TAnimated::Step()
{
    if (!FReverse) {
        setFrame(FFrame + 1);
        // With one frame, setFrame(1) wraps to 0, which is also the last frame, so a bar without
        // Loop stops on its first tick.
        if (FFrame == FFrameCount - 1)
            endCheck();
    } else {
        setFrame(FFrame - 1);
        if (FFrame == 0)
            endCheck();
    }
}

void TAnimated::endCheck()
{
    if (!FLoop) {
        FPlay = false;
        FTimer.stop();
    }
}

QImage TAnimated::CurrentFrameImage() const
{
    if (FBitMap.height() <= 0) {
        QImage white(size(), QImage::Format_ARGB32);
        white.fill(Qt::white);
        return white;
    }
    // Frame n starts at x = width * n: a 30-wide control on frame 2 takes columns 60 to 89.
    QImage frame = FBitMap.copy(width() * FFrame, 0, width(), FBitMap.height()).convertToFormat(QImage::Format_ARGB32);
    if (FTransparentColor.isValid()) {
        // Pixels are compared as exact ARGB values, alpha included.
        const QRgb key = FTransparentColor.rgba(), fill = FColor.rgba();
        for (int y = 0; y < frame.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                if (line[x] == key)
                    line[x] = fill;
        }
    }
    return frame;
}

void TAnimated::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FBitMap.height() <= 0 ? QColor(Qt::white) : FColor);
    p.drawImage(0, 0, CurrentFrameImage());
}
