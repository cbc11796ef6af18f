/*
 * Builds the page setup dialog and keeps its controls and the print settings equal. The
 * constructor creates and lays out the controls, connects each control's change signal to
 * toSettings, then calls FromSettings to fill them from the settings. FromSettings sets Filling so
 * the controls' own change signals write nothing back until every control is filled. The margin
 * ranges come from the printer metrics: the PrinterMetrics function, then the printer service,
 * then a default high-resolution printer. They are set on the first show unless set before, and
 * done keeps the dialog open while the margins leave no room.
 */
#include "mainwin/print/pagesetup.h"

#include "components/dialogframe.h"
#include "components/dialoghelp.h"
#include "components/zorvekvar.h"
#include "config/settings.h"
#include "mainwin/print/printerservice.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Set by the constructor; the destructor clears it only while it still points at the instance
// being destroyed, so a later instance stays registered.
TPageSetup *PageSetup = nullptr;

namespace {

constexpr int PageSetupHelpContext = 1189;

QLineEdit *newText(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QCheckBox *newCheck(QWidget *parent, const char *name, const char *caption)
{
    auto *c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QSpinBox *newBlanks(QWidget *parent, const char *name)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // A stored blank count outside 1..10 is moved into this range when FromSettings sets it, and
    // the moved value is what the settings then receive.
    s->setRange(1, 10);
    return s;
}

QDoubleSpinBox *newMargin(QWidget *parent, const char *name)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setDecimals(2);
    s->setSingleStep(0.01);
    // A placeholder range until SetMarginLimits replaces it with the printer's limits;
    // FromSettings runs before that, so a stored margin is only clamped to 0..99.99 at first.
    s->setRange(0.0, 99.99);
    return s;
}

QPushButton *newButton(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this a focused button would become the default in a dialog, and Enter would press it
    // instead of OK.
    b->setAutoDefault(false);
    return b;
}

// One group of two lines with a left and a right text each, its styles and its blank lines.
QGroupBox *linesGroup(QWidget *parent, const QString &title, QLineEdit *l1, QLineEdit *r1, QLineEdit *l2,
                      QLineEdit *r2, QCheckBox *bold, QCheckBox *italic, QCheckBox *underline, QSpinBox *blanks,
                      const QString &blanksCaption)
{
    auto *group = new QGroupBox(title, parent);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Left side"), group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Right side"), group), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Line 1:"), group), 1, 0);
    grid->addWidget(l1, 1, 1);
    grid->addWidget(r1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Line 2:"), group), 2, 0);
    grid->addWidget(l2, 2, 1);
    grid->addWidget(r2, 2, 2);
    auto *styles = new QHBoxLayout;
    styles->addWidget(bold);
    styles->addWidget(italic);
    styles->addWidget(underline);
    auto *blanksLabel = new QLabel(blanksCaption, group);
    // The buddy lets the caption's mnemonic move focus to the spin box.
    blanksLabel->setBuddy(blanks);
    styles->addWidget(blanksLabel);
    styles->addWidget(blanks);
    grid->addLayout(styles, 3, 0, 1, 3);
    return group;
}

} // namespace

TPageSetup::TPageSetup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetup"));
    setWindowTitle(QStringLiteral("Page Setup "));
    // A dialog border: every setting has its place at the dialog's own size.
    SetFixedBorder(*this);
    PageSetup = this;

    H1LS = newText(this, "H1LS"); H1RS = newText(this, "H1RS");
    H2LS = newText(this, "H2LS"); H2RS = newText(this, "H2RS");
    F1LS = newText(this, "F1LS"); F1RS = newText(this, "F1RS");
    F2LS = newText(this, "F2LS"); F2RS = newText(this, "F2RS");
    HeadBold = newCheck(this, "HeadBold", "&Bold");
    HeadItalic = newCheck(this, "HeadItalic", "&Italic");
    HeadUnderline = newCheck(this, "HeadUnderline", "&Underlined");
    FootBold = newCheck(this, "FootBold", "&Bold");
    FootItalic = newCheck(this, "FootItalic", "&Italic");
    FootUnderline = newCheck(this, "FootUnderline", "&Underlined");
    HeadBlanks = newBlanks(this, "HeadBlanks");
    FootBlanks = newBlanks(this, "FootBlanks");
    PrtLeftMarg = newMargin(this, "PrtLeftMarg");
    PrtRightMarg = newMargin(this, "PrtRightMarg");
    PrtTopMarg = newMargin(this, "PrtTopMarg");
    PrtBotMarg = newMargin(this, "PrtBotMarg");
    Enheaders = newCheck(this, "Enheaders", "Enable &headers for preview print");
    Enfooters = newCheck(this, "Enfooters", "Enable &footers for preview print");
    Useeditfont = new QRadioButton(QStringLiteral("Use &editor font for quick print"), this);
    Useeditfont->setObjectName(QStringLiteral("Useeditfont"));
    UseSelfont = new QRadioButton(QStringLiteral("Use font &selected below for quick print"), this);
    UseSelfont->setObjectName(QStringLiteral("UseSelfont"));
    Fontbtn = newButton(this, "Fontbtn", "Font");
    OKBtn = newButton(this, "OKBtn", "&OK");
    OKBtn->setDefault(true);
    CancelBtn = newButton(this, "CancelBtn", "&Close");
    HelpBtn = newButton(this, "HelpBtn", "Help");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems({QStringLiteral("          Variables Allowed"), QString(),
                        QStringLiteral("%d   -  Date           %t   -  Time"),
                        QStringLiteral("%p   -  Page #       %f   -  Filename"),
                        QStringLiteral("%l    -  Linecount   %w  -  Wordcount"),
                        QStringLiteral("%h  -  Filename/Path ")});
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *margins = new QGroupBox(QStringLiteral("Margins (in inches):"), this);
    auto *marginGrid = new QGridLayout(margins);
    // Four boxes on two rows, two caption and box pairs per row: row 0 puts Left at columns 0 and
    // 1 and Right at columns 2 and 3 of grid row 0; rows 2 and 3 put Top and Bottom on grid row 1.
    const std::pair<const char *, QDoubleSpinBox *> marginRows[] = {
        {"Left:", PrtLeftMarg}, {"Right:", PrtRightMarg}, {"Top:", PrtTopMarg}, {"Bottom:", PrtBotMarg}};
    int row = 0;
    for (const auto &[caption, box] : marginRows) {
        marginGrid->addWidget(new QLabel(QString::fromLatin1(caption), margins), row / 2, (row % 2) * 2);
        marginGrid->addWidget(box, row / 2, (row % 2) * 2 + 1);
        ++row;
    }

    auto *fonts = new QVBoxLayout;
    fonts->addWidget(Enheaders);
    fonts->addWidget(Enfooters);
    fonts->addWidget(Useeditfont);
    fonts->addWidget(UseSelfont);
    fonts->addWidget(Fontbtn, 0, Qt::AlignLeft);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    buttons->addStretch();

    auto *body = new QGridLayout;
    body->addWidget(linesGroup(this, QStringLiteral("Header"), H1LS, H1RS, H2LS, H2RS, HeadBold, HeadItalic,
                               HeadUnderline, HeadBlanks, QStringLiteral("Blank &lines after header")),
                    0, 0, 1, 2);
    body->addWidget(linesGroup(this, QStringLiteral("Footer"), F1LS, F1RS, F2LS, F2RS, FootBold, FootItalic,
                               FootUnderline, FootBlanks, QStringLiteral("Blank &lines before footer")),
                    1, 0, 1, 2);
    body->addWidget(margins, 2, 0);
    body->addLayout(fonts, 2, 1);
    body->addWidget(ListBox1, 3, 0, 1, 2);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Fontbtn, &QPushButton::clicked, this, [this] { FontbtnClick(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    // Every control writes all of the settings on any change, so the settings never lag behind
    // what the dialog shows.
    for (QLineEdit *e : {H1LS, H1RS, H2LS, H2RS, F1LS, F1RS, F2LS, F2RS})
        connect(e, &QLineEdit::textChanged, this, [this] { toSettings(); });
    for (QCheckBox *c : {HeadBold, HeadItalic, HeadUnderline, FootBold, FootItalic, FootUnderline, Enheaders, Enfooters})
        connect(c, &QCheckBox::toggled, this, [this] { toSettings(); });
    for (QSpinBox *s : {HeadBlanks, FootBlanks})
        connect(s, &QSpinBox::valueChanged, this, [this] { toSettings(); });
    for (QDoubleSpinBox *s : {PrtLeftMarg, PrtRightMarg, PrtTopMarg, PrtBotMarg})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { toSettings(); });
    // One connection covers both radio buttons: they share a parent and are exclusive, so choosing
    // either one toggles this one too.
    connect(Useeditfont, &QRadioButton::toggled, this, [this] { toSettings(); });

    // Runs before any margin limits are set, so the margins can still move later when
    // SetMarginLimits narrows their ranges.
    FromSettings();
}

TPageSetup::~TPageSetup()
{
    if (PageSetup == this)
        PageSetup = nullptr;
}

TPrintMetrics TPageSetup::metrics() const
{
    // An injected function wins, then the printer service's current printer, and only without
    // either is a printer made here.
    if (PrinterMetrics)
        return PrinterMetrics();
    if (PrinterService)
        return PrinterService->Metrics();
    return MetricsOf(QPrinter(QPrinter::HighResolution));
}

void TPageSetup::FormCreate()
{
    SetMarginLimits(metrics());
}

void TPageSetup::SetMarginLimits(const TPrintMetrics &m)
{
    // Set first, so a later showEvent does not replace limits that the printer service has already
    // set.
    LimitsSet = true;
    const TMarginLimits l = MarginLimitsOf(m);
    // The settings keep their values while the limits move; only a value outside is moved in.
    PrtLeftMarg->setRange(l.LeftMin, l.LeftMax);
    // When setRange moves a value in, the spin box emits valueChanged, and toSettings stores the
    // moved margin unless FromSettings is filling.
    PrtRightMarg->setRange(l.RightMin, l.RightMax);
    PrtTopMarg->setRange(l.TopMin, l.TopMax);
    PrtBotMarg->setRange(l.BottomMin, l.BottomMax);
}

void TPageSetup::FromSettings()
{
    // Without this guard the first setText would fire toSettings and copy the still unfilled
    // controls over the settings that are about to be read.
    Filling = true;
    const std::pair<QLineEdit *, const QString *> texts[] = {{H1LS, &H1L}, {H1RS, &H1R}, {H2LS, &H2L}, {H2RS, &H2R},
                                                            {F1LS, &F1L}, {F1RS, &F1R}, {F2LS, &F2L}, {F2RS, &F2R}};
    for (const auto &[edit, value] : texts)
        edit->setText(*value);
    const std::pair<QCheckBox *, const bool *> checks[] = {
        {HeadBold, &HeaderBold}, {HeadItalic, &HeaderItalic}, {HeadUnderline, &HeaderUnderLine},
        {FootBold, &FooterBold}, {FootItalic, &FooterItalic}, {FootUnderline, &FooterUnderline},
        {Enheaders, &EnHeaders}, {Enfooters, &EnFooters}};
    for (const auto &[box, value] : checks)
        box->setChecked(*value);
    HeadBlanks->setValue(HeaderBlanks);
    FootBlanks->setValue(FooterBlanks);
    PrtLeftMarg->setValue(LPMarg);
    PrtRightMarg->setValue(RPMarg);
    PrtTopMarg->setValue(TPMarg);
    PrtBotMarg->setValue(BPMarg);
    (UseSelFont && !UseEditFont ? UseSelfont : Useeditfont)->setChecked(true);
    Filling = false;
    // Writes back once, so values the controls clamped and the radio choice made above become the
    // settings.
    toSettings();
}

void TPageSetup::toSettings()
{
    // Signals raised while FromSettings fills the controls are ignored; FromSettings writes
    // everything once when it finishes.
    if (Filling)
        return;
    H1L = H1LS->text(); H1R = H1RS->text(); H2L = H2LS->text(); H2R = H2RS->text();
    F1L = F1LS->text(); F1R = F1RS->text(); F2L = F2LS->text(); F2R = F2RS->text();
    HeaderBold = HeadBold->isChecked();
    HeaderItalic = HeadItalic->isChecked();
    HeaderUnderLine = HeadUnderline->isChecked();
    FooterBold = FootBold->isChecked();
    FooterItalic = FootItalic->isChecked();
    FooterUnderline = FootUnderline->isChecked();
    EnHeaders = Enheaders->isChecked();
    EnFooters = Enfooters->isChecked();
    HeaderBlanks = HeadBlanks->value();
    FooterBlanks = FootBlanks->value();
    LPMarg = PrtLeftMarg->value();
    RPMarg = PrtRightMarg->value();
    TPMarg = PrtTopMarg->value();
    BPMarg = PrtBotMarg->value();
    UseEditFont = Useeditfont->isChecked();
    UseSelFont = UseSelfont->isChecked();
}

// Parses the previous text first, so any field the font dialog does not set keeps its earlier
// value.
QString PrintFontText(const QFont &chosen, const QString &previousText)
{
    TFont font;
    FontFromString(previousText, font);
    font.Name = chosen.family().left(31);
    // pointSize is not above zero when the font's size is given in pixels; the earlier size is
    // then kept.
    if (chosen.pointSize() > 0)
        font.Size = chosen.pointSize();
    // A font from the dialog does not say it is fixed pitch; the matched font does.
    if (QFontInfo(chosen).fixedPitch())
        font.Pitch = TFontPitch::fpFixed;
    else if (font.Pitch == TFontPitch::fpFixed)
        font.Pitch = TFontPitch::fpDefault;
    font.Bold = chosen.bold();
    font.Italic = chosen.italic();
    font.Underline = chosen.underline();
    font.StrikeOut = chosen.strikeOut();
    return FontToString(font);
}

void TPageSetup::FontbtnClick()
{
    TFont current;
    FontFromString(PrinterFont, current);
    QFont font = current.QtFont();
    // The dialog opens on the current print font; a cancel leaves both PrinterFont and PrintFont
    // unchanged.
    if (!Prompts().getFont(font, QStringLiteral("Font"), false, this))
        return;
    PrinterFont = PrintFontText(font, PrinterFont);
    // Cleared before parsing, so the parsed font starts from a default font and not from the
    // previous one.
    PrintFont = TFont();
    FontFromString(PrinterFont, PrintFont);
}

void TPageSetup::HelpBtnClick()
{
    ShowDialogHelp(this, PageSetupHelpContext);
}

void TPageSetup::keyPressEvent(QKeyEvent *event)
{
    // F1 opens the help; every other key keeps the dialog's usual handling, such as Escape to
    // close and Enter for OK.
    if (event->key() == Qt::Key_F1) {
        HelpBtnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPageSetup::showEvent(QShowEvent *event)
{
    if (!LimitsSet)
        FormCreate();
    QDialog::showEvent(event);
}

void TPageSetup::done(int result)
{
    // Copies the controls once more, so the room check below reads exactly what the dialog shows.
    toSettings();
    // Runs for OK, Close and Escape alike, because each of them ends in done. The settings already
    // hold these margins, so the dialog stays open until the user changes them.
    if (!MarginsLeaveRoom(metrics(), LPMarg, TPMarg, RPMarg, BPMarg)) {
        Prompts().messageBox(QStringLiteral("Error"),
                             QStringLiteral("The margins leave no room to print on the page!"), mtError, mbOK,
                             mbNone, this);
        return;
    }
    QDialog::done(result);
}
