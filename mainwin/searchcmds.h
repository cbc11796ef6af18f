// The main window's side of the multi-file search: the Search dialog command, the busy logo
// (Panel8 with zorvekanim) and the results picture (Panel9 with Image1) with their pop-up
// PFPopup (pause, resume, stop), the "File Not Found!" offer, the refusal to close while a
// search runs, and the stop and join of a search before the windows go. User-interface thread.
#pragma once

#include "tools/search/bgsearch.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class TAnimated;
class TResourceLib;
class QLabel;
class QMenu;
class TMainForm;

class TSearchIndicator : public QObject, public TSearchHost
{
    Q_OBJECT
public:
    explicit TSearchIndicator(TMainForm &form);
    // Stops and joins a running search first: it must not call into windows that are going.
    ~TSearchIndicator() override;

    TAnimated *zorvekanim = nullptr; // the busy logo inside Panel8
    QLabel *Image1 = nullptr;     // the results picture inside Panel9
    QMenu *PFPopup = nullptr;
    QAction *Pause1 = nullptr;
    QAction *Stop1 = nullptr;
    QAction *Resume1 = nullptr;
    // The bark at the end of a search: the bundle's "BARKSOUND", the bundle kept registered
    // until the next bark.
    std::function<void()> BarkSound;
    // A search that will bark is about to begin (the Search dialog holds Bark checked) or has
    // begun: the sound is made ready meanwhile (the first sound of a run would otherwise wait for
    // the audio libraries at the search's end). Asked again, it costs next to nothing.
    std::function<void()> PrepareBarkSound;
    std::unique_ptr<TResourceLib> BarkLib;

    void zorvekanimMouseDown(Qt::MouseButton button);
    void Panel8Click();
    void Image1Click();
    void Panel9Click() { Panel8Click(); }
    void PFPopupPopup();
    void Pause1Click();
    void Resume1Click();
    void Stop1Click();
    bool Paused() const { return BGSearch && BGSearch->Paused(); }

    // TSearchHost
    void SearchStatus(const QString &status) override;
    void BusyStart() override;
    void BusyDone() override;
    void ShowHitsIndicator(const QString &hint) override;
    void UpdateButtons() override;
    void Bark() override;
    void PrepareBark() override;
    void OpenFile(const QString &fileName) override;

    // Stops a running search and waits for its thread.
    static void StopAndJoin();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool askStop();
    // The busy logo's frames and the results picture, read once.
    void loadPictures();
    TMainForm &Form;
    bool PicturesLoaded = false;
    QObject *FPressed = nullptr; // the panel or picture a left press began a click on

};

// Makes the search dialog, the "File Not Found!" dialog and the indicators, and binds their
// commands and hooks to the main window.
void InstallSearchCommands(TMainForm &form);

extern TSearchIndicator *SearchIndicator;
