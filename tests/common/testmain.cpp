// Every test program runs inside a QApplication on the offscreen platform, so widget tests and
// pure-logic tests share one entry point.
#include <QApplication>
#include <gtest/gtest.h>

#include <unistd.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // In the report: the skip check allows a skip for want of root only where the tests ran
    // without it (scripts/check_skips.py).
    testing::Test::RecordProperty("run_as", ::geteuid() == 0 ? "root" : "non-root");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
