// The Text menu's transforms, block fill and sort lines through the real main window: document
// windows, the menu handlers and keys, the questions they ask, the dialogs driven as a user
// would, one undo through the Edit menu, and the pane of a split window that has the focus.
#include "mainwindow_fixture.h"
#include "config/settings.h"
#include "engine/editorwidget.h"
#include "mainwin/blockdlg.h"
#include "mainwin/childwin.h"
#include "mainwin/documents.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "tests/engine/editor_fixture.h"
#include "tests/engine/paralist_checks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TextCommandsWindowTest : public MainWindowTest
{
protected:
    TextCommandsWindowTest() { ExpectAllAnswered = false; }

    TMDIChild *newDocument(const std::string &marked)
    {
        form->RunHandler(QStringLiteral("New1Click"));
        TMDIChild *child = form->ActiveChild();
        EXPECT_NE(child, nullptr);
        if (child) {
            child->Editor().SetWordWrap(false);
            edtest::Load(child->Editor(), marked);
            child->Editor1->setFocus();
            settle();
        }
        return child;
    }

    bool enabled(const char *name) const
    {
        const QAction *a = form->Menus.action(QString::fromLatin1(name));
        return a && a->isEnabled();
    }

    // Runs a menu item's handler the way the menu does (through its action).
    void click(const char *item)
    {
        QAction *a = form->Menus.action(QString::fromLatin1(item));
        ASSERT_TRUE(a) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
        settle();
    }

    template <typename T> static T *child(QDialog &d, const char *name)
    {
        T *w = d.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    static TScriptedPrompts::ModalScript fillWith(QString pattern, bool literal, bool serial)
    {
        return [=](QDialog &d) {
            child<QLineEdit>(d, "FillStrg")->setText(pattern);
            child<QRadioButton>(d, literal ? "Lfill" : "Bfill")->click();
            child<QRadioButton>(d, serial ? "Ser" : "Abs")->click();
            child<QPushButton>(d, "OKBtn")->click();
        };
    }

    static TScriptedPrompts::ModalScript sortBy(const char *button, bool caseSensitive)
    {
        return [=](QDialog &d) {
            auto *box = child<QCheckBox>(d, "CaseSensitive");
            EXPECT_FALSE(box->isChecked()) << "unchecked whenever the dialog opens";
            if (caseSensitive)
                box->click();
            child<QPushButton>(d, button)->click();
        };
    }
};

// Every command from its menu item, then one Undo from the Edit menu gives the text back.
TEST_F(TextCommandsWindowTest, EachCommandFromTheMenuIsOneUndoStep)
{
    struct Case
    {
        const char *item;
        std::string before;
        std::function<void(TScriptedPrompts &)> answers;
        std::string after;
    };
    const auto none = [](TScriptedPrompts &) {};
    const Case cases[] = {
        {"ROT13EncodeDecode1", "Hello, World!|", none, "Uryyb, Jbeyq!"},
        {"Uppercase1", "[ab\ncd|", none, "AB\nCD"},
        {"Lowercase1", "[AB|", none, "ab"},
        {"Switchcase1", "[aB|", none, "Ab"},
        {"Titlecase1", "[hello WORLD\tfoo bar|", none, "Hello World\tfoo Bar"},
        {"Indentwithtabs1", "[a\nb\n|c", none, "        a\n        b\nc"},
        {"Indentwithspaces1", "[a|", [](TScriptedPrompts &p) { p.pushInput(QStringLiteral("3")); }, "   a"},
        {"Indentwithspaces1", "[a|", [](TScriptedPrompts &p) { p.pushInput(QString()); }, "        a"},
        {"Center1", "  abc  |", none, std::string(38, ' ') + "abc"},
        {"Flushleft1", "  abc  |", none, "abc  "},
        {"Flushright1", "  abc  |", none, std::string(77, ' ') + "abc"},
        {"Wraptoparagraph1", "[one\n\ntwo  three|", none, "one two three"},
        {"Blockfill1", "[x y\nzzzz|", [](TScriptedPrompts &p) { p.pushModal(fillWith("ab", false, true)); },
         "aba\nbaba"},
        {"Blockfill1", "[a b\tcd|", [](TScriptedPrompts &p) { p.pushModal(fillWith("12", true, false)); },
         "1 2\t12"},
        {"Sortlines1", "[b\nA\na\nC|", [](TScriptedPrompts &p) { p.pushModal(sortBy("Ascending", true)); },
         "A\nC\na\nb"},
        {"Sortlines1", "[b\n\na|", [](TScriptedPrompts &p) { p.pushModal(sortBy("Descending", false)); },
         "b\na\n"},
    };
    for (const Case &c : cases) {
        TMDIChild *doc = newDocument(c.before);
        ASSERT_TRUE(doc);
        const std::string original = edtest::Text(doc->Editor());
        c.answers(prompts);
        click(c.item);
        EXPECT_EQ(edtest::Text(doc->Editor()), c.after) << c.item;
        EXPECT_EQ(prompts.pending(), 0) << c.item;
        click("Undo1");
        EXPECT_EQ(edtest::Text(doc->Editor()), original) << c.item << ": one undo";
        doc->Editor().SetModified(false);
        doc->close();
        settle();
    }
    EXPECT_EQ(sounds.count(230), 1) << "ROT-13's event sound";
}

TEST_F(TextCommandsWindowTest, IndentAsksAndRefuses)
{
    TMDIChild *doc = newDocument("[ab|");

    // Word wrap on: Cancel keeps everything; OK turns wrap off and indents.
    doc->Editor().SetWordWrap(true);
    form->UpdateButtons();
    prompts.pushButton(mbCancel);
    click("Indentwithtabs1");
    EXPECT_EQ(edtest::Text(doc->Editor()), "ab");
    EXPECT_TRUE(doc->Editor().WordWrap());
    ASSERT_FALSE(prompts.asked().isEmpty());
    EXPECT_EQ(prompts.asked().last().Text,
              "Indent does not work properly with word wrap enabled, would you like to continue and turn word "
              "wrap off?");
    EXPECT_EQ(prompts.asked().last().Type, mtWarning);
    prompts.pushButton(mbOK);
    click("Indentwithtabs1");
    EXPECT_FALSE(doc->Editor().WordWrap());
    EXPECT_FALSE(form->Menus.action(QStringLiteral("Wordwrap1"))->isChecked());
    EXPECT_EQ(edtest::Text(doc->Editor()), "        ab");

    // Cancel of the input box and an answer that is no number change nothing.
    edtest::Load(doc->Editor(), "[ab|");
    form->UpdateButtons();
    prompts.pushInput(std::nullopt);
    click("Indentwithspaces1");
    prompts.pushInput(QStringLiteral("two"));
    prompts.pushButton(mbOK);
    click("Indentwithspaces1");
    EXPECT_EQ(prompts.asked().last().Text, "'two' is not a whole number");
    EXPECT_EQ(edtest::Text(doc->Editor()), "ab");
    EXPECT_FALSE(doc->Editor().CanUndo());

    // Without a selection (reached by its handler; the menu item is disabled then).
    doc->Editor().CollapseSelection(true);
    prompts.pushButton(mbOK);
    form->RunHandler(QStringLiteral("IndentWithTabs1Click"));
    EXPECT_EQ(prompts.asked().last().Text, "There is nothing selected to indent!");
    EXPECT_EQ(prompts.asked().last().Type, mtError);
}

// In a split window the pane with the focus is transformed, whatever Editor1 has selected.
TEST_F(TextCommandsWindowTest, SplitWindowTransformsThePaneWithTheFocus)
{
    TMDIChild *doc = newDocument("one\ntwo\n[three|");
    click("Split1");
    ASSERT_TRUE(doc->SplitOn && doc->SplitEditor);
    doc->SplitEditor->setFocus();
    settle();
    ASSERT_EQ(doc->ActiveEditor, doc->SplitEditor);
    doc->Split()->SetSelection(1, 1, true, 4, 1);
    form->UpdateButtons();

    QTest::keyClick(doc->SplitEditor, Qt::Key_U, Qt::AltModifier);
    settle();
    EXPECT_EQ(edtest::Text(doc->Editor()), "ONE\ntwo\nthree");

    prompts.pushModal(sortBy("Descending", true));
    doc->Split()->SetSelection(1, 1, true, 1, 3);
    form->UpdateButtons();
    click("Sortlines1");
    EXPECT_EQ(edtest::Text(doc->Editor()), "two\nONE\nthree");
}

TEST_F(TextCommandsWindowTest, BlockFillDialog)
{
    ASSERT_TRUE(BlockDlg);
    EXPECT_EQ(BlockDlg->windowTitle(), "Block fill");

    // The option pairs are the settings Blockfill and AbsPattern.
    Blockfill = false;
    AbsPattern = false;
    ConfigHooks.BlockFillFromSettings();
    EXPECT_TRUE(BlockDlg->Lfill->isChecked());
    EXPECT_TRUE(BlockDlg->Ser->isChecked());
    BlockDlg->Bfill->setChecked(true);
    ConfigHooks.BlockFillToSettings();
    EXPECT_TRUE(Blockfill);
    EXPECT_FALSE(AbsPattern);

    TMDIChild *doc = newDocument("[xy|");
    // Cancel, and OK with an empty pattern, leave the text; the pattern stays for the next time.
    prompts.pushModal([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("FillStrg"))->setText(QStringLiteral("kept"));
        d.findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
    });
    click("Blockfill1");
    prompts.pushModal([](QDialog &d) {
        auto *pattern = d.findChild<QLineEdit *>(QStringLiteral("FillStrg"));
        EXPECT_EQ(pattern->text(), "kept");
        EXPECT_TRUE(pattern->hasFocus());
        pattern->clear();
        d.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    click("Blockfill1");
    EXPECT_EQ(edtest::Text(doc->Editor()), "xy");
    EXPECT_FALSE(doc->Editor().CanUndo());

    // The special-character picker starts from the pattern; its OK writes the pattern back,
    // its Cancel leaves it.
    auto picker = [this](const char *button, const QString &text) {
        prompts.pushModal([](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("FillStrg"))->setText(QStringLiteral("ab"));
            d.findChild<QPushButton *>(QStringLiteral("SpecCharBtn"))->click();
            d.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        });
        prompts.pushModal([button, text](QDialog &d) {
            EXPECT_EQ(d.objectName(), "CharMap");
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("SearchStr"));
            EXPECT_EQ(box->text(), "ab");
            box->setText(text);
            d.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        });
    };
    picker("BitBtn2", QStringLiteral("zz"));
    click("Blockfill1");
    EXPECT_EQ(edtest::Text(doc->Editor()), "ab");
    edtest::Load(doc->Editor(), "[xyz|");
    form->UpdateButtons();
    picker("BitBtn1", QStringLiteral("a") + QChar(0xE9));
    click("Blockfill1");
    EXPECT_EQ(edtest::Text(doc->Editor()), "a\xe9" "a");
}

// While a toolbar builder is open every command returns at once.
TEST_F(TextCommandsWindowTest, NothingHappensInToolbarBuilderMode)
{
    TMDIChild *doc = newDocument("[b\na|");
    sounds.clear();
    form->ToolbarBuilderMode = true;
    for (const char *handler : {"ROT13EncodeDecode1Click", "Uppercase1Click", "Center1Click", "IndentWithTabs1Click",
                                "WrapToParagraph1Click", "Blockfill1Click", "SortLines1Click"})
        form->RunHandler(QString::fromLatin1(handler));
    form->ToolbarBuilderMode = false;
    EXPECT_EQ(edtest::Text(doc->Editor()), "b\na");
    EXPECT_TRUE(prompts.asked().isEmpty());
    EXPECT_TRUE(sounds.isEmpty());
}

// The words of a text in order (runs of blanks, tabs and line ends separate them).
std::vector<std::string> wordsOf(const std::string &text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + ' ') {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    return words;
}

// Each paragraph's words, the paragraphs in sorted order: what sorting must keep.
std::vector<std::vector<std::string>> paragraphWordsSorted(const std::string &text)
{
    std::vector<std::vector<std::string>> paras;
    std::string::size_type from = 0;
    for (;;) {
        const auto end = text.find('\n', from);
        paras.push_back(wordsOf(text.substr(from, end == std::string::npos ? std::string::npos : end - from)));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    std::sort(paras.begin(), paras.end());
    return paras;
}

std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string rot13(std::string s)
{
    for (char &c : s) {
        if ((c >= 'a' && c <= 'z'))
            c = char('a' + (c - 'a' + 13) % 26);
        else if (c >= 'A' && c <= 'Z')
            c = char('A' + (c - 'A' + 13) % 26);
    }
    return s;
}

// With word wrap on (the default, at column 80) the Text menu's commands work on the lines of the
// file, never on the display lines a long paragraph is shown as: none of them may join the word
// before a wrap point to the word after it, or cut one in two.
TEST_F(TextCommandsWindowTest, WrappedParagraphsKeepTheirWords)
{
    std::string longPara = "  "; // leading blanks for centre and flush to take away
    for (int i = 1; i <= 30; ++i)
        longPara += (i > 1 ? " word" : "word") + std::to_string(100 + i);
    ASSERT_GT(longPara.size(), 200u);
    const std::string text = "zzz\n" + longPara + "\nmmm short";
    // The caret (or the selection's end) on the long paragraph's second display line.
    const std::string onContinuation = "zzz\n" + longPara.substr(0, 95) + "|" + longPara.substr(95) + "\nmmm short";
    const std::string fromFirst = "[" + onContinuation;

    enum Keep { Words, UpperWords, Rot13Words, SortedParagraphs };
    struct Case
    {
        const char *name;
        std::string before;
        std::function<void(TMDIChild &)> run;
        Keep keep;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m) {
        return [k, m](TMDIChild &doc) {
            QTest::keyClick(doc.Editor1, k, m);
            settle();
        };
    };
    const auto item = [this](const char *name, std::function<void(TScriptedPrompts &)> answers) {
        return [this, name, answers](TMDIChild &) {
            answers(prompts);
            click(name);
        };
    };
    const auto none = [](TScriptedPrompts &) {};
    const Case cases[] = {
        {"Centre (Ctrl+B) on a continuation line", onContinuation, key(Qt::Key_B, Qt::ControlModifier), Words},
        {"Flush right on a continuation line", onContinuation, item("Flushright1", none), Words},
        {"Flush left on a continuation line", onContinuation, item("Flushleft1", none), Words},
        {"Sort lines ending in a wrapped paragraph", fromFirst,
         item("Sortlines1", [](TScriptedPrompts &p) { p.pushModal(sortBy("Ascending", false)); }), SortedParagraphs},
        {"ROT-13 ending in a wrapped paragraph", fromFirst, item("ROT13EncodeDecode1", none), Rot13Words},
        {"Upper case across a wrap point", fromFirst, item("Uppercase1", none), UpperWords},
        {"Wrap to paragraph ending in a wrapped paragraph", fromFirst, item("Wraptoparagraph1", none), Words},
        {"Indent with tabs ending in a wrapped paragraph", fromFirst,
         item("Indentwithtabs1", [](TScriptedPrompts &p) { p.pushButton(mbOK); }), // turn word wrap off
         Words},
    };
    for (const Case &c : cases) {
        TMDIChild *doc = newDocument(c.before);
        ASSERT_TRUE(doc);
        doc->Editor().SetWordWrap(true);
        ASSERT_EQ(doc->Editor().WrapColumn(), 80);
        ASSERT_GT(doc->Editor().LineCount(), doc->Editor().ParaCount()) << c.name;
        QApplication::setActiveWindow(form.get());
        doc->Editor1->setFocus();
        settle();
        form->UpdateButtons();
        c.run(*doc);
        EXPECT_EQ(prompts.pending(), 0) << c.name;
        const std::string after = edtest::Text(doc->Editor());
        EXPECT_NE(after, text) << c.name << ": the command ran";
        switch (c.keep) {
        case Words:
            EXPECT_EQ(wordsOf(after), wordsOf(text)) << c.name;
            break;
        case UpperWords:
            EXPECT_EQ(wordsOf(upper(after)), wordsOf(upper(text))) << c.name;
            break;
        case Rot13Words: { // each word turned as a whole, or left alone
            const std::vector<std::string> now = wordsOf(after), was = wordsOf(text);
            ASSERT_EQ(now.size(), was.size()) << c.name;
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_TRUE(now[i] == was[i] || rot13(now[i]) == was[i]) << c.name << ": " << now[i];
            break;
        }
        case SortedParagraphs:
            EXPECT_EQ(paragraphWordsSorted(after), paragraphWordsSorted(text)) << c.name;
            break;
        }
        doc->Editor().SetModified(false);
        doc->close();
        settle();
    }
}

// A whole text too large for the undo buffer, wrapped, in a split window, given the keys: Select
// All and Upper case in one pane, then Sort lines from its dialog. Both panes show the new text on
// display lines that fit it; the other pane's caret and view stay on text that exists.
TEST_F(TextCommandsWindowTest, WholeLargeTextInASplitWindow)
{
    std::string text;
    std::vector<std::string> lines;
    for (int i = 0; i < 4000; ++i) {
        std::string line;
        for (int w = 0; w < 1 + (i * 7) % 23; ++w)
            line += (w ? " " : "") + std::string(size_t(1 + (i + w) % 9), char('a' + (i * 3 + w) % 26));
        lines.push_back(line);
        text += (i ? "\n" : "") + line;
    }
    TMDIChild *doc = newDocument(text + "|"); // the last line without a line end
    ASSERT_TRUE(doc);
    doc->Editor().SetWordWrap(true);
    ASSERT_GT(doc->Editor().LineCount(), doc->Editor().ParaCount());
    click("Split1");
    ASSERT_TRUE(doc->SplitOn && doc->SplitEditor);
    TCustomEditor &other = doc->Editor();
    other.SetTopLine(other.LineCount() / 2);
    other.MoveCaretToPos({3000, 4});
    QApplication::setActiveWindow(form.get());
    doc->SplitEditor->setFocus();
    settle();
    ASSERT_EQ(doc->ActiveEditor, doc->SplitEditor);
    const auto checkPanes = [&](const char *step) {
        edtest::CheckListInvariants(other.Paragraphs());
        for (TCustomEditor *pane : {&other, static_cast<TCustomEditor *>(doc->Split())}) {
            EXPECT_LE(pane->TopLine(), pane->LineCount()) << step;
            int column = 0;
            EXPECT_LE(pane->GetCaretPosition(column), pane->LineCount()) << step;
        }
    };

    QTest::keyClick(doc->SplitEditor, Qt::Key_A, Qt::ControlModifier);
    settle();
    QTest::keyClick(doc->SplitEditor, Qt::Key_U, Qt::AltModifier);
    settle();
    EXPECT_EQ(edtest::Text(other), upper(text));
    EXPECT_TRUE(other.GetModified());
    EXPECT_FALSE(other.CanUndo()) << "more than the undo buffer holds";
    checkPanes("upper case");
    EXPECT_EQ(other.CaretPos(), (TTextPos{3000, 4})) << "nothing moved";

    QTest::keyClick(doc->SplitEditor, Qt::Key_A, Qt::ControlModifier);
    settle();
    prompts.pushModal(sortBy("Ascending", false));
    click("Sortlines1");
    std::vector<std::string> sorted;
    for (const std::string &l : lines)
        sorted.push_back(upper(l));
    std::stable_sort(sorted.begin(), sorted.end());
    std::string want;
    for (size_t i = 0; i < sorted.size(); ++i)
        want += (i ? "\n" : "") + sorted[i];
    EXPECT_EQ(edtest::Text(other), want);
    checkPanes("sort");
    EXPECT_EQ(other.TopLine(), 1) << "the other pane's view was inside the sorted lines: it shows their start";
    int column = 0;
    EXPECT_EQ(doc->Split()->GetCaretPosition(column), 1) << "the caret at the start of the sorted lines";
    other.SetModified(false);
}

TEST_F(TextCommandsWindowTest, SortCancelLeavesTheText)
{
    TMDIChild *doc = newDocument("[b\na|");
    prompts.pushModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Sort Lines");
        d.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    click("Sortlines1");
    EXPECT_EQ(edtest::Text(doc->Editor()), "b\na");
    EXPECT_FALSE(doc->Editor().CanUndo());
}

// The Text menu's Ctrl+W reaches Wrap to paragraph from a document window's pane, although the
// window's own Close claims that key on X11 (a key that two actions claim runs neither).
TEST_F(TextCommandsWindowTest, CtrlWWrapsToParagraphInADocumentWindow)
{
    TMDIChild *doc = newDocument("[one\n\ntwo  three|");
    ASSERT_TRUE(doc);
    QApplication::setActiveWindow(form.get());
    doc->Editor1->setFocus();
    settle();
    form->UpdateButtons();
    const QPointer<TMDIChild> window(doc);
    QTest::keyClick(doc->Editor1, Qt::Key_W, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(window && window->isVisible()) << "the key does not close the window";
    EXPECT_EQ(edtest::Text(doc->Editor()), "one two three");
}

} // namespace
