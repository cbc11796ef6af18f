/*
 * Stacks one radio button per caption in a framed box, keeps them in Buttons in caption order, and
 * makes them exclusive through a button group the box owns.
 */
#include "tools/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString &name, const QStringList &items, QWidget *parent)
    : QGroupBox(parent)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QButtonGroup(this);
    for (const QString &caption : items) {
        auto *b = new QRadioButton(caption, this);
        b->setObjectName(name + QString::number(Buttons.size()));
        group->addButton(b, int(Buttons.size()));
        layout->addWidget(b);
        Buttons << b;
    }
    SetItemIndex(0);
}

int TRadioGroup::ItemIndex() const
{
    for (int i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]->isChecked())
            return i;
    return -1;
}

void TRadioGroup::SetItemIndex(int index)
{
    // An index out of range yields null, which leaves the choice as it was.
    if (QRadioButton *b = Buttons.value(index))
        b->setChecked(true);
}
