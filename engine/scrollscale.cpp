/*
 * Turns slider actions into view moves and clamps a view position to the bar's range.
 */
#include "engine/scrollscale.h"

#include <algorithm>

namespace ScrollScale {
namespace {

int delta(QAbstractSlider::SliderAction action, int page)
{
    // A page is at least one step, so a page action always moves; visibleCols 1 gives HorzDelta a
    // page of 1, not 0.
    page = std::max(1, page);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return -1;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return -page;
    case QAbstractSlider::SliderPageStepAdd: return page;
    default: return 0;
    }
}

}  // namespace

int Thumb(int position, int min, int max)
{
    // With an empty range (min 5, max 3) the result is min, and std::clamp never gets a reversed
    // range.
    return std::clamp(position, min, std::max(min, max));
}

int VertDelta(QAbstractSlider::SliderAction action, int visibleRows) { return delta(action, visibleRows); }

int HorzDelta(QAbstractSlider::SliderAction action, int visibleCols) { return delta(action, visibleCols - 1); }

}  // namespace ScrollScale
