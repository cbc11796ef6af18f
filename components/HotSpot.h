// THotspot: an invisible clickable area (25 by 25 by default) over a picture. It paints
// nothing; a press and release inside is a click, a second press a double click.
// User-interface thread only.
#pragma once

#include <QWidget>

#include <functional>

class THotspot : public QWidget
{
    Q_OBJECT
public:
    explicit THotspot(QWidget *parent = nullptr);

    using TMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)>;
    std::function<void(QObject *Sender)> OnClick;
    std::function<void(QObject *Sender)> OnDblClick;
    TMouseEvent OnMouseDown;
    std::function<void(QObject *Sender, Qt::KeyboardModifiers, int X, int Y)> OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent *) override {}
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    bool FPressed = false;
};
