// Edits in a real document window that used to lose text: a key past the paragraph limit in
// either pane of a split window (the message, the text as it was, the program going on), Undo
// after word wrap changed (each display line still takes typing into the paragraph it shows),
// and Centre on a selection that starts at a wrap point (no two words glued in the saved file).
#include "mainwindow_fixture.h"
#include "engine/editorwidget.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace safeedits {

class SafeEditsTest : public MainWindowTest
{
protected:
    void key(QWidget *target, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(target, k, mods);
        settle();
    }
    // The whole text compared, only its length and end shown when it differs (it is long).
    testing::AssertionResult textIs(TMDIChild *child, const std::string &expected)
    {
        const std::string text = child->Editor().Paragraphs().Text("\n");
        if (text == expected)
            return testing::AssertionSuccess();
        const auto tail = [](const std::string &s) { return s.substr(s.size() > 20 ? s.size() - 20 : 0); };
        return testing::AssertionFailure() << text.size() << " characters ending \"" << tail(text) << "\", not "
                                           << expected.size() << " ending \"" << tail(expected) << "\"";
    }
    std::string para(TMDIChild *child, int p)
    {
        int len = 0;
        const char *s = child->Editor().GetPara(p, len);
        return std::string(s, size_t(len));
    }
};

TEST_F(SafeEditsTest, TypingPastTheParagraphLimitInEitherPaneShowsTheMessage)
{
    const std::string longLine(32759, 'a');
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second pane" : "first pane");
        TMDIChild *child = newDocument(longLine + "\nnext\n");
        ASSERT_TRUE(child);
        key(child->Editor1, Qt::Key_Z, Qt::AltModifier); // Window > Split
        ASSERT_TRUE(child->SplitEditor);
        TEditorWidget *pane = second ? child->SplitEditor : child->Editor1;
        pane->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(pane->hasFocus(), 5000);
        key(pane, Qt::Key_End, Qt::ControlModifier);
        key(pane, Qt::Key_Up);
        key(pane, Qt::Key_Up);
        key(pane, Qt::Key_End); // the end of the long line's last display line
        const int asked = int(prompts.asked().size());
        prompts.pushButton(mbOK);
        QTest::keyClicks(pane, QStringLiteral("bcdefghij"));
        settle();
        ASSERT_EQ(int(prompts.asked().size()), asked + 1);
        EXPECT_EQ(prompts.asked().last().Text,
                  QStringLiteral("Current operation will exceed the maximum paragraph size"));
        EXPECT_TRUE(textIs(child, longLine + "bcdefghi\nnext\n"));
        EXPECT_TRUE(form->isVisible());
        // The window goes on taking keys.
        key(pane, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(pane, QStringLiteral("Z"));
        settle();
        EXPECT_TRUE(textIs(child, longLine + "bcdefghi\nnext\nZ"));
    }
}

TEST_F(SafeEditsTest, UndoAfterWordWrapWentOffTypesIntoTheParagraphShown)
{
    TMDIChild *child = newDocument("|first line\nalpha beta gamma delta epsilon zeta eta theta\nlast");
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->Editor().WordWrap());
    child->Editor().SetWrapColumn(10);
    settle();
    TEditorWidget *pane = child->Editor1;
    // Select the whole wrapped second paragraph with the keys and delete it.
    key(pane, Qt::Key_Down);
    key(pane, Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 1; i < child->Editor().Paragraphs().FindPara(2)->LineCount(); ++i)
        key(pane, Qt::Key_Down, Qt::ShiftModifier);
    key(pane, Qt::Key_Delete);
    ASSERT_EQ(child->Editor().Paragraphs().Text("\n"), "first line\nlast");

    QAction *wrap = form->findChild<QAction *>(QStringLiteral("Wordwrap1"));
    ASSERT_TRUE(wrap);
    wrap->trigger();
    settle();
    ASSERT_FALSE(child->Editor().WordWrap());
    pane->setFocus();
    key(pane, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(child->Editor().ParaCount(), 3);
    EXPECT_EQ(child->Editor().LineCount(), 3); // one display line per paragraph without wrap

    // A letter at the start of each display line lands in that line's paragraph.
    for (int line = 1; line <= 3; ++line) {
        const std::string before = para(child, line);
        key(pane, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < line; ++i)
            key(pane, Qt::Key_Down);
        key(pane, Qt::Key_Home);
        QTest::keyClicks(pane, QStringLiteral("#"));
        settle();
        EXPECT_EQ(para(child, line), "#" + before) << "display line " << line;
    }
}

TEST_F(SafeEditsTest, CentreFromAWrapPointKeepsTheWordsApartInTheSavedFile)
{
    // One line of 299 characters: the 60 words w200 ... w259.
    QByteArray line;
    for (int n = 200; n < 260; ++n)
        line += (n > 200 ? " w" : "w") + QByteArray::number(n);
    ASSERT_EQ(line.size(), 299);
    const QString file = write(QStringLiteral("words.txt"), line + "\r\n");
    ASSERT_TRUE(form->Documents->LoadAFile(file));
    settle();
    TMDIChild *child = form->ActiveChild();
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->Editor().WordWrap());
    ASSERT_GT(child->Editor().Paragraphs().FindPara(1)->LineCount(), 3);
    TEditorWidget *pane = child->Editor1;
    pane->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(pane->hasFocus(), 5000);
    key(pane, Qt::Key_Home, Qt::ControlModifier);
    key(pane, Qt::Key_Down); // column 1 of display line 2
    key(pane, Qt::Key_Down, Qt::ShiftModifier);
    key(pane, Qt::Key_Down, Qt::ShiftModifier);
    key(pane, Qt::Key_B, Qt::ControlModifier); // Text > Center
    key(pane, Qt::Key_S, Qt::ControlModifier); // File > Save
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_FALSE(bytes.contains("w248w249"));
    EXPECT_FALSE(QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("\\dw"))));
    EXPECT_EQ(bytes, line + "\r\n"); // longer than the wrap column: only trimmed, and it has no blanks to trim
}

} // namespace safeedits
