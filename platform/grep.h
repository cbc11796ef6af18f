// The pattern matcher of the multi-file search and the fast finder. Texts are 8-bit: every byte is
// one character, matched as Latin-1, so any byte sequence can be searched. The dialect is that of
// QRegularExpression (PCRE2). A pattern without any special character is searched for as plain
// bytes, and an expression is first looked for by a run of plain characters every match must
// hold; both give the expression's answer, faster.
//
// Each compiled pattern is its own object: threads compile and test their own patterns at the same
// time without a lock. One object belongs to one thread at a time (it keeps a scratch buffer).
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <array>

// How often each byte value occurs in a sample of the text being searched.
using TByteCounts = std::array<quint32, 256>;

// Finds plain bytes, with or without case (A-Z and the accented Latin-1 letters).
class TBytesFinder
{
public:
    void Set(const QByteArray &needle, bool matchCase);
    bool Empty() const { return Needle.isEmpty(); }
    // Offset of the first occurrence in text, or -1.
    qsizetype Find(const char *text, qsizetype n) const;
    // Looks first for the needle's byte that is least common in the sampled text; until a sample
    // is given, the one least common in English prose.
    void Tune(const TByteCounts &counts);

private:
    QByteArray Needle; // folded when case is ignored
    bool MatchCase = true;
    qsizetype Rare = 0;  // the needle's byte least common in text
    qsizetype Rare2 = 0; // the next least common, checked before the whole needle
    std::array<qsizetype, 256> Skip{};
};

class TGrepPattern
{
public:
    // Compiles pattern; caseFlag 1 matches case, 0 ignores it. 0 when the pattern is accepted;
    // otherwise non-zero and the object matches nothing.
    int SCompileRGrep(const QByteArray &pattern, int caseFlag);
    // Non-zero when the compiled pattern matches somewhere in text, which ends at its first zero
    // byte or after n bytes.
    int SRGrep(const char *text, qsizetype n) const;
    int SRGrep(const QByteArray &text) const { return SRGrep(text.constData(), text.size()); }

    // Where the pattern first matches in text (zero bytes included), at or after from; -1 when
    // nowhere. Only for patterns that do not look at the text around a match (ContextFree): then
    // a text in which this finds nothing holds no piece that SRGrep would match, so a search may
    // skip whole blocks of lines at once.
    qsizetype FirstMatch(const char *text, qsizetype n, qsizetype from) const;
    // No anchors, word boundaries or look-arounds: a match in a piece of a text is also a match
    // in the whole text.
    bool ContextFree() const { return State == TState::Literal || (State == TState::Expression && NoContext); }

    // True when every match holds known plain text (the literal itself, or the required text of
    // an expression): then a line that does not hold it cannot match, whatever the pattern looks
    // at around a match.
    bool HasCandidates() const { return State != TState::Invalid && !Plain.Empty(); }
    // Where that plain text first occurs in text (zero bytes included), at or after from; -1 when
    // nowhere. Only when HasCandidates.
    qsizetype NextCandidate(const char *text, qsizetype n, qsizetype from) const;
    // Tunes the plain-text search to the byte frequencies of the text searched.
    void Tune(const TByteCounts &counts) { Plain.Tune(counts); }

    bool Accepted() const { return State != TState::Invalid; }
    // True when the pattern is searched as plain bytes.
    bool Literal() const { return State == TState::Literal; }
    // The plain characters every match of an expression holds (empty when none are known).
    QByteArray RequiredText() const { return Required; }

private:
    enum class TState { Invalid, Literal, Expression };
    bool expressionMatches(const char *text, qsizetype n, qsizetype *start) const;

    TState State = TState::Invalid;
    bool NoContext = false;
    TBytesFinder Plain;   // the whole pattern, or the required text of an expression
    QByteArray Required;
    QRegularExpression Expression;
    mutable QString Scratch; // the text decoded, reused between tests
};
