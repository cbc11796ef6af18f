#pragma once
// What the main-window benchmarks do as the user does it: a command through its menu and dialog,
// and the wait from the user's act until the pane has painted again.
#include "bench/mainwinrun.h"
#include "bench/process.h"
#include "mainwin/blockdlg.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace bench {

inline double MsSince(const QElapsedTimer &clock) { return double(clock.nsecsElapsed()) / 1e6; }

// Does act and waits until the viewport has painted again: the wall time in ms; with cpuMs, the
// processor time of the process over the same span into it.
inline double MsUntilPainted(QWidget &viewport, const std::function<void()> &act, double *cpuMs = nullptr)
{
    PaintCounter paints;
    viewport.installEventFilter(&paints);
    Profiling(true);
    const double cpuBefore = cpuMs ? CpuMs(RUSAGE_SELF) : 0;
    QElapsedTimer clock;
    clock.start();
    act();
    while (paints.Paints == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = MsSince(clock);
    if (cpuMs)
        *cpuMs = CpuMs(RUSAGE_SELF) - cpuBefore;
    Profiling(false);
    viewport.removeEventFilter(&paints);
    return ms;
}

// Text > Sort lines, and in its dialog the Ascending button (case ignored, as the dialog opens).
inline void SortLinesAscending(MainWindowRun &run)
{
    run.Prompts.pushModal([](QDialog &d) {
        if (auto *b = d.findChild<QPushButton *>(QStringLiteral("Ascending")))
            b->click();
    });
    if (QAction *a = run.Form->Menus.action(QStringLiteral("Sortlines1")))
        a->trigger();
}

// Text > Block fill, the pattern typed into its dialog and OK clicked.
inline void BlockFillThroughDialog(MainWindowRun &run, const QString &pattern)
{
    run.Prompts.pushModal([pattern](QDialog &d) {
        if (!BlockDlg || &d != BlockDlg)
            return;
        BlockDlg->FillStrg->setText(pattern);
        BlockDlg->OKBtn->click();
    });
    if (QAction *a = run.Form->Menus.action(QStringLiteral("Blockfill1")))
        a->trigger();
}

} // namespace bench
