// Where a multi-file search delivers its rows and its progress: the results list of the search.
// The search thread's steps call it on the user-interface thread only.
#pragma once

#include "tools/search/searchengine.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSearchResultsSink
{
public:
    virtual ~TSearchResultsSink() = default;

    // A search begins: the list is emptied, and showing the list must not load older results.
    virtual void BeginSearch() = 0;
    // Files with hits, added at the end of the list in the order given, in one insertion: a
    // search hands its hits over up to twenty times a second, and the list is laid out and painted once
    // per batch, not once per hit.
    virtual void AddItems(const QList<TSearchHit> &hits) = 0;
    // The progress line: the file being searched, "Paused....", or the search's description.
    virtual void Progress(const QString &text) = 0;
    // The search ended; the list keeps the description of the search it holds.
    virtual void SetDescription(const QString &description) = 0;
    virtual int RowCount() const = 0;
    // The rows' files, in list order.
    virtual QStringList RowPaths() const = 0;
    // Shown and brought to the front; closed (hidden).
    virtual void ShowResults() = 0;
    virtual void CloseResults() = 0;
    // The list's own buttons follow the search state; the hint of its stop button.
    virtual void UpdateTB() = 0;
    virtual void SetStopHint(const QString &hint) = 0;
    // A search may begin soon: the list does the one-time work of its first paint now (fonts,
    // glyphs, layout), so that the first results show as fast as later ones. Once; cheap after.
    virtual void PrepareFirstPaint() {}
};

// The results list of the program while it runs (none in tests that do not set one).
extern TSearchResultsSink *SearchResults;
