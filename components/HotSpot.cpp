/*
 * Handles the mouse for an invisible hotspot widget, passing each press, move and release to its
 * callback with widget-local coordinates. A click is reported only when a left press is followed
 * by a left release still inside the widget. FPressed carries the press from one event to the
 * next, and a double click clears it.
 */
#include "components/HotSpot.h"

#include <QMouseEvent>

THotspot::THotspot(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(25, 25);
}

void THotspot::mousePressEvent(QMouseEvent *e)
{
    // Only a left press arms the click; a press of any other button clears FPressed, so a right
    // press during a left drag cancels the click.
    FPressed = e->button() == Qt::LeftButton;
    const QPoint p = e->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
}

void THotspot::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, e->modifiers(), p.x(), p.y());
}

void THotspot::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // For example, on a 25 by 25 hotspot a left release at (30, 10) is outside the rect and gives
    // OnMouseUp but no OnClick.
    const bool click = FPressed && e->button() == Qt::LeftButton && rect().contains(p);
    FPressed = false;
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
    if (click && OnClick)
        OnClick(this);
}

void THotspot::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Clearing here means the release that follows a double click does not also fire OnClick.
    FPressed = false;
    if (e->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}
