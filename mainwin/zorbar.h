#pragma once
// The toolbar layout file "ZorBar.dat": one fixed 8,000-byte record per user toolbar, no header.
// This unit owns the record's byte layout (named offsets below), its checks, and the reading and
// atomic writing of the whole file. Integers are 32-bit little-endian and signed; texts are
// 8-bit, NUL-terminated, the rest of their field zero. Records are built byte by byte, never by
// copying a struct to disk.
//
// Pure functions over bytes and files; no widget. Called by the main window on the UI thread.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ZorBar {

constexpr int RecordSize = 8000;
constexpr int MaxControls = 111;
constexpr int NameOffset = 0;
constexpr int NameSize = 104; // at most 103 characters and the NUL
constexpr int CountOffset = 104; // controls minus 1; -1 for none
constexpr int HintsOffset = 108;
constexpr int HintSize = 51; // at most 50 characters and the NUL
constexpr int WidthsOffset = 5772; // after three zero bytes of alignment
constexpr int HeightsOffset = 6216;
constexpr int LeftsOffset = 6660;
constexpr int NumGlyphsOffset = 7104;
constexpr int TopsOffset = 7548;
constexpr int VisibleOffset = 7992; // one byte, then three zero bytes
constexpr int CaptionOffset = 7996; // 1: floating caption shown, 0: none
constexpr int MaxNameLength = NameSize - 1;
constexpr int MaxHintLength = HintSize - 1;

static_assert(NameOffset + NameSize == CountOffset);
static_assert(CountOffset + 4 == HintsOffset);
static_assert(HintsOffset + MaxControls * HintSize + 3 == WidthsOffset);
static_assert(WidthsOffset % 4 == 0);
static_assert(WidthsOffset + MaxControls * 4 == HeightsOffset);
static_assert(HeightsOffset + MaxControls * 4 == LeftsOffset);
static_assert(LeftsOffset + MaxControls * 4 == NumGlyphsOffset);
static_assert(NumGlyphsOffset + MaxControls * 4 == TopsOffset);
static_assert(TopsOffset + MaxControls * 4 == VisibleOffset);
static_assert(VisibleOffset + 4 == CaptionOffset);
static_assert(CaptionOffset + 4 == RecordSize);

} // namespace ZorBar

// One control of a user toolbar, in the toolbar's reading order. A spacer has the hint "Spacer"
// and NumGlyphs 0.
struct TTBControl
{
    QByteArray Hint;
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
    int NumGlyphs = 0; // low 7 bits are stored

    bool operator==(const TTBControl &) const = default;
};

// One user toolbar as the layout file keeps it.
struct TTBRec
{
    QByteArray Name;
    QList<TTBControl> Controls;
    bool Visible = true;
    bool CaptionDefault = true; // the floating caption is shown

    bool operator==(const TTBRec &) const = default;
};

// A toolbar name is what becomes its component name and part of its settings key: letters,
// digits and underscores, not beginning with a digit, at most 103 characters.
bool IsValidToolbarName(QByteArrayView name);

// Why the record cannot be stored, or empty when it can: the name is not a toolbar name, it has
// more than 111 controls, or a hint is empty, longer than 50 characters or holds a NUL.
QString TBRecError(const TTBRec &rec);

// The 8,000 bytes of a record; nullopt when TBRecError refuses it.
std::optional<QByteArray> EncodeTBRec(const TTBRec &rec);

// The record in bytes (exactly RecordSize of them); nullopt with the reason in why when the
// bytes are not a sound record: wrong size, a text without its NUL, a count outside -1..110, or
// a name that is not a toolbar name. Bytes beyond the count are not read.
std::optional<TTBRec> DecodeTBRec(QByteArrayView bytes, QString *why = nullptr);

// What reading the layout file found.
struct TLayoutFileRead
{
    bool Created = false;  // the file did not exist and was created empty
    QList<TTBRec> Records; // the sound records in file order
    QStringList Skipped;   // one line per record left out, saying which and why
    QString Error;         // the file could not be read or created; no records then
};

// Reads every record of the file; creates it empty when it is missing. A bad record is left out
// and the rest are kept; so is a second record whose name equals an earlier one's without
// regard to case (toolbar names are unique that way), and a short piece at the end.
TLayoutFileRead ReadLayoutFile(const QString &fileName);

// Replaces the file with these records in order, atomically: on any failure the old file stays
// and the reason is returned. Refuses the whole write when a record cannot be stored.
QString WriteLayoutFile(const QString &fileName, const QList<TTBRec> &records);
