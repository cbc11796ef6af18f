#include "components/toolglyphs.h"

#include "components/zorres.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <optional>

QIcon glyphFor(const QString &key, QChar mode, const TResourceLib *lib)
{
    const QString name = (mode == QLatin1Char('S') ? QStringLiteral("S_") : QStringLiteral("M_")) + key;
    // A glyph is decoded once: the toolbars ask for every button's glyph again each time their
    // size mode is applied, the first time while the window is shown at start-up.
    const QString cacheKey = QStringLiteral("zorvek-glyph:") + name;
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return QIcon(pixmap);
    std::optional<TResourceLib> own;
    if (!lib)
        lib = &own.emplace();
    const QImage glyph = lib->Bitmap(name);
    if (glyph.isNull())
        return QIcon();
    pixmap = QPixmap::fromImage(glyph);
    QPixmapCache::insert(cacheKey, pixmap);
    return QIcon(pixmap);
}

QList<QIcon> KindIcons()
{
    // A page with a folded corner and the kind's letter, in the kind's colour.
    struct Kind { char Letter; QColor Color; };
    const Kind kinds[] = {{'D', QColor(0, 0, 128)}, {'M', QColor(128, 0, 128)},
                          {'U', QColor(0, 128, 0)}, {'B', QColor(128, 0, 0)}};
    QList<QIcon> icons;
    for (const Kind &k : kinds) {
        QPixmap pix(19, 16);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        const QPolygon page({QPoint(3, 0), QPoint(12, 0), QPoint(15, 3), QPoint(15, 15), QPoint(3, 15)});
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(page);
        p.drawLine(12, 0, 12, 3);
        p.drawLine(12, 3, 15, 3);
        QFont font = p.font();
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(k.Color);
        p.drawText(QRect(3, 3, 13, 12), Qt::AlignCenter, QString(QLatin1Char(k.Letter)));
        p.end();
        icons << QIcon(pix);
    }
    return icons;
}
