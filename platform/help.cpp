/*
 * Maps help contexts to page files, searches every page for text, and shows pages in one help
 * window. The window is a single instance held by a guarded pointer, built on first use by
 * Instance with its owner. ShowContext and OpenHit load a page into the browser. present then
 * re-parents the window under any active modal dialog, places it on screen when hidden, and raises
 * it. While under a dialog, the window filters that dialog's events and goes back to the next
 * modal dialog or to its owner when the dialog hides or closes.
 */
#include "platform/help.h"

#include "platform/paths.h"
#include "platform/windowframe.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextDocument>
#include <QFile>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <map>

namespace {

// A function-local static, so the map is built once on first use; its keys are ordered, so
// HelpContexts lists them ascending.
const std::map<int, const char *> &contextMap()
{
    static const std::map<int, const char *> map = {
        {1000, "index.html"},      // main window, document windows
        {1014, "didoz.html"},      // multi-file search: Help button
        {1024, "statusbar.html"},  // status panels
        {1025, "statusbar.html"},
        {1026, "statusbar.html"},
        {1027, "statusbar.html"},
        {1069, "config.html"},     // configuration pages
        {1070, "config.html"},
        {1073, "config.html"},
        {1075, "config.html"},
        {1076, "config.html"},
        {1078, "config.html"},
        {1080, "speller.html"},
        {1081, "speller.html"},
        {1142, "results.html"},    // search results window
        {1143, "clipboard.html"},  // private clipboard
        {1162, "charmap.html"},    // special-character picker
        {1171, "markers.html"},    // markers dialog
        {1172, "winmgr.html"},     // window manager
        {1173, "toolbars.html"},   // toolbar builders
        {1174, "tracker.html"},    // file tracker
        {1177, "findreplace.html"},
        {1178, "findreplace.html"},
        {1179, "finder.html"},     // fast file finder
        {1189, "pagesetup.html"},
        {1197, "preview.html"},
        {1302, "didoz.html"},      // multi-file search pages
        {1303, "didoz.html"},
        {1304, "didoz.html"},
        {1305, "didoz.html"},
        {1352, "vrnqwk.html"},     // mail folder viewer
        {1372, "blockfill.html"},
    };
    return map;
}

// Becomes null when the window is destroyed, so Instance then builds a new one.
QPointer<THelpWindow> theWindow;

} // namespace

QString HelpDir()
{
    return QDir(Paths::ShareDir()).absoluteFilePath(QStringLiteral("help"));
}

QString HelpPageOf(int context)
{
    const auto it = contextMap().find(context);
    // An unmapped context gives an empty name, which ShowContext shows as having no page.
    return it == contextMap().end() ? QString() : QString::fromLatin1(it->second);
}

std::vector<THelpHit> HelpSearch(const QString &folder, const QString &key)
{
    std::vector<THelpHit> hits;
    // simplified trims and collapses whitespace, so "  a   b " looks for "a b"; the page text is
    // simplified the same way, so a phrase matches across line breaks.
    const QString wanted = key.simplified();
    if (wanted.isEmpty())
        return hits;
    const QDir dir(folder);
    QStringList files = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    // at throws when HelpContentsContext has no entry; the contents page, when present, is moved
    // to the front of the name-sorted list so it is listed first.
    const QString contents = QString::fromLatin1(contextMap().at(HelpContentsContext));
    if (files.removeOne(contents))
        files.prepend(contents);
    for (const QString &file : files) {
        QFile f(dir.filePath(file));
        // A page that cannot be opened is skipped without notice.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QTextDocument doc;
        // Parsing the HTML makes the search see only the visible text, not tags or attributes.
        doc.setHtml(QString::fromUtf8(f.readAll()));
        if (!doc.toPlainText().simplified().contains(wanted, Qt::CaseInsensitive))
            continue;
        const QString title = doc.metaInformation(QTextDocument::DocumentTitle).simplified();
        // A page without a title is listed by its file name.
        hits.push_back({file, title.isEmpty() ? file : title});
    }
    return hits;
}

std::vector<int> HelpContexts()
{
    std::vector<int> out;
    for (const auto &[context, page] : contextMap())
        out.push_back(context);
    return out;
}

// Under a modal dialog the window is dialog-type, so that the window system keeps it above the
// dialog (a plain top-level window is not marked as belonging to another, and the modal dialog
// would stay over it); beside the owner it is a plain window the owner can be raised above.
static Qt::WindowFlags helpWindowFlags(bool underModal)
{
    return underModal ? Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint : Qt::Window;
}

// FOwner remembers the first parent so rehome can return to it after a modal dialog closes.
THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, helpWindowFlags(false)), FOwner(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Zorvek Edit Help"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("&Find:"), this);
    SearchBox = new QLineEdit(this);
    label->setBuddy(SearchBox);
    bar->addWidget(label);
    bar->addWidget(SearchBox, 1);
    layout->addLayout(bar);
    SearchHits = new QListWidget(this);
    SearchHits->setObjectName(QStringLiteral("SearchHits"));
    SearchHits->setMaximumHeight(120);
    SearchHits->hide();
    layout->addWidget(SearchHits);
    Browser = new QTextBrowser(this);
    Browser->setOpenExternalLinks(false);
    // Page names given to setSource and links between pages resolve in the help folder.
    Browser->setSearchPaths({HelpDir()});
    layout->addWidget(Browser, 1);
    // Enter with a new text searches every page; Enter again finds the next place on the page.
    connect(SearchBox, &QLineEdit::returnPressed, this, [this] {
        // Compared with the simplified text of the last SearchAll, so a change only in spacing
        // still counts as the same search.
        if (SearchBox->text().simplified() == FSearched && !SearchHits->isHidden())
            findNext();
        else
            SearchAll();
    });
    connect(SearchHits, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { OpenHit(SearchHits->row(item)); });
    // Moving through the list with the keys opens each page in turn.
    connect(SearchHits, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            OpenHit(row);
    });
    resize(640, 520);
}

THelpWindow &THelpWindow::Instance(QWidget *owner)
{
    if (!theWindow)
        theWindow = new THelpWindow(owner);
    return *theWindow;
}

THelpWindow *THelpWindow::Existing()
{
    return theWindow.data();
}

void THelpWindow::ShowContext(int context)
{
    Context = context;
    const QString page = HelpPageOf(context);
    const QString file = page.isEmpty() ? QString() : QDir(HelpDir()).absoluteFilePath(page);
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        PageFile = file;
        Browser->setSource(QUrl::fromLocalFile(file));
    } else {
        PageFile.clear();
        Browser->setHtml(QStringLiteral("<h2>No help page</h2><p>There is no help page for topic %1.</p>")
                             .arg(context));
    }
    present();
}

void THelpWindow::ShowSearch(const QString &key)
{
    // The key is only put in the box; the search runs when the user presses Enter.
    ShowContext(HelpContentsContext);
    SearchBox->setText(key);
    SearchBox->setFocus();
}

void THelpWindow::SearchAll()
{
    FSearched = SearchBox->text().simplified();
    // With signals blocked, clearing and filling the list opens no page; setCurrentRow below,
    // after unblocking, then opens the first hit.
    SearchHits->blockSignals(true);
    SearchHits->clear();
    const std::vector<THelpHit> hits = HelpSearch(HelpDir(), FSearched);
    for (const THelpHit &hit : hits) {
        auto *item = new QListWidgetItem(hit.Title, SearchHits);
        item->setData(Qt::UserRole, hit.File);
    }
    if (hits.empty() && !FSearched.isEmpty())
        SearchHits->addItem(QStringLiteral("No page holds \"%1\".").arg(FSearched));
    // The list shows after any non-empty search, even a fruitless one, so the message is seen.
    SearchHits->setVisible(!FSearched.isEmpty());
    SearchHits->blockSignals(false);
    if (!hits.empty()) {
        SearchHits->setCurrentRow(0);
        // Focus returns to the box, so a second Enter steps through the places on the page.
        SearchBox->setFocus();
    }
}

void THelpWindow::OpenHit(int row)
{
    const QListWidgetItem *item = SearchHits->item(row);
    const QString page = item ? item->data(Qt::UserRole).toString() : QString();
    if (page.isEmpty())
        return;
    const QString file = QDir(HelpDir()).absoluteFilePath(page);
    // Context becomes the lowest context whose page is this file, or 0 when no context maps to it.
    Context = 0;
    for (int context : HelpContexts())
        if (HelpPageOf(context) == page) {
            Context = context;
            break;
        }
    PageFile = file;
    Browser->setSource(QUrl::fromLocalFile(file));
    // Searching from the top selects the first place of the key on the page.
    Browser->moveCursor(QTextCursor::Start);
    Browser->find(FSearched);
}

void THelpWindow::findNext()
{
    const QString key = SearchBox->text();
    if (key.isEmpty())
        return;
    // find fails at the end of the page, so the search wraps to the start once.
    if (!Browser->find(key)) {
        // From the top again.
        QTextCursor c = Browser->textCursor();
        c.movePosition(QTextCursor::Start);
        Browser->setTextCursor(c);
        Browser->find(key);
    }
}

void THelpWindow::rehome(QWidget *parent)
{
    // Skipped when the parent is unchanged, since setParent hides the window.
    if (parentWidget() == parent)
        return;
    const bool visible = isVisible();
    // Kept so the window stays where it was across the change of parent.
    const QRect place = geometry();
    // Dialog-type flags only under a parent other than the owner; back under the owner, or with no
    // parent, it is a plain window.
    setParent(parent, helpWindowFlags(parent && parent != FOwner)); // a new parent hides a window
    setGeometry(place);
    if (visible)
        show();
}

void THelpWindow::followModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->window() != this) {
        rehome(modal);
        modal->installEventFilter(this);
    } else if (!modal) {
        // With no modal dialog left, the window returns to its owner.
        rehome(FOwner);
    }
}

bool THelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog that holds the window closes (or goes): back to the next modal one or the owner.
    if (watched == parentWidget() && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        watched->removeEventFilter(this);
        QWidget *next = QApplication::activeModalWidget();
        // The closing dialog may still be reported as the active modal widget, so it is passed
        // over.
        rehome(next && next != watched ? next : FOwner.data());
    }
    return QWidget::eventFilter(watched, event);
}

void THelpWindow::place()
{
    QWidget *asker = parentWidget() ? parentWidget()->window() : nullptr;
    // With no parent the window goes on the primary screen.
    QScreen *screen = asker ? asker->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The window system's frame is known once the window has been shown: until then take the
    // asker's, which has the same decoration.
    QMargins frame = FrameMarginsOf(*this);
    if (frame.isNull() && asker)
        frame = FrameMarginsOf(*asker);
    // The rectangle is worked with as the outer frame, so the window's decoration also stays on
    // screen.
    QRect outer = geometry().marginsAdded(frame);
    // Centred over the asker only the first time; after that the window keeps its place and is
    // only pulled back on screen.
    if (!FPlaced)
        outer.moveCenter(asker ? OuterGeometry(*asker).center() : area.center());
    // Shrinking first keeps the clamp's upper bound at or above its lower; for an area 1920 wide
    // from 0 and a width of 700, a left of 1500 becomes 1920 - 700 = 1220.
    outer.setSize(outer.size().boundedTo(area.size()));
    outer.moveLeft(std::clamp(outer.left(), area.left(), area.right() + 1 - outer.width()));
    outer.moveTop(std::clamp(outer.top(), area.top(), area.bottom() + 1 - outer.height()));
    setGeometry(outer.marginsRemoved(frame));
    FPlaced = true;
}

void THelpWindow::present()
{
    // Re-parenting comes first so that place uses the new parent's screen and frame.
    followModal();
    // Coming up: over the window that asked the first time, and wholly on its screen always.
    if (!isVisible())
        place();
    show();
    raise();
    activateWindow();
}
