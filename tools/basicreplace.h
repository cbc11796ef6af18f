// The Replace dialog "Replace Text": modeless, made once at start and hidden between uses. It
// searches, replaces once or replaces all in the active document, keeps the histories LastFind
// and LastReplace, composes FindOptions, and hands its search text to the Find dialog. Its
// special-character button fills the box the user left last. User-interface thread only.
#pragma once

#include "tools/basicfind.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class TCustomEditor;
class TRadioGroup;

class TBasicReplaceDlg : public QDialog, public TFindOptionControls
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1177;

    explicit TBasicReplaceDlg(QWidget *parent = nullptr);
    ~TBasicReplaceDlg() override;

    QComboBox *FindBox = nullptr;
    QComboBox *ReplaceBox = nullptr;
    QPushButton *Search = nullptr;
    QPushButton *Replace = nullptr;
    QPushButton *Replaceall = nullptr;
    QPushButton *Button2 = nullptr;

    QString FindText() const;
    void SetFindText(const QString &text);
    QString ReplaceText() const;
    void SetReplaceText(const QString &text);

    void UpDateLists();
    void SearchClick();
    void ReplaceClick();
    void ReplaceallClick();
    void Button2Click();
    void SpecCharBtnClick();
    void FindBoxEnter();
    void FindBoxExit();
    void ReplaceBoxEnter();
    void ReplaceBoxExit();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    bool FirstShow = true;
};

extern TBasicReplaceDlg *BasicReplaceDlg;
