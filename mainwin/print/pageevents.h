// The main window's page events of the print preview: the begin event counts the lines and words
// for the page texts, the page event lays out one page (header, body, footer) on a canvas in any
// of its modes, the end event frees the page information. They print a snapshot of the document
// taken when the preview starts, so neither a preview nor a print from it can see the document
// change or close; the page setup is read at every page, since the preview may open it.
//
// Used on the user-interface thread by the preview (prevcomp.h); no widgets.
#pragma once

#include "components/zorvekvar.h"
#include "mainwin/print/pagination.h"
#include "mainwin/print/printlines.h"
#include "mainwin/print/prevtype.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class TCustomEditor;
class TLineSource;
class TSpecialCanvas;

// The words (runs of characters other than the blank, as the statistics count them) of the
// source's lines first..last (0-based, inclusive), each read up to the print's line limit.
qint64 CountWordsIn(TLineSource &source, qint64 first, qint64 last);

// What a preview prints, taken from a document window before the preview opens.
struct TPreviewDocument
{
    QString FullName;       // the file name with its folder ("noname1" while untitled)
    TPrintLines Document;   // every display line
    TPrintLines Selection;  // the selected lines as a selection prints them
    bool HasSelection = false;
    qint64 DocumentLines = 0, DocumentWords = 0;
    qint64 SelectionLines = 0, SelectionWords = 0;
};
// The active pane's lines (under its list's lock), its selection and the counts of both.
TPreviewDocument TakePreviewDocument(const TCustomEditor &active, const QString &fullName);

// The page setup as a page reads it: header and footer texts and styles, blank lines, margins.
struct TPageDecor
{
    QString H1L, H1R, H2L, H2R, F1L, F1R, F2L, F2R;
    bool HeadBold = false, HeadItalic = false, HeadUnderline = false;
    bool FootBold = false, FootItalic = false, FootUnderline = false;
    int HeadBlanks = 1, FootBlanks = 1;
    bool EnHeaders = false, EnFooters = false;
    double LeftMargin = 1.0, TopMargin = 1.0, RightMargin = 1.0, BottomMargin = 1.0;
    static TPageDecor FromSettings();
};

// The page information of the main window's events: where each page starts, learnt as pages are
// laid out from page 1 upwards (no limit on their number).
class TNEWPageInfo : public TPageInfo
{
public:
    TPageStarts PageStart;
    void ResetLayout() override
    {
        PageStart.Reset();
        NoRoom = false;
    }
};

class TPreviewPageEvents
{
public:
    explicit TPreviewPageEvents(std::shared_ptr<const TPreviewDocument> document);

    // Which lines the pages hold: the selection when there is one (the preview and a print of
    // the selection) or the whole document (a print of all pages or of a page range).
    void SetPrintSelection(bool selection);
    bool PrintsSelection() const { return PrintSelection; }

    QString PrintLineCount, PrintWordCount;
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };
    std::function<TPageDecor()> ReadDecor = &TPageDecor::FromSettings;

    void PrintPreview1BeginPrint(std::unique_ptr<TPageInfo> &info);
    // Lays out and, by the canvas's mode, draws the page info.PageNumber. The canvas's font when
    // the event is called is the preview font: the body is printed in it, headers and footers in
    // it with their own styles. Pages must be laid out from 1 upwards before a later one; a page
    // laid out again (a reversed print, a page shown twice) changes no page start.
    void PrintPreview1PrintPage(TPageInfo &info, TSpecialCanvas &canvas);
    void PrintPreview1EndPrint(std::unique_ptr<TPageInfo> &info);

    // The text with its tokens expanded for the page.
    QString ExpandPrintTokens(const QString &text, int page) const;

    const TPreviewDocument &Document() const { return *Doc; }

private:
    const TPrintLines &lines() const { return PrintSelection ? Doc->Selection : Doc->Document; }
    std::shared_ptr<const TPreviewDocument> Doc;
    bool PrintSelection = false;
    QDateTime Now;
};
