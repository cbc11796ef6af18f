/*
 * Builds the modal block-fill dialog: a pattern line capped at MaxFillPattern, a fill-style pair
 * and a pattern-order pair, and Help and special-character buttons. The two pairs are loaded from
 * and stored to the settings Blockfill and AbsPattern. Callers read the result through Pattern and
 * Options. The character picker writes into the pattern through a receiver registered in the
 * constructor and dropped in the destructor.
 */
#include "mainwin/blockdlg.h"

#include "config/settings.h"
#include "engine/ansi.h"
#include "components/dialoghelp.h"
#include "components/dlgbuttons.h"
#include "tools/kcharmap.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TBlockDlg *BlockDlg = nullptr;

namespace {

// Radio buttons that share a parent are exclusive in Qt; adding them to the box's layout makes the
// box their parent, so each box is its own either-or choice.
QGroupBox *radioPair(QWidget *parent, const char *title, QRadioButton *a, QRadioButton *b)
{
    auto *box = new QGroupBox(QString::fromLatin1(title), parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(a);
    layout->addWidget(b);
    return box;
}

} // namespace

TBlockDlg::TBlockDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BlockDlg"));
    setWindowTitle(QStringLiteral("Block fill"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContext", HelpContext);

    FillStrg = new QLineEdit(this);
    FillStrg->setObjectName(QStringLiteral("FillStrg"));
    FillStrg->setMaxLength(MaxFillPattern);
    auto *fillLabel = new QLabel(QStringLiteral("&Fill with:"), this);
    fillLabel->setBuddy(FillStrg);

    Bfill = NewRadioButton(this, {"Bfill", "&Block fill   (fills spaces and tabs)"});
    Lfill = NewRadioButton(this, {"Lfill", "&Literal fill   (keeps spaces and tabs)"});
    Abs = NewRadioButton(this, {"Abs", "&Absolute pattern   (begins at left and goes to right)"});
    Ser = NewRadioButton(this, {"Ser", "&Serial pattern   (repeats regardless of position)"});
    QGroupBox *style = radioPair(this, "Fill style:", Bfill, Lfill);
    QGroupBox *order = radioPair(this, "Fill pattern", Abs, Ser);

    const TOKCancelButtons buttons = NewOKCancelButtons(*this);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    HlpBtn = new QPushButton(QStringLiteral("Help"), this);
    HlpBtn->setObjectName(QStringLiteral("HlpBtn"));
    buttons.Box->addButton(HlpBtn, QDialogButtonBox::HelpRole);
    SpecCharBtn = new QPushButton(QStringLiteral("&Insert special character"), this);
    SpecCharBtn->setObjectName(QStringLiteral("SpecCharBtn"));
    // Neither extra button becomes the Enter button when it takes the focus, so Enter never opens
    // the picker or the help.
    SpecCharBtn->setAutoDefault(false);
    HlpBtn->setAutoDefault(false);
    connect(SpecCharBtn, &QPushButton::clicked, this, [this] { SpecCharBtnClick(); });
    connect(HlpBtn, &QPushButton::clicked, this, [this] { HlpBtnClick(); });

    auto *fillRow = new QHBoxLayout;
    fillRow->addWidget(fillLabel);
    fillRow->addWidget(FillStrg, 1);
    fillRow->addWidget(SpecCharBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fillRow);
    layout->addWidget(style);
    layout->addWidget(order);
    layout->addWidget(buttons.Box);

    FromSettings();
    // Cleared again in the destructor, so the picker keeps no callback into a destroyed dialog.
    SetCharMapReceiver(TCharMapTarget::BlockFill, [this](const QString &text) { FillStrg->setText(text); });
}

TBlockDlg::~TBlockDlg()
{
    SetCharMapReceiver(TCharMapTarget::BlockFill, {});
    // Resets the global only if it still names this dialog.
    if (BlockDlg == this)
        BlockDlg = nullptr;
}

void TBlockDlg::SetDocumentFont(const QFont &font)
{
    FDocumentFont = font;
    QFont small = font;
    // Only the field's display shrinks to 8 points; the full document font is kept in
    // FDocumentFont for the picker.
    small.setPointSize(8);
    FillStrg->setFont(small);
}

QByteArray TBlockDlg::Pattern() const
{
    // The cap is applied again to the converted bytes, since setMaxLength counts characters, not
    // bytes.
    return QStringToAnsi(FillStrg->text()).left(MaxFillPattern);
}

TBlockFillOptions TBlockDlg::Options() const
{
    // Each pair is exclusive, so Lfill and Ser alone carry both choices: Lfill unchecked means
    // block fill, Ser unchecked means absolute.
    return {Lfill->isChecked(), Ser->isChecked()};
}

// Blockfill true checks Bfill, false checks Lfill; AbsPattern true checks Abs, false checks Ser.
void TBlockDlg::FromSettings()
{
    (Blockfill ? Bfill : Lfill)->setChecked(true);
    (AbsPattern ? Abs : Ser)->setChecked(true);
}

void TBlockDlg::ToSettings() const
{
    Blockfill = Bfill->isChecked();
    AbsPattern = Abs->isChecked();
}

void TBlockDlg::SpecCharBtnClick()
{
    // Marks the picker as working for the block fill before it opens, then hands it the current
    // pattern and the document font.
    CharMapToBlockFill = true;
    RunCharMap(this, FillStrg->text(), true, &FDocumentFont);
}

void TBlockDlg::HlpBtnClick()
{
    ShowDialogHelp(this, HelpContext);
}

bool TBlockDlg::FormKeyDown(QKeyEvent *event)
{
    // Only a plain F1 is taken; Shift+F1 or any other key returns false, so keyPressEvent passes
    // it on and Escape and Enter still reach QDialog.
    if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier)
        return false;
    HlpBtnClick();
    return true;
}

void TBlockDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The pattern is kept across showings, so selecting it lets the first keystroke replace it.
    FillStrg->setFocus();
    FillStrg->selectAll();
}

void TBlockDlg::keyPressEvent(QKeyEvent *event)
{
    if (!FormKeyDown(event))
        QDialog::keyPressEvent(event);
}
