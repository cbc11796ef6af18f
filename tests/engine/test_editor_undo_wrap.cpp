// Undo and redo link removed paragraphs back in: whatever the wrap settings were when a paragraph
// left the text, it comes back wrapped for today's (word wrap, wrap column, wrap to window, tab
// size), so each display line still shows, and takes typing into, the paragraph it maps to.
#include "engine/editor.h"
#include "tests/engine/paralist_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace undowrap {

using Step = std::function<void(TCustomEditor &)>;

const std::vector<std::string> Paragraphs = {
    "alpha beta gamma delta", "one\ttwo three four five six", "seven eight nine ten eleven", "x", ""};

constexpr int Cw = 8;
constexpr int Margins = 15 + 5; // the editor's default left and right margins
int widthFor(int columns) { return Margins + columns * Cw; }

void load(TCustomEditor &e)
{
    e.DeleteAll(false);
    for (size_t i = 0; i + 1 < Paragraphs.size(); ++i)
        e.AppendParagraph(QByteArray::fromStdString(Paragraphs[i]));
    e.Paragraphs().NewUndoBuffer(e.UndoBufferSize());
}

void select(TCustomEditor &e, TTextPos a, TTextPos b)
{
    e.MoveCaretToPos(a);
    e.MoveCaretToPos(b, true);
}

// Where a display line starts, as a fresh wrap of every paragraph under the list's settings
// places it: (paragraph, offset of the line in it).
std::vector<std::pair<int, int>> freshLines(TParaList &l)
{
    std::vector<std::pair<int, int>> out;
    int k = 1;
    for (const TParaNode *n = l.First(); n; n = n->Next, ++k) {
        const TParaNodePtr fresh = TParaNode::Create(nullptr, n->Text(), n->Length(), l.EffectiveWrapColumn(), l.TabSize());
        for (int i = 0; i < fresh->LineCount(); ++i)
            out.emplace_back(k, fresh->LineStart(i));
    }
    return out;
}

std::string para(TCustomEditor &e, int p)
{
    int len = 0;
    const char *s = e.GetPara(p, len);
    return std::string(s, size_t(len));
}

// Every display line maps to the paragraph and offset a fresh wrap gives it, and a letter typed
// at its start lands there.
void checkLinesTakeTyping(TCustomEditor &e, const std::string &what)
{
    SCOPED_TRACE(what);
    edtest::CheckListInvariants(e.Paragraphs());
    if (testing::Test::HasFatalFailure())
        return;
    const auto lines = freshLines(e.Paragraphs());
    ASSERT_EQ(e.LineCount(), int(lines.size()));
    for (int line = 1; line <= int(lines.size()); ++line) {
        const auto [p, offset] = lines[size_t(line - 1)];
        const std::string before = para(e, p);
        const int end = line < int(lines.size()) && lines[size_t(line)].first == p ? lines[size_t(line)].second
                                                                                     : int(before.size());
        EXPECT_EQ(e.GetLine(line).toStdString(), before.substr(size_t(offset), size_t(end - offset)))
            << "display line " << line;
        e.SetCaretPosition(line, 1);
        e.Paragraphs().UndoBuffer().CloseStep(); // the letter is an undo step of its own
        e.ProcessCommand(ccChar, '#');
        std::string expected = before;
        expected.insert(size_t(offset), "#");
        EXPECT_EQ(para(e, p), expected) << "typed on display line " << line;
        e.ProcessCommand(ccUndo);
        EXPECT_EQ(para(e, p), before) << "display line " << line;
    }
}


TEST(EditorUndoWrap, RelinkedParagraphsWrapForTodaysSettings)
{
    struct Removal {
        const char *name;
        Step remove;
    };
    const Removal removals[] = {
        {"delete a selection", [](TCustomEditor &e) { select(e, {1, 7}, {3, 7}); e.ProcessCommand(ccDel); }},
        {"Ctrl+Y on a paragraph's last display line",
         [](TCustomEditor &e) { e.MoveCaretToPos({1, 18}); e.ProcessCommand(ccDelLine); }},
        {"cut whole paragraphs", [](TCustomEditor &e) { select(e, {2, 1}, {4, 1}); e.ProcessCommand(ccCut); }},
        {"replace a selection by lines", [](TCustomEditor &e) {
             static_cast<TNullEditorView &>(e.View()).Clipboard = "NEW WORDS HERE\r\nAND MORE";
             select(e, {1, 7}, {3, 7});
             e.ProcessCommand(ccPaste);
         }},
        // Not a removal, but its redo links the new paragraph's node back in.
        {"split a paragraph with Enter", [](TCustomEditor &e) { e.MoveCaretToPos({2, 9}); e.ProcessCommand(ccNewLine); }},
    };
    struct Change {
        const char *name;
        bool wrapToWindow;
        Step change;
    };
    const Change changes[] = {
        {"word wrap off", false, [](TCustomEditor &e) { e.SetWordWrap(false); }},
        {"another wrap column", false, [](TCustomEditor &e) { e.SetWrapColumn(17); }},
        {"another window width", true, [](TCustomEditor &e) { e.SetMetrics(Cw, 16, widthFor(25), 600); }},
        {"another tab size", false, [](TCustomEditor &e) { e.SetTabSize(3); }},
    };
    struct Replay {
        const char *name;
        std::function<void(TCustomEditor &, const Step &, const Step &)> run;
    };
    const Replay replays[] = {
        {"undo", [](TCustomEditor &e, const Step &remove, const Step &change) {
             remove(e);
             change(e);
             e.ProcessCommand(ccUndo);
         }},
        {"redo", [](TCustomEditor &e, const Step &remove, const Step &change) {
             remove(e);
             e.ProcessCommand(ccUndo);
             change(e);
             e.ProcessCommand(ccRedo);
         }},
        {"undo after redo", [](TCustomEditor &e, const Step &remove, const Step &change) {
             remove(e);
             e.ProcessCommand(ccUndo);
             e.ProcessCommand(ccRedo);
             change(e);
             e.ProcessCommand(ccUndo);
         }},
    };
    for (const Removal &r : removals) {
        for (const Change &c : changes) {
            for (const Replay &u : replays) {
                TNullEditorView view;
                TCustomEditor e(&view);
                e.SetTabSize(8);
                e.SetWordWrap(true);
                if (c.wrapToWindow) {
                    e.SetMetrics(Cw, 16, widthFor(12), 600);
                    e.SetWrapToWindow(true);
                } else {
                    e.SetMetrics(Cw, 16, 800, 600);
                    e.SetWrapColumn(10);
                }
                ASSERT_EQ(e.WrapColumn(), 10);
                load(e);
                ASSERT_GT(e.LineCount(), 8);
                u.run(e, r.remove, c.change);
                checkLinesTakeTyping(e, std::string(r.name) + ", " + c.name + ", " + u.name);
            }
        }
    }
}

} // namespace undowrap
