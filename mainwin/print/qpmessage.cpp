/*
 * Shows the quick-print notice with a checkbox and an OK button. The constructor points QPMessage
 * at the new dialog, and the destructor clears the pointer only if it still refers to this one.
 * Ticking or unticking the box writes the QPMsg setting at once, not when the dialog closes.
 */
#include "mainwin/print/qpmessage.h"

#include "config/settings.h"
#include "components/dlgbuttons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TQPMessage *QPMessage = nullptr;

TQPMessage::TQPMessage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QPMessage"));
    setWindowTitle(QStringLiteral("Quick Print Information"));
    // Set every time, so the newest notice replaces any earlier pointer.
    QPMessage = this;
    auto *text = new QLabel(QStringLiteral("Notice:  Quick Print will not print headers or footers!  If you want "
                                           "these please use Preview Print!"),
                            this);
    text->setWordWrap(true);
    text->setMinimumWidth(300);
    QPInfoBox = new QCheckBox(QStringLiteral("Do not show this dialog again"), this);
    QPInfoBox->setObjectName(QStringLiteral("QPInfoBox"));
    connect(QPInfoBox, &QCheckBox::clicked, this, [this] { QPInfoBoxClick(); });
    OKBtn = NewOKButton(*this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(QPInfoBox);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
}

TQPMessage::~TQPMessage()
{
    if (QPMessage == this)
        QPMessage = nullptr;
}

void TQPMessage::QPInfoBoxClick()
{
    // Each click copies the current state, so unticking the box again brings the notice back
    // before OK is pressed.
    QPMsg = QPInfoBox->isChecked();
}
