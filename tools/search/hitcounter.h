// A results list that only counts and keeps its rows and reports them through one status text:
// the program's results list until the results window takes over.
#pragma once

#include "tools/search/resultssink.h"

#include <functional>

class THitCounter : public TSearchResultsSink
{
public:
    // Shows a text in the main window's status line.
    std::function<void(const QString &)> ShowStatus;

    void BeginSearch() override;
    void AddItem(const TSearchHit &hit) override;
    void Progress(const QString &text) override;
    void SetDescription(const QString &description) override { Description = description; }
    int RowCount() const override { return int(Rows.size()); }
    QStringList RowPaths() const override;
    void ShowResults() override;
    void CloseResults() override {}
    void UpdateTB() override {}
    void SetStopHint(const QString &hint) override { StopHint = hint; }

    QList<TSearchHit> Rows;
    QString Description;
    QString ProgressText;
    QString StopHint;

private:
    void show(const QString &text);
};
