#pragma once
// A multi-file search as the user makes it through the main window, and the peer tools it is
// measured beside, for the search benchmarks.
#include "bench/mainwinrun.h"
#include "components/coollist1.h"
#include "tools/filefinddlg.h"
#include "tools/powfinder.h"
#include "tools/search/bgsearch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace bench {

// The files a shell script (a peer tool) names, one a line, run in the C locale.
inline QSet<QString> shellHits(const QString &script)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    p.setProcessEnvironment(env);
    p.start("/bin/sh", {"-c", script});
    p.waitForFinished(-1);
    QSet<QString> hits;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            hits.insert(QFile::decodeName(line));
    return hits;
}

inline double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

inline double timedShell(const QString &script, QSet<QString> &hits)
{
    QElapsedTimer clock;
    clock.start();
    hits = shellHits(script);
    return msSince(clock);
}

inline bool haveTool(const char *name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// ---- searches through the main window ----------------------------------------------------------

// One search as the user makes it in a running main window: the Search command (its menu item)
// opens the dialog, its boxes are filled, and the clock starts at the click on Begin Search. It
// stops once the search has ended, the results window lists the files, its list has painted since
// the last rows came, and a zero-timer posted then has run: the window answers the user again.
// With AtUserPace, no one clicks faster than they can see: the window runs its event loop for a
// user's quickest reaction before the command and again before the click, as it runs while the
// user looks (the program may use that time; what it has not done by the click is timed). A
// fresh process's first search needs it; searches in a warmed window are the same either way.
struct WindowSearch
{
    QString Text; // with And, terms joined by "|"
    bool And = false;
    bool MatchCase = true;
    QString Folder;
    QString Mask = "*";
    bool AtUserPace = false;
};

// A quick user's reaction to what a window shows, in ms: choosing a command in a window just
// shown, and pressing Begin Search in the dialog just opened (its boxes hold the search already).
constexpr int CommandReactionMs = 500;
constexpr int DialogReactionMs = 250;

// Runs the event loop for ms, as the program runs while the user looks.
inline void userLooks(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The time in ms, or -1 with error set; listed gets the files the results window lists.
inline double searchThroughWindow(bench::MainWindowRun &run, const WindowSearch &s, QSet<QString> &listed, QString &error)
{
    TFinderResults *results = FinderResults;
    QAction *command = run.Form->Menus.action("Powerfinder1");
    if (!results || !SearchResults || !command) {
        error = "the main window made no results window or Search command";
        return -1;
    }
    bench::PaintCounter paints;
    results->PFList->viewport()->installEventFilter(&paints);
    // The paints counted when rows came last: the list has shown them once it painted after that.
    // A search without hits is shown by the paint after the list was emptied.
    int paintsAtRows = -1;
    const auto rowsChanged = [&] { paintsAtRows = paints.Paints; };
    TCoolListModel &items = results->PFList->Items();
    const QMetaObject::Connection added = QObject::connect(&items, &QAbstractItemModel::rowsInserted, rowsChanged);
    const QMetaObject::Connection emptied = QObject::connect(&items, &QAbstractItemModel::modelReset, rowsChanged);
    QElapsedTimer clock;
    bool clicked = false;
    run.Prompts.pushModal([&](QDialog &d) {
        auto &f = static_cast<TPowerFinder &>(d);
        f.FindBox->setEditText(s.Text);
        f.MatchCase->setChecked(s.MatchCase);
        f.BoolAND->setChecked(s.And);
        f.BoolOR->setChecked(false);
        f.Filemask->setEditText(s.Mask);
        f.Directory->setEditText(s.Folder);
        f.SubDirCheck->setChecked(true);
        f.SkipBin->setChecked(true);
        f.SearchBG->setChecked(false);
        f.SearchBGClick();
        if (s.AtUserPace)
            userLooks(DialogReactionMs);
        clicked = true;
        bench::Profiling(true);
        clock.start();
        QTest::mouseClick(f.Beginsearch, Qt::LeftButton);
    });
    if (s.AtUserPace)
        userLooks(CommandReactionMs);
    command->trigger();
    if (clicked && !BGSearch && !PFSearching) {
        error = "the dialog began no search";
        clicked = false;
    }
    // A timer wakes the wait now and then, so that the deadline is seen whatever happens.
    QTimer tick;
    tick.start(250);
    const QDeadlineTimer deadline(600000);
    const auto filled = [&] { return !BGSearch && !PFSearching && paintsAtRows >= 0 && paints.Paints > paintsAtRows; };
    while (clicked && !filled() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    double ms = -1;
    if (clicked && filled()) {
        QTimer::singleShot(0, [&] { ms = msSince(clock); });
        while (ms < 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    bench::Profiling(false);
    QObject::disconnect(added);
    QObject::disconnect(emptied);
    results->PFList->viewport()->removeEventFilter(&paints);
    listed.clear();
    for (const QString &path : results->RowPaths())
        listed.insert(path);
    if (!clicked && error.isEmpty())
        error = "the Search command showed no dialog";
    else if (ms < 0)
        error = BGSearch ? "the search did not end" : "the results list was not painted after its rows came";
    return ms;
}

// ---- folders of small files, few or all of them hit -----------------------------------------

constexpr int ManyHits = 10000;
constexpr int FewHits = 10;
constexpr int HugeHits = 100000;

// `files` small files that all hold "needle", 250 to a folder; FewHits of them hold "lodestar" too.
inline QString hitsTree(QTemporaryDir &dir, int files)
{
    for (int i = 0; i < files; ++i) {
        const QString folder = dir.filePath(QString("f%1").arg(i / 250));
        if (i % 250 == 0)
            QDir().mkpath(folder);
        QFile f(folder + QString("/hit%1.txt").arg(i, 6, 10, QChar('0')));
        f.open(QIODevice::WriteOnly);
        f.write("A line before.\nThe needle is here.\n");
        if (i % (files / FewHits) == 0)
            f.write("The lodestar too.\n");
        f.write("A line after.\n");
    }
    return QDir::cleanPath(dir.path());
}

// ManyHits files for the few and the many hits; HugeHits files for the most.
inline const QString &manyHitsTree(int hits)
{
    static QTemporaryDir dir, huge;
    if (hits == HugeHits) {
        static const QString root = hitsTree(huge, HugeHits);
        return root;
    }
    static const QString root = hitsTree(dir, ManyHits);
    return root;
}

} // namespace bench
