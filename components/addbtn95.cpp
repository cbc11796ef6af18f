/*
 * Adds alignment, text-side, push-like and word-wrap choices to a check box and a radio button.
 * TButton95Options::Style() turns the options into ButtonStyleBits flags. recreate() stores those
 * flags in FStyle and asks for new geometry and a repaint. paintEvent() hands FStyle to paint95(),
 * which reads the bits back as Qt alignment and places the indicator and text; with WordWrap,
 * heightForWidth() measures the wrapped text.
 */
#include "components/addbtn95.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

using namespace ButtonStyleBits;

std::uint32_t TButton95Options::Style(std::uint32_t base) const
{
    // Only the BS_CENTER, BS_VCENTER and BS_LEFTTEXT bits of base are cleared, so each call sets
    // them afresh from the options; other base bits pass through.
    std::uint32_t s = base & ~(BS_CENTER | BS_VCENTER | BS_LEFTTEXT);
    switch (VerticalAlignment) {
    case vaTop: s |= BS_TOP; break;
    case vaBottom: s |= BS_BOTTOM; break;
    case vaCenter: s |= BS_VCENTER; break;
    }
    // A right-justified AlignmentBtn puts the indicator on the right, with the text to its left.
    if (AlignmentBtn == taRightJustify)
        s |= BS_LEFTTEXT;
    switch (Alignment) {
    case taLeftJustify: s |= BS_LEFT; break;
    case taRightJustify: s |= BS_RIGHT; break;
    case taCenter: s |= BS_CENTER; break;
    }
    if (LikePushButton)
        s |= BS_PUSHLIKE;
    if (WordWrap)
        s |= BS_MULTILINE;
    return s;
}

namespace {

int textFlags(std::uint32_t style)
{
    int f = 0;
    // The horizontal bits are read through the BS_CENTER mask: exactly BS_RIGHT aligns right,
    // exactly BS_CENTER centres, and any other value goes left. The vertical bits follow the same
    // pattern through BS_VCENTER.
    switch (style & BS_CENTER) {
    case BS_RIGHT: f |= Qt::AlignRight; break;
    case BS_CENTER: f |= Qt::AlignHCenter; break;
    default: f |= Qt::AlignLeft; break;
    }
    switch (style & BS_VCENTER) {
    case BS_BOTTOM: f |= Qt::AlignBottom; break;
    case BS_VCENTER: f |= Qt::AlignVCenter; break;
    default: f |= Qt::AlignTop; break;
    }
    f |= (style & BS_MULTILINE) ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
    return f;
}

// Shared painting of both controls: the indicator on its side, the text in the rest.
void paint95(QAbstractButton &b, std::uint32_t style, QStyle::PrimitiveElement indicator,
             QStyle::PixelMetric indW, QStyle::PixelMetric indH)
{
    QPainter p(&b);
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.state |= b.isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (b.isDown())
        opt.state |= QStyle::State_Sunken;
    QStyle *st = b.style();
    const int flags = textFlags(style);
    if (style & BS_PUSHLIKE) {
        // The bevel is drawn without text and sunken while checked as well as while held, so a
        // checked push-like control stays pressed. The text is then drawn by hand, inset 4 by 2.
        opt.text.clear();
        if (b.isChecked() || b.isDown())
            opt.state |= QStyle::State_Sunken;
        st->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, &b);
        p.setPen(b.palette().color(b.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(b.rect().adjusted(4, 2, -4, -2), flags, b.text());
        return;
    }
    const int iw = st->pixelMetric(indW, &opt, &b), ih = st->pixelMetric(indH, &opt, &b);
    const int gap = 4;
    const QRect all = b.rect();
    int iy = all.top();
    // Example: a 30-pixel-high control with a 13-pixel indicator, centred vertically, puts the
    // indicator at top + 8. Bottom alignment puts its last row on the control's last row.
    if ((style & BS_VCENTER) == BS_VCENTER)
        iy = all.top() + (all.height() - ih) / 2;
    else if (style & BS_BOTTOM)
        iy = all.bottom() - ih + 1;
    const bool boxRight = style & BS_LEFTTEXT;
    const QRect box(boxRight ? all.right() - iw + 1 : all.left(), iy, iw, ih);
    QStyleOptionButton io = opt;
    io.rect = box;
    st->drawPrimitive(indicator, &io, &p, &b);
    // The text gets what is left after the indicator and a 4-pixel gap, on the side away from the
    // box.
    const QRect text = boxRight ? all.adjusted(0, 0, -(iw + gap), 0) : all.adjusted(iw + gap, 0, 0, 0);
    p.setPen(b.palette().color(b.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(b.font());
    p.drawText(text, flags, b.text());
    if (b.hasFocus()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(&b);
        // The focus frame hugs the text actually drawn, widened by one pixel on each side.
        fr.rect = p.boundingRect(text, flags, b.text()).adjusted(-1, 0, 1, 0);
        st->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, &b);
    }
}

int wrappedHeight(const QAbstractButton &b, int w, int indicatorWidth)
{
    const QFontMetrics fm(b.font());
    // Wraps at the width left after the indicator and 4 pixels (at least 1), in a tall rect so the
    // height is not cut short. The result is never smaller than the base size hint.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, w - indicatorWidth - 4), 10000), Qt::TextWordWrap, b.text());
    return std::max(r.height(), b.QAbstractButton::sizeHint().height());
}

} // namespace

TCheckBox95::TCheckBox95(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
    // Sets FStyle before the first paint.
    recreate();
}

void TCheckBox95::recreate()
{
    FStyle = FOptions.Style(BS_CHECKBOX_BASE);
    // updateGeometry() makes layouts ask heightForWidth() again after WordWrap or alignment
    // changes.
    updateGeometry();
    update();
}

QSize TCheckBox95::sizeHint() const
{
    return QCheckBox::sizeHint();
}

int TCheckBox95::heightForWidth(int w) const
{
    // Without word wrap, the height does not depend on the width.
    if (!FOptions.WordWrap)
        return sizeHint().height();
    return wrappedHeight(*this, w, style()->pixelMetric(QStyle::PM_IndicatorWidth));
}

void TCheckBox95::paintEvent(QPaintEvent *)
{
    paint95(*this, FStyle, QStyle::PE_IndicatorCheckBox, QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight);
}

TRadioButton95::TRadioButton95(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    recreate();
}

void TRadioButton95::recreate()
{
    FStyle = FOptions.Style(BS_RADIOBUTTON_BASE);
    updateGeometry();
    update();
}

QSize TRadioButton95::sizeHint() const
{
    return QRadioButton::sizeHint();
}

int TRadioButton95::heightForWidth(int w) const
{
    if (!FOptions.WordWrap)
        return sizeHint().height();
    return wrappedHeight(*this, w, style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth));
}

void TRadioButton95::paintEvent(QPaintEvent *)
{
    paint95(*this, FStyle, QStyle::PE_IndicatorRadioButton, QStyle::PM_ExclusiveIndicatorWidth,
            QStyle::PM_ExclusiveIndicatorHeight);
}
