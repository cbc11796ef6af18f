// A framed group of radio buttons chosen by index, as the find and replace dialogs use for their
// start position, direction and scope. User-interface thread only.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    // One button per caption, in order; the first is chosen.
    TRadioGroup(const QString &name, const QStringList &items, QWidget *parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Button(int index) const { return Buttons.value(index); }

private:
    QList<QRadioButton *> Buttons;
};
