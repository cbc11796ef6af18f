/*
 * Connects a background search to the main window. TSearchIndicator's TSearchHost overrides show
 * and hide Panel8 with the animated logo and Panel9 with the results picture, set tool tips and
 * play the bark. Mouse input on those widgets reaches eventFilter, which turns it into pause,
 * resume and stop requests or into showing the results. The search's state is read from globals
 * kept elsewhere (BGSearch, PowerFinder, SearchResults, PFSearching). InstallSearchCommands makes
 * the indicator before the search dialogs, makes it the SearchHost and chains its handlers onto
 * the main window's hooks.
 */
#include "mainwin/searchcmds.h"

#include "components/Animate.h"
#include "components/zorres.h"
#include "config/settings.h"
#include "mainwin/menustate.h"
#include "mainwin/zoreditm.h"
#include "platform/prompts.h"
#include "platform/sound.h"
#include "tools/filefinddlg.h"
#include "tools/notfound.h"
#include "tools/search/resultssink.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QCheckBox>
#include <QStatusBar>
#include <QStyle>

TSearchIndicator *SearchIndicator = nullptr;

namespace {

const QString StopHint = QStringLiteral("Stop|Stop current search");

QAction *popupItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

TSearchIndicator::TSearchIndicator(TMainForm &form) : QObject(&form), Form(form)
{
    setObjectName(QStringLiteral("SearchIndicator"));
    zorvekanim = new TAnimated(form.Panel8);
    zorvekanim->setObjectName(QStringLiteral("zorvekanim"));
    zorvekanim->setGeometry(3, 3, 32, 32);
    zorvekanim->setFrameCount(9);
    zorvekanim->setInterval(100);
    zorvekanim->setTransparentColor(QColor(0, 0, 255));
    Image1 = new QLabel(form.Panel9);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(3, 3, 32, 32);
    // Their panels show only while a search runs: the pictures are read after the first paint,
    // the first of the things made then.
    form.MakeDialog([this] { loadPictures(); });
    for (QWidget *w : {static_cast<QWidget *>(zorvekanim), static_cast<QWidget *>(Image1),
                       static_cast<QWidget *>(form.Panel8), static_cast<QWidget *>(form.Panel9)})
        w->installEventFilter(this);

    PFPopup = new QMenu(&form);
    PFPopup->setObjectName(QStringLiteral("PFPopup"));
    Pause1 = popupItem(PFPopup, "Pause1", "&Pause search");
    Stop1 = popupItem(PFPopup, "Stop1", "&Stop search");
    Resume1 = popupItem(PFPopup, "Resume1", "&Resume search");
    connect(PFPopup, &QMenu::aboutToShow, this, [this] { PFPopupPopup(); });
    connect(Pause1, &QAction::triggered, this, [this] { Pause1Click(); });
    connect(Stop1, &QAction::triggered, this, [this] { Stop1Click(); });
    connect(Resume1, &QAction::triggered, this, [this] { Resume1Click(); });

    // Each bark makes a new TResourceLib and assigns it to BarkLib, which destroys the previous
    // one, so a library lives until the next bark.
    BarkSound = [this] {
        BarkLib = std::make_unique<TResourceLib>();
        PlaySound(BarkLib->SoundName(QStringLiteral("BARKSOUND")));
    };
    PrepareBarkSound = [this] {
        if (!BarkLib)
            BarkLib = std::make_unique<TResourceLib>();
        PrepareSound(BarkLib->SoundName(QStringLiteral("BARKSOUND")));
    };
    SearchIndicator = this;
}

void TSearchIndicator::loadPictures()
{
    // The deferred dialog step, BusyStart and ShowHitsIndicator all call this; the flag lets only
    // the first call read the bundle.
    if (PicturesLoaded)
        return;
    PicturesLoaded = true;
    const TResourceLib lib;
    zorvekanim->setBitMap(lib.Bitmap(QStringLiteral("ZORVEKANIM")));
    const QImage picture = lib.Bitmap(QStringLiteral("M_FINDRESULTS"));
    // Without an M_FINDRESULTS image, the style's standard file-dialog icon stands in at 32 by 32;
    // a found image is scaled to fit 32 by 32, keeping its proportions.
    Image1->setPixmap(picture.isNull() ? Form.style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32)
                                       : QPixmap::fromImage(picture).scaled(32, 32, Qt::KeepAspectRatio,
                                                                             Qt::SmoothTransformation));
}

TSearchIndicator::~TSearchIndicator()
{
    StopAndJoin();
    // A global that already points at another object is left alone.
    if (SearchHost == this)
        SearchHost = nullptr;
    if (SearchIndicator == this)
        SearchIndicator = nullptr;
}

void TSearchIndicator::StopAndJoin()
{
    if (!BGSearch)
        return;
    // BGSearch is cleared before the join, so Paused() and the close hook see no search while the
    // thread ends; the object is deleted only after its thread has been joined.
    TBGSearch *search = BGSearch;
    BGSearch = nullptr;
    search->StopAndJoin();
    delete search;
}

// The logo acts when it is pressed (a double click presses it again); its release is its own, so
// it never reaches Panel8 around it. The panels and the results picture act on a click: a left
// press and release on the same one.
bool TSearchIndicator::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only presses, double clicks and releases are handled; every other event goes to the base
    // filter.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
    if (watched == zorvekanim) {
        if (type != QEvent::MouseButtonRelease)
            zorvekanimMouseDown(button);
        return true;
    }
    const bool clickable = watched == Image1 || watched == Form.Panel8 || watched == Form.Panel9;
    if (!clickable || button != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    // A press or double click only records where a click began.
    if (type != QEvent::MouseButtonRelease) {
        FPressed = watched;
        return true;
    }
    // A release is a click only on the widget the press began on and inside its rectangle.
    // Pressing on Panel8, dragging off and releasing outside it gives no click.
    const bool click = FPressed == watched && static_cast<QWidget *>(watched)->rect().contains(
                                                  static_cast<QMouseEvent *>(event)->position().toPoint());
    // Cleared on every left release, so a press never pairs with a later, unrelated release.
    FPressed = nullptr;
    if (!click)
        return true;
    if (watched == Image1)
        Image1Click();
    else if (watched == Form.Panel8)
        Panel8Click();
    else
        Panel9Click();
    return true;
}

bool TSearchIndicator::askStop()
{
    // Any result other than mbNo counts as consent to stop.
    return Prompts().messageBox(QStringLiteral("Error"),
                                QStringLiteral("Power File Finder is doing a search!\rDo you want to stop this search?"),
                                mtWarning, mbYesNo, mbNone, &Form)
           != mbNo;
}

void TSearchIndicator::zorvekanimMouseDown(Qt::MouseButton button)
{
    // The right button opens the popup at Panel8's top-left corner, whether or not a search runs.
    if (button == Qt::RightButton) {
        PFPopup->popup(Form.Panel8->mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (!PFSearching)
        return;
    // A left press on a paused search resumes it without a question. On a running search it asks,
    // then only requests the stop, leaving PFSearching as it is.
    if (Paused()) {
        Resume1Click();
        return;
    }
    if (askStop() && PowerFinder)
        PowerFinder->RequestStop();
}

void TSearchIndicator::PFPopupPopup()
{
    Pause1->setEnabled(PFSearching && !Paused());
    Resume1->setEnabled(PFSearching && Paused());
    Stop1->setEnabled(true);
}

void TSearchIndicator::Pause1Click()
{
    if (!PFSearching || !BGSearch)
        return;
    zorvekanim->setPlay(false);
    Form.Panel8->setToolTip(QStringLiteral("Paused ... left-click once to resume search"));
    if (SearchResults) {
        SearchResults->SetStopHint(QStringLiteral("Resume|Resume current search"));
        SearchResults->Progress(QStringLiteral("Paused...."));
    }
    BGSearch->Pause();
}

void TSearchIndicator::Resume1Click()
{
    if (!PFSearching || !Paused())
        return;
    zorvekanim->setPlay(true);
    if (SearchResults)
        SearchResults->SetStopHint(StopHint);
    BGSearch->Resume();
}

void TSearchIndicator::Stop1Click()
{
    if (!PFSearching || !askStop())
        return;
    if (PowerFinder)
        PowerFinder->RequestStop();
    if (SearchResults)
        SearchResults->SetStopHint(StopHint);
    // After a stop request, a paused search is resumed through Resume1Click, which also restarts
    // the logo and sets StopHint again.
    if (Paused())
        Resume1Click();
}

void TSearchIndicator::Image1Click()
{
    if (PowerFinder)
        PowerFinder->RequestStop();
    PFSearching = false;
    if (SearchResults)
        SearchResults->UpdateTB();
    Form.UpdateButtons();
    Form.Panel9->setToolTip(QString());
    Form.Panel9->hide();
    if (!PowerFinder || !SearchResults)
        return;
    TPowerFinder &finder = *PowerFinder;
    // The error log opens only when warnings are asked for, errors were logged, the search was not
    // ended by closing and the user agrees; the results list is shown with it.
    if (finder.Warn->isChecked() && PFErrorsLogged && !finder.CancelledByClose && AskToShowErrorLog()) {
        OpenFile(SearchErrorLogName());
        SearchResults->ShowResults();
    }
    // A search ended by closing shows nothing and opens no files.
    if (finder.CancelledByClose)
        return;
    if (!finder.Openfiles->isChecked()) {
        SearchResults->ShowResults();
        return;
    }
    // toInt gives 0 for text that is no number. With a limit of 10, 12 hits show a message and the
    // results list, and 5 hits ask whether to open the 5 files.
    const int limit = finder.OpenFirst->text().toInt();
    const int hits = SearchResults->RowCount();
    if (hits > limit) {
        Prompts().messageDlg(QStringLiteral("More than %1 files with hits were found!\n\r"
                                            "Zorvek will show you the results list").arg(limit),
                             mtInformation, mbOK, mbNone, &Form);
        SearchResults->ShowResults();
        return;
    }
    if (Prompts().messageDlg(QStringLiteral("Open %1 files with hits?").arg(hits), mtConfirmation, mbOKCancel,
                             mbNone, &Form)
        != mbOK) {
        SearchResults->ShowResults();
        return;
    }
    // Each row's path is loaded as its own file; the results list is not shown on this path.
    for (const QString &path : SearchResults->RowPaths())
        Form.LoadAFile(path);
}

void TSearchIndicator::Panel8Click()
{
    if (PowerFinder)
        PowerFinder->RequestStop();
    PFSearching = false;
    if (SearchResults)
        SearchResults->UpdateTB();
    Form.UpdateButtons();
    Form.Panel9->hide();
    if (SearchResults)
        SearchResults->ShowResults();
}

void TSearchIndicator::SearchStatus(const QString &status)
{
    zorvekanim->setToolTip(status);
}

void TSearchIndicator::BusyStart()
{
    // Pictures are loaded before the logo starts playing, so its frames are there; raise keeps
    // Panel8 above its siblings.
    loadPictures();
    Form.FormResize();
    Form.Panel9->hide();
    Form.Panel8->setToolTip(QString());
    Form.Panel8->show();
    Form.Panel8->raise();
    zorvekanim->setPlay(true);
}

void TSearchIndicator::BusyDone()
{
    zorvekanim->setPlay(false);
    Form.Panel8->hide();
}

void TSearchIndicator::ShowHitsIndicator(const QString &hint)
{
    loadPictures();
    Form.FormResize();
    Form.Panel9->setToolTip(hint);
    Image1->setToolTip(hint);
    Form.Panel9->show();
    Form.Panel9->raise();
}

void TSearchIndicator::UpdateButtons()
{
    Form.UpdateButtons();
}

void TSearchIndicator::Bark()
{
    if (BarkSound)
        BarkSound();
}

void TSearchIndicator::PrepareBark()
{
    if (PrepareBarkSound)
        PrepareBarkSound();
}

void TSearchIndicator::OpenFile(const QString &fileName)
{
    Form.LoadAFile(fileName);
}

void InstallSearchCommands(TMainForm &form)
{
    // Made before the dialogs, so that as a child it goes first and joins a running search
    // while the dialog whose stop request the search reads still exists.
    auto *indicator = new TSearchIndicator(form);
    // The search dialog and FNFDlg are made in the same deferred step as the indicator's pictures,
    // queued after them.
    form.MakeDialog([f = &form] {
        new TPowerFinder(f);
        new TFNFDlg(f);
    });
    SearchHost = indicator;

    form.BindHandler(QStringLiteral("Powerfinder1Click"), [&form] {
        // Ignored in toolbar builder mode, while a search runs, or before the dialog exists.
        if (form.ToolbarBuilderMode || PFSearching || !PowerFinder)
            return;
        if (form.Hooks.PlaySystemSound)
            form.Hooks.PlaySystemSound(280);
        Prompts().execModal(*PowerFinder);
        form.UpdateButtons();
    });

    // The earlier FillDocState is captured and called first, so hooks installed before this one
    // keep filling the state.
    const auto fill = form.Hooks.FillDocState;
    form.Hooks.FillDocState = [fill](TMenuDocState &state) {
        if (fill)
            fill(state);
        state.search = PFSearching;
    };
    form.Hooks.ShowFilesNotFound = [&form](const QStringList &names) {
        if (!FNFDlg || !PowerFinder || names.isEmpty())
            return;
        // When FNFDlg's ShowFilesNotFound returns true, the search dialog opens modally.
        if (FNFDlg->ShowFilesNotFound(names, PFSearching, *PowerFinder))
            Prompts().execModal(*PowerFinder);
        form.UpdateButtons();
    };
    // While a search thread runs the program stays open; its list is asked to close.
    form.Hooks.SearchRefusesClose = [] {
        // With no search thread the close goes ahead; otherwise the results list is asked to close
        // and the close is refused.
        if (!BGSearch)
            return false;
        if (SearchResults)
            SearchResults->CloseResults();
        return true;
    };
    ConfigHooks.PowerFinderShown = [] { return PowerFinder && !PowerFinder->FirstShow; };
    ConfigHooks.PowerFinderToSettings = [] {
        if (PowerFinder) {
            PowerFinder->ToSettings();
        }
    };
    form.UpdateButtons();
}
