/*
 * Builds the message editor dialog and drives it from the viewer that owns it: the viewer fills it
 * through Fill, and its buttons call back into the viewer to move the selection and to save the
 * text. Loading marks text set by the viewer, so MsgEditorChange does not count it as an edit.
 * Changed guards navigation and closing alike: each first runs SaveMsgClick and stops if the mark
 * survives, which means the save failed. UpdateButtons derives the enabled state of Save and the
 * four step buttons from the viewer's current message row and folder row.
 */
#include "tools/vrnmsgedit.h"

#include "components/coollist1.h"
#include "platform/prompts.h"
#include "tools/qwkview.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TVRNEdit *VRNEdit = nullptr;

TVRNEdit::TVRNEdit(TViewVRN &viewer) : QDialog(&viewer), FViewer(viewer)
{
    VRNEdit = this;
    setObjectName(QStringLiteral("VRNEdit"));
    setWindowTitle(QStringLiteral("Edit Message"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(653, 364);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    // Each header field is a read-only label and edit pair; the label goes in the given column and
    // the edit one column to its right, so the two pairs per row use columns 0 to 3.
    auto field = [&](QLineEdit *&edit, const char *name, const char *label, int row, int column) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        fields->addWidget(new QLabel(QString::fromLatin1(label), this), row, column);
        fields->addWidget(edit, row, column + 1);
    };
    field(WhoTo, "WhoTo", "To:", 0, 0);
    field(WhoFrom, "WhoFrom", "From:", 1, 0);
    field(Subject, "Subject", "Subject:", 2, 0);
    field(MsgDate, "MsgDate", "Date:", 0, 2);
    field(Folder, "Folder", "Folder:", 1, 2);
    layout->addLayout(fields);

    MsgEditor = new QPlainTextEdit(this);
    MsgEditor->setObjectName(QStringLiteral("MsgEditor"));
    MsgEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab inserts a tab character into the message instead of moving focus.
    MsgEditor->setTabChangesFocus(false);
    // A fixed-pitch font keeps columned message text aligned; when the named font does not resolve
    // to a fixed-pitch face, the system fixed font is used at the same 13-pixel size.
    QFont font(QStringLiteral("MS LineDraw"));
    font.setPixelSize(13);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(13);
    }
    MsgEditor->setFont(font);
    layout->addWidget(MsgEditor, 1);

    auto *buttons = new QHBoxLayout;
    auto make = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Turning off auto-default keeps a focused button from becoming the dialog's default
        // button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    make(prevfolder, "prevfolder", "Pre&v Folder");
    make(Nextfolder, "Nextfolder", "Ne&xt Folder");
    make(PrevMsg, "PrevMsg", "&Prev Msg");
    make(NextMsg, "NextMsg", "&Next Msg");
    make(SaveMsg, "SaveMsg", "&Save");
    make(CopyMsg, "CopyMsg", "&Copy to clipboard");
    buttons->addStretch(1);
    make(OKBtn, "OKBtn", "OK");
    make(Cancel, "Cancel", "Cancel");
    layout->addLayout(buttons);

    // textChanged also fires for setPlainText, which is why Fill and the step methods raise
    // Loading around the viewer's refill.
    connect(MsgEditor, &QPlainTextEdit::textChanged, this, [this] { MsgEditorChange(); });
    connect(prevfolder, &QPushButton::clicked, this, [this] { prevfolderClick(); });
    connect(Nextfolder, &QPushButton::clicked, this, [this] { NextfolderClick(); });
    connect(PrevMsg, &QPushButton::clicked, this, [this] { PrevMsgClick(); });
    connect(NextMsg, &QPushButton::clicked, this, [this] { NextMsgClick(); });
    connect(SaveMsg, &QPushButton::clicked, this, [this] { SaveMsgClick(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TVRNEdit::~TVRNEdit()
{
    if (VRNEdit == this)
        VRNEdit = nullptr;
}

void TVRNEdit::Fill(const QString &text)
{
    QString lines = text;
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // The previous value is restored rather than cleared, so a Fill that happens inside a step,
    // where Loading is already true, leaves it set until the step clears it.
    const bool was = Loading;
    Loading = true;
    MsgEditor->setPlainText(lines);
    Loading = was;
}

QString TVRNEdit::Text() const
{
    // The raw text keeps a no-break space (byte 0xFF) as it is; plain text would make it a blank.
    QString text = MsgEditor->document()->toRawText();
    // toRawText ends each block with U+2029; mapping it back to a newline gives the viewer
    // ordinary line ends.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TVRNEdit::UpdateButtons()
{
    const TCoolListView &list = *FViewer.MessageLB;
    const QList<int> rows = FViewer.SelectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first();
    const int folder = FViewer.FolderLB->currentRow();
    const bool folderSelected = FViewer.SelectedFolderRecord() >= 0;
    SaveMsg->setEnabled(Changed);
    PrevMsg->setEnabled(row >= 0 && row != 0);
    // Example: with 5 rows and row 4 selected, 4 equals 5 - 1 and Next Msg is disabled; with no
    // selection the row is -1 and both message buttons are off.
    NextMsg->setEnabled(row >= 0 && row != list.Items().Count() - 1);
    prevfolder->setEnabled(folderSelected && folder != 0);
    // With no folder record selected the index counts as -1. So a list of 3 folders enables Next
    // Folder (0 is not 3), row 2 selected disables it (3 equals 3), and an empty list disables it
    // (0 equals 0).
    Nextfolder->setEnabled((folderSelected ? folder : -1) + 1 != FViewer.FolderLB->count());
}

void TVRNEdit::MsgEditorChange()
{
    if (Loading)
        return;
    Changed = true;
    UpdateButtons();
}

void TVRNEdit::stepMessage(int by)
{
    // SaveMsgClick clears Changed both after a successful save and when the user answers No, so on
    // No the edit is dropped and the step goes ahead.
    if (Changed)
        SaveMsgClick();
    if (Changed)
        return; // the save failed: the text stays to be saved again
    TCoolListView &list = *FViewer.MessageLB;
    const QList<int> rows = FViewer.SelectedRows();
    if (rows.isEmpty())
        return;
    // Steps stay inside the list: from row 0 with by -1 the target is -1, and nothing moves.
    const int to = rows.first() + by;
    if (to < 0 || to >= list.Items().Count())
        return;
    // Repaints are held while the selection and scroll position change, so the list redraws once.
    list.setUpdatesEnabled(false);
    list.SelectRow(to);
    list.scrollTo(list.Items().index(to, 0), QAbstractItemView::EnsureVisible);
    list.setUpdatesEnabled(true);
    // Loading stays true across the viewer's refresh, so whatever text it loads into the editor is
    // not taken as an edit.
    Loading = true;
    FViewer.MessageLBClick();
    Loading = false;
}

void TVRNEdit::stepFolder(int by)
{
    if (Changed)
        SaveMsgClick();
    if (Changed)
        return;
    QListWidget &folders = *FViewer.FolderLB;
    // With no folder record selected the start is -1, so Next Folder goes to row 0 and Prev Folder
    // finds -2 and stops.
    const int from = FViewer.SelectedFolderRecord() >= 0 ? folders.currentRow() : -1;
    const int to = from + by;
    if (to < 0 || to >= folders.count())
        return;
    folders.setCurrentRow(to);
    Loading = true;
    FViewer.FolderLBClick();
    Loading = false;
}

void TVRNEdit::PrevMsgClick() { stepMessage(-1); }
void TVRNEdit::NextMsgClick() { stepMessage(1); }
void TVRNEdit::prevfolderClick() { stepFolder(-1); }
void TVRNEdit::NextfolderClick() { stepFolder(1); }

void TVRNEdit::SaveMsgClick()
{
    // The question is asked even when navigation or closing calls this; answering No clears
    // Changed without writing anything.
    if (Prompts().messageBox(QStringLiteral("Save Message"),
                             QStringLiteral("This message has been changed, do you want to save it?"), mtWarning,
                             mbYesNo, mbNone, this) == mbYes) {
        // A failed save keeps the mark: the text is still there to be saved again.
        if (FViewer.SaveMessageText(Text()))
            Changed = false;
    } else {
        Changed = false;
    }
    UpdateButtons();
}

bool TVRNEdit::FormClose()
{
    if (Changed)
        SaveMsgClick();
    if (Changed)
        return false;
    // After a save or a discard, the viewer's message click is replayed.
    FViewer.MessageLBClick();
    return true;
}

void TVRNEdit::done(int result)
{
    // OK, Cancel and the close box all end here, since the close box rejects the dialog. Every way
    // out therefore passes FormClose, which refuses to close while a failed save leaves Changed
    // set.
    if (FormClose())
        QDialog::done(result);
}
