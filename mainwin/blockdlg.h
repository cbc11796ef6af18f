#pragma once
// The block-fill dialog: the fill pattern and the two option pairs. Made once by the main window
// and kept until exit (global BlockDlg), so the pattern lasts for the run; the option pairs are
// the settings Blockfill and AbsPattern, which the configuration store reads and writes through
// its hooks. User-interface thread only.

#include "mainwin/transforms.h"

#include <QByteArray>
#include <QDialog>
#include <QFont>
#include <QString>


class QLineEdit;
class QPushButton;
class QRadioButton;

class TBlockDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1372;

    explicit TBlockDlg(QWidget *parent = nullptr);
    ~TBlockDlg() override;

    QLineEdit *FillStrg = nullptr;
    QRadioButton *Bfill = nullptr;
    QRadioButton *Lfill = nullptr;
    QRadioButton *Abs = nullptr;
    QRadioButton *Ser = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HlpBtn = nullptr;
    QPushButton *SpecCharBtn = nullptr;

    // The document's font: the pattern shows in it at 8 points, the picker gets it.
    void SetDocumentFont(const QFont &font);
    // The pattern as text bytes and the chosen options.
    QByteArray Pattern() const;
    TBlockFillOptions Options() const;
    // The radio buttons from and to the settings Blockfill and AbsPattern.
    void FromSettings();
    void ToSettings() const;

    // Opens the special-character picker with the pattern; its OK writes the pattern back.
    void SpecCharBtnClick();
    void HlpBtnClick();
    // F1 opens the help; true when the key was taken.
    bool FormKeyDown(QKeyEvent *event);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QFont FDocumentFont;
};

extern TBlockDlg *BlockDlg;
