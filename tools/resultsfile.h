// The results files of the multi-file search (".ser"): the text form of a results list, written
// and read without any window. The results window (powfinder.h) saves its rows with
// FormatResultsFile and loads them with ParseResultsFile; "last search results.ser" in the
// configuration's "searchresults" folder carries the last list from one run to the next.
//
// Form: CR LF lines; line 1 the row count and "  files were found that matched your search
// criteria!", line 3 the description, line 5 the heading, lines 2, 4 and 6 one blank, then one
// row per line: name, kind word, folder, size, creation and last-written texts, separated by one
// TAB each and padded with blanks to the widest text of their column. Names and folders are
// written as the file system has them (not lower-cased), so that a loaded row still names its
// file; texts are the file system's bytes (QFile::encodeName).
//
// Because padding blanks are stripped and runs of TABs count as one when a row is read, a name or
// folder with a TAB, a line break or blanks at its ends cannot be written: such a row is left out
// (ResultRowWritable) instead of being written so that it reads back as another file. Pure; any
// thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One row of a results list.
struct TResultRow
{
    QString Name;   // the file's name, as the file system has it
    QString Folder; // its folder, as the file system has it, without a trailing separator
    int Kind = -1;  // 0 DOS, 1 MAC, 2 UNIX, 3 BINARY; -1 an unknown kind word
    qint64 Size = 0;
    QString Created; // "mm/dd/yyyy hh:mm:ss AM/PM" or "(unknown)"
    QString Written;

    QString Path() const; // folder + separator + name (the root's separator not doubled)
    bool operator==(const TResultRow &) const = default;
};

// "DOS", "MAC", "UNIX", "BINARY" for 0 to 3; empty for anything else.
QString KindWord(int kind);
// The kind of a kind word; -1 for another word.
int KindOfWord(const QString &word);

// The file a results file name stands for: "last search results.ser" (exactly so written) is
// that file in ConfigDir's "searchresults" folder; any other name is used as it is.
QString ResultsFilePath(const QString &name);
inline constexpr char LastResultsName[] = "last search results.ser";

// False when the row's name or folder could not be read back as written (a TAB, CR or LF, or
// blanks at its ends, or nothing at all).
bool ResultRowWritable(const TResultRow &row);
// The first row that is not writable, as its path; empty when every row can be written.
QString ResultsNameProblem(const QList<TResultRow> &rows);

// The whole file for rows (in the order given) with the description.
QByteArray FormatResultsFile(const QList<TResultRow> &rows, const QString &description);

struct TResultsFileContent
{
    enum TStatus {
        Ok,
        NotValid,  // the heading line is not that of a results file; nothing was read
        BadCount,  // line 1 does not begin with a decimal number; nothing was read
        BadNumber, // a row's size is not a decimal number; Rows hold the rows before it
    };
    TStatus Status = Ok;
    int Count = 0; // the count of line 1
    QString Description;
    QList<TResultRow> Rows;
    QString BadText; // the text that is not a number
};

// Reads the bytes of a results file.
TResultsFileContent ParseResultsFile(const QByteArray &bytes);
