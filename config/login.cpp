/*
 * Builds the modal login dialog, with name and password fields and a message line, and runs it
 * through ExecuteLogin. The outcome is kept in the global LoginAccepted. ExecuteLogin sets it true
 * before showing the dialog, OK sets it true only when both fields hold text, and every reject
 * path clears it. After the dialog ends, ExecuteLogin copies both fields back into its arguments.
 */
#include "config/login.h"

#include "platform/prompts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

bool LoginAccepted = true;

TZorvekLogin::TZorvekLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZorvekLogin"));
    setWindowTitle(QStringLiteral("Zorvek Edit³² 1.5 Login"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    Label2 = new QLabel(QStringLiteral("Enter config name:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Config = new QLineEdit(this);
    Config->setObjectName(QStringLiteral("Config"));
    Label2->setBuddy(Config);
    Label1 = new QLabel(QStringLiteral("Enter password:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Pass = new QLineEdit(this);
    Pass->setObjectName(QStringLiteral("Pass"));
    Pass->setEchoMode(QLineEdit::Password);
    Pass->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    Label1->setBuddy(Pass);
    Msg = new QLabel(this);
    Msg->setObjectName(QStringLiteral("Msg"));
    Msg->setWordWrap(true);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // OK is the default button, so Enter presses it. Cancel is not auto-default, so Enter still
    // reaches OK even while Cancel has focus.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(Config, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(Pass, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Msg);
    layout->addLayout(buttons);
    // A fixed-size constraint keeps the dialog at its layout's size, which grows when Msg wraps a
    // long message.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TZorvekLogin::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TZorvekLogin::CancelBtnClick);

    adjustSize();
    // Centred on the primary screen; without one the dialog keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TZorvekLogin::OKBtnClick()
{
    // An empty field leaves the dialog open without any message.
    if (Config->text().isEmpty() || Pass->text().isEmpty())
        return;
    LoginAccepted = true;
    accept();
}

void TZorvekLogin::CancelBtnClick()
{
    reject();
}

void TZorvekLogin::reject()
{
    // The Cancel button, Esc and the close box all arrive here.
    LoginAccepted = false;
    QDialog::reject();
}

bool ExecuteLogin(QString &config, QString &pass, const QString &message, QWidget *parent)
{
    LoginAccepted = true;
    TZorvekLogin dialog(parent);
    dialog.Config->setText(config);
    dialog.Pass->setText(pass);
    dialog.Msg->setText(message);
    // However the dialog ended, only an accepted one lets the caller go on (a scripted or closed
    // dialog that never reached Cancel would otherwise send the caller round again).
    if (Prompts().execModal(dialog) != QDialog::Accepted)
        LoginAccepted = false;
    // The fields are copied back even after Cancel, so callers must test the result before using
    // config or pass.
    config = dialog.Config->text();
    pass = dialog.Pass->text();
    return LoginAccepted;
}
