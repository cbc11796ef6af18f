// Dragging from a tool window's list: a left-button press on a row starts a drag once the mouse
// has moved the platform's drag distance. The drag's source is the list itself, so that a drop
// target tells the lists apart by their object names ("FTList", "PCList", ...). User-interface
// thread.
#pragma once

#include <QPixmap>

#include <functional>

class TCoolListView;

// allowed (when set) is asked at the press; a refused press drags nothing. A cursor picture, when
// given, shows while the drag is over a place that takes it.
void EnableListDrag(TCoolListView &list, std::function<bool()> allowed = {}, const QPixmap &cursor = {});
