// No exception leaves the event loop: the program's application object shows it as an error box
// and goes on. The probe runs in a process of its own, since a process has one application object.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

TEST(Backstop, ExceptionsFromEventsAreShownAndTheLoopGoesOn)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")); // Qt keeps a few bytes to exit
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(ZOR_BACKSTOP_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(120000)) << "the probe did not end";
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(out, QStringLiteral("Backstop probe|a key handler failed\nBackstop probe|a queued step failed\n"));
}
