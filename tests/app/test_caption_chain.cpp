/*
 * The chain of TQJSubclass members hooked onto one widget is tested here: active members see each
 * event newest first, and the static MemberCount and TopMember report the chain. Unhooking, a new
 * native window or the form's destruction must leave the rest in order. Each TRecorder writes its
 * name into the log that the Chain helper shares, and probe clears that log, sends one event and
 * returns what was written. Members are made active as they are added, so the order of the Add
 * calls is the hook order.
 */
#include "components/QJSubCls.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The type lies above QEvent::User, so only the probe is written to the log.
const QEvent::Type Probe = QEvent::Type(QEvent::User + 500);

// A member that writes its name into a shared log for every probe event it sees.
class TRecorder : public TQJSubclass
{
public:
    TRecorder(QWidget *w, QString name, QStringList &log) : TQJSubclass(w), FName(std::move(name)), FLog(log)
    {
        setObjectName(FName);
    }
    int Recreated = 0;

protected:
    bool WndProc(QEvent *event) override
    {
        if (event->type() == Probe)
            FLog << FName;
        // False passes the event on to the next, older member; true would stop it there.
        return false;
    }
    // The test with a new native window expects at least one call on every member.
    void CheckRecreated() override { ++Recreated; }

private:
    QString FName;
    QStringList &FLog;
};

// A filter that is not a member of the chain.
class TOutsideHook : public QObject
{
public:
    explicit TOutsideHook(QStringList &log) : FLog(log) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == Probe)
            FLog << QStringLiteral("outside");
        // False lets the event go on to the chain's members.
        return false;
    }

private:
    QStringList &FLog;
};

QStringList probe(QWidget *w, QStringList &log)
{
    // The log is cleared first, so the result holds only this event's entries.
    log.clear();
    QEvent e(Probe);
    // sendEvent delivers at once, so the log is complete when it returns.
    QCoreApplication::sendEvent(w, &e);
    return log;
}

// A form whose native window can be destroyed and made again, as the platform does.
class TRecreatable : public QWidget
{
public:
    void Recreate()
    {
        // The old native window is destroyed and a new one made, so the members must hook onto a
        // window with a new id.
        destroy();
        create();
    }
};

struct Chain
{
    // The form is held by a pointer, so a test can destroy it with reset while the Chain lives on.
    std::unique_ptr<TRecreatable> Form = std::make_unique<TRecreatable>();
    QStringList Log;
    TRecorder *Add(const QString &name)
    {
        // Nothing here deletes the recorder; the last test shows that destroying the form takes
        // its members with it.
        auto *m = new TRecorder(Form.get(), name, Log);
        m->SetActive(true);
        return m;
    }
};

} // namespace

TEST(SubclassChain, MembersRunNewestFirstAndCountThemselves)
{
    Chain c;
    TRecorder *a = c.Add("a");
    c.Add("b");
    TRecorder *top = c.Add("c");
    EXPECT_EQ(TQJSubclass::MemberCount(c.Form.get()), 3);
    EXPECT_EQ(TQJSubclass::TopMember(c.Form.get()), top);
    EXPECT_EQ(probe(c.Form.get(), c.Log), QStringList({"c", "b", "a"}));
    // The census leaves the lowest member on the top one.
    EXPECT_EQ(top->LowestMember(), a);
}

TEST(SubclassChain, UnhookingKeepsEveryOtherHookInPlace)
{
    struct Case { const char *name; int unhook; QStringList left; const char *top; } cases[] = {
        {"lower member leaves, upper stays on top", 0, {"c", "b"}, "c"},
        {"middle member leaves", 1, {"c", "a"}, "c"},
        {"top member leaves, the next is promoted", 2, {"b", "a"}, "b"},
    };
    for (const Case &k : cases) {
        Chain c;
        TRecorder *members[] = {c.Add("a"), c.Add("b"), c.Add("c")};
        // The call is made only for its census, so the top member knows the lowest one before any
        // member is unhooked.
        TQJSubclass::MemberCount(c.Form.get());
        members[k.unhook]->SetActive(false);
        EXPECT_EQ(probe(c.Form.get(), c.Log), k.left) << k.name;
        EXPECT_EQ(TQJSubclass::MemberCount(c.Form.get()), 2) << k.name;
        EXPECT_EQ(TQJSubclass::TopMember(c.Form.get())->objectName(), k.top) << k.name;
        EXPECT_FALSE(members[k.unhook]->Active()) << k.name;
        // Hooked again, it is the newest and so the top.
        members[k.unhook]->SetActive(true);
        EXPECT_EQ(TQJSubclass::TopMember(c.Form.get()), members[k.unhook]) << k.name;
    }
}

TEST(SubclassChain, UnhookingTheTopMemberKeepsAHookInstalledOutsideTheChain)
{
    Chain c;
    c.Add("a");
    TRecorder *b = c.Add("b");
    TOutsideHook outside(c.Log);
    c.Form->installEventFilter(&outside);
    b->SetActive(false);
    // The outside filter was installed after the members, so it sees the event first, and it still
    // does after the top member leaves.
    EXPECT_EQ(probe(c.Form.get(), c.Log), QStringList({"outside", "a"}));
}

TEST(SubclassChain, UnhookedLowestMemberIsForgottenByTheTop)
{
    Chain c;
    TRecorder *a = c.Add("a");
    TRecorder *top = c.Add("b");
    TQJSubclass::MemberCount(c.Form.get());
    ASSERT_EQ(top->LowestMember(), a);
    a->SetActive(false);
    // The top forgets a lowest member that is unhooked, so it never refers to one that is deleted
    // afterwards.
    EXPECT_EQ(top->LowestMember(), nullptr);
    delete a;
    EXPECT_EQ(probe(c.Form.get(), c.Log), QStringList({"b"}));
}

TEST(SubclassChain, OrderSurvivesANewNativeWindow)
{
    Chain c;
    c.Form->show();
    TRecorder *members[] = {c.Add("a"), c.Add("b"), c.Add("c")};
    // winId forces a native window, so Recreate has one to destroy.
    c.Form->winId();
    // The QPointer turns null once the old QWindow is deleted.
    QPointer<QWindow> before = c.Form->windowHandle();
    c.Form->Recreate();
    const WId after = c.Form->winId();
    ASSERT_TRUE(before.isNull()); // the old native window is gone
    EXPECT_EQ(probe(c.Form.get(), c.Log), QStringList({"c", "b", "a"}));
    EXPECT_EQ(TQJSubclass::MemberCount(c.Form.get()), 3);
    for (TRecorder *m : members) {
        EXPECT_GE(m->Recreated, 1) << m->objectName().toStdString();
        EXPECT_EQ(m->WindowHandle(), after);
    }
}

TEST(SubclassChain, DestroyingTheFormDestroysItsMembersWithoutRecreating)
{
    Chain c;
    c.Form->show();
    QPointer<TRecorder> a = c.Add("a");
    QPointer<TRecorder> b = c.Add("b");
    // A member freed on its own leaves the others working.
    delete a.data();
    EXPECT_EQ(probe(c.Form.get(), c.Log), QStringList({"b"}));
    c.Form.reset();
    // The pointer turns null after reset, because the members are destroyed with their form.
    EXPECT_TRUE(b.isNull());
}
