// The print status window "Print Status": the job's title, the page being printed and a Cancel
// button. Made for one print and freed after it. While a print runs it is shown application-modal,
// so the documents cannot be edited or closed under the print, while its Cancel stays live.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// What a printing loop reports to, and the cancel it polls.
class TPrintStatus
{
public:
    virtual ~TPrintStatus() = default;
    virtual void SetTitle(const QString &title) = 0;
    virtual void SetPageNumber(int page) = 0;
    virtual bool IsCancelled() const = 0;
};

class TPrintStatusForm : public QDialog, public TPrintStatus
{
    Q_OBJECT
public:
    explicit TPrintStatusForm(QWidget *parent = nullptr);

    QLabel *TitleLabel = nullptr;
    QLabel *PageNumLabel = nullptr;
    QPushButton *CancelBtn = nullptr;
    bool Cancelled = false;

    void FormShow();
    void CancelBtnClick();
    void SetTitle(const QString &title) override;
    void SetPageNumber(int page) override;
    bool IsCancelled() const override { return Cancelled; }

    // Esc and the title bar's close button cancel as the button does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};
