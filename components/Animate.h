// TAnimated: plays the frames of a horizontal strip (frames side by side, each as wide as the
// control) on a timer, forward or in reverse, looping or stopping at the last frame. Used for
// the busy logo and the minimize animation. User-interface thread only.
#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

class TAnimated : public QWidget
{
    Q_OBJECT
public:
    explicit TAnimated(QWidget *parent = nullptr);

    QImage BitMap() const { return FBitMap; }
    // Copies the strip; the height follows it (30 when it has none), the width stays.
    void setBitMap(const QImage &value);
    int FrameCount() const { return FFrameCount; }
    // At least 1 (the frame arithmetic divides by it); the frame is brought into range.
    void setFrameCount(int value);
    int Frame() const { return FFrame; }
    // A negative value shows the last frame, others are taken modulo FrameCount; a changed
    // frame raises OnChangeFrame and repaints.
    void setFrame(int value);
    int Interval() const { return FInterval; }
    void setInterval(int value);
    bool Loop() const { return FLoop; }
    void setLoop(bool value) { FLoop = value; }
    bool Reverse() const { return FReverse; }
    void setReverse(bool value) { FReverse = value; }
    bool Play() const { return FPlay; }
    // True starts the frame timer when Interval is above 0; false stops it.
    void setPlay(bool value);
    // Invalid: none (frames are copied as they are).
    QColor TransparentColor() const { return FTransparentColor; }
    void setTransparentColor(const QColor &value);
    // Background a transparent colour is replaced by.
    QColor Color() const { return FColor; }
    void setColor(const QColor &value);

    // One timer tick: the next frame (or the previous one in reverse); without Loop the
    // animation stops on reaching the last frame (frame 0 in reverse).
    void Step();
    // The frame timer runs.
    bool TimerActive() const { return FTimer.isActive(); }

    // The picture of the current frame as painted.
    QImage CurrentFrameImage() const;

    std::function<void(QObject *Sender)> OnChangeFrame;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void restartTimer();
    void endCheck();

    QImage FBitMap;
    int FFrameCount = 1;
    int FFrame = 0;
    // Stopped, never freed, when the animation ends: the end is reached inside its own tick.
    QTimer FTimer;
    int FInterval = 0;
    bool FLoop = true;
    bool FReverse = false;
    bool FPlay = false;
    QColor FTransparentColor;
    QColor FColor;
};
