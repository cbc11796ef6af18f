// The about box: the bundle's picture "ABOUTBMP" with a hot spot that barks and shows the
// scrolling credits. Made for one use by the main window's about command, modal.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

class QLabel;
class THotspot;

// A vertical scroller of text lines over a teal-to-black gradient.
class TNDCredits : public QWidget
{
    Q_OBJECT
public:
    explicit TNDCredits(QWidget *parent = nullptr);
    QStringList Lines;
    // Scroll position in pixels (advanced one pixel per timer tick).
    int Offset = 0;
    QTimer Timer;
    std::function<void()> OnClick;
    void Start();
    void Stop();
    bool Running() const { return Timer.isActive(); }
    void Step();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
};

class TKAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TKAboutBox(QWidget *parent = nullptr);
    static const QString Caption; // "Zorvek Edit³² 1.9.10"

    QLabel *Image1 = nullptr;
    THotspot *Hotspot1 = nullptr;
    TNDCredits *Credits1 = nullptr;

    void FormCreate();
    void Image1MouseDown();
    void Hotspot1DblClick();
    void Credits1Click();
    void FormClose();

    // The bark; set by tests.
    std::function<void()> Bark;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The credits' lines: what made the program, without names of people.
QStringList CreditLines();
