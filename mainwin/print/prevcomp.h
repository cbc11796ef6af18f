// The print preview component (TPrintPreview): it knows nothing of documents. Its owner gives it
// three page events (begin, page, end) and the printer; Execute runs the preview window over
// them, and Print prints through the print range dialog and a modal print status window, with
// the page range, copies, collation and reverse order of the job plan.
//
// The owner also says whether there is a selection (the range dialog offers it) and is told, by
// OnPrintRange, whether a print is of the selection or of the whole document, so that "All pages"
// prints the whole document even when the preview shows a selection.
//
// Lives with its owner (the main window); user-interface thread.
#pragma once

#include "components/zorvekvar.h"
#include "mainwin/print/prevtype.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class TPreviewForm;
class TPrintStatus;
class TSpecialCanvas;

class TPrintPreview : public QObject
{
    Q_OBJECT
public:
    explicit TPrintPreview(QObject *parent = nullptr);
    ~TPrintPreview() override;

    std::function<void(std::unique_ptr<TPageInfo> &)> OnBeginPrint;
    std::function<void(TPageInfo &, TSpecialCanvas &)> OnPrintPage;
    std::function<void(std::unique_ptr<TPageInfo> &)> OnEndPrint;
    // Whether the document has a selection to print; none while unset.
    std::function<bool()> HasSelection;
    // Before the begin event of a print: whether the pages are the selection's.
    std::function<void(bool selection)> OnPrintRange;
    // Before a job: false when it must not start (a print-to-file name was not given).
    std::function<bool(QWidget *parent)> ReadyForJob;
    std::function<void(int context)> ShowHelp;
    std::function<void()> ShowPageSetup;
    // Runs with the window while it is up (before it is shown).
    std::function<void(TPreviewForm &)> OnFormCreated;

    TZoomOptions ZoomOptions;
    TVisibleButtons VisibleButtons;
    int CurrentPage = 1;
    TColor GridColor = 0xC0C0C0;
    int GridWidth = 2;
    QString Title = QStringLiteral("Print Preview");
    bool ShowGrid = false;
    // The font the pages are printed in: the preview starts from it and its Font button changes it.
    TFont PreviewFont;
    QPrinter *Printer = nullptr;
    QWidget *ParentWidget = nullptr;

    // The preview; prints afterwards when its Print button closed it.
    void Execute();
    // Prints with the print range dialog. pageCount: the pages the preview showed.
    void Print(int pageCount);

    // The preview window while it runs.
    TPreviewForm *Form() const { return FForm; }

private:
    // Lays out pages 1..last without drawing (stops at the last page); the count when known, else -1.
    int paginate(TPageInfo &info, int last);
    int countPages(bool selection);
    bool printJobs(TPageInfo &info, const std::vector<std::vector<int>> &plan, TPrintStatus &status);

    TPreviewForm *FForm = nullptr;
    int PreviewPageCount = -1;
};
