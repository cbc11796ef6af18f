/*
 * Measures text with QFontMetrics kept per font. SetFont only records the font and drops Current;
 * the next measurement finds or builds that font's entry in a list ordered most recently used
 * first, and moves a found entry to the front. CharWidth fills each entry's 256-slot table one
 * byte at a time.
 */
#include "mainwin/print/textmeasurer.h"

#include "engine/ansi.h"

#include <algorithm>

void TDeviceMeasurer::SetFont(const QFont &font)
{
    if (Current && font == Font)
        return;
    Font = font;
    Current = nullptr;
}

QFontMetrics &TDeviceMeasurer::metrics()
{
    if (!Current) {
        auto found = std::find_if(Fonts.begin(), Fonts.end(), [this](const auto &e) { return e->Font == Font; });
        if (found == Fonts.end()) {
            // With four entries already kept, the last one (used longest ago) is dropped before a
            // new one goes in front.
            if (Fonts.size() >= 4)
                Fonts.pop_back();
            auto entry = std::make_unique<TFontEntry>(TFontEntry{Font, QFontMetrics(Font, Device), {}});
            entry->Widths.fill(-1);
            Fonts.insert(Fonts.begin(), std::move(entry));
        } else if (found != Fonts.begin()) {
            std::rotate(Fonts.begin(), found, found + 1);
        }
        Current = Fonts.front().get();
    }
    return Current->Metrics;
}

int TDeviceMeasurer::TextWidth(QByteArrayView text)
{
    return metrics().horizontalAdvance(AnsiToQString(text.data(), text.size()));
}

int TDeviceMeasurer::CharWidth(unsigned char c)
{
    metrics();
    int &w = Current->Widths[c];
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
