// The glyph engine: draws the face of one caption-bar item, a picture cell cut from a strip of
// up to four cells (0 up, 1 disabled, 2 down) and a caption beside, above or below it, in one of
// three states. Each state's finished drawing is made on first use and kept; painting only copies
// it, leaving out the transparent colour. Any change of a drawing value redraws the drawings that
// exist.
//
// Owned by its item (a plain member); user-interface thread only. The system colours and the
// text measure are injectable so that drawings can be checked pixel by pixel.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>

enum TQJGlyphState { gsUp = 0, gsDisabled = 1, gsDown = 2 };

// Where the glyph stands relative to the caption. Stored values may hold others, which the
// layout reports.
enum TButtonLayout : int { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };

// The system colours the drawings use.
struct TGlyphColors {
    QColor ButtonFace;
    QColor Highlight;  // the embossed look's light edge
    QColor Shadow;     // the embossed look's dark face
    QColor Text;       // the caption
    // From the application's palette.
    static TGlyphColors FromPalette();
};

class TQJGlyphEngine {
public:
    // Width and height of a text in a font.
    using TTextMeasure = std::function<QSize(const QString &, const QFont &)>;

    TQJGlyphEngine();

    // Cells a picture holds: 0 when empty; else width / height (height taken as at least 1), at
    // least 1; more than four cells is taken as one.
    static int NumGlyphsFromPicture(const QImage &picture);

    // half(a, b) of the layout: (b - a) / 2, the remainder dropped toward zero.
    static int Half(int a, int b) { return (b - a) / 2; }

    int BevelWidth() const { return FBevelWidth; }
    void setBevelWidth(int v);
    bool Button() const { return FButton; }
    void setButton(bool v);
    TButtonStyle ButtonStyle() const { return FButtonStyle; }
    void setButtonStyle(TButtonStyle v);
    QString Caption() const { return FCaption; }
    void setCaption(const QString &v);
    QFont Font() const { return FFont; }
    void setFont(const QFont &v);
    TButtonLayout Layout() const { return FLayout; }
    void setLayout(TButtonLayout v);
    int Margin() const { return FMargin; }
    void setMargin(int v);
    int NumGlyphs() const { return FNumGlyphs; }
    void setNumGlyphs(int v);
    QImage Picture() const { return FPicture; }
    void setPicture(const QImage &v);
    int Spacing() const { return FSpacing; }
    void setSpacing(int v);
    TQJGlyphState State() const { return FState; }
    void setState(TQJGlyphState v) { FState = v; }
    bool Transparent() const { return FTransparent; }
    void setTransparent(bool v);
    QColor TransparentColor() const { return FTransparentColor; }
    void setTransparentColor(const QColor &v);

    void setColors(const TGlyphColors &c);
    void setTextMeasure(TTextMeasure m);

    // Raised before the existing drawings are redrawn.
    std::function<void()> OnRefreshDrawings;

    // Size of one picture cell: 0 by 0 for an empty picture, else width / NumGlyphs (taken as at
    // least 1) by the height.
    int CellWidth() const { return FCellWidth; }
    int CellHeight() const { return FCellHeight; }

    // Where glyph and caption stand in a state's drawing, and the drawing's size.
    struct TGlyphLayout {
        QSize Drawing{0, 0};
        QSize Text{0, 0};
        QSize Glyph{0, 0};
        QPoint GlyphPos;
        QPoint TextPos;
    };
    TGlyphLayout Measure() const;

    // The drawing of a state, made when missing.
    const QImage &Drawing(TQJGlyphState s);
    bool HasDrawing(TQJGlyphState s) const { return Drawings[s].has_value(); }
    // Size of the drawing of State().
    QSize StateSize();
    // That size plus twice the bevel width each way.
    QSize StateSizeWithBevel();

    // Recomputes the cell size and redraws every drawing that exists (up, disabled, down).
    void RefreshDrawings();

    // Paints the face for state s into r of the painter (the item's face starts at r's top left).
    void Paint(QPainter &painter, TQJGlyphState s, const QRect &r);

    // The embossed disabled look over a bitmap: filled with background, the shape (pixels that
    // differ from shapeBackground) drawn in Highlight one pixel right and down, then in Shadow
    // in place.
    static void DisabledLook(QImage &image, const QColor &shapeBackground, const QColor &background,
                             const TGlyphColors &colors);
    // Copies src onto the painter at pos leaving out the pixels of colour t.
    static void CopyLeavingOut(QPainter &painter, QPoint pos, const QImage &src, const QColor &t);

private:
    void changed();
    QImage makeDrawing(TQJGlyphState s) const;
    void copyDrawing(QPainter &painter, TQJGlyphState s, const QRect &target);

    int FBevelWidth = 2;
    bool FButton = true;
    TButtonStyle FButtonStyle = bsAutoDetect;
    QString FCaption;
    QFont FFont;
    int FCellWidth = 0;
    int FCellHeight = 0;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = 2;
    int FNumGlyphs = 0;
    QImage FPicture;
    int FSpacing = 2;
    TQJGlyphState FState = gsUp;
    bool FTransparent = true;
    QColor FTransparentColor = Qt::white;
    TGlyphColors FColors;
    TTextMeasure FMeasure;
    std::array<std::optional<QImage>, 3> Drawings;
};
