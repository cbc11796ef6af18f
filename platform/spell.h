// The spell checker and the thesaurus the editor's spell check and thesaurus commands use.
//
// TSpellChecker: one or more hunspell dictionaries (".aff"/".dic" pairs, named by the ".dic"),
// user dictionaries (word lists, one word a line, in UTF-8) and the user dictionary that receives
// added words; plus the session's ignore-all list and change-all list, which live as long as the
// checker. Words come and go as Unicode; each dictionary's own encoding is applied inside.
// TThesaurus: a thesaurus index and data file pair, looked up on demand.
//
// Both are owned by their caller (the main window's spell commands) and used on the
// user-interface thread only. Nothing throws: a dictionary that cannot be read is left out
// (Loaded() tells whether any was read), a user dictionary that cannot be written makes Add
// return false.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDictionaryEngine;
class TThesaurusEngine;

// The dictionaries a checker is made from.
struct TSpellDictionaries
{
    QStringList MainFiles; // ".dic" files; each ".aff" lies beside its ".dic"
    QStringList UserFiles; // word lists read at start
    QString AddToFile;     // receives added words (created on the first add); empty for none
};

class TSpellChecker
{
public:
    explicit TSpellChecker(const TSpellDictionaries &dictionaries);
    ~TSpellChecker();
    TSpellChecker(const TSpellChecker &) = delete;
    TSpellChecker &operator=(const TSpellChecker &) = delete;

    bool Loaded() const { return !FDicts.empty(); }

    // Words that count as known without a look-up.
    bool IgnoreUpperCase = false; // every letter a capital ("NASA")
    bool IgnoreNumbers = false;   // holding a digit ("mp3")
    // Suggestions come from the first dictionary only; every dictionary still knows its words.
    bool SuggestPrimaryOnly = false;

    // The word is known to a dictionary, a user dictionary or the ignore-all list, or is of a kind
    // ignored above.
    bool Check(const QString &word) const;
    // Suggestions of the first dictionary that has any (of the first dictionary alone with
    // SuggestPrimaryOnly), best first.
    QStringList Suggest(const QString &word) const;
    // Adds to every dictionary for this run and appends the word to AddToFile; false when there
    // is no such file or it cannot be written (the word is still known for this run).
    bool Add(const QString &word);
    // Why the last Add could not write the word list ("Unable to write <file>: <reason>"); empty
    // when it wrote it or there is no list.
    const QString &AddError() const { return FAddError; }

    // The session's lists (kept until reset or the checker goes).
    void IgnoreAll(const QString &word) { FIgnoreAll.insert(word); }
    bool IsIgnored(const QString &word) const { return FIgnoreAll.contains(word); }
    void ChangeAll(const QString &word, const QString &replacement) { FChangeAll.insert(word, replacement); }
    // The change-all replacement of a word; empty when it has none.
    QString ChangeAllFor(const QString &word) const { return FChangeAll.value(word); }
    void ResetIgnoreAll() { FIgnoreAll.clear(); }
    void ResetChangeAll() { FChangeAll.clear(); }
    QStringList IgnoreAllList() const { return QStringList(FIgnoreAll.begin(), FIgnoreAll.end()); }
    QHash<QString, QString> ChangeAllList() const { return FChangeAll; }
    // Takes over another checker's session lists (a checker made again for a changed
    // configuration keeps them).
    void TakeSessionLists(const TSpellChecker &other)
    {
        FIgnoreAll = other.FIgnoreAll;
        FChangeAll = other.FChangeAll;
    }

private:
    struct TDict;
    std::vector<std::unique_ptr<TDict>> FDicts;
    QSet<QString> FUserWords;
    QSet<QString> FIgnoreAll;
    QHash<QString, QString> FChangeAll;
    QString FAddToFile;
    QString FAddError;

    bool failAdd(const QString &why);
};

class TThesaurus
{
public:
    // The system's thesaurus for American English (its ".idx" file; the ".dat" lies beside it);
    // $ZORVEK_THESAURUS names another (tests).
    static QString DefaultIndexFile();

    explicit TThesaurus(const QString &indexFile = DefaultIndexFile());
    ~TThesaurus();
    TThesaurus(const TThesaurus &) = delete;
    TThesaurus &operator=(const TThesaurus &) = delete;

    bool Loaded() const { return FThes != nullptr; }
    // The files exist (checked without reading them).
    static bool Available(const QString &indexFile = DefaultIndexFile());

    struct TMeaning
    {
        QString Definition; // as the thesaurus gives it, e.g. "(noun)|city"
        QStringList Synonyms;
    };
    // The meanings of a word; the word is tried as given and then in lower case.
    std::vector<TMeaning> Lookup(const QString &word) const;

private:
    std::unique_ptr<TThesaurusEngine> FThes;
    QString FEncoding;
};
