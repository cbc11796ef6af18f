// Keys that would take a paragraph past its length limit, on either pane of a split window (two
// editor windows sharing one text), as real key events: the editor's message is shown, the text is
// left byte for byte as it was before the refused step, and the program goes on.
#include "engine/editcontroller.h"
#include "engine/editorwidget.h"
#include "platform/prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

namespace widgetlimits {

constexpr int Limit = 32767;
const QString LimitMessage = QStringLiteral("Current operation will exceed the maximum paragraph size");
const QString JoinMessage =
    QStringLiteral("Cannot join paragraphs. New paragraph size exceeds maximum paragraph size");

// Words of five letters and a blank, cut to n characters: a paragraph that word wrap breaks. (A
// line ending in a blank would lose it when loaded: the editor trims trailing blanks.)
std::string words(int n)
{
    std::string s;
    while (int(s.size()) < n)
        s += "abcde ";
    s.resize(size_t(n));
    return s;
}

struct SplitWindow {
    std::unique_ptr<TEditController> controller = CreateMainController();
    QWidget window;
    TEditorWidget *pane1 = nullptr;
    TEditorWidget *pane2 = nullptr;

    SplitWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        pane1 = new TEditorWidget(&window);
        pane2 = new TEditorWidget(&window);
        layout->addWidget(pane1);
        layout->addWidget(pane2);
        pane2->Editor().Attach(pane1->Editor());
        for (TEditorWidget *w : {pane1, pane2}) {
            w->SetCellMetrics({8, 16, 11});
            w->Editor().SetController(controller.get());
            w->Editor().SetWantTab(true);
            w->Editor().SetWordWrap(true);
        }
        window.resize(500, 400);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};


TEST(EditorWidgetLimits, RefusedKeysShowTheMessageAndLeaveTheText)
{
    struct Row {
        const char *name;
        std::string first, second;    // the first two paragraphs
        TTextPos caret;
        std::function<void(QWidget *)> keys;
        std::string firstAfter;       // the first paragraph once the keys are done
        QString message;
    };
    const std::string full = words(Limit);
    const Row rows[] = {
        {"typing nine letters behind 32,759 characters", words(Limit - 8), "next", {1, Limit - 7},
         [](QWidget *w) { QTest::keyClicks(w, "fghijklmn"); }, words(Limit - 8) + "fghijklm", LimitMessage},
        {"Tab at the limit", full, "next", {1, Limit + 1}, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Tab); },
         full, LimitMessage},
        {"Ctrl+V at the limit", full, "next", {1, Limit + 1},
         [](QWidget *w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }, full, LimitMessage},
        {"Shift+Insert in the middle of a full line", full, "next", {1, 100},
         [](QWidget *w) { QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); }, full, LimitMessage},
        {"Backspace joining two lines past the limit", words(Limit - 10), "0123456789ab", {2, 1},
         [](QWidget *w) { QTest::keyClick(w, Qt::Key_Backspace); }, words(Limit - 10), JoinMessage},
        {"Delete joining two lines past the limit", words(Limit - 10), "0123456789ab", {1, Limit - 9},
         [](QWidget *w) { QTest::keyClick(w, Qt::Key_Delete); }, words(Limit - 10), JoinMessage},
    };
    for (const Row &r : rows) {
        for (int paneNo : {1, 2}) {
            SCOPED_TRACE(std::string(r.name) + ", pane " + std::to_string(paneNo));
            SplitWindow split;
            TEditorWidget *pane = paneNo == 1 ? split.pane1 : split.pane2;
            TCustomEditor &ed = pane->Editor();
            ed.AppendParagraph(QByteArray::fromStdString(r.first));
            ed.AppendParagraph(QByteArray::fromStdString(r.second));
            QApplication::clipboard()->setText(QStringLiteral("xy"));
            pane->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(pane->hasFocus(), 5000);
            ed.MoveCaretToPos(r.caret);

            TScriptedPrompts prompts;
            prompts.pushButton(mbOK);
            const TPromptsScope scope(prompts);
            r.keys(pane);

            ASSERT_EQ(prompts.asked().size(), 1) << "paragraph 1 holds " << ed.Paragraphs().ParaLength(1) << ", clipboard \"" << QApplication::clipboard()->text().toStdString() << "\"";
            EXPECT_EQ(prompts.asked()[0].Kind, TPromptKind::Message);
            EXPECT_EQ(prompts.asked()[0].Text, r.message);
            EXPECT_EQ(prompts.asked()[0].Type, mtError);
            EXPECT_TRUE(prompts.errors().isEmpty()) << prompts.errors().join('\n').toStdString();
            EXPECT_EQ(ed.Paragraphs().Text("\n"), r.firstAfter + "\n" + r.second + "\n");
            EXPECT_TRUE(split.window.isVisible());

            // The editor goes on working after the message.
            QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(pane, "Q");
            EXPECT_EQ(ed.Paragraphs().Text("\n"), r.firstAfter + "\n" + r.second + "\nQ");
        }
    }
}

} // namespace widgetlimits
