// The notice "Quick Print Information" that quick print shows until the user ticks "Do not show
// this dialog again" (the setting QPMsg). Made for one showing; QPMessage points at it meanwhile.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

class TQPMessage : public QDialog
{
    Q_OBJECT
public:
    explicit TQPMessage(QWidget *parent = nullptr);
    ~TQPMessage() override;

    QCheckBox *QPInfoBox = nullptr;
    QPushButton *OKBtn = nullptr;

    // Copies the box into QPMsg at once.
    void QPInfoBoxClick();
};

extern TQPMessage *QPMessage;
