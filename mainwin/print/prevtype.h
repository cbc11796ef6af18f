// The small types of the print preview: its zoom and button options, the page information that
// travels between the preview and the owner's page events, the preview's own exception, and the
// arithmetic of zooming and of paging through a layout that is learnt page by page. Pure values;
// the preview form (preview.h) and its component (prevcomp.h) hold them.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

// A page event the preview needs was not given to it.
class PrintException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Zoom limits and step in percent; each setter keeps its value inside its own bounds.
class TZoomOptions
{
public:
    int MinZoom() const { return FMinZoom; }
    int MaxZoom() const { return FMaxZoom; }
    int ZoomStep() const { return FZoomStep; }
    void SetMinZoom(int value);  // 1..100
    void SetMaxZoom(int value);  // 100..5000
    void SetZoomStep(int value); // 0..5000
    bool operator==(const TZoomOptions &) const = default;

private:
    int FMinZoom = 50;
    int FMaxZoom = 2000;
    int FZoomStep = 50;
};

// Which buttons of the preview's top bar are shown.
struct TVisibleButtons
{
    bool Print = true, Next = true, Prev = true, ZoomIn = true, ZoomOut = true, Close = true, Grid = true;
    bool operator==(const TVisibleButtons &) const = default;
};

// What the preview tells a page event and what the event tells back. The owner's begin event
// makes it (usually a derived object with the owner's own page table), the end event frees it.
class TPageInfo
{
public:
    virtual ~TPageInfo() = default;
    int PageNumber = 1;    // the page to lay out, from 1; set before each page event
    bool LastPage = false; // set by the page event: the page holds the end of the text
    QString Title;         // the print job's title
    // Set by the page event when a page took no line although text was left (the header, the
    // footer and the margins leave no room): that page is then the last, so no layout runs for
    // ever, and the preview says why the text is missing.
    bool NoRoom = false;
    // The layout may have changed (font, page setup): everything learnt about pages is forgotten.
    virtual void ResetLayout() {}
};

// The zoom factors the preview steps through: from 1.0 (100%) multiplied or divided by the step,
// never past the limits.
struct TZoomSteps
{
    double Min = 0.5, Max = 20.0, Step = 1.5;
    static TZoomSteps From(const TZoomOptions &options);
    bool CanZoomIn(double zoom) const;
    bool CanZoomOut(double zoom) const;
    // The next factor, or zoom itself when the limit is reached.
    double ZoomIn(double zoom) const;
    double ZoomOut(double zoom) const;
};
// "Zoom = 150%": the factor in percent without decimals.
QString ZoomText(double zoom);

// The pages of a preview as far as they are known: the highest page laid out, the page count once
// the last page was laid out, and the page shown. Laying out is the owner's (LayOutPage lays out
// one page without drawing and reports whether it was the last).
class TPreviewPager
{
public:
    std::function<bool(int page)> LayOutPage;

    int PageCount = -1;   // -1 until the last page was laid out
    int HighestPage = -1; // -1 until a page was laid out
    int CurrentPage = 1;

    // Forgets what was learnt (the layout changed).
    void Reset();
    // Lays out pages until page (or every page when page is -1) is known and makes it the
    // current page, within 1..the page count.
    void PaginateTo(int page);
    // A page laid out (by LayOutPage or by drawing it): learns the count from the last page.
    void Record(int page, bool lastPage);
    // Whether the page exists as far as is known.
    bool PastTheEnd(int page) const { return PageCount >= 0 && page > PageCount; }
};
