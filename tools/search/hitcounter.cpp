/*
 * Keeps the search's hits as rows and reports them as one status line, which goes out only while
 * ShowStatus is set.
 */
#include "tools/search/hitcounter.h"

TSearchResultsSink *SearchResults = nullptr;

void THitCounter::BeginSearch()
{
    Rows.clear();
    Description.clear();
}

void THitCounter::AddItem(const TSearchHit &hit)
{
    Rows << hit;
}

void THitCounter::Progress(const QString &text)
{
    ProgressText = text;
    ShowResults();
}

QStringList THitCounter::RowPaths() const
{
    QStringList paths;
    for (const TSearchHit &hit : Rows)
        paths << hit.Path;
    return paths;
}

void THitCounter::ShowResults()
{
    // With 3 rows and the progress text "Paused....", the status reads "3 hits found!
    // Paused....".
    show(QString::number(Rows.size()) + QStringLiteral(" hits found!   ") + ProgressText);
}

void THitCounter::show(const QString &text)
{
    if (ShowStatus)
        ShowStatus(text);
}
