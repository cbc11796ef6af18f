// TIEButton: a flat button that shows its 3D frame only while the pointer is over it, and its
// glyph in grey shades until then. Without glyph and caption it is the user toolbars' spacer.
// A click comes only from a left-button release inside the button after a press on it.
// User-interface thread only.
#pragma once

#include "components/QJGlyph.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

enum TCaptionPosition { cpCaptionCenter, cpCaptionLeft, cpCaptionRight, cpCaptionTop, cpCaptionBottom };

// The grey copy's four shades, by the sum of a pixel's red, green and blue (0 to 765).
enum class TGreyShade { White, Highlight, Shadow, Black };
TGreyShade GreyShadeOf(int rgbSum);

struct TFlatColors {
    QColor Highlight;
    QColor Shadow;
    QColor ButtonFace;
    QColor Window;
    QColor GrayText;
    static TFlatColors FromPalette();
};

// The glyph in grey shades: every pixel not of the transparent colour (the top-left pixel)
// becomes white, highlight, shadow or black by its shade.
QImage GreyGlyph(const QImage &glyph, const TFlatColors &colors);

class TIEButton : public QWidget
{
    Q_OBJECT
public:
    explicit TIEButton(QWidget *parent = nullptr);

    std::uint8_t BorderWidth() const { return FBorderWidth; }
    // Accepted from 1 to 9 when it differs; the margin then follows (border width + 2).
    void setBorderWidth(int value);
    std::uint8_t Margin() const { return FMargin; }
    // Accepted when it differs and is above border width + 1.
    void setMargin(int value);
    TCaptionPosition CaptionPosition() const { return FCaptionPosition; }
    void setCaptionPosition(TCaptionPosition value);
    QString Caption() const { return FCaption; }
    void setCaption(const QString &value);
    QImage Glyph() const { return FGlyph; }
    void setGlyph(const QImage &value);
    QColor Color() const { return FColor; }
    void setColor(const QColor &value);
    void setColors(const TFlatColors &colors);

    bool Hot() const { return FHot; }
    bool Pressed() const { return FPressed; }
    // The grey copy of the glyph drawn while the pointer is elsewhere.
    QImage GreyCopy() const { return FGreyCopy; }

    std::function<void(QObject *Sender)> OnClick;
    std::function<void(QObject *Sender)> OnDblClick;
    std::function<void(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseDown;
    std::function<void(QObject *Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)> OnMouseUp;

    // Where the glyph's top left stands (before the pressed shift).
    QPoint GlyphPosition() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void changeEvent(QEvent *) override;

private:
    std::uint8_t FBorderWidth = 1;
    bool FPressed = false;
    QString FCaption;
    TCaptionPosition FCaptionPosition = cpCaptionCenter;
    QImage FGlyph;
    std::uint8_t FMargin = 5;
    QImage FGreyCopy;
    bool FHot = false;
    QColor FColor;
    TFlatColors FColors;
};
