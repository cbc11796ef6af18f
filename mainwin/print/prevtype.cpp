#include "mainwin/print/prevtype.h"

#include <algorithm>
#include <cmath>

void TZoomOptions::SetMinZoom(int value)
{
    FMinZoom = std::clamp(value, 1, 100);
}

void TZoomOptions::SetMaxZoom(int value)
{
    FMaxZoom = std::clamp(value, 100, 5000);
}

void TZoomOptions::SetZoomStep(int value)
{
    FZoomStep = std::clamp(value, 0, 5000);
}

namespace {

// Factors are products of the step: 1.5 × 1.5 ÷ 1.5 may differ from 1.5 in the last bit.
constexpr double Slack = 1e-9;

} // namespace

TZoomSteps TZoomSteps::From(const TZoomOptions &options)
{
    TZoomSteps s;
    s.Min = options.MinZoom() * 0.01;
    s.Max = options.MaxZoom() * 0.01;
    s.Step = options.ZoomStep() * 0.01 + 1.0;
    return s;
}

bool TZoomSteps::CanZoomIn(double zoom) const
{
    return Step > 1.0 && zoom * Step <= Max + Slack;
}

bool TZoomSteps::CanZoomOut(double zoom) const
{
    return Step > 1.0 && zoom / Step >= Min - Slack;
}

double TZoomSteps::ZoomIn(double zoom) const
{
    return CanZoomIn(zoom) ? zoom * Step : zoom;
}

double TZoomSteps::ZoomOut(double zoom) const
{
    return CanZoomOut(zoom) ? zoom / Step : zoom;
}

QString ZoomText(double zoom)
{
    return QStringLiteral("Zoom = %1%").arg(QString::number(zoom * 100.0, 'f', 0));
}

void TPreviewPager::Reset()
{
    PageCount = -1;
    HighestPage = -1;
}

void TPreviewPager::Record(int page, bool lastPage)
{
    if (lastPage && PageCount < 0)
        PageCount = page;
    HighestPage = std::max(HighestPage, page);
}

void TPreviewPager::PaginateTo(int page)
{
    if (LayOutPage) {
        // The page events end every layout: a page that holds the end of the text, or one that
        // can take no line, is the last.
        if (page == -1) {
            for (int n = std::max(HighestPage, 0) + 1; PageCount < 0; ++n)
                Record(n, LayOutPage(n));
        } else {
            for (int n = std::max(HighestPage, 0) + 1; n < page && PageCount < 0; ++n)
                Record(n, LayOutPage(n));
        }
    }
    if (page == -1)
        page = PageCount;
    if (PageCount >= 0 && page > PageCount)
        page = PageCount;
    CurrentPage = std::max(page, 1);
}
