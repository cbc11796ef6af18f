// The keys every multi-document window of the desktop answers to. Ctrl+F4 closes the document in
// front as File > Close (Ctrl+L) does, its questions included, whatever the window's state: plain,
// maximized, split, or still loading its file. Alt pressed and released alone, and F10, hand the
// keyboard to the menu bar, which shows it with its first title highlighted; the arrows and the
// titles' access letters act from there, and Escape, the same key again, a click in the text or a
// key the bar has no use for give the keys back to the text. Keys and clicks go to the main window
// as the window system hands them over (the shortcut map first, then the focused widget).
#include "longload.h"
#include "mainwindow_fixture.h"
#include "tests/platform/filebytes.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// ---- Ctrl+F4 -------------------------------------------------------------------------------------

enum class Shape { Plain, Maximized, Split, Loading };

class CloseKeyTest : public BackgroundOpenTest
{
protected:
    TMDIChild *open(const QString &file)
    {
        if (!form->Documents->LoadAFile(file))
            return nullptr;
        TMDIChild *child = form->ActiveChild();
        settle();
        return child;
    }
};

TEST_F(CloseKeyTest, ClosesTheDocumentInFrontAsFileCloseDoes)
{
    const struct
    {
        const char *name;
        Shape shape;
    } cases[] = {
        {"a plain window", Shape::Plain},
        {"a maximized window", Shape::Maximized},
        {"the upper pane of a split window", Shape::Split},
        {"a window still loading its file", Shape::Loading},
    };
    const QByteArray small = "abc1\r\nabc2\r\n";
    const QByteArray big = LongLoadingText();
    const QString other = write(QStringLiteral("other.txt"), "other\r\n");
    for (const auto &c : cases) {
        // The question and what came of it, for File > Close's key and for Ctrl+F4.
        struct Outcome
        {
            QString question;
            bool closed = false;
            QByteArray onDisk;
        };
        Outcome byKey[2];
        const QKeyCombination keys[2] = {Qt::ControlModifier | Qt::Key_L, Qt::ControlModifier | Qt::Key_F4};
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(std::string(c.name) + (k == 0 ? ", Ctrl+L" : ", Ctrl+F4"));
            // Another document behind it: only the one in front may close.
            QPointer<TMDIChild> behind = open(other);
            ASSERT_TRUE(behind && WaitForLoadEnd(behind));
            const QString file = write(QStringLiteral("front.txt"), c.shape == Shape::Loading ? big : small);
            std::unique_ptr<TLoadGate> gate;
            if (c.shape == Shape::Loading) {
                gate = std::make_unique<TLoadGate>();
                gate->HoldAt(big.size() / 2); // the load stays on until it is cancelled
            }
            QPointer<TMDIChild> child = open(file);
            ASSERT_TRUE(child);
            if (gate) {
                ASSERT_TRUE(WaitUntilHeld(*gate));
                ASSERT_TRUE(child->LoadingInBackground());
            } else {
                ASSERT_TRUE(WaitForLoadEnd(child));
            }
            ASSERT_TRUE(activateAsUser(*child));
            if (c.shape == Shape::Maximized) {
                child->showMaximized();
                settle();
                ASSERT_TRUE(child->isMaximized());
            }
            if (c.shape == Shape::Split) {
                press(Qt::AltModifier | Qt::Key_Z); // Window > Split
                ASSERT_TRUE(child->SplitEditor);
                child->SplitEditor->setFocus();
                settle();
            }
            if (c.shape != Shape::Loading) {
                press(Qt::ControlModifier | Qt::Key_End);
                type('X');
                ASSERT_TRUE(child->Editor().GetModified());
            }
            // No to the save question; Yes to cancelling the load and closing.
            const qsizetype askedBefore = prompts.asked().size();
            prompts.pushButton(c.shape == Shape::Loading ? mbYes : mbNo);
            press(keys[k]);
            Outcome &out = byKey[k];
            if (prompts.asked().size() > askedBefore) {
                out.question = prompts.asked().at(askedBefore).Text;
                // A cancelled load ends first, and its window closes then.
                EXPECT_TRUE(QTest::qWaitFor([&] { return child.isNull(); }, 30000));
            }
            settle();
            out.closed = child.isNull();
            out.onDisk = readAll(file);
            // An answer the key did not ask for is taken here: it must not answer the next case.
            while (prompts.pending() > 0)
                Prompts().messageBox(QString(), QStringLiteral("unasked"), mtCustom, mbYesNoCancel, mbNone, nullptr);
            EXPECT_TRUE(behind) << "the document behind closed too";
            if (child)
                child->Editor().StopLoading();
            if (behind)
                behind->Editor().SetModified(false);
            for (TMDIChild *left : form->Documents->Children())
                left->Editor().SetModified(false);
            form->Documents->Closeall1Click();
            settle();
            gate.reset();
        }
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(byKey[0].question.isEmpty()) << "Ctrl+L asked nothing";
        EXPECT_EQ(byKey[1].question, byKey[0].question);
        EXPECT_TRUE(byKey[0].closed);
        EXPECT_EQ(byKey[1].closed, byKey[0].closed);
        EXPECT_EQ(byKey[1].onDisk, c.shape == Shape::Loading ? big : small);
    }
}

// ---- the menu bar's keyboard state ---------------------------------------------------------------

enum class Enter { Alt, F10 };

struct Step
{
    enum Kind { Key, Char, ClickText } kind;
    QKeyCombination key = {};
    char ch = 0;
};

Step key(QKeyCombination k) { return {Step::Key, k, 0}; }
Step ch(char c) { return {Step::Char, {}, c}; }
Step clickText() { return {Step::ClickText, {}, 0}; }

class MenuBarKeysTest : public MainWindowTest
{
protected:
    MenuBarKeysTest() { ExpectAllAnswered = false; }

    // The bar has the keys for its titles: the focus, a current title, no menu open.
    bool barHasTheKeys() const
    {
        return QApplication::focusWidget() == form->MainMenu1 && form->MainMenu1->activeAction() &&
               !QApplication::activePopupWidget();
    }

    // Alt pressed and released with no other key between, as the window system reports it.
    void altAlone()
    {
        QTest::keyPress(keyWindow(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(keyWindow(), Qt::Key_Alt, Qt::NoModifier);
        settle();
    }

    void enter(Enter how)
    {
        if (how == Enter::Alt)
            altAlone();
        else
            press(QKeyCombination(Qt::Key_F10));
    }

    QImage titleImage(const char *menu) const
    {
        QMenu *m = form->Menus.menu(QString::fromLatin1(menu));
        return form->MainMenu1->grab(form->MainMenu1->actionGeometry(m->menuAction())).toImage();
    }

    void clickInto(TEditorWidget *pane)
    {
        const QPoint at = pane->viewport()->mapTo(form.get(), QPoint(pane->viewport()->width() / 2, 5));
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
};

TEST_F(MenuBarKeysTest, AltAloneAndF10ShowTheFirstTitleHighlighted)
{
    for (const Enter how : {Enter::Alt, Enter::F10}) {
        SCOPED_TRACE(how == Enter::Alt ? "Alt" : "F10");
        TMDIChild *child = newDocument("abc1\nabc2\n");
        ASSERT_TRUE(child);
        ASSERT_TRUE(activateAsUser(*child));
        const QImage fileBefore = titleImage("File1");
        const QImage editBefore = titleImage("Edit1");
        enter(how);
        EXPECT_TRUE(barHasTheKeys()) << "the menu bar did not take the keys";
        EXPECT_EQ(QApplication::focusWidget(), form->MainMenu1);
        ASSERT_TRUE(form->MainMenu1->activeAction());
        EXPECT_EQ(form->MainMenu1->activeAction(), form->Menus.menu(QStringLiteral("File1"))->menuAction());
        EXPECT_NE(titleImage("File1"), fileBefore) << "the first title is drawn as before";
        EXPECT_EQ(titleImage("Edit1"), editBefore) << "another title changed";
        press(QKeyCombination(Qt::Key_Escape));
        EXPECT_EQ(QApplication::focusWidget(), child->Editor1);
        EXPECT_EQ(titleImage("File1"), fileBefore) << "the title stayed highlighted";
        child->Editor().SetModified(false);
        child->close();
        settle();
    }
}

TEST_F(MenuBarKeysTest, KeysAfterTheBarTookTheKeyboard)
{
    const struct
    {
        const char *name;
        std::vector<Step> steps; // after Alt alone or F10
        const char *shownMenu;   // the menu open after the steps, or none
        const char *line2;       // line 2 after the steps and a "Y" (Escape first when a menu is open)
    } cases[] = {
        {"Down opens the first title's menu", {key(Qt::Key_Down)}, "File1", "abc2Y"},
        {"Right, Down opens the next title's menu", {key(Qt::Key_Right), key(Qt::Key_Down)}, "Edit1", "abc2Y"},
        {"an access letter opens its menu", {ch('t')}, "Text1", "abc2Y"},
        {"Escape gives the keys back", {key(Qt::Key_Escape)}, nullptr, "abc2Y"},
        {"Alt alone again gives the keys back", {key(Qt::Key_Alt)}, nullptr, "abc2Y"},
        {"F10 again gives the keys back", {key(Qt::Key_F10)}, nullptr, "abc2Y"},
        {"a click in the text gives the keys back", {clickText()}, nullptr, "abc2Y"},
        // Nothing the user types is lost: the bar gives back the keys with the key it has no use for.
        {"a letter that is no access letter is typed", {ch('q')}, nullptr, "abc2qY"},
        {"Home, which the bar has no use for, acts in the text", {key(Qt::Key_Home)}, nullptr, "Yabc2"},
    };
    for (const Enter how : {Enter::Alt, Enter::F10}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(how == Enter::Alt ? "Alt, " : "F10, ") + c.name);
            TMDIChild *child = newDocument("abc1\nabc2\nabc3\n");
            ASSERT_TRUE(child);
            ASSERT_TRUE(activateAsUser(*child));
            caretToEndOfLine(2);
            enter(how);
            ASSERT_TRUE(barHasTheKeys());
            for (const Step &s : c.steps) {
                switch (s.kind) {
                case Step::Key:
                    if (s.key.key() == Qt::Key_Alt)
                        altAlone();
                    else
                        press(s.key);
                    break;
                case Step::Char:
                    type(s.ch);
                    break;
                case Step::ClickText:
                    clickInto(child->Editor1);
                    break;
                }
            }
            if (c.shownMenu) {
                QMenu *shown = form->Menus.menu(QString::fromLatin1(c.shownMenu));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, 5000));
                EXPECT_EQ(QApplication::activePopupWidget(), shown);
                press(QKeyCombination(Qt::Key_Escape));
                ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
                settle();
            } else {
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";
            }
            EXPECT_FALSE(barHasTheKeys()) << "the menu bar kept the keys";
            EXPECT_EQ(QApplication::focusWidget(), child->Editor1);
            if (c.steps.front().kind != Step::ClickText)
                type('Y');
            else {
                // The click put the caret where it landed: back to the end of line 2.
                caretToEndOfLine(2);
                type('Y');
            }
            EXPECT_EQ(child->Editor().GetLine(2), QByteArray(c.line2));
            EXPECT_EQ(child->Editor().GetLine(1), QByteArray("abc1"));
            EXPECT_EQ(child->Editor().GetLine(3), QByteArray("abc3"));
            child->Editor().SetModified(false);
            child->close();
            settle();
        }
    }
}

} // namespace
