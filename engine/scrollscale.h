// How the editor view's scroll bars and the view's position meet. The core keeps the ranges (the
// vertical one in steps of ScrollScale lines, so that it fits 16 bits); the bars only show them.
// A bar action moves the view by lines or columns from where the view really is, never from the
// bar's clamped value, so a view standing right of the horizontal range stays where it is.
#pragma once

#include <QAbstractSlider>

namespace ScrollScale {

// The bar's value for a view position that may lie outside the bar's range.
int Thumb(int position, int min, int max);

// Lines (vertical, page = visibleRows) or columns (horizontal, page = visibleCols - 1) that a bar
// action moves the view; 0 for the actions that set an absolute position (thumb, to start/end).
int VertDelta(QAbstractSlider::SliderAction action, int visibleRows);
int HorzDelta(QAbstractSlider::SliderAction action, int visibleCols);

}  // namespace ScrollScale
