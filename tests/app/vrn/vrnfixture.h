#pragma once
// Writes a set of the mail reader's folder files from plain descriptions, at the byte offsets of
// the format, so that the store's tests read real files made on the spot.

#include <QByteArray>
#include <QList>
#include <QString>

struct TFixtureFolder {
    QByteArray Name;
    qint32 Id = 0;
    bool Active = true;
};

struct TFixtureMessage {
    qint32 FolderId = 0;
    QByteArray Date = "03-07-98";
    QByteArray Time = "14:05";
    QByteArray To = "Alice";
    QByteArray From = "Bob";
    QByteArray Subject = "Hello";
    QByteArray Host = "somebbs";
    QByteArray Number = "42";
    char Status = ' ';
    char Flag = char(0xE1);
    quint16 Conference = 7;
    QByteArray Text = "line one\r\nline two";
    QByteArray BlocksField; // empty: the right count
};

struct TFixtureSet {
    qint32 LastId = 0;
    QByteArray HeaderName = "VRNQwk folder header"; // bytes the reader keeps in record 0
    QList<TFixtureFolder> Folders;
    QList<TFixtureMessage> Messages;
};

// Writes "Folders.Dat", "Folders.Ndx" and "Folders.Msg" into `folder`; messages follow one
// another in the message file in list order, each with one index record.
void WriteFixture(const QString &folder, const TFixtureSet &set);

// The header block of a message as the fixture writes it (for byte comparisons).
QByteArray FixtureHeaderBlock(const TFixtureMessage &m, int blockCount);
