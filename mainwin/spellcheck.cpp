/*
 * Walks an editor's paragraphs with 1-based byte positions and finds each word. It consults the
 * checker's change-all list and Check, and hands unknown words to the ask callback. Replacements
 * go through caret moves and editor commands inside one TUndoGroup; after each one the paragraph
 * is read again and the range's end shifted by the length difference, so later positions stay
 * right. ThesaurusTargetOf finds a word and its range, and ReplaceTarget puts new text over that
 * range.
 */
#include "mainwin/spellcheck.h"

#include "engine/ansi.h"
#include "engine/editcommands.h"
#include "engine/paralist.h"
#include "platform/prompts.h"
#include "platform/spell.h"

#include <cctype>

namespace {

QByteArray paraText(const TCustomEditor &editor, int para)
{
    int length = 0;
    const char *p = editor.GetPara(para, length);
    return p ? QByteArray(p, length) : QByteArray();
}

void replaceRange(TCustomEditor &editor, TTextPos from, TTextPos to, const QByteArray &text)
{
    // The two moves make from..to the selection; empty text deletes it with ccDel, and other text
    // is inserted over it.
    editor.MoveCaretToPos(from);
    editor.MoveCaretToPos(to, true);
    if (text.isEmpty())
        editor.ProcessCommand(ccDel);
    else
        editor.InsertText(text);
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// A "<" that opens a tag rather than standing in the text ("a < b").
bool opensTag(const QByteArray &text, int at) // at: 0-based index of '<'
{
    // A '<' as the last byte opens nothing. '<b>', '</', '<!' and '<?' open tags; '< b' and '<3'
    // do not.
    if (at + 1 >= int(text.size()))
        return false;
    const char next = text[at + 1];
    return next == '/' || next == '!' || next == '?' || (IsSpellWordChar(next) && !std::isdigit(static_cast<unsigned char>(next)));
}

// The end (0-based, exclusive) of the URL or e-mail address that the text at index `at` is part
// of, or -1 when it is part of none. The address runs between blanks and quoting characters.
int internetEnd(const QByteArray &text, int at)
{
    const auto bounds = [](char c) { return isBlank(c) || QByteArray("<>\"()[]{}").contains(c); };
    int from = at;
    while (from > 0 && !bounds(text[from - 1]))
        --from;
    int to = at;
    while (to < int(text.size()) && !bounds(text[to]))
        ++to;
    const QByteArray token = text.mid(from, to - from);
    if (token.contains("://") || token.toLower().startsWith("www."))
        return to;
    const int atSign = int(token.indexOf('@'));
    if (atSign > 0 && atSign + 1 < int(token.size()) && IsSpellWordChar(token[atSign - 1])
        && token.indexOf('.', atSign + 2) > atSign + 1)
        return to;
    return -1;
}

} // namespace

bool IsSpellWordChar(char c)
{
    // The byte is read as Windows-1252 and asked whether it is a Unicode letter or digit, so
    // accented letters of the code page count.
    return AnsiToQString(QByteArray(1, c)).at(0).isLetterOrNumber();
}

QString SpellAddFailureText(const QString &word, const QString &error)
{
    return WithCause(QStringLiteral("Unable to add \"%1\" to the word list! It is known until the program ends.")
                         .arg(word),
                     error);
}

TSpellRun SpellCheckRange(TCustomEditor &editor, TSpellChecker &speller, TTextPos from, TTextPos to,
                          const TSpellAsk &ask, const TSpellTextOptions &options, const TSpellTell &tell)
{
    TSpellRun run;
    TUndoGroup group(editor.Paragraphs(), true);
    bool inTag = false; // a tag goes on to the next line
    for (int para = from.Para; para <= to.Para && para <= editor.ParaCount(); ++para) {
        int pos = para == from.Para ? from.Pos : 1; // 1-based
        QByteArray text = paraText(editor, para);
        for (;;) {
            const int limit = para == to.Para ? to.Pos : int(text.size()) + 1;
            // Skip to the next word start, passing over tags and addresses when asked.
            while (pos <= int(text.size()) && pos < limit) {
                const char c = text[pos - 1];
                if (inTag) {
                    // Inside a tag every byte is skipped, the closing '>' too; the flag carries
                    // over into the next paragraph.
                    inTag = c != '>';
                } else if (options.SkipTags && c == '<' && opensTag(text, pos - 1)) {
                    inTag = true;
                } else if (IsSpellWordChar(c)) {
                    const int skipTo = options.SkipInternet ? internetEnd(text, pos - 1) : -1;
                    if (skipTo < 0)
                        break;
                    // skipTo is a 0-based exclusive end, so skipTo + 1 is the 1-based position
                    // just after the address.
                    pos = skipTo + 1;
                    continue;
                }
                ++pos;
            }
            if (pos > int(text.size()) || pos >= limit)
                break;
            int end = pos;
            // For 'don't' at pos 1, letters take end to 4, the apostrophe before 't' takes it to
            // 5, and 't' to 6, so the word is bytes 1 to 5. An apostrophe as the paragraph's last
            // byte is left out.
            for (;;) {
                while (end <= int(text.size()) && IsSpellWordChar(text[end - 1]))
                    ++end;
                // An apostrophe between letters belongs to the word ("don't").
                if (end < int(text.size()) && text[end - 1] == '\'' && IsSpellWordChar(text[end]))
                    ++end;
                else
                    break;
            }
            const QByteArray bytes = text.mid(pos - 1, end - pos);
            const QString word = AnsiToQString(bytes);
            QString replacement;
            bool change = false;
            bool typed = false; // the replacement was given now, not by the change-all list
            // A change-all entry replaces the word without asking and without counting in Asked;
            // typed stays false, so it is never walked again.
            if (const QString all = speller.ChangeAllFor(word); !all.isEmpty()) {
                replacement = all;
                change = true;
            } else if (!speller.Check(word)) {
                ++run.Asked;
                const TSpellAnswer answer = ask(word, speller.Suggest(word));
                switch (answer.Action) {
                case TSpellAction::Cancel:
                    run.Cancelled = true;
                    return run;
                case TSpellAction::Ignore:
                    break;
                case TSpellAction::IgnoreAll:
                    speller.IgnoreAll(word);
                    break;
                case TSpellAction::Add:
                    if (!speller.Add(word) && !speller.AddError().isEmpty() && tell)
                        tell(SpellAddFailureText(word, speller.AddError()));
                    break;
                case TSpellAction::ChangeAll:
                    // When the replacement is the same word, no change-all entry is made, and the
                    // fall-through below makes no edit.
                    if (answer.Replacement != word)
                        speller.ChangeAll(word, answer.Replacement);
                    [[fallthrough]];
                case TSpellAction::Change:
                    replacement = answer.Replacement;
                    change = replacement != word;
                    typed = true;
                    break;
                }
            }
            if (!change) {
                pos = end;
                continue;
            }
            const QByteArray newBytes = QStringToAnsi(replacement);
            replaceRange(editor, {para, pos}, {para, end}, newBytes);
            ++run.Changed;
            const int delta = int(newBytes.size()) - int(bytes.size());
            // Only the last paragraph's end moves: 'colour' to 'color' gives delta -1, so to.Pos
            // drops by one.
            if (para == to.Para)
                to.Pos += delta;
            // Re-checking walks the replacement again; the change-all list's words are not, so
            // two entries that name each other cannot loop.
            pos = options.ReCheck && typed ? pos : end + delta;
            // The paragraph is read again because the edit changed it. With ReCheck, a typed
            // replacement is walked from its start; otherwise the walk resumes after it.
            text = paraText(editor, para);
        }
    }
    return run;
}

TSpellRun SpellCheckEditor(TCustomEditor &editor, TSpellChecker &speller, const TSpellAsk &ask,
                           const TSpellTextOptions &options, const TSpellTell &tell)
{
    if (editor.HasSelection())
        return SpellCheckRange(editor, speller, editor.SelStart(), editor.SelEnd(), ask, options, tell);
    const int last = editor.ParaCount();
    return SpellCheckRange(editor, speller, {1, 1}, {last, int(paraText(editor, last).size()) + 1}, ask, options,
                           tell);
}

TThesaurusTarget ThesaurusTargetOf(const TCustomEditor &editor)
{
    TThesaurusTarget t;
    if (editor.HasSelection()) {
        t.From = editor.SelStart();
        t.To = editor.SelEnd();
        QByteArray sel = editor.GetSelText();
        int keep = int(sel.size());
        // Bytes up to 32 (space and control characters, line ends included) are dropped from the
        // end.
        while (keep > 0 && static_cast<unsigned char>(sel[keep - 1]) <= 32)
            --keep;
        // Trailing blanks and line ends stay where they are; only the word is replaced.
        const int dropped = int(sel.size()) - keep;
        sel.truncate(keep);
        t.Word = sel;
        if (dropped > 0) {
            // Selecting 'word\r\n' across two paragraphs keeps 4 bytes with no line break, so To
            // becomes From.Pos + 4 in From's paragraph; a kept line break clears Word.
            if (t.From.Para == t.To.Para)
                t.To.Pos -= dropped;
            else if (sel.indexOf('\n') < 0 && sel.indexOf('\r') < 0)
                t.To = {t.From.Para, t.From.Pos + keep};
            else
                t.Word.clear(); // more than a line: not a word to look up
        }
        return t;
    }
    const QByteArray text = paraText(editor, editor.CaretPara());
    int pos = editor.CaretPos().Pos;
    const auto inWord = [&](int p) { return p >= 1 && p <= int(text.size()) && !IsWordDelimiter(text[p - 1]); };
    // The caret just after a word (at the end of a line, before a blank) means that word.
    if (!inWord(pos))
        --pos;
    // With the caret at 4 after 'cat', 4 is outside the word and 3 is 't', so 'cat' is used; if
    // neither position is in a word, the empty target is returned.
    if (!inWord(pos))
        return t;
    const TWordBounds word = WordAround(std::string_view(text.constData(), size_t(text.size())), pos);
    t.Word = text.mid(word.From - 1, word.To - word.From);
    t.From = {editor.CaretPara(), word.From};
    t.To = {editor.CaretPara(), word.To};
    return t;
}

void ReplaceTarget(TCustomEditor &editor, const TThesaurusTarget &target, const QByteArray &replacement)
{
    if (target.Word.isEmpty())
        return;
    TUndoGroup group(editor.Paragraphs(), true);
    replaceRange(editor, target.From, target.To, replacement);
    editor.CollapseSelection(true);
}
