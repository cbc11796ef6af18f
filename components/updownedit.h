// TUpDownEdit: a number box with its up and down arrows in one control, as an edit box with its
// up-down buddy. The box holds the number as typed (a stored number beyond the arrows' range
// shows as stored); the arrows step from the number shown, first brought into their range.
// User-interface thread only.
#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

class TUpDownEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    TUpDownEdit(int minimum, int maximum, int step, QWidget *parent = nullptr);

    // The box the number is typed into and read from.
    QLineEdit *Edit() const { return lineEdit(); }

    void stepBy(int steps) override;
    // Wide enough for a number of one digit more than the arrows reach.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    StepEnabled stepEnabled() const override;

private:
    // The number shown, brought into the arrows' range (the least one when none is shown).
    int position() const;

    int FMinimum, FMaximum, FStep;
};
