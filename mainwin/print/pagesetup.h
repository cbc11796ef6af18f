// The page setup dialog "Page Setup ": header and footer lines, their styles and blank lines, the
// four margins, the quick-print font choice, the print font, and whether the preview prints
// headers and footers. Its controls are the settings: every change is written into the settings
// at once, and FromSettings fills the controls after a configuration is loaded, so printing reads
// the settings and always finds what the controls show.
//
// The margins are limited to the part of the page the current printer reaches; the limits follow
// a change of printer, and margins that leave no room to print are refused when the dialog closes.
// One instance lives from start-up to exit (PageSetup); user-interface thread only.
#pragma once

#include "mainwin/print/printmetrics.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TPageSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TPageSetup(QWidget *parent = nullptr);
    ~TPageSetup() override;

    QLineEdit *H1LS = nullptr, *H1RS = nullptr, *H2LS = nullptr, *H2RS = nullptr;
    QLineEdit *F1LS = nullptr, *F1RS = nullptr, *F2LS = nullptr, *F2RS = nullptr;
    QCheckBox *HeadBold = nullptr, *HeadItalic = nullptr, *HeadUnderline = nullptr;
    QCheckBox *FootBold = nullptr, *FootItalic = nullptr, *FootUnderline = nullptr;
    QSpinBox *HeadBlanks = nullptr, *FootBlanks = nullptr;
    QDoubleSpinBox *PrtLeftMarg = nullptr, *PrtRightMarg = nullptr, *PrtTopMarg = nullptr, *PrtBotMarg = nullptr;
    QCheckBox *Enheaders = nullptr, *Enfooters = nullptr;
    QRadioButton *Useeditfont = nullptr, *UseSelfont = nullptr;
    QPushButton *Fontbtn = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
    QListWidget *ListBox1 = nullptr;

    // The printer's page, for the margin limits and the room check; unset: the default printer's.
    std::function<TPrintMetrics()> PrinterMetrics;
    // Sets the margin limits from the printer's page: when the dialog is first shown unless they
    // were set before (the printer service sets them when it makes its printer and after a printer
    // change), so that creating the dialog does not ask the print system for its printers.
    void FormCreate();
    void SetMarginLimits(const TPrintMetrics &metrics);
    void FromSettings();
    void FontbtnClick();
    void HelpBtnClick();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void toSettings();
    TPrintMetrics metrics() const;
    bool Filling = false;
    bool LimitsSet = false;
};

extern TPageSetup *PageSetup;

// The print font's text as the Font button stores it: a name of at most 31 characters, the colour
// by name, the size, the pitch letter and the style letters, separated by commas.
QString PrintFontText(const QFont &chosen, const QString &previousText);
