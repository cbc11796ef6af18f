/*
 * Converts colours and fonts to and from the text kept in settings, and holds the program-wide
 * paths, the config name and the temporary-file counter. A TColor keeps red in its low byte, then
 * green, then blue. A value with any bit of its high byte set is a special value, and
 * ColorToQColor resolves it from the application palette. A font is written as
 * "name,colour,size,pitch,styles": ParseFontText splits that text into optional fields,
 * FontFromString requires the colour and the size, and FontToString writes the same layout back.
 */
#include "components/zorvekvar.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

QString ProgramDir;
QString ConfigName = QStringLiteral("ZORVEK");
QString ConfigDir;
QString ConfigPassword;
// Only ever counts up here; each NewTempFileName call takes at least one number.
int TempFileCount = 0;

namespace {

struct ColorName
{
    const char *Name;
    TColor Color;
};

// The class library's colour names.
constexpr ColorName ColorNames[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080}, {"clWhite", 0xFFFFFF}, {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    {"clScrollBar", TColor(0x80000000)}, {"clBackground", TColor(0x80000001)},
    {"clActiveCaption", TColor(0x80000002)}, {"clInactiveCaption", TColor(0x80000003)},
    {"clMenu", TColor(0x80000004)}, {"clWindow", TColor(0x80000005)}, {"clWindowFrame", TColor(0x80000006)},
    {"clMenuText", TColor(0x80000007)}, {"clWindowText", TColor(0x80000008)},
    {"clCaptionText", TColor(0x80000009)}, {"clActiveBorder", TColor(0x8000000A)},
    {"clInactiveBorder", TColor(0x8000000B)}, {"clAppWorkSpace", TColor(0x8000000C)},
    {"clHighlight", TColor(0x8000000D)}, {"clHighlightText", TColor(0x8000000E)},
    {"clBtnFace", TColor(0x8000000F)}, {"clBtnShadow", TColor(0x80000010)}, {"clGrayText", TColor(0x80000011)},
    {"clBtnText", TColor(0x80000012)}, {"clInactiveCaptionText", TColor(0x80000013)},
    {"clBtnHighlight", TColor(0x80000014)}, {"cl3DDkShadow", TColor(0x80000015)},
    {"cl3DLight", TColor(0x80000016)}, {"clInfoText", TColor(0x80000017)}, {"clInfoBk", TColor(0x80000018)},
};

} // namespace

// Names are matched first, case-insensitively and without trimming. Otherwise the trimmed text is
// read as hexadecimal after "$", else as decimal. For example, "$0000FF" gives 255, which is clRed
// in this layout.
bool StringToColor(const QString &text, TColor &color)
{
    for (const auto &c : ColorNames)
        if (text.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
            color = c.Color;
            return true;
        }
    bool ok = false;
    const QString t = text.trimmed();
    const qint64 n = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    // The range takes both signed and unsigned 32-bit writings of a value.
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        return false;
    // A negative number wraps around: "-1" becomes 0xFFFFFFFF.
    color = TColor(std::uint32_t(n));
    return true;
}

QString ColorToString(TColor color)
{
    // Some values appear under two names (0xC0C0C0 under clSilver and clLtGray). The first entry
    // in the table wins, so that value is written as "clSilver".
    for (const auto &c : ColorNames)
        if (c.Color == color)
            return QString::fromLatin1(c.Name);
    // A value without a name is written as eight upper-case hex digits: 0x12ab34 gives
    // "$0012AB34".
    return QStringLiteral("$%1").arg(std::uint32_t(color), 8, 16, QLatin1Char('0')).toUpper();
}

TColor QColorToColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // QColor(255, 0, 0) gives 0x0000FF, the same value as clRed in the table.
    return TColor(std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8) | (std::uint32_t(rgb.blue()) << 16));
}

QColor ColorToQColor(TColor color)
{
    const auto u = std::uint32_t(color);
    // A high byte of zero means a plain RGB value.
    if ((u & 0xFF000000u) == 0)
        return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
    // Without a GUI application there is no application palette, so a palette built from black and
    // white is used instead.
    const QPalette pal = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::palette() : QPalette(Qt::black, Qt::white);
    switch (u) {
    case 0x80000005u: return pal.color(QPalette::Base);
    case 0x80000008u: return pal.color(QPalette::Text);
    case 0x8000000Du: return pal.color(QPalette::Highlight);
    case 0x8000000Eu: return pal.color(QPalette::HighlightedText);
    case 0x8000000Fu: return pal.color(QPalette::Button);
    case 0x80000012u: return pal.color(QPalette::ButtonText);
    case 0x80000011u: return pal.color(QPalette::Disabled, QPalette::Text);
    case 0x80000017u: return pal.color(QPalette::ToolTipText);
    case 0x80000018u: return pal.color(QPalette::ToolTipBase);
    case 0x80000007u: case 0x80000009u: return pal.color(QPalette::WindowText);
    // Any other system colour falls back to the window colour; other non-RGB values, such as
    // clNone and clDefault, get the text colour.
    default: return (u & 0x80000000u) ? pal.color(QPalette::Window) : pal.color(QPalette::Text);
    }
}

QFont TFont::QtFont() const
{
    QFont f;
    // A family that is not installed is replaced by the system's fixed-width font.
    if (QFontDatabase::hasFamily(Name))
        f.setFamily(Name);
    else
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A positive size is in points and a negative size is in pixels. Zero keeps the font's default
    // size.
    if (Size > 0)
        f.setPointSize(Size);
    else if (Size < 0)
        f.setPixelSize(-Size);
    if (Pitch == TFontPitch::fpFixed)
        f.setFixedPitch(true);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(StrikeOut);
    return f;
}

std::optional<TFontText> ParseFontText(const QString &text)
{
    qsizetype seps[4];
    qsizetype from = 0;
    // Exactly four commas are looked for, so the name cannot hold one; anything after the fourth
    // comma counts as style letters.
    for (auto &sep : seps) {
        sep = text.indexOf(QLatin1Char(','), from);
        if (sep < 0)
            return std::nullopt;
        from = sep + 1;
    }
    // Field i is the text between comma i and comma i + 1.
    auto field = [&](int i) { return QStringView(text).sliced(seps[i] + 1, seps[i + 1] - seps[i] - 1); };
    TFontText parsed;
    parsed.Name = text.left(seps[0]);
    parsed.ColorText = field(0).toString();
    TColor color = 0;
    // Colour text that cannot be read leaves Color empty; the text itself is still kept in
    // ColorText.
    if (StringToColor(parsed.ColorText, color))
        parsed.Color = color;
    const QStringView size = field(1);
    const QStringView digits = size.startsWith(QLatin1Char('-')) ? size.sliced(1) : size;
    // An optional minus sign and one to nine digits, so toInt cannot overflow. "-", "" and "+5"
    // all leave Size empty.
    if (!digits.isEmpty() && digits.size() <= 9
        && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        parsed.Size = size.toInt();
    const QStringView pitch = field(2);
    // An unknown pitch letter leaves Pitch empty; FontFromString then uses fpDefault.
    if (pitch == u"d")
        parsed.Pitch = TFontPitch::fpDefault;
    else if (pitch == u"v")
        parsed.Pitch = TFontPitch::fpVariable;
    else if (pitch == u"f")
        parsed.Pitch = TFontPitch::fpFixed;
    // Unknown letters are ignored, and a letter given twice sets its style only once.
    for (QChar c : QStringView(text).sliced(seps[3] + 1)) {
        switch (c.unicode()) {
        case 'b': parsed.Bold = true; break;
        case 'i': parsed.Italic = true; break;
        case 'u': parsed.Underline = true; break;
        case 's': parsed.StrikeOut = true; break;
        default: break;
        }
    }
    return parsed;
}

bool FontFromString(const QString &text, TFont &font)
{
    const std::optional<TFontText> parsed = ParseFontText(text);
    // These check that the fields are present, not their values: a size of "0" is accepted.
    if (!parsed || !parsed->Color || !parsed->Size)
        return false;
    // Built from a fresh TFont and assigned in one step, so nothing of the old font remains and a
    // rejected text leaves the font untouched.
    TFont scratch;
    scratch.Name = parsed->Name.left(255);
    scratch.Color = *parsed->Color;
    scratch.Size = *parsed->Size;
    scratch.Pitch = parsed->Pitch.value_or(TFontPitch::fpDefault);
    scratch.Bold = parsed->Bold;
    scratch.Italic = parsed->Italic;
    scratch.Underline = parsed->Underline;
    scratch.StrikeOut = parsed->StrikeOut;
    font = scratch;
    return true;
}

QString FontToString(const TFont &font)
{
    // A fixed, bold black Courier at size 10 is written as "Courier,clBlack,10,f,b", which
    // ParseFontText reads back field by field.
    const char pitch = font.Pitch == TFontPitch::fpFixed ? 'f' : font.Pitch == TFontPitch::fpVariable ? 'v' : 'd';
    QString styles;
    if (font.Bold) styles += QLatin1Char('b');
    if (font.Italic) styles += QLatin1Char('i');
    if (font.Underline) styles += QLatin1Char('u');
    if (font.StrikeOut) styles += QLatin1Char('s');
    return font.Name + QLatin1Char(',') + ColorToString(font.Color) + QLatin1Char(',') + QString::number(font.Size)
        + QLatin1Char(',') + QLatin1Char(pitch) + QLatin1Char(',') + styles;
}

QString NewTempFileName()
{
    QString name;
    // Numbers whose files already exist are skipped. The file is not created here, so the name is
    // only free at the moment it is checked.
    do {
        name = ConfigDir + QLatin1Char('/') + QString::number(TempFileCount++) + QStringLiteral(".trd");
    } while (QFile::exists(name));
    return name;
}
