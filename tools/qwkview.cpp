/*
 * Shows a message store's folders and the messages of the selected folder, previews one message,
 * and runs the folder and message commands on that store. FormShow opens a TVrnFolders on the
 * host's folder directory whenever NeedsReload is set. Choosing a folder lists its messages. Each
 * selection change then runs UpdateStatus, Preview and UpdateMessageEditor, so the buttons, the
 * preview and the editor's fields follow the selection. Store calls go through Guarded, which
 * turns a std::exception into an error box. Closing drops the store, sets NeedsReload and packs
 * the folders when AutoPack is ticked.
 */
#include "tools/qwkview.h"

#include "platform/safewrite.h"

#include "components/coollist1.h"
#include "components/listrowdelegate.h"
#include "components/placement.h"
#include "components/toolwindow.h"
#include "components/zorvekvar.h"
#include "config/settings.h"
#include "engine/ansi.h"
#include "platform/prompts.h"
#include "tools/VRNMsgMoveDlg.h"
#include "tools/cp437.h"
#include "tools/listdrag.h"
#include "tools/vrnfolders.h"
#include "tools/vrnmsg.h"
#include "tools/vrnmsgedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor. The destructor clears it only while it still points at that window.
TViewVRN *ViewVRN = nullptr;

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString LockedText = QStringLiteral("The folder file has been locked by VRNQwk or does not exist!");
// The drag format whose data names the list a drag came from; the folder list takes a drag only
// when that data is "MessageLB".
const QString ListMime = QStringLiteral("application/x-zorvek-list");

// Panel 1's sort texts by column: ascending, descending. Sorting by "Number" writes nothing.
const char *const SortTexts[][2] = {
    {"Sort: Date - (0-9)", "Sort: Date - (9-0)"},
    {"Sort: Who To - (A-Z)", "Sort: Who To - (Z-A)"},
    {"Sort: Who From - (A-Z)", "Sort: Who From - (Z-A)"},
    {"Sort: Subject - (A-Z)", "Sort: Subject - (Z-A)"},
    {"Sort: Host - (A-Z)", "Sort: Host - (Z-A)"},
};

// Asks for a 13-pixel fixed-pitch line-drawing font. When the font that resolves is not fixed
// pitch, the system's fixed font at the same pixel size replaces it, so the preview's columns
// still line up.
QFont lineDrawFont()
{
    QFont font(QStringLiteral("MS LineDraw"));
    font.setPixelSize(13);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(13);
    }
    return font;
}

// Buttons are made with autoDefault off, so a focused button does not become the default that
// Return presses.
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Pads with spaces up to width and never cuts. "Bob" at width 33 becomes 3 letters and 30 blanks;
// a 40-byte name stays 40 bytes and pushes the next field right.
QByteArray padded(QByteArray s, int width)
{
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

// The text of a message as the editor and preview show it: lines end in "\n".
QString shownText(const QByteArray &text)
{
    // CR LF pairs become LF before decoding, so each stored line is one shown line; a lone CR is
    // left as it is.
    QByteArray lf = text;
    lf.replace("\r\n", "\n");
    return Cp437ToQString(lf);
}

// The text of an editor or preview, taken without folding (a no-break space stays one), with CR LF
// line ends.
QByteArray storedText(const QString &shown)
{
    QString s = shown;
    // The plain-text editor's raw text separates its lines with U+2029. These become LF first, and
    // every LF becomes CR LF only after encoding, so each line ends in one pair.
    s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QByteArray bytes = QStringToCp437(s);
    bytes.replace("\n", "\r\n");
    return bytes;
}

} // namespace

// ---- texts --------------------------------------------------------------------------------------

QList<QByteArray> MessageHeaderLines(const TVrnHeader &h)
{
    // The left fields are padded to 33 bytes after 6-character labels, so "Msg #", "Conf:" and
    // "Stat:" all start at column 40. The 72-dash rule opens and closes the block.
    const QByteArray rule(72, '-');
    return {
        rule,
        "Date: " + padded(h.Get(Vrn::Date), 33) + "Msg # " + h.Get(Vrn::Number).trimmed(),
        "  To: " + padded(h.Get(Vrn::To), 33) + "Conf: (" + QByteArray::number(h.ConferenceNumber()) + ") ",
        "From: " + padded(h.Get(Vrn::From), 33) + "Stat: " + (h.IsPublic() ? "Public" : "Private"),
        "Subj: " + padded(h.Get(Vrn::Subject), 33),
        rule,
    };
}

// Each header line gets CR LF, and the message's own text follows unchanged, ready to be written
// to a file.
QByteArray MessageViewText(const TVrnHeader &header, const QByteArray &text)
{
    QByteArray out;
    for (const QByteArray &line : MessageHeaderLines(header))
        out += line + "\r\n";
    return out + text;
}

// Decodes the line from CP437, then writes one byte per character, so a printed line keeps its
// width. A character with an ANSI code keeps it. Box-drawing characters become '-' for the two
// horizontals, '|' for the two verticals and '+' for any joint, so "╔═╗" prints as "+-+". Block
// shapes become '#', and anything else becomes '?'.
QByteArray Cp437LineForPrint(const QByteArray &line)
{
    QByteArray out;
    out.reserve(line.size());
    const QString shown = Cp437ToQString(line);
    for (QChar ch : shown) {
        const char16_t u = ch.unicode();
        const int ansi = UnicodeToAnsi(u);
        if (ansi >= 0) {
            out += char(ansi);
        } else if (u >= 0x2500 && u <= 0x257F) {
            // Box lines: horizontal runs, vertical runs, and everything that joins them.
            static const QString horizontal = QStringLiteral("\u2500\u2550");
            static const QString vertical = QStringLiteral("\u2502\u2551");
            out += horizontal.contains(ch) ? '-' : vertical.contains(ch) ? '|' : '+';
        } else if (u >= 0x2580 && u <= 0x25A0) {
            out += '#';
        } else {
            out += '?';
        }
    }
    return out;
}

// The caption is the date. The sub-items are To, From, Subject, Host and the message's block
// number, which ends the row and is read back through NumberColumn.
TListRow VrnListRow(const TVrnMessageRow &r)
{
    TListRow row;
    row.Caption = Cp437ToQString(r.Date);
    // A host field of blanks or NULs names no system.
    const bool noHost = QByteArray(r.Host).replace('\0', ' ').trimmed().isEmpty();
    row.SubItems = {Cp437ToQString(r.To), Cp437ToQString(r.From), Cp437ToQString(r.Subject),
                    noHost ? QStringLiteral("Unknown BBS") : Cp437ToQString(r.Host), QString::number(r.Block)};
    return row;
}

// ---- the form -----------------------------------------------------------------------------------

TViewVRN::TViewVRN(TViewVRNHost &host, QWidget *mainWindow) : TToolWindowFrame(mainWindow), FHost(host)
{
    // The window is reachable through the global from the moment it is built.
    ViewVRN = this;
    setObjectName(QStringLiteral("ViewVRN"));
    setWindowTitle(QStringLiteral("ViewVRN"));
    AddStandardItems(QStringLiteral("VRNQwk Folders"), false, false);

    auto *outer = new QVBoxLayout(Content());
    outer->setContentsMargins(4, 4, 4, 0);
    auto *top = new QHBoxLayout;
    outer->addLayout(top, 1);

    // Folders.
    auto *folders = new QGroupBox(QStringLiteral("Folders:"), Content());
    // The folder column keeps a fixed 180 pixels; the message list takes the rest of the width.
    folders->setFixedWidth(180);
    auto *folderLayout = new QVBoxLayout(folders);
    FolderLB = new QListWidget(folders);
    FolderLB->setObjectName(QStringLiteral("FolderLB"));
    // Drops land on the viewport. Its event filter decides what is accepted and starts the move.
    FolderLB->setAcceptDrops(true);
    FolderLB->viewport()->setAcceptDrops(true);
    FolderLB->viewport()->installEventFilter(this);
    folderLayout->addWidget(FolderLB, 1);
    auto *folderButtons = new QHBoxLayout;
    AddBtn = button(folders, "AddBtn", "&Add");
    EditBtn = button(folders, "EditBtn", "&Edit");
    DelFldBtn = button(folders, "DelFldBtn", "De&lete");
    for (QPushButton *b : {AddBtn, EditBtn, DelFldBtn}) {
        b->setMinimumWidth(0);
        folderButtons->addWidget(b);
    }
    folderLayout->addLayout(folderButtons);
    top->addWidget(folders);

    // Messages.
    auto *messages = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("Messages:"), Content());
    messages->addWidget(label);
    MessageLB = new TCoolListView(Content());
    MessageLB->setObjectName(QStringLiteral("MessageLB"));
    MessageLB->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MessageLB->setIconSize(QSize(0, 0)); // no icons: the texts start at the cell's edge
    MessageLB->setUniformRowHeights(true);
    MessageLB->AutoSort = true;
    MessageLB->Items().SetColumns({QStringLiteral("Date:"), QStringLiteral("To:"), QStringLiteral("From:"),
                                   QStringLiteral("Subject:"), QStringLiteral("Host:"), QStringLiteral("Number")});
    MessageLB->Items().SetHeaderAlignment(NumberColumn, Qt::AlignRight);
    // The sub-item that holds a message's number is SubItems[NumberColumn - 1], because column 0
    // is the row's caption.
    auto *rows = new TListRowDelegate(NumberColumn, MessageLB);
    rows->LowerCase = false;
    MessageLB->setItemDelegate(rows);
    // Only the first five columns get widths; the Number column keeps the list's default.
    const int widths[] = {75, 165, 165, 175, 100};
    for (int i = 0; i < 5; ++i)
        MessageLB->setColumnWidth(i, widths[i]);
    label->setBuddy(MessageLB);
    messages->addWidget(MessageLB, 1);
    top->addLayout(messages, 1);

    // The buttons below the lists; Close, Help and AutoPack at the right.
    auto *buttons = new QHBoxLayout;
    ViewBtn = button(Content(), "ViewBtn", "&View in Zorvek");
    PrintBtn = button(Content(), "PrintBtn", "&Print");
    MoveBtn = button(Content(), "MoveBtn", "&Move");
    Editmsgbtn = button(Content(), "Editmsgbtn", "E&dit");
    DelMsgBtn = button(Content(), "DelMsgBtn", "&Delete");
    CopyClip = button(Content(), "CopyClip", "&Copy to Clipboard");
    for (QPushButton *b : {ViewBtn, PrintBtn, MoveBtn, Editmsgbtn, DelMsgBtn, CopyClip})
        buttons->addWidget(b);
    buttons->addStretch(1);
    PackIt = new QCheckBox(QStringLiteral("AutoPack"), Content());
    PackIt->setObjectName(QStringLiteral("PackIt"));
    Readbtn = button(Content(), "Readbtn", "Help");
    Button1 = button(Content(), "Button1", "Close");
    buttons->addWidget(PackIt);
    buttons->addWidget(Readbtn);
    buttons->addWidget(Button1);
    outer->addLayout(buttons);

    auto *preview = new QGroupBox(QStringLiteral("Preview:"), Content());
    auto *previewLayout = new QVBoxLayout(preview);
    MessageText = new QPlainTextEdit(preview);
    MessageText->setObjectName(QStringLiteral("MessageText"));
    MessageText->setReadOnly(true);
    MessageText->setLineWrapMode(QPlainTextEdit::NoWrap);
    MessageText->setFont(lineDrawFont());
    previewLayout->addWidget(MessageText);
    outer->addWidget(preview, 1);

    VRNStatus = new TStatusPanels(Content());
    VRNStatus->setObjectName(QStringLiteral("VRNStatus"));
    VRNStatus->AddPanel(300);
    VRNStatus->AddPanel(210);
    outer->addWidget(VRNStatus);

    // Each button runs its member function through a lambda that copies the pointer. The View
    // button runs the same command as a double click in the message list.
    const std::pair<QPushButton *, void (TViewVRN::*)()> clicks[] = {
        {AddBtn, &TViewVRN::AddBtnClick},         {EditBtn, &TViewVRN::EditBtnClick},
        {DelFldBtn, &TViewVRN::DelFldBtnClick},   {ViewBtn, &TViewVRN::MessageLBDblClick},
        {PrintBtn, &TViewVRN::PrintBtnClick},     {MoveBtn, &TViewVRN::MoveBtnClick},
        {Editmsgbtn, &TViewVRN::EditmsgbtnClick}, {DelMsgBtn, &TViewVRN::DelMsgBtnClick},
        {CopyClip, &TViewVRN::CopyClipClick},     {Button1, &TViewVRN::Button1Click},
        {Readbtn, &TViewVRN::ReadbtnClick},
    };
    for (const auto &[b, click] : clicks)
        connect(b, &QPushButton::clicked, this, [this, click = click] { (this->*click)(); });
    connect(PackIt, &QCheckBox::clicked, this, [this] { PackItClick(); });
    // A click or a key in the list; the program's own moves list the messages themselves. A click
    // makes the row current before it selects it: the messages are listed once it is selected.
    connect(FolderLB, &QListWidget::itemSelectionChanged, this, [this] {
        if (FolderLB->hasFocus())
            FolderLBClick();
    });
    MessageLB->OnDblClick = [this] { MessageLBDblClick(); };
    MessageLB->OnAfterSort = [this] { MessageLBAfterSort(); };
    // The viewport sees mouse releases; the list itself sees keys and focus loss. eventFilter uses
    // both to preview after a click or a key.
    MessageLB->viewport()->installEventFilter(this);
    MessageLB->installEventFilter(this);
    EnableListDrag(*MessageLB);

    // The form sees F1 before any of its controls.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { ReadbtnClick(); });

    // FormCreate.
    PackIt->setChecked(VRNPackOnExit);
    MessageLB->LastSortColumn = 0;
    MessageLB->SortAscending = true;
    NeedsReload = true;
    FolderLB->setFocus();
    // No store is open yet, so the status reads "Folders:  0" and Add stays disabled.
    UpdateStatus();
    // The form's client size, or what this system's fonts need for the buttons' row.
    const QSize client = QSize(599, 422).expandedTo(Content()->layout()->sizeHint());
    resize(client + QSize(2 * FrameWidth(), CaptionHeight + 2 * FrameWidth()));
}

TViewVRN::~TViewVRN()
{
    // The change callback goes before the rows, so emptying the list does not call back into a
    // window that is being destroyed.
    MessageLB->OnChange = nullptr;
    MessageLB->Items().Clear();
    if (ViewVRN == this)
        ViewVRN = nullptr;
}

// Runs the step. A std::exception ends it: one override-cursor level is restored so a wait cursor
// does not stay over the box, and the exception's text is shown as an error. Other exception types
// pass through.
void TViewVRN::Guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        Prompts().messageBox(QCoreApplication::applicationName(), QString::fromLocal8Bit(e.what()), mtError, mbOK,
                             mbNone, this);
    }
}

// ---- form events --------------------------------------------------------------------------------

void TViewVRN::showEvent(QShowEvent *event)
{
    // Its first showing centres it on the screen of the main window; later ones keep where the
    // user left it.
    if (!event->spontaneous() && !FPlaced) {
        FPlaced = true;
        const QWidget *owner = MainForm();
        // Without a main form, or when its screen is unknown, the primary screen is used. With no
        // screen at all the window stays where it is.
        const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(PlaceFrame(nullptr, {screen->availableGeometry()}, frameGeometry().size()).topLeft());
    }
    TToolWindowFrame::showEvent(event);
    // Spontaneous shows, such as a restore through the window system, do not reload the lists.
    if (!event->spontaneous())
        FormShow();
}

void TViewVRN::closeEvent(QCloseEvent *event)
{
    // FormCloseQuery returns nothing, so a close is never refused.
    FormCloseQuery();
    event->accept();
}

void TViewVRN::changeEvent(QEvent *event)
{
    TToolWindowFrame::changeEvent(event);
    // Only gains of activation go on; losing activation and other changes stop here.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // The warning's own closing gives the activation back: that one does not show it again.
    if (FSuppressActivate) {
        FSuppressActivate = false;
        return;
    }
    // Deferred, and checked again, so an activation that is gone before the event loop runs shows
    // no warning.
    QTimer::singleShot(0, this, [this] {
        if (isActiveWindow())
            FormActivate();
    });
}

void TViewVRN::FormShow()
{
    // Runs only after construction or a close. Showing the window again while it still holds its
    // store keeps the lists as they are.
    if (!NeedsReload)
        return;
    PackIt->setChecked(VRNPackOnExit);
    FolderLB->clear();
    MessageLB->Items().Clear();
    MessageText->clear();
    FStore = std::make_unique<TVrnFolders>(FHost.FolderDir());
    // When the store cannot be opened it is dropped. The warning then shows, and the status counts
    // zero folders with Add disabled.
    if (!FStore->Open()) {
        FStore.reset();
        Prompts().messageBox(ErrorTitle, LockedText, mtWarning, mbOK, mbNone, this);
        UpdateStatus();
        return;
    }
    Guarded([this] {
        listFolders();
        if (FolderLB->count() == 0) {
            UpdateStatus();
            return;
        }
        // The first folder becomes current before listMessages, which reads the selected folder's
        // record. This move is the program's own, so the selection handler does not list the
        // messages a second time.
        FolderLB->setCurrentRow(0);
        listMessages();
        selectRow(0);
        // The status is updated before the preview, so a message box raised by the preview shows
        // over the new count.
        UpdateStatus();
        Preview();
        UpdateStatus();
        // Cleared only when at least one folder exists and every step succeeded. A store without
        // folders, or a step that failed, loads again on the next show.
        NeedsReload = false;
    });
    // Whatever failed above, the status counts what the lists hold.
    UpdateStatus();
}

void TViewVRN::FormActivate()
{
    // When VRNMsg is set, no warning shows.
    if (VRNMsg)
        return;
    TVRNMsgDlg warning(this);
    Prompts().execModal(warning);
    // The activation that comes back when the warning closes is swallowed. The flag clears after
    // 250 ms anyway, so it does not swallow a later, real activation when that return never comes.
    FSuppressActivate = true;
    QTimer::singleShot(250, this, [this] { FSuppressActivate = false; });
}

void TViewVRN::FormCloseQuery()
{
    // The store is dropped before packing, which opens its own TVrnFolders on the same folder
    // directory. NeedsReload makes the next show open the store again.
    FStore.reset();
    NeedsReload = true;
    if (PackIt->isChecked())
        PackFolders();
}

bool TViewVRN::PackFolders()
{
    bool packed = false;
    Guarded([&] {
        bool ok = false;
        const QString daysText = FHost.DaysToKeep();
        // The days to keep are the host's text, trimmed. Text that is not an integer raises an
        // error that Guarded shows, and then nothing is packed.
        const int days = daysText.trimmed().toInt(&ok);
        if (!ok)
            throw std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(daysText).toStdString());
        TVrnFolders store(FHost.FolderDir());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored on every way out of the pack, thrown errors included.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        switch (store.Pack(FHost.AutoSaveFolder(), days, QDate::currentDate())) {
        case TVrnFolders::TPackResult::Packed:
            packed = true;
            break;
        case TVrnFolders::TPackResult::InUse:
            Prompts().messageBox(ErrorTitle,
                                 QStringLiteral("Cannot pack folders ... file is in use!\n\rPlease close the program "
                                                "using the folders and try again.\n\rPacking will be skipped this "
                                                "time!"),
                                 mtWarning, mbOK, mbNone, this);
            break;
        case TVrnFolders::TPackResult::CreateFailed:
            Prompts().messageBox(ErrorTitle, QStringLiteral("There was an error packing your folder database."),
                                 mtError, mbOK, mbNone, this);
            break;
        case TVrnFolders::TPackResult::Damaged:
            // Nothing was changed; the user learns which message and that the files are as they were.
            Prompts().messageBox(ErrorTitle,
                                 store.LastPackDamage()
                                     + QStringLiteral("\n\rThe folders were not packed; the folder files are "
                                                      "as they were.\n\rPacking will be skipped this time!"),
                                 mtWarning, mbOK, mbNone, this);
            break;
        }
    });
    // True only for Packed. Every other outcome returns false, with its own box already shown.
    return packed;
}

// ---- lists --------------------------------------------------------------------------------------

void TViewVRN::insertFolder(const QString &name, int record, bool select)
{
    // Finds the first name that sorts after the new one, ignoring case, so equal names go after
    // the names already there. With "Alpha" and "beta" in the list, "Beta" lands at index 2.
    int at = 0;
    while (at < FolderLB->count() && FolderLB->item(at)->text().compare(name, Qt::CaseInsensitive) <= 0)
        ++at;
    auto *item = new QListWidgetItem(name);
    // The row keeps the folder's record, which SelectedFolderRecord reads back.
    item->setData(Qt::UserRole, record);
    FolderLB->insertItem(at, item);
    if (select)
        FolderLB->setCurrentRow(at);
}

void TViewVRN::listFolders()
{
    // Only active folders are listed. Each insert keeps the list sorted, whatever order the store
    // returns.
    for (const TVrnFolder &f : FStore->Folders())
        if (f.Active)
            insertFolder(Cp437ToQString(f.Name), f.Record, false);
}

int TViewVRN::SelectedFolderRecord() const
{
    const QListWidgetItem *item = FolderLB->currentItem();
    // -1 when there is no current row, or when the current row is not selected. Callers treat -1
    // as "no folder".
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

qint32 TViewVRN::folderIdOf(int record)
{
    // List rows hold records, but messages are fetched by a folder's Id, which this looks up.
    return FStore->Folder(record).Id;
}

void TViewVRN::listMessages()
{
    TCoolListModel &items = MessageLB->Items();
    // Painting stays off while the rows are replaced, and all rows go in through one AddRows call.
    MessageLB->setUpdatesEnabled(false);
    items.Clear();
    const int record = SelectedFolderRecord();
    if (FStore && record > 0) {
        QList<TListRow> rows;
        for (const TVrnMessageRow &r : FStore->Messages(folderIdOf(record)))
            rows << VrnListRow(r);
        items.AddRows(rows);
    }
    MessageLB->setUpdatesEnabled(true);
}

void TViewVRN::selectRow(int row)
{
    // An index outside the list is ignored, so an empty folder is left with no selection.
    if (row >= 0 && row < MessageLB->Items().Count())
        MessageLB->SelectRow(row);
}

QList<int> TViewVRN::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : MessageLB->selectionModel()->selectedRows())
        rows << index.row();
    // Ascending order matters. SelectedNumbers returns its numbers in the same order, so
    // numbers[i] belongs to rows[i], and DelMsgBtnClick's removal from the bottom and its index
    // arithmetic both rely on this.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<qint32> TViewVRN::SelectedNumbers() const
{
    QList<qint32> numbers;
    for (int r : SelectedRows())
        numbers << MessageLB->Items().CellText(r, NumberColumn).toInt();
    return numbers;
}

void TViewVRN::FolderLBClick()
{
    // The wait cursor covers listing and sorting the folder's messages and is restored after the
    // preview.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Guarded([this] {
        listMessages();
        MessageLB->Resort();
        selectRow(0);
    });
    // The status first: a message box of the preview then shows over the new folder's count.
    UpdateStatus();
    Preview();
    UpdateStatus();
    QApplication::restoreOverrideCursor();
}

void TViewVRN::MessageLBClick()
{
    // The status first: a message box of the preview then shows over the list's own count.
    UpdateStatus();
    Preview();
    UpdateStatus();
}

void TViewVRN::Preview()
{
    const QList<qint32> numbers = SelectedNumbers();
    MessageText->clear();
    // The preview fills only when exactly one message is selected. A failed read leaves it empty,
    // and the editor's fields are still updated after.
    if (numbers.size() == 1 && FStore)
        Guarded([&] { MessageText->setPlainText(shownText(FStore->MessageText(numbers.first()))); });
    UpdateMessageEditor();
}

void TViewVRN::UpdateMessageEditor()
{
    if (!VRNEdit)
        new TVRNEdit(*this);
    TVRNEdit &ed = *VRNEdit;
    const QList<int> rows = SelectedRows();
    // With no selection, the editor's text is emptied only while Loading is set. Its header fields
    // are always cleared.
    if (rows.isEmpty()) {
        if (ed.Loading)
            ed.Fill(QString());
        for (QLineEdit *e : {ed.WhoTo, ed.WhoFrom, ed.Subject, ed.MsgDate, ed.Folder})
            e->clear();
        ed.UpdateButtons();
        return;
    }
    // Loading is set only by EditmsgbtnClick around this call. Ordinary selection changes
    // therefore refresh the header fields but leave the editor's text as it is.
    if (ed.Loading)
        ed.Fill(MessageText->document()->toRawText());
    ed.Changed = false;
    ed.UpdateButtons();
    if (!FStore)
        return;
    Guarded([&] {
        // The fields come from the first selected row, also when several are selected. A date "D"
        // and time "T" are shown as "D @ T".
        const TVrnHeader h = FStore->Header(MessageLB->Items().CellText(rows.first(), NumberColumn).toInt());
        ed.WhoTo->setText(Cp437ToQString(h.Get(Vrn::To).trimmed()));
        ed.WhoFrom->setText(Cp437ToQString(h.Get(Vrn::From).trimmed()));
        ed.Subject->setText(Cp437ToQString(h.Get(Vrn::Subject).trimmed()));
        ed.MsgDate->setText(Cp437ToQString(h.Get(Vrn::Date).trimmed() + " @ " + h.Get(Vrn::Time).trimmed()));
        const QListWidgetItem *folder = SelectedFolderRecord() >= 0 ? FolderLB->currentItem() : nullptr;
        ed.Folder->setText(folder ? folder->text() : QString());
    });
}

void TViewVRN::UpdateStatus()
{
    const bool haveFolder = SelectedFolderRecord() >= 0;
    // With 3 folders and 12 messages in the selected folder this reads "Folders:  3     Messages
    // In Selected Folder:  12". The message count shows only while a folder is selected.
    QString status = QStringLiteral("Folders:  ") + QString::number(FolderLB->count());
    if (haveFolder)
        status += QStringLiteral("     Messages In Selected Folder:  ") + QString::number(MessageLB->Items().Count());
    VRNStatus->Panel(0)->setText(status);

    EditBtn->setEnabled(haveFolder);
    DelFldBtn->setEnabled(haveFolder);
    AddBtn->setEnabled(FStore != nullptr);
    const int selected = int(SelectedRows().size());
    // View, Move and Delete need at least one selected message. Print, Edit and Copy need exactly
    // one.
    for (QPushButton *b : {ViewBtn, MoveBtn, DelMsgBtn})
        b->setEnabled(selected > 0);
    for (QPushButton *b : {PrintBtn, Editmsgbtn, CopyClip})
        b->setEnabled(selected == 1);

    // Every status update also re-sorts the list and rewrites the sort text in panel 1.
    MessageLB->Resort();
    MessageLBAfterSort();
}

void TViewVRN::MessageLBAfterSort()
{
    ShowSortText(VRNStatus->Panel(1), *MessageLB, SortTexts, int(std::size(SortTexts)));
}

bool TViewVRN::eventFilter(QObject *watched, QEvent *event)
{
    // Drag events are consumed here (true), so the folder list's own drag handling never runs for
    // them.
    if (watched == FolderLB->viewport()) {
        // Message rows dropped on the folders run the move, whatever folder is under the pointer.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *e = static_cast<QDropEvent *>(event);
            if (e->mimeData()->data(ListMime) == "MessageLB")
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *e = static_cast<QDropEvent *>(event);
            // A drop without the message list's data is left to the folder list.
            if (e->mimeData()->data(ListMime) != "MessageLB")
                return false;
            e->acceptProposedAction();
            // Deferred, so the drop and the drag that sent it finish before the move dialog's
            // modal loop starts.
            QTimer::singleShot(0, this, [this] { MoveBtnClick(); });
            return true;
        }
        return false;
    }
    if (watched == MessageLB->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Deferred until the list has handled the release, so Preview reads the selection that the
        // release leaves. False lets the list still see the release.
        QTimer::singleShot(0, this, [this] { MessageLBClick(); });
        return false;
    }
    if (watched == MessageLB) {
        // A key released in the list previews, when the list had its press too: the press of a
        // key that closed a message box (Return, Escape) was the box's, and its release alone must
        // not preview the same message again and bring the box back.
        switch (event->type()) {
        case QEvent::KeyPress:
            FKeysDown.insert(static_cast<QKeyEvent *>(event)->key());
            break;
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A held key repeats as release and press; the last release ends it.
            const bool pressedHere =
                key->isAutoRepeat() ? FKeysDown.contains(key->key()) : FKeysDown.remove(key->key());
            if (pressedHere)
                MessageLBClick();
            return false;
        }
        case QEvent::FocusOut:
            // A key pressed here and released in another window is forgotten, so its release never
            // counts later.
            FKeysDown.clear();
            break;
        default:
            break;
        }
    }
    return TToolWindowFrame::eventFilter(watched, event);
}

// ---- commands -----------------------------------------------------------------------------------

void TViewVRN::MessageLBDblClick()
{
    if (!FStore)
        return;
    // Each selected message gets its own temporary file with the header lines and its own Guarded
    // step. One failed write shows its error, and the other messages still open.
    for (qint32 block : SelectedNumbers()) {
        Guarded([&] {
            const TVrnHeader h = FStore->Header(block);
            const QByteArray text = MessageViewText(h, FStore->MessageText(block));
            const QString name = NewTempFileName();
            QString error;
            if (!WriteFileSafely(name, text, &error))
                throw EVrnError(error.toStdString());
            FHost.LoadAFile(name);
        });
    }
    UpdateStatus();
}

void TViewVRN::PrintBtnClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1 || !FStore)
        return;
    FHost.PlaySystemSound(210);
    Guarded([&] {
        const TVrnHeader h = FStore->Header(MessageLB->Items().CellText(rows.first(), NumberColumn).toInt());
        QList<QByteArray> lines;
        for (const QByteArray &line : MessageHeaderLines(h))
            lines << Cp437LineForPrint(line);
        lines << QByteArray();
        // The body printed is the preview's text, converted back to CP437, not a fresh read from
        // the store. The title names the message's From column.
        const QStringList shown = MessageText->document()->toRawText().split(QChar::ParagraphSeparator);
        for (const QString &line : shown)
            lines << Cp437LineForPrint(QStringToCp437(line));
        FHost.PrintLines(lines, QStringLiteral("ZorvekEdit - Message from ")
                                    + MessageLB->Items().CellText(rows.first(), 2));
    });
}

void TViewVRN::CopyClipClick()
{
    if (MessageText->textCursor().hasSelection()) {
        MessageText->copy();
        return;
    }
    // The whole preview: its text has no end mark to leave out.
    QTextCursor all(MessageText->document());
    // Everything is selected and copied, then the cursor goes back to the start, so no visible
    // selection is left behind.
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    MessageText->setTextCursor(all);
    MessageText->copy();
    QTextCursor start(MessageText->document());
    MessageText->setTextCursor(start);
}

void TViewVRN::MoveBtnClick()
{
    const QList<qint32> numbers = SelectedNumbers();
    if (numbers.isEmpty() || !FStore)
        return;
    if (!MsgMoveDlg)
        new TMsgMoveDlg(this);
    TMsgMoveDlg &dlg = *MsgMoveDlg;
    bool ready = false;
    Guarded([&] {
        dlg.Folderlist->clear();
        for (const TVrnFolder &f : FStore->Folders())
            if (f.Active)
                dlg.AddFolder(Cp437ToQString(f.Name), f.Id);
        // The folder of the first selected message is preselected. An Id the dialog does not list
        // gives -1, which leaves no choice and an empty current-folder field.
        const int own = dlg.IndexOfId(FStore->FolderOfMessage(numbers.first()));
        dlg.Folderlist->setCurrentIndex(own);
        dlg.MsgFolder->setText(own >= 0 ? dlg.Folderlist->itemText(own) : QString());
        if (numbers.size() == 1) {
            const TVrnHeader h = FStore->Header(numbers.first());
            dlg.MsgTo->setText(Cp437ToQString(h.Get(Vrn::To).trimmed()));
            dlg.MsgFrom->setText(Cp437ToQString(h.Get(Vrn::From).trimmed()));
            dlg.MsgSubject->setText(Cp437ToQString(h.Get(Vrn::Subject).trimmed()));
        } else {
            dlg.MsgTo->setText(QStringLiteral("Multiple"));
            dlg.MsgFrom->setText(QStringLiteral("Multiple"));
            // Three selected messages read "3 messages selected".
            dlg.MsgSubject->setText(QString::number(numbers.size()) + QStringLiteral(" messages selected"));
        }
        ready = true;
    });
    // The move needs the filling to have succeeded, an accepted dialog, a chosen folder and a
    // store that is still open. A close while the dialog was up drops the store.
    if (!ready || Prompts().execModal(dlg) != QDialog::Accepted || dlg.ChosenId() < 0 || !FStore)
        return;
    Guarded([&] { FStore->MoveMessages(dlg.ChosenId(), numbers); });
    // The folder's messages are listed again whether or not the move succeeded, so the list shows
    // what the store holds.
    FolderLBClick();
}

void TViewVRN::DelMsgBtnClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        Prompts().messageBox(ErrorTitle, QStringLiteral("There is no message selected to delete..."), mtError, mbOK,
                             mbNone, this);
        return;
    }
    const QString question =
        rows.size() > 1
            ? QStringLiteral("Are you sure you want to delete all %1 selected messages?").arg(rows.size())
            : QStringLiteral("Are you sure you want to delete the selected message?");
    if (Prompts().messageBox(QStringLiteral("Delete Message"), question, mtWarning, mbYesNo, mbNone, this) != mbYes)
        return;
    if (!FStore)
        return;
    const QList<qint32> numbers = SelectedNumbers();
    TCoolListModel &items = MessageLB->Items();
    Guarded([&] {
        // From the bottom up, so that the rows still to go keep their places.
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            FStore->DeleteMessage(numbers[i]);
            items.RemoveRow(rows[i]);
            MessageText->clear();
        }
    });
    // The place the last removed row had once the rows before it were gone, or the new last row.
    const int last = rows.last() - (int(rows.size()) - 1);
    if (items.Count() > 0)
        MessageLB->SelectRow(std::min(last, items.Count() - 1));
    Preview();
    UpdateStatus();
}

void TViewVRN::AddBtnClick()
{
    if (!FStore)
        return;
    QString name;
    if (!Prompts().inputQuery(QStringLiteral("Add Folder"), QStringLiteral("Enter a name for the new folder:"), name,
                              this))
        return;
    Guarded([&] {
        // The name is stored as CP437 cut to FolderNameMax bytes, and the list shows those stored
        // bytes decoded, so it matches what the store holds.
        const QByteArray stored = QStringToCp437(name).left(Vrn::FolderNameMax);
        const int record = FStore->AddFolder(stored);
        insertFolder(Cp437ToQString(stored), record, false);
    });
    Preview();
    UpdateStatus();
}

void TViewVRN::EditBtnClick()
{
    const int record = SelectedFolderRecord();
    if (record < 0 || !FStore) {
        Prompts().messageBox(ErrorTitle, QStringLiteral("There is no folder selected to edit!"), mtError, mbOK,
                             mbNone, this);
        return;
    }
    QString name = FolderLB->currentItem()->text();
    if (!Prompts().inputQuery(QStringLiteral("Edit Folder"), QStringLiteral("Enter a new name for the folder:"), name,
                              this))
        return;
    Guarded([&] {
        const QByteArray stored = QStringToCp437(name).left(Vrn::FolderNameMax);
        FStore->RenameFolder(record, stored);
        // The renamed folder is taken out and put back at its sorted place, then selected again.
        delete FolderLB->takeItem(FolderLB->currentRow());
        insertFolder(Cp437ToQString(stored), record, true);
    });
    Preview();
    UpdateStatus();
}

void TViewVRN::DelFldBtnClick()
{
    const int record = SelectedFolderRecord();
    if (record < 0 || !FStore) {
        Prompts().messageBox(ErrorTitle, QStringLiteral("There is no folder selected to delete..."), mtError, mbOK,
                             mbNone, this);
        return;
    }
    const QString question = QStringLiteral("Are you sure you want to delete the folder ") +
                             FolderLB->currentItem()->text() + QStringLiteral("\n\r") +
                             QStringLiteral("and all of the messages it contains?");
    if (Prompts().messageBox(QStringLiteral("Delete Folder"), question, mtWarning, mbYesNo, mbNone, this) != mbYes)
        return;
    Guarded([&] {
        FStore->DeleteFolder(record);
        delete FolderLB->takeItem(FolderLB->currentRow());
        MessageLB->Items().Clear();
        // After a delete the first remaining folder becomes current, and its messages are listed.
        if (FolderLB->count() > 0) {
            FolderLB->setCurrentRow(0);
            listMessages();
            MessageLB->Resort();
            selectRow(0);
        }
    });
    UpdateStatus();
    Preview();
}

void TViewVRN::EditmsgbtnClick()
{
    if (SelectedRows().size() != 1)
        return;
    if (!VRNEdit)
        new TVRNEdit(*this);
    // Set only for this call, so the editor takes the preview's text now and not on later
    // selection changes.
    VRNEdit->Loading = true;
    UpdateMessageEditor();
    VRNEdit->Loading = false;
    Prompts().execModal(*VRNEdit);
}

bool TViewVRN::SaveMessageText(const QString &text)
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1 || !FStore)
        return false;
    bool saved = false;
    Guarded([&] {
        const qint32 block = MessageLB->Items().CellText(rows.first(), NumberColumn).toInt();
        try {
            // Replacing the text gives the message a new block number. It goes into the row's
            // Number cell, so later reads by number find the new text.
            const qint32 fresh = FStore->ReplaceText(block, storedText(text));
            TListRow row = MessageLB->Items().Row(rows.first());
            row.SubItems[NumberColumn - 1] = QString::number(fresh);
            MessageLB->Items().SetRow(rows.first(), row);
            saved = true;
        } catch (...) {
            // The save may have gone as far as pointing the index at the new text. The rows are
            // read again: the message keeps its place in the index, so the same sorted position
            // finds it, under whichever header the index now names.
            const int at = rows.first();
            listMessages();
            MessageLB->Resort();
            selectRow(std::min(at, MessageLB->Items().Count() - 1));
            // The rethrown error reaches Guarded, which shows it. saved stays false.
            throw;
        }
    });
    return saved;
}

void TViewVRN::PackItClick()
{
    // Stored as soon as the box is clicked; the next reload sets the box back from this value.
    VRNPackOnExit = PackIt->isChecked();
}

void TViewVRN::Button1Click()
{
    // Goes through closeEvent, which runs FormCloseQuery.
    close();
}

void TViewVRN::ReadbtnClick()
{
    // Help shows only when a ToolWindowHelp handler is set; otherwise F1 and the Help button do
    // nothing.
    if (ToolWindowHelp)
        ToolWindowHelp(HelpContextNumber, this);
}
