// A measurer of fixed sizes: every character is Width pixels wide and a line Height pixels high,
// whatever the font, so layouts can be checked by arithmetic.
#pragma once

#include "mainwin/print/textmeasurer.h"

class TFixedMeasurer : public TTextMeasurer
{
public:
    TFixedMeasurer(int width, int height) : Width(width), Height(height) {}
    void SetFont(const QFont &) override { ++FontsSet; }
    int TextWidth(QByteArrayView text) override { return int(text.size()) * Width; }
    int CharWidth(unsigned char) override { return Width; }
    int TextHeight() override { return Height; }
    int Ascent() override { return Height * 4 / 5; }

    int Width, Height;
    int FontsSet = 0;
};
