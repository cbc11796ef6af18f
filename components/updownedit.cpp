/*
 * A spin box whose number lives only as the text of its line edit: position() reads that text and
 * clamps it into the arrows' range, stepBy() writes the stepped and clamped number back, and
 * stepEnabled() greys an arrow only when the number shown already sits at that end.
 */
#include "components/updownedit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

TUpDownEdit::TUpDownEdit(int minimum, int maximum, int step, QWidget *parent)
    : QAbstractSpinBox(parent), FMinimum(minimum), FMaximum(maximum), FStep(step)
{
    // Digits only, as many as the box's width shows.
    lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), this));
    // Holding an arrow steps at a steady rate instead of speeding up.
    setAccelerated(false);
}

int TUpDownEdit::position() const
{
    bool ok = false;
    const int shown = text().toInt(&ok);
    // With range 1 to 100, "250" gives 100, and empty or unreadable text gives 1.
    return ok ? std::clamp(shown, FMinimum, FMaximum) : FMinimum;
}

void TUpDownEdit::stepBy(int steps)
{
    // With range 1 to 100 and step 5, one step up from 98 gives 103, clamped to 100.
    const int value = std::clamp(position() + steps * FStep, FMinimum, FMaximum);
    lineEdit()->setText(QString::number(value));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TUpDownEdit::stepEnabled() const
{
    if (isReadOnly() || !isEnabled())
        return StepNone;
    bool ok = false;
    const int shown = text().toInt(&ok);
    StepEnabled steps = StepNone;
    // Unreadable text enables both arrows, so either one replaces it with a number.
    if (!ok || shown < FMaximum)
        steps |= StepUpEnabled;
    if (!ok || shown > FMinimum)
        steps |= StepDownEnabled;
    return steps;
}

QSize TUpDownEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    // The text, and room for the caret, as the standard number boxes measure.
    const QSize text(metrics.horizontalAdvance(QString::number(FMaximum) + QLatin1Char('0')) + 4,
                     lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}
