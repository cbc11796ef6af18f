#include "mainwin/print/textmeasurer.h"

#include "engine/ansi.h"

void TDeviceMeasurer::SetFont(const QFont &font)
{
    if (Metrics && font == Font)
        return;
    Font = font;
    Metrics.reset();
    Widths.fill(-1);
}

QFontMetrics &TDeviceMeasurer::metrics()
{
    if (!Metrics)
        Metrics.emplace(Font, Device);
    return *Metrics;
}

int TDeviceMeasurer::TextWidth(QByteArrayView text)
{
    return metrics().horizontalAdvance(AnsiToQString(text.data(), text.size()));
}

int TDeviceMeasurer::CharWidth(unsigned char c)
{
    int &w = Widths[c];
    if (w < 0) {
        const char ch = char(c);
        w = metrics().horizontalAdvance(AnsiToQString(&ch, 1));
    }
    return w;
}

int TDeviceMeasurer::TextHeight()
{
    return metrics().height();
}

int TDeviceMeasurer::Ascent()
{
    return metrics().ascent();
}
