// A progress window over its owner: while it is shown the owner is disabled and the window
// cannot be closed by the user. Show twice makes one window; Hide without Show does nothing;
// the owner is enabled again by Hide, by the component's destruction and by a
// TProgressShowing guard when an exception leaves its scope. User-interface thread only.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QProgressBar;

class TfrmProgress : public QDialog
{
    Q_OBJECT
public:
    TfrmProgress();
    QProgressBar *ProgressBar;

protected:
    // The user cannot close it; its component hides it.
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

class TmProgressWnd : public QObject
{
    Q_OBJECT
public:
    using TWindowPositionEvent = std::function<void(QObject *Sender, int &LeftPos, int &TopPos)>;

    // owner: the window the progress window stands over (its top-level window is disabled).
    explicit TmProgressWnd(QWidget *owner);
    ~TmProgressWnd() override;

    int Max = 100;
    int Min = 0;
    int Width = 256;
    QString Caption() const { return FCaption; }
    // While shown only the window's title changes; the stored caption stays.
    void setCaption(const QString &value);
    TWindowPositionEvent OnPositionWindow;

    void Show();
    void Hide();
    // The bar's position; lets pending non-input events (painting) run.
    void SetPosition(int value);

    bool Shown() const { return FShown; }
    TfrmProgress *Form() const { return FForm; }

private:
    bool FShown = false;
    QString FCaption = QStringLiteral("Progress");
    QPointer<QWidget> FOwner;
    QPointer<TfrmProgress> FForm;
};

// Shows the window for a scope and hides it when the scope ends, also by an exception.
class TProgressShowing {
public:
    explicit TProgressShowing(TmProgressWnd &wnd) : Wnd(wnd) { Wnd.Show(); }
    ~TProgressShowing() { Wnd.Hide(); }
    TProgressShowing(const TProgressShowing &) = delete;
    TProgressShowing &operator=(const TProgressShowing &) = delete;

private:
    TmProgressWnd &Wnd;
};
