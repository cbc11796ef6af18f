// Build-time generator of the resource bundle's contents.
//
//   zor_mkres <icon theme folder> <output folder>
//
// Writes one file per resource into the output folder, named like the resource, and
// "zorres.qrc" listing them under the prefix "/zorres"; the build then compiles that list into
// the binary bundle. Glyphs come from the icon theme by the table in glyphtable.cpp; pictures,
// cursors, animation strips and the bark are drawn or computed here, so the bundle needs nothing
// but the theme. Exits non-zero when an icon the table names is missing.

#include "glyphtable.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Set once by main before anything is written; every output path is built from it.
QString OutDir;
// Names of the files written so far, in the order written; writeQrc lists exactly these, so a file
// that failed to save stays out of the list.
QStringList Written;

// Writes PNG whatever the name says, since names carry no extension; reports a failure on stderr
// and records the name only on success.
bool save(const QString &name, const QImage &image)
{
    if (!image.save(OutDir + "/" + name, "PNG")) {
        std::fprintf(stderr, "zor_mkres: cannot write %s\n", qPrintable(name));
        return false;
    }
    Written << name;
    return true;
}

// ARGB32 keeps an alpha channel, so the default transparent fill survives into the saved PNG.
QImage canvas(int w, int h, QColor fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

// Sized in pixels, not points, so glyph text comes out the same size whatever screen would show
// it.
QFont boldFont(int pixels)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// A window frame with a blue title strip.
void windowFrame(QPainter &p, QRectF r)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    // The title strip is a quarter of the frame's height but never under 2 pixels: a 7-unit frame
    // at 16 pixels gets max(2, 1.75) = 2.
    const qreal bar = std::max<qreal>(2.0, r.height() / 4);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, bar), QColor(52, 101, 164));
}

void drawShape(QPainter &p, TGlyphShape shape, int s)
{
    // Shapes are laid out on a 16-unit grid scaled by u, and R adds half a pixel so edges fall on
    // pixel centres where 1-pixel pens draw crisp; at s = 32, R(1, 1, 9, 7) is (2.5, 2.5, 18, 14).
    const qreal u = s / 16.0;
    auto R = [u](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * u + 0.5, y * u + 0.5, w * u, h * u); };
    switch (shape) {
    case TGlyphShape::Cascade:
        windowFrame(p, R(1, 1, 9, 7));
        windowFrame(p, R(3.5, 4, 9, 7));
        windowFrame(p, R(6, 7, 9, 7));
        break;
    case TGlyphShape::TileHoriz:
        windowFrame(p, R(1, 1, 14, 6.5));
        windowFrame(p, R(1, 8.5, 14, 6.5));
        break;
    case TGlyphShape::TileVert:
        windowFrame(p, R(1, 1, 6.5, 14));
        windowFrame(p, R(8.5, 1, 6.5, 14));
        break;
    case TGlyphShape::ArrangeIcons:
        windowFrame(p, R(1, 1, 14, 14));
        for (int i = 0; i < 3; ++i)
            p.fillRect(R(2.5 + i * 4.3, 11.5, 3.3, 2.5), QColor(52, 101, 164));
        break;
    case TGlyphShape::MinimizeAll:
        for (int i = 0; i < 3; ++i)
            windowFrame(p, R(1 + i * 5, 11, 4, 4));
        p.setPen(QPen(QColor(40, 40, 40), 1.5 * u));
        p.drawLine(QPointF(8 * u, 1 * u), QPointF(8 * u, 8 * u));
        p.drawLine(QPointF(5 * u, 5 * u), QPointF(8 * u, 8 * u));
        p.drawLine(QPointF(11 * u, 5 * u), QPointF(8 * u, 8 * u));
        break;
    case TGlyphShape::Split:
        windowFrame(p, R(1, 1, 14, 14));
        p.setPen(QPen(QColor(40, 40, 40), 1.5 * u));
        p.drawLine(QPointF(1.5 * u, 9 * u), QPointF(15 * u, 9 * u));
        break;
    case TGlyphShape::SyncScroll:
        windowFrame(p, R(1, 1, 6.5, 14));
        windowFrame(p, R(8.5, 1, 6.5, 14));
        p.setPen(QPen(QColor(204, 0, 0), 1.5 * u));
        p.drawLine(QPointF(4 * u, 6 * u), QPointF(4 * u, 13 * u));
        p.drawLine(QPointF(12 * u, 6 * u), QPointF(12 * u, 13 * u));
        break;
    case TGlyphShape::Logo: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 121, 0));
        p.drawEllipse(R(1, 1, 14, 14));
        p.setFont(boldFont(int(11 * u)));
        p.setPen(Qt::white);
        p.drawText(R(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("Z"));
        break;
    }
    // Icon and Text are drawn by makeGlyph itself; here they leave the canvas untouched.
    case TGlyphShape::Icon:
    case TGlyphShape::Text:
        break;
    }
}

// Draws one table row at one size and saves it as prefix + key; false when the theme icon is
// missing, in which case nothing is saved, or when the file cannot be written.
bool makeGlyph(const TGlyphSource &g, const QString &themeDir, int size, const QString &prefix)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString badge = QString::fromLatin1(g.Badge);
    if (g.Shape == TGlyphShape::Icon) {
        // At size 16 this reads <themeDir>/16x16/<context>/<name>.png; drawImage then scales the
        // icon to fill the canvas whatever its own size.
        const QString file = QStringLiteral("%1/%2x%2/%3.png").arg(themeDir).arg(size).arg(QLatin1String(g.Icon));
        QImage icon(file);
        if (icon.isNull()) {
            std::fprintf(stderr, "zor_mkres: icon %s for %s is missing\n", qPrintable(file), g.Key);
            return false;
        }
        p.drawImage(QRect(0, 0, size, size), icon);
        if (!badge.isEmpty()) {
            // The badge is a bit over half the glyph high (9 pixels at 16, 17 at 32), its font one
            // pixel less, and at least as wide as it is high, so short text gets a square; it is
            // anchored to the lower right corner.
            const int bh = size / 2 + 1;
            const QFont f = boldFont(bh - 1);
            const int bw = std::max(bh, QFontMetrics(f).horizontalAdvance(badge) + 2);
            const QRectF r(size - bw, size - bh, bw, bh);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(164, 0, 0));
            p.drawRoundedRect(r, 2, 2);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, badge);
        }
    } else if (g.Shape == TGlyphShape::Text) {
        // Text starts at ten sixteenths of the size (10 pixels at 16, 20 at 32) and shrinks a
        // pixel at a time until the badge fits the width, stopping at 6 pixels even if it still
        // does not fit.
        QFont f = boldFont(size * 10 / 16);
        while (QFontMetrics(f).horizontalAdvance(badge) > size && f.pixelSize() > 6)
            f.setPixelSize(f.pixelSize() - 1);
        p.setFont(f);
        p.setPen(QColor(32, 74, 135));
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, badge);
    } else {
        drawShape(p, g.Shape, size);
    }
    // The painter has to let go of the image before the image is saved.
    p.end();
    return save(prefix + QLatin1String(g.Key), img);
}

// The dog: a 21 by 26 head with ears, two eyes and a nose, its top left at `at`.
void dogHead(QPainter &p, QPoint at)
{
    // save and restore keep the caller's pen and brush; the ears stick out 4 pixels on either
    // side, so the head spans from at.x - 4 to at.x + 25.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(193, 125, 17));
    p.drawEllipse(QRect(at.x(), at.y(), 21, 26));
    p.setBrush(QColor(143, 89, 2));
    p.drawEllipse(QRect(at.x() - 4, at.y() + 2, 7, 14));
    p.drawEllipse(QRect(at.x() + 18, at.y() + 2, 7, 14));
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(at.x() + 5, at.y() + 8, 3, 3));
    p.drawEllipse(QRect(at.x() + 13, at.y() + 8, 3, 3));
    p.drawEllipse(QRect(at.x() + 8, at.y() + 16, 5, 4));
    p.restore();
}

// A picture with the program's name on a gradient; `dogAt` marks the place the about box
// listens for double clicks.
QImage titlePicture(int w, int h, const QString &line2, QPoint dogAt)
{
    QImage img = canvas(w, h, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, h);
    grad.setColorAt(0, QColor(0, 128, 128));
    grad.setColorAt(1, QColor(0, 20, 30));
    p.fillRect(img.rect(), grad);
    p.setPen(Qt::white);
    // The title takes a strip h/4 high starting h/8 down, and the second line the h/8 below it: at
    // 240 high that is fonts of 34 and 15 pixels in strips from 30 to 90 and from 90 to 120.
    p.setFont(boldFont(h / 7));
    p.drawText(QRect(0, h / 8, w, h / 4), Qt::AlignCenter, QStringLiteral("Zorvek Edit³²"));
    p.setFont(boldFont(h / 16));
    p.drawText(QRect(0, h / 8 + h / 4, w, h / 8), Qt::AlignCenter, line2);
    dogHead(p, dogAt);
    return img;
}

QImage eye(bool open)
{
    QImage img = canvas(16, 12, QColor(255, 0, 0));  // red: the list draws it with red left out
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    if (open) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(1, 2, 13, 8));
        p.setBrush(QColor(32, 74, 135));
        p.drawEllipse(QRect(5, 3, 5, 6));
    } else {
        p.drawLine(1, 6, 14, 6);
        // Shut eye: a lid line with four lashes, at x = 3, 6, 9 and 12.
        for (int x = 3; x <= 12; x += 3)
            p.drawLine(x, 7, x - 1, 9);
    }
    return img;
}

// A cursor picture: arrow tip at (0, 0), with a small clipboard beside it.
QImage dragClipCursor()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 16);
    arrow.lineTo(4, 12);
    arrow.lineTo(7, 19);
    arrow.lineTo(9, 18);
    arrow.lineTo(6, 11);
    arrow.lineTo(11, 11);
    arrow.closeSubpath();
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    // A brown board, white paper on it, and a grey clip reaching 2 pixels above the board's top
    // edge.
    p.setBrush(QColor(193, 125, 17));
    p.drawRect(14, 14, 14, 16);
    p.setBrush(Qt::white);
    p.drawRect(16, 17, 10, 11);
    p.setBrush(QColor(136, 138, 133));
    p.drawRect(18, 12, 6, 4);
    return img;
}

QImage magnifierCursor()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 160));
    // A half-transparent lens 16 across, with a 4-pixel handle running from its lower right to
    // (28, 28).
    p.drawEllipse(QRectF(2, 2, 16, 16));
    p.setPen(QPen(Qt::black, 4));
    p.drawLine(QPointF(16, 16), QPointF(28, 28));
    return img;
}

QImage handCursor()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(8 + i * 4, 4 + (i == 0 || i == 3 ? 3 : 0), 4, 14), 2, 2);
    p.drawRoundedRect(QRectF(7, 14, 17, 12), 4, 4);
    p.drawRoundedRect(QRectF(2, 12, 6, 4), 2, 2);
    return img;
}

// Ten marker glyphs, 12 by 12, side by side: a numbered flag each.
QImage markers()
{
    QImage img = canvas(120, 12, Qt::white);
    QPainter p(&img);
    p.setFont(boldFont(10));
    // Cell i shows the digit i in white on a dark blue square inset by 1 pixel, so ten cells make
    // the strip 120 wide.
    for (int i = 0; i < 10; ++i) {
        const QRect r(i * 12, 0, 12, 12);
        p.fillRect(r.adjusted(1, 1, -1, -1), QColor(0, 0, 128));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QString::number(i));
    }
    return img;
}

// The caption-bar glyphs: drawn black on white, the white left out when painted.
QImage systemGlyph(const QString &kind, bool look95)
{
    // Sizes by kind for each look; SYSTEMMENU has no 95 size (0 by 0), and a kind that is not
    // listed also leaves w and h at 0.
    static const struct { const char *kind; int w95, h95, w31, h31; } sizes[] = {
        {"SYSTEMCLOSE", 8, 9, 26, 10}, {"MAXIMIZE", 8, 9, 13, 10}, {"RESTORE", 8, 9, 13, 10},
        {"MINIMIZE", 8, 9, 13, 10}, {"SYSTEMMENU", 0, 0, 13, 10}};
    int w = 0, h = 0;
    for (const auto &s : sizes)
        if (kind == QLatin1String(s.kind)) {
            w = look95 ? s.w95 : s.w31;
            h = look95 ? s.h95 : s.h31;
        }
    QImage img = canvas(w, h, Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    // cx is the centre column: 4 in the 8-wide 95 cells, 6 in the 13-wide 31 cells and 13 in the
    // 26-wide 31 close button.
    const int cx = w / 2;
    if (kind == QLatin1String("SYSTEMCLOSE")) {
        // Two 2-pixel-wide diagonals crossing over rows 1 to 7; at 8 wide x0 is 0, so one runs
        // from columns 0-1 at row 1 to 6-7 at row 7 and the other mirrors it.
        const int x0 = cx - 4;
        for (int i = 0; i < 7; ++i) {
            p.drawLine(x0 + i, 1 + i, x0 + i + 1, 1 + i);
            p.drawLine(x0 + 6 - i, 1 + i, x0 + 7 - i, 1 + i);
        }
    } else if (kind == QLatin1String("MAXIMIZE")) {
        if (look95) {
            // Row 0 stays background: the caption bar takes the top-left pixel as transparent.
            p.drawRect(0, 1, 7, 7);
            p.drawLine(0, 2, 7, 2);
        } else {
            // 31 look: an up-pointing triangle, one pixel wider on each side per row, from a
            // single pixel at row 2 to 7 pixels at row 5.
            for (int i = 0; i < 4; ++i)
                p.drawLine(cx - i, 2 + i, cx + i, 2 + i);
        }
    } else if (kind == QLatin1String("MINIMIZE")) {
        if (look95) {
            p.drawLine(1, 6, 6, 6);
            p.drawLine(1, 7, 6, 7);
        } else {
            // 31 look: the same triangle upside down, 7 pixels at row 3 narrowing to one at row 6.
            for (int i = 0; i < 4; ++i)
                p.drawLine(cx - 3 + i, 3 + i, cx + 3 - i, 3 + i);
        }
    } else if (kind == QLatin1String("RESTORE")) {
        if (look95) {
            // Two overlapping windows: the back one up and right, the front one down and left.
            p.drawRect(2, 0, 5, 4);
            p.drawRect(0, 3, 5, 5);
        } else {
            // 31 look: an up triangle in rows 1 to 3 above a down triangle in rows 6 to 8.
            for (int i = 0; i < 3; ++i) {
                p.drawLine(cx - i, 1 + i, cx + i, 1 + i);
                p.drawLine(cx - 2 + i, 6 + i, cx + 2 - i, 6 + i);
            }
        }
    } else {  // system menu: a bar
        // At 13 wide this is a bar 9 pixels long and 2 high starting at (2, 4).
        p.fillRect(2, 4, w - 4, 2, Qt::black);
    }
    return img;
}

// Cells side by side: up, disabled, down (and a fourth, down for on-top).
QImage onTopGlyph()
{
    QImage img = canvas(56, 12, Qt::white);
    QPainter p(&img);
    // Four 14-pixel cells; cell 1 uses grey ink, and cells 2 and 3 fill the pin head red.
    for (int c = 0; c < 4; ++c) {
        const QColor ink = c == 1 ? QColor(128, 128, 128) : Qt::black;
        const int x = c * 14;
        p.setPen(ink);
        p.setBrush(c >= 2 ? QColor(204, 0, 0) : Qt::white);
        p.drawEllipse(x + 4, 1, 5, 5);  // pin head
        p.drawLine(x + 6, 6, x + 6, 11);
    }
    return img;
}

QImage rollupGlyph()
{
    QImage img = canvas(27, 7, Qt::white);
    QPainter p(&img);
    for (int c = 0; c < 3; ++c) {
        p.setPen(c == 1 ? QColor(128, 128, 128) : Qt::black);
        const int x = c * 9 + 4;
        for (int i = 0; i < 4; ++i) {
            // In cells 0 and 1 the rows get wider going down, forming an up arrow over rows 2 to
            // 5; cell 2 reverses the order. x is the cell's centre column.
            const int y = c == 2 ? 1 + i : 4 - i;  // down cell: arrow down (roll down)
            p.drawLine(x - 3 + i, y + 1, x + 3 - i, y + 1);
        }
    }
    return img;
}

// A strip of frames of size w by h on `back` (the colour left out when played), so that every
// frame differs from its neighbours: a ball that travels and bounces, or with `dog` the dog's
// head hopping across.
QImage animationStrip(int frames, int w, int h, QColor back, QColor ink, bool dog)
{
    QImage img = canvas(frames * w, h, back);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The dog counts as 29 wide because its ears reach 4 pixels beyond its 21-pixel head on each
    // side, hence the +4 when it is drawn; the ball is a quarter of the frame, at least 4.
    const QSize thing = dog ? QSize(29, 26) : QSize(std::max(4, w / 4), std::max(4, w / 4));
    for (int f = 0; f < frames; ++f) {
        // t runs from 0 at the first frame to 1 at the last; a single frame gets t = 0.
        const double t = frames > 1 ? double(f) / (frames - 1) : 0;
        // x moves steadily across the frame, while y sits at the bottom where sin(2πt) is 0 and at
        // the top where |sin| is 1, so the thing bounces twice; in the 9-frame ball strip, frame 2
        // has t = 0.25, x = 64 + 6 = 70 and y = 0.
        const int x = f * w + int(t * (w - thing.width()));
        const int y = int((h - thing.height()) * (1 - std::abs(std::sin(t * std::numbers::pi * 2))));
        // Clipping keeps everything drawn for a frame inside that frame's own cell.
        p.setClipRect(QRect(f * w, 0, w, h));
        if (dog) {
            dogHead(p, QPoint(x + 4, y));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QRect(QPoint(x, y), thing));
        }
    }
    return img;
}

QImage kindIcons()
{
    // Four 19-pixel cells, each a 17 by 14 coloured box with its label in white.
    QImage img = canvas(76, 16, Qt::white);
    QPainter p(&img);
    p.setFont(boldFont(8));
    static const char *const labels[] = {"DOS", "MAC", "UNX", "BIN"};
    static const QColor colours[] = {QColor(52, 101, 164), QColor(117, 80, 123), QColor(78, 154, 6), QColor(164, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        const QRect r(i * 19 + 1, 1, 17, 14);
        p.fillRect(r, colours[i]);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QLatin1String(labels[i]));
    }
    return img;
}

// A short bark: two noisy bursts with a falling pitch, 16-bit mono PCM at 22050 Hz.
bool writeBark(const QString &name)
{
    const int rate = 22050;
    QByteArray pcm;
    // A fixed seed makes the noise, and so the file, the same on every build.
    QRandomGenerator rng(1997);
    auto burst = [&](double seconds, double f0, double f1) {
        const int n = int(seconds * rate);
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            // Within a burst the pitch slides linearly from f0 to f1 and the phase is accumulated
            // sample by sample, so the sweep has no jumps; the envelope sin(πt) rises and falls
            // and is scaled down to half by the end.
            const double t = double(i) / n;
            const double f = f0 + (f1 - f0) * t;
            phase += 2 * std::numbers::pi * f / rate;
            const double env = std::sin(std::numbers::pi * t) * (1 - t * 0.5);
            const double noise = rng.generateDouble() * 2 - 1;
            const double v = env * (0.6 * std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.35 * noise);
            // Clamped, then scaled to 26000, which stays below the 16-bit limit of 32767, and
            // stored low byte first.
            const qint16 s = qint16(std::clamp(v, -1.0, 1.0) * 26000);
            pcm.append(char(s & 0xff));
            pcm.append(char((s >> 8) & 0xff));
        }
    };
    // Two zero bytes per silent sample: a half-second gap would be 11025 samples, or 22050 bytes.
    auto silence = [&](double seconds) { pcm.append(QByteArray(int(seconds * rate) * 2, '\0')); };
    burst(0.14, 620, 340);
    silence(0.06);
    burst(0.18, 560, 280);
    auto le32 = [](QByteArray &b, quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff)); };
    auto le16 = [](QByteArray &b, quint16 v) { b.append(char(v & 0xff)); b.append(char(v >> 8)); };
    // Standard RIFF/WAVE header: 36 counts the WAVE tag, the fmt chunk's 8-byte header and 16
    // bytes, and the data chunk's 8-byte header, so with the samples it is the file size less 8.
    QByteArray wav("RIFF");
    le32(wav, quint32(36 + pcm.size()));
    wav += "WAVEfmt ";
    le32(wav, 16);
    // Format 1 (PCM) and one channel, then a byte rate of 2 × rate and a block alignment of 2, as
    // 16-bit mono requires.
    le16(wav, 1);
    le16(wav, 1);
    le32(wav, rate);
    le32(wav, rate * 2);
    le16(wav, 2);
    le16(wav, 16);
    wav += "data";
    le32(wav, quint32(pcm.size()));
    wav += pcm;
    QFile f(OutDir + "/" + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size()) {
        std::fprintf(stderr, "zor_mkres: cannot write %s\n", qPrintable(name));
        return false;
    }
    Written << name;
    return true;
}

// Written last so it lists every saved file in the order saved; the list does not name itself, and
// failing to open it is the only error this reports.
bool writeQrc()
{
    QFile f(OutDir + "/zorres.qrc");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    out << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/zorres\">\n";
    for (const QString &name : std::as_const(Written))
        out << "  <file>" << name << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object exists so the tool renders without any display; the
    // application is still needed for fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zor_mkres <icon theme folder> <output folder>\n");
        return 2;
    }
    const QString themeDir = QString::fromLocal8Bit(argv[1]);
    OutDir = QString::fromLocal8Bit(argv[2]);
    // Creates the output folder and its parents if they are missing.
    QDir().mkpath(OutDir);

    bool ok = true;
    // Each step is written as call && ok, so every later resource is still attempted after a
    // failure while the exit code still records it.
    for (int i = 0; i < GlyphSourceCount; ++i) {
        ok = makeGlyph(GlyphSources[i], themeDir, 16, QStringLiteral("S_")) && ok;
        ok = makeGlyph(GlyphSources[i], themeDir, 32, QStringLiteral("M_")) && ok;
    }
    ok = save("ABOUTBMP", titlePicture(320, 240, QStringLiteral("Version 1.9.10"), QPoint(26, 92))) && ok;
    ok = save("SPLASH", titlePicture(400, 260, QStringLiteral("Loading..."), QPoint(340, 180))) && ok;
    const QImage warning(themeDir + "/32x32/status/dialog-warning.png");
    // The warning icon is copied from the theme unchanged; if it is missing, nothing is saved and
    // ok turns false.
    ok = !warning.isNull() && save("WARNING", warning) && ok;
    ok = save("EYESOPEN", eye(true)) && ok;
    ok = save("EYESSHUT", eye(false)) && ok;
    ok = save("DRAG_CLIP", dragClipCursor()) && ok;
    ok = save("ZOOM_CURSOR", magnifierCursor()) && ok;
    ok = save("HAND_CURSOR", handCursor()) && ok;
    ok = save("MARKERS", markers()) && ok;
    // Each caption glyph is saved in both looks, named with _95 or _31; the system menu is saved
    // only in the 31 look, the only one with a size for it.
    for (const char *kind : {"SYSTEMCLOSE", "MAXIMIZE", "RESTORE", "MINIMIZE"}) {
        ok = save(QStringLiteral("SBK_%1_95").arg(QLatin1String(kind)), systemGlyph(QLatin1String(kind), true)) && ok;
        ok = save(QStringLiteral("SBK_%1_31").arg(QLatin1String(kind)), systemGlyph(QLatin1String(kind), false)) && ok;
    }
    ok = save("SBK_SYSTEMMENU_31", systemGlyph(QStringLiteral("SYSTEMMENU"), false)) && ok;
    ok = save("QJCAPTIONBAR_ONTOPBUTTONGLYPH", onTopGlyph()) && ok;
    ok = save("QJCAPTIONBAR_ROLLUPBUTTONGLYPH", rollupGlyph()) && ok;
    // Ball strip: 9 frames of 32 by 32 on blue; dog strip: 17 frames of 64 by 64 on green; those
    // backgrounds are the colours left out when the strips are played.
    ok = save("ZORVEKANIM", animationStrip(9, 32, 32, QColor(0, 0, 255), QColor(245, 121, 0), false)) && ok;
    ok = save("MINIMIZEANIM", animationStrip(17, 64, 64, QColor(0, 255, 0), QColor(193, 125, 17), true)) && ok;
    ok = save("KINDICONS", kindIcons()) && ok;
    {
        // The main icon is the logo shape at 32 pixels, drawn the same way as a Logo glyph.
        QImage icon = canvas(32, 32);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        drawShape(p, TGlyphShape::Logo, 32);
        p.end();
        ok = save("MAINICON", icon) && ok;
    }
    ok = writeBark("BARKSOUND") && ok;
    ok = writeQrc() && ok;
    // 0 when everything was written and 1 on any failure; 2 is used only for a wrong argument
    // count.
    return ok ? 0 : 1;
}
