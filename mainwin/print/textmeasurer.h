// How wide and how high printed text is, in printer pixels. Layout asks only this interface, so it
// can be tested with a measurer of fixed sizes; the program measures with the printer's own font
// metrics (TDeviceMeasurer). Used on the user-interface thread.
#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QFontMetrics>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;

class TTextMeasurer
{
public:
    virtual ~TTextMeasurer() = default;
    // The font the next measurements use (its point size is taken at the device's resolution).
    virtual void SetFont(const QFont &font) = 0;
    // Widths of Windows-1252 text and of one character.
    virtual int TextWidth(QByteArrayView text) = 0;
    virtual int CharWidth(unsigned char c) = 0;
    // The height of a line of text (ascent plus descent) and the ascent above the baseline.
    virtual int TextHeight() = 0;
    virtual int Ascent() = 0;
};

// Measures with a paint device's font metrics (the printer's).
class TDeviceMeasurer : public TTextMeasurer
{
public:
    explicit TDeviceMeasurer(QPaintDevice *device) : Device(device) {}
    void SetFont(const QFont &font) override;
    int TextWidth(QByteArrayView text) override;
    int CharWidth(unsigned char c) override;
    int TextHeight() override;
    int Ascent() override;

private:
    // The metrics of a few fonts are kept: a page switches between the body's font and the
    // header's and footer's styles, and making metrics is slow.
    struct TFontEntry
    {
        QFont Font;
        QFontMetrics Metrics;
        std::array<int, 256> Widths; // -1 until measured
    };
    QFontMetrics &metrics();
    QPaintDevice *Device;
    QFont Font;
    std::vector<std::unique_ptr<TFontEntry>> Fonts; // most recently used first
    TFontEntry *Current = nullptr;
};
