// Helpers of the search tests: the search's state and waiting for a search thread to end its run
// on this thread; a fixture with a temporary tree, scripted prompts and settings from their
// defaults for the searches run without a main window.
#pragma once

#include "../testhome.h"

#include "config/settings.h"
#include "platform/prompts.h"
#include "tools/filefinddlg.h"
#include "tools/search/bgsearch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The search's own state, clear before and after the test, and waiting for its steps.
class TSearchRun
{
public:
    TSearchRun()
    {
        PFSearching = false;
        PFErrorsLogged = false;
    }
    ~TSearchRun()
    {
        EXPECT_EQ(BGSearch, nullptr);
        PFSearching = false;
    }
    TSearchRun(const TSearchRun &) = delete;
    TSearchRun &operator=(const TSearchRun &) = delete;

    // Lets the running search deliver its steps until its end step has run.
    static bool waitForSearchEnd(int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        while (BGSearch && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !BGSearch;
    }

    // Delivers the search's steps for a while (it may be paused meanwhile).
    static void pump(int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

// Fills the Search dialog for "needle" in the *.txt files of the folder, in the foreground or in
// the background; the caller sets the rest of the options and begins the search.
inline void FillSearchDialog(TPowerFinder &f, const QString &folder, bool background, bool subfolders = true)
{
    f.FindBox->setEditText("needle");
    f.Filemask->setEditText("*.txt");
    f.Directory->setEditText(folder);
    f.SubDirCheck->setChecked(subfolders);
    f.SearchBG->setChecked(background);
    f.SearchBGClick();
}

// Searches without a main window.
class SearchFixture : public HomeTestOf<>, protected TSearchRun
{
};
