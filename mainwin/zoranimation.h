// The minimize animation: the bundle's strip "MINIMIZEANIM" (17 frames, 100 ms apart) played once
// in a small window that stays on top; the bark starts at frame 6, the last frame is held for
// 1800 ms, then the window closes. The bundle stays registered from the show to the close, so the
// bark can play from it. The global AnimForm refers to the window while it exists; the main
// window's minimize makes one only when AnimForm is empty.
//
// The window is a tool-window frame (components/toolwindowframe.h) with a dialog border and the
// drawn caption bar, without buttons; it moves by its bar. It has no parent, so a minimized main
// window does not take it along; the owner given to ShowMinimizeAnimation frees it when it goes.
//
// The hold is handed to Wait, which the tests replace so they need not sleep; the frames are
// stepped by the animation's timer, or by a test calling myanim->Step(). User-interface thread
// only.
#pragma once

#include "components/toolwindowframe.h"

#include <functional>
#include <memory>

class QFrame;
class TAnimated;
class TResourceLib;

class TAnimForm : public TToolWindowFrame
{
    Q_OBJECT
public:
    static constexpr int FrameCount = 17;
    static constexpr int BarkFrame = 6;
    static constexpr int HoldMs = 1800;

    TAnimForm();
    ~TAnimForm() override;

    TQJCaptionBar *QJCaptionBar1 = nullptr; // the frame's bar
    QFrame *Panel1 = nullptr;
    TAnimated *myanim = nullptr;

    // Runs done after ms milliseconds (a single-shot timer unless replaced).
    std::function<void(int ms, std::function<void()> done)> Wait;
    std::function<void()> Bark;

    void FormShow();
    void myanimChangeFrame();
    void FormClose();

    bool LibraryHeld() const { return FLib != nullptr; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<TResourceLib> FLib;
    bool FHolding = false;
};

extern TAnimForm *AnimForm;

// Shows the animation (made when AnimForm is empty; freed when it closes).
void ShowMinimizeAnimation(QWidget *owner);
