// TCheckBox95 and TRadioButton95: a check box and a radio button with the button styles of
// the newer look: text alignment, the side of the box, vertical alignment, a push-button look
// and word wrap. Each value change re-lays out and repaints the control with its new style bits.
// User-interface thread only.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include <cstdint>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
using TLeftRight = TAlignment;  // taLeftJustify or taRightJustify
enum TVAlignment { vaTop, vaBottom, vaCenter };

// The button-style bits of the window style.
namespace ButtonStyleBits {
constexpr std::uint32_t BS_CHECKBOX_BASE = 0x0003;     // automatic check box
constexpr std::uint32_t BS_RADIOBUTTON_BASE = 0x0009;  // automatic radio button
constexpr std::uint32_t BS_LEFTTEXT = 0x0020;
constexpr std::uint32_t BS_LEFT = 0x0100;
constexpr std::uint32_t BS_RIGHT = 0x0200;
constexpr std::uint32_t BS_CENTER = 0x0300;
constexpr std::uint32_t BS_TOP = 0x0400;
constexpr std::uint32_t BS_BOTTOM = 0x0800;
constexpr std::uint32_t BS_VCENTER = 0x0C00;
constexpr std::uint32_t BS_PUSHLIKE = 0x1000;
constexpr std::uint32_t BS_MULTILINE = 0x2000;
} // namespace ButtonStyleBits

// The five values both controls add, and the style they give.
struct TButton95Options {
    TAlignment Alignment = taLeftJustify;
    TLeftRight AlignmentBtn = taLeftJustify;
    bool LikePushButton = false;
    TVAlignment VerticalAlignment = vaTop;
    bool WordWrap = false;

    // base with the alignment, vertical-alignment and left-text bits cleared, then the bits of
    // these values added.
    std::uint32_t Style(std::uint32_t base) const;
    bool operator==(const TButton95Options &) const = default;
};

class TCheckBox95 : public QCheckBox
{
    Q_OBJECT
public:
    explicit TCheckBox95(const QString &text = {}, QWidget *parent = nullptr);

    const TButton95Options &Options() const { return FOptions; }
    void setAlignment(TAlignment v) { FOptions.Alignment = v; recreate(); }
    void setAlignmentBtn(TLeftRight v) { FOptions.AlignmentBtn = v; recreate(); }
    void setLikePushButton(bool v) { FOptions.LikePushButton = v; recreate(); }
    void setVerticalAlignment(TVAlignment v) { FOptions.VerticalAlignment = v; recreate(); }
    void setWordWrap(bool v) { FOptions.WordWrap = v; recreate(); }
    // The window style the control is drawn with.
    std::uint32_t WindowStyle() const { return FStyle; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return FOptions.WordWrap; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    void recreate();
    TButton95Options FOptions;
    std::uint32_t FStyle = 0;
};

class TRadioButton95 : public QRadioButton
{
    Q_OBJECT
public:
    explicit TRadioButton95(const QString &text = {}, QWidget *parent = nullptr);

    const TButton95Options &Options() const { return FOptions; }
    void setAlignment(TAlignment v) { FOptions.Alignment = v; recreate(); }
    void setAlignmentBtn(TLeftRight v) { FOptions.AlignmentBtn = v; recreate(); }
    void setLikePushButton(bool v) { FOptions.LikePushButton = v; recreate(); }
    void setVerticalAlignment(TVAlignment v) { FOptions.VerticalAlignment = v; recreate(); }
    void setWordWrap(bool v) { FOptions.WordWrap = v; recreate(); }
    std::uint32_t WindowStyle() const { return FStyle; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return FOptions.WordWrap; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    void recreate();
    TButton95Options FOptions;
    std::uint32_t FStyle = 0;
};
