/*
 * Runs the special-character picker: a fixed-size grid of codes 32 to 255 and two token buttons
 * append to an edit box. OK hands the text to the receiver registered for the target whose flag is
 * set. The five flags are process-wide and are cleared by OK, by done() and again after the modal
 * run, so each opening starts with no target. RunCharMap builds the picker on the stack, sets its
 * fonts, and runs it through Prompts().
 */
#include "tools/kcharmap.h"

#include "components/dialoghelp.h"
#include "engine/ansi.h"
#include "platform/prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

bool CharMapToFind = false;
bool CharMapToPowerFinder = false;
bool CharMapToBlockFill = false;
bool ReplaceFindBoxLast = false;
bool ReplaceBoxLast = false;

TCharMap *CharMap = nullptr;

namespace {

constexpr int GridColumns = 32;
constexpr int GridRows = 7;

// A function-local static, made on first use from any caller: one slot per TCharMapTarget, indexed
// by the enum's value.
std::array<std::function<void(const QString &)>, 5> &receivers()
{
    static std::array<std::function<void(const QString &)>, 5> r;
    return r;
}

void deliver(TCharMapTarget target, const QString &text)
{
    // A slot left empty, because no dialog registered or its dialog cleared it, drops the text.
    if (const auto &r = receivers()[size_t(target)])
        r(text);
}

} // namespace

void ClearCharMapTargets()
{
    CharMapToFind = CharMapToPowerFinder = CharMapToBlockFill = false;
    ReplaceFindBoxLast = ReplaceBoxLast = false;
}

void SetCharMapReceiver(TCharMapTarget target, std::function<void(const QString &)> receiver)
{
    receivers()[size_t(target)] = std::move(receiver);
}

// ---- Grid -------------------------------------------------------------------------------------

TCharGrid::TCharGrid(QWidget *parent) : QTableWidget(GridRows, GridColumns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(15);
    verticalHeader()->setDefaultSectionSize(20);
    setShowGrid(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The size fits the cells exactly, with scroll bars off. With a frame of 1 the grid is 32 * 15
    // + 2 + 1 = 483 wide and 7 * 20 + 3 = 143 high.
    setFixedSize(GridColumns * 15 + 2 * frameWidth() + 1, GridRows * 20 + 2 * frameWidth() + 1);
}

void TCharGrid::mousePressEvent(QMouseEvent *event)
{
    // The base class runs first, so the clicked cell is already current. A right click, or a press
    // outside any cell, selects nothing.
    QTableWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton && OnSelectCell)
        OnSelectCell(index.column(), index.row());
}

void TCharGrid::keyPressEvent(QKeyEvent *event)
{
    // Only a move of the current cell counts: a key that leaves it in place adds no character.
    const QModelIndex before = currentIndex();
    QTableWidget::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    if (now.isValid() && now != before && OnSelectCell)
        OnSelectCell(now.column(), now.row());
}

// ---- Picker -----------------------------------------------------------------------------------

TCharMap::TCharMap(QWidget *parent) : QDialog(parent)
{
    // The destructor clears this pointer only while it still points here, so destroying an older
    // picker does not undo a newer one's registration.
    CharMap = this;
    setObjectName(QStringLiteral("CharMap"));
    setWindowTitle(QStringLiteral("Special Characters"));

    auto *group = new QGroupBox(QStringLiteral("Edit Search String:"), this);
    SearchStr = new QLineEdit(group);
    SearchStr->setObjectName(QStringLiteral("SearchStr"));
    SearchStr->setMaxLength(255);
    SpaceBtn = new QPushButton(QStringLiteral("Add a &space"), group);
    SpaceBtn->setObjectName(QStringLiteral("SpaceBtn"));
    SpaceBtn->setAutoDefault(false);
    TabBtn = new QPushButton(QStringLiteral("Add a &tab"), group);
    TabBtn->setObjectName(QStringLiteral("TabBtn"));
    TabBtn->setAutoDefault(false);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(SearchStr, 1);
    groupLayout->addWidget(SpaceBtn);
    groupLayout->addWidget(TabBtn);

    // FormCreate: every cell shows its character.
    charmap = new TCharGrid(this);
    charmap->setObjectName(QStringLiteral("charmap"));
    charmap->setToolTip(QStringLiteral("Click on a character to add to search string"));
    for (int r = 0; r < GridRows; ++r)
        for (int c = 0; c < GridColumns; ++c) {
            // Each cell shows the Unicode form of its ANSI code; row 1, column 0 holds 32 + 32 * 1
            // + 0 = 64.
            auto *item = new QTableWidgetItem(QString(QChar(AnsiToUnicode(CodeOf(c, r)))));
            item->setTextAlignment(Qt::AlignCenter);
            charmap->setItem(r, c, item);
        }
    charmap->OnSelectCell = [this](int column, int row) { charmapSelectCell(column, row); };

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // OK is the only default button; the others are not auto-default, so Enter in the edit box
    // confirms instead of adding a token.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    BitBtn3 = new QPushButton(QStringLiteral("Help"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(charmap);
    layout->addLayout(buttons);
    // The dialog takes the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpaceBtn, &QPushButton::clicked, this, [this] { SpaceBtnClick(); });
    connect(TabBtn, &QPushButton::clicked, this, [this] { TabBtnClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TCharMap::~TCharMap()
{
    // FormDestroy
    if (CharMap == this)
        CharMap = nullptr;
}

void TCharMap::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows caused by the application run FormShow; a show sent by the window system does
    // not.
    if (!event->spontaneous())
        FormShow();
}

void TCharMap::FormShow()
{
    // Without an open document, the grid and the box keep the style's colours.
    if (!DocumentOpen)
        return;
    for (QWidget *w : {static_cast<QWidget *>(charmap), static_cast<QWidget *>(SearchStr)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, Qt::black);
        p.setColor(QPalette::Base, Qt::white);
        w->setPalette(p);
    }
}

void TCharMap::keyPressEvent(QKeyEvent *event)
{
    // F1 opens help exactly as the Help button does, before the dialog's own key handling sees it.
    if (event->key() == Qt::Key_F1) {
        BitBtn3Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCharMap::charmapSelectCell(int column, int row)
{
    // Cells outside the 32-by-7 grid are ignored, so no code below 32 or above 255 is formed.
    if (column < 0 || column >= GridColumns || row < 0 || row >= GridRows)
        return;
    // The line edit cuts a text longer than its 255-character limit.
    SearchStr->setText(SearchStr->text() + QChar(AnsiToUnicode(CodeOf(column, row))));
}

void TCharMap::SpaceBtnClick()
{
    // The visible token is added rather than a blank, which the box would hardly show;
    // ConvertSpecChars turns it back into a blank.
    SearchStr->setText(SearchStr->text() + QStringLiteral("</sp>"));
}

void TCharMap::TabBtnClick()
{
    SearchStr->setText(SearchStr->text() + QStringLiteral("</tb>"));
}

void TCharMap::BitBtn1Click()
{
    const QString text = SearchStr->text();
    // ReplaceBox is the fallback for no flag set, ReplaceBoxLast included. Flags are tried in enum
    // order, so Find wins when several are set.
    TCharMapTarget target = TCharMapTarget::ReplaceBox;
    if (CharMapToFind)
        target = TCharMapTarget::Find;
    else if (CharMapToPowerFinder)
        target = TCharMapTarget::PowerFinder;
    else if (CharMapToBlockFill)
        target = TCharMapTarget::BlockFill;
    else if (ReplaceFindBoxLast)
        target = TCharMapTarget::ReplaceFindBox;
    // The text was copied before the box is cleared. The flags are cleared here and again by
    // done(), which accept() reaches.
    ClearCharMapTargets();
    SearchStr->clear();
    deliver(target, text);
    accept();
}

void TCharMap::BitBtn2Click()
{
    // The built text is thrown away; reject() goes through done(), which clears the flags.
    SearchStr->clear();
    reject();
}

void TCharMap::BitBtn3Click()
{
    ShowDialogHelp(this, HelpContext);
}

void TCharMap::done(int result)
{
    // Whatever closes the picker, no target stays chosen for the next one.
    ClearCharMapTargets();
    QDialog::done(result);
}

void RunCharMap(QWidget *owner, const QString &text, bool documentOpen, const QFont *documentFont)
{
    // A stack object, so the picker, and the CharMap pointer to it, last only for this call.
    TCharMap picker(owner);
    picker.DocumentOpen = documentOpen;
    picker.SearchStr->setText(text);
    if (documentOpen) {
        // A copy of the font is resized, so the caller's font keeps its size.
        QFont grid = documentFont ? *documentFont : picker.charmap->font();
        grid.setPointSize(10);
        picker.charmap->setFont(grid);
        if (documentFont) {
            QFont edit = *documentFont;
            edit.setPointSize(8);
            picker.SearchStr->setFont(edit);
        }
    }
    Prompts().execModal(picker);
    // A picker closed by the scripted or real window system without done() still leaves no target.
    ClearCharMapTargets();
}
