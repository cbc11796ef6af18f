#pragma once
// Writes file-history tables in the older versions' table format with the table library's own
// writer, so that the converter's tests read real tables made on the spot.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct TOldHistoryRecord {
    QByteArray FName = "/Data/Notes.TXT";
    QByteArray FileType = "DOS";
    int TType = 0;
    int FileSize = 1234;
    QDateTime Created;   // invalid: stored as 0
    QDateTime TimeDate;  // invalid: stored as 0
    int WrapCol = 80;
    bool WrapOn = false;
    bool WrapWindow = false;
    bool IndentOn = false;
    QByteArray FontAttr = "Courier New,clBlack,10,f,";
    int TSize = 8;
    QByteArray Markers = "0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0";
    int CursLine = 1;
    int CursCol = 1;
};

// Creates the table file `fileName` holding `records`; false when the library refused.
bool WriteOldHistoryTable(const QString &fileName, const QList<TOldHistoryRecord> &records);
