// The help window: our own HTML pages, shown at a context number.
//
// The pages live in one absolute place, HelpDir() (the shipped share folder's "help"), and are
// never looked up by a bare name along a search path. HelpPageOf maps every context number the
// program uses to its page; a number without a page, or a page whose file is missing, shows a
// page that says so. Index pages link the others with relative links.
//
// One window for the run (THelpWindow::Instance), made on first use and owned by the window that
// first asked for it (the main window); a top-level window all the same. User-interface thread
// only.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLineEdit;
class QTextBrowser;

// The folder of the help pages.
QString HelpDir();
// The page file name (relative to HelpDir) of a context; empty for an unknown context.
QString HelpPageOf(int context);
// Every context number the map knows.
std::vector<int> HelpContexts();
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
    // The context shown last; the page file shown (empty for the notice).
    int Context = 0;
    QString PageFile;

private:
    void findNext();
    void present();
};
