/*
 * Presents one TFileStats snapshot: the constructor copies it and lays out a name panel, a
 * read-only memo and an OK button that accepts the dialog. Nothing is filled in until the program
 * shows the dialog, when FormShow writes the name and the StatLines text into the memo and centres
 * it.
 */
#include "mainwin/statdlg.h"

#include "components/dialogframe.h"

#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

QStringList StatLines(const TFileStats &s)
{
    return {QStringLiteral("Current File Statistics"),
            QString(),
            QStringLiteral("Chars: %1").arg(s.Chars),
            QStringLiteral("Words: %1").arg(s.Words),
            QStringLiteral("Lines: %1").arg(s.Lines),
            s.Modified ? QStringLiteral("Modified:  Yes") : QStringLiteral("Modified:   No")};
}

TStatDialog::TStatDialog(const TFileStats &stats, QWidget *parent) : QDialog(parent), FStats(stats)
{
    setObjectName(QStringLiteral("StatDialog"));
    setWindowTitle(QStringLiteral("File Statistics"));
    // A dialog border: its few lines of figures scroll in their box should they ever not fit.
    SetFixedBorder(*this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    FName = new QLabel(this);
    FName->setObjectName(QStringLiteral("FName"));
    FName->setFrameShape(QFrame::Panel);
    FName->setFrameShadow(QFrame::Sunken);
    Stats = new QTextEdit(this);
    Stats->setObjectName(QStringLiteral("Stats"));
    Stats->setReadOnly(true);
    QPalette p = Stats->palette();
    p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    Stats->setPalette(p);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FName);
    layout->addWidget(Stats, 1);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
    resize(360, 240);
}

void TStatDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, so only a show the program
    // asks for refills the memo.
    if (!event->spontaneous())
        FormShow();
}

void TStatDialog::FormShow()
{
    FName->setText(QStringLiteral("File Name: ") + FStats.FileName);
    // Cleared first so a second show does not append the lines again.
    Stats->clear();
    for (const QString &line : StatLines(FStats))
        Stats->append(line);
    // The memo's lines are centred.
    QTextCursor c(Stats->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignHCenter);
    // Merging changes only the alignment of the selected blocks and keeps the rest of each block's
    // format.
    c.mergeBlockFormat(f);
}
