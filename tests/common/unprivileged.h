// Runs a check with the rights of an ordinary user. The super-user's rights ignore file
// permissions, so a check of what the program does when an open, a create or a delete is refused
// would find nothing refused when the tests run as root (as they do on CI).
#pragma once

#include "common/childprocess.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include <ftw.h>
#include <grp.h>
#include <unistd.h>

namespace unprivileged_detail {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

inline int giveToNobody(const char *path, const struct stat *, int, struct FTW *)
{
    return ::lchown(path, Nobody, NoGroup) == 0 ? 0 : -1;
}

} // namespace unprivileged_detail

// Runs check as the user "nobody" when this process is root, else here as it is. As root the check
// runs in a forked child that first hands the files and folders below `owned` to nobody, so that
// their owner's permission bits are the ones that count, then becomes nobody. The child's failed
// expectations are reported here, each at its own file and line, as if the check had run here.
// A skip in the check (GTEST_SKIP) skips the case here, with the check's reason, as it does when
// the check runs here.
// What the check changes in memory stays in the child; what it changes on disk is seen here.
inline void RunUnprivileged(const QStringList &owned, const std::function<void()> &check)
{
    using namespace unprivileged_detail;
    if (::geteuid() != 0) {
        check();
        return;
    }
    const auto out = RunInChild([&] {
        QByteArray reply;
        QDataStream s(&reply, QIODevice::WriteOnly);
        const auto fail = [&](const QString &why) {
            s << qint32(testing::TestPartResult::kNonFatalFailure) << QByteArray(__FILE__) << qint32(__LINE__) << why;
            return reply;
        };
        for (const QString &path : owned)
            if (::nftw(QFile::encodeName(path).constData(), giveToNobody, 16, FTW_PHYS) != 0)
                return fail(QStringLiteral("cannot hand %1 to nobody").arg(path));
        if (::setgroups(0, nullptr) != 0 || ::setgid(NoGroup) != 0 || ::setuid(Nobody) != 0 || ::geteuid() != Nobody)
            return fail(QStringLiteral("cannot become nobody"));
        for (const QString &path : owned)
            if (::access(QFile::encodeName(path).constData(), X_OK) != 0)
                return fail(QStringLiteral("nobody cannot reach %1 (a folder above it is closed)").arg(path));
        testing::TestPartResultArray results;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            check();
        }
        for (int i = 0; i < results.size(); ++i) {
            const testing::TestPartResult &r = results.GetTestPartResult(i);
            if (r.failed() || r.skipped())
                s << qint32(r.type()) << QByteArray(r.file_name() ? r.file_name() : "") << qint32(r.line_number())
                  << QString::fromUtf8(r.message());
        }
        return reply;
    });
    if (!out) {
        ADD_FAILURE() << "the check as nobody did not end normally";
        return;
    }
    QDataStream s(*out);
    while (!s.atEnd()) {
        qint32 type = 0;
        QByteArray file;
        qint32 line = 0;
        QString message;
        s >> type >> file >> line >> message;
        if (type == testing::TestPartResult::kSkip)
            GTEST_MESSAGE_AT_(file.constData(), line, message.toStdString().c_str(), testing::TestPartResult::kSkip);
        else
            ADD_FAILURE_AT(file.constData(), line) << "(as nobody) " << message.toStdString();
    }
}
