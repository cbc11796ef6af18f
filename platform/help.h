// The help window: our own HTML pages, shown at a context number.
//
// The pages live in one absolute place, HelpDir() (the shipped share folder's "help"), and are
// never looked up by a bare name along a search path. HelpPageOf maps every context number the
// program uses to its page; a number without a page, or a page whose file is missing, shows a
// page that says so. Index pages link the others with relative links.
//
// One window for the run (THelpWindow::Instance), made on first use and owned by the window that
// first asked for it (the main window); a top-level window all the same, placed wholly on the
// screen. While a modal dialog is open, a window outside it takes no input, so the help window
// then moves under the dialog (the topmost modal one, and kept above it) for as long as that
// dialog is shown, and goes back to its owner after.
//
// The Find box searches every page: Enter lists the pages holding the words (HelpSearch) and
// shows the first one with the words found in it. User-interface thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// The folder of the help pages.
QString HelpDir();
// The page file name (relative to HelpDir) of a context; empty for an unknown context.
QString HelpPageOf(int context);
// Every context number the map knows.
std::vector<int> HelpContexts();
// A page of the help folder that holds a searched text.
struct THelpHit
{
    QString File;  // the page's file name, relative to HelpDir
    QString Title; // its title (the file name when it has none)
    bool operator==(const THelpHit &) const = default;
};
// Every page of folder whose visible text holds key (without case), in file-name order, the
// contents page first. An empty key finds nothing.
std::vector<THelpHit> HelpSearch(const QString &folder, const QString &key);

// The contents page (context 1000).
inline constexpr int HelpContentsContext = 1000;

class THelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // The run's window (made when missing, owned by owner).
    static THelpWindow &Instance(QWidget *owner);
    // The run's window when it exists.
    static THelpWindow *Existing();

    // Shows the page of a context (or the missing-page notice) and brings the window forward.
    void ShowContext(int context);
    // Shows the contents with the search box focused and holding key.
    void ShowSearch(const QString &key);

    QTextBrowser *Browser = nullptr;
    QLineEdit *SearchBox = nullptr;
    QListWidget *SearchHits = nullptr; // the pages the last search found (hidden before one)
    // The context shown last; the page file shown (empty for the notice).
    int Context = 0;
    QString PageFile;

    // Lists the pages holding the Find box's text and shows the first (the Find box's Enter).
    void SearchAll();
    // Shows a listed page with the searched text marked.
    void OpenHit(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void findNext();
    void present();
    // Moves the window under the topmost modal dialog, or back to its owner when none is open.
    void followModal();
    void rehome(QWidget *parent);
    // Sets where the window comes up: centred over the window it belongs to on its first showing,
    // and with its frame inside that window's screen.
    void place();

    QPointer<QWidget> FOwner; // the owner given at making; the window goes back to it
    QString FSearched;         // the text the listed pages hold
    bool FPlaced = false;      // shown once: keeps the place the user left it at
};
