// The splash window: the bundle's picture "SPLASH" in a frameless window that stays on top.
// The start-up splash (Closable false) ignores keys and clicks and is closed by the start-up;
// the one the Help menu opens (Closable true) closes on Escape, Enter, Space or a click.
// The global SplashForm refers to the window while it exists. User-interface thread only.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;

class TSplashForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
    ~TSplashForm() override;

    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    bool Closable = false;

    void FormShow();
    void Image1MouseDown();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void closeByUser();
    bool FClosing = false;
};

extern TSplashForm *SplashForm;
