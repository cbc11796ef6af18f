/*
 * Shows the about dialog: a picture with a hidden hot spot, and a credits scroller that covers the
 * picture when the hot spot is double-clicked. The hot spot's double-click barks and starts the
 * scroller; a click on the scroller stops and hides it. A press on the picture and Escape, Return,
 * Enter or Space close the box. Every way of ending the dialog passes through done, which stops
 * the credits, so their timer never runs after the box has gone.
 */
#include "mainwin/zoredita.h"

#include "components/HotSpot.h"
#include "components/zorres.h"
#include "mainwin/bark.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

// The caption and the first credit line carry the same text.
const QString TKAboutBox::Caption = QStringLiteral("Zorvek Edit\u00b3\u00b2 1.9.10");

QStringList CreditLines()
{
    return {QStringLiteral("Zorvek Edit\u00b3\u00b2 1.9.10"),
            QString(),
            QStringLiteral("A multi-document editor for plain text"),
            QString(),
            QStringLiteral("Written by the Zorvek Edit team"),
            QStringLiteral("Tested by its users"),
            QString(),
            QStringLiteral("Spell checking by hunspell"),
            QStringLiteral("Thesaurus by mythes"),
            QStringLiteral("Windows and widgets by Qt"),
            QStringLiteral("Toolbar pictures from the Tango icon theme"),
            QString(),
            QStringLiteral("Thank you for using it!")};
}

// ---- Credits scroller ---------------------------------------------------------------------------

TNDCredits::TNDCredits(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Credits1"));
    Lines = CreditLines();
    // Each tick moves the text up one pixel.
    Timer.setInterval(1);
    connect(&Timer, &QTimer::timeout, this, [this] { Step(); });
}

void TNDCredits::Start()
{
    // Each start begins with the text just below the bottom edge.
    Offset = 0;
    Timer.start();
}

void TNDCredits::Stop()
{
    Timer.stop();
}

void TNDCredits::Step()
{
    const int lineHeight = fontMetrics().height();
    // Round and round: the text enters from below and leaves at the top.
    Offset = (Offset + 1) % (height() + lineHeight * int(Lines.size()) + 1);
    update();
}

void TNDCredits::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, Qt::black);
    g.setColorAt(0.5, QColor(0, 128, 128));
    g.setColorAt(1, Qt::black);
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    const int lineHeight = fontMetrics().height();
    // At Offset 0 the first line sits just below the bottom edge; a larger Offset moves every line
    // up.
    int y = height() - Offset;
    for (const QString &line : Lines) {
        p.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter, line);
        y += lineHeight;
    }
}

void TNDCredits::mousePressEvent(QMouseEvent *)
{
    if (OnClick)
        OnClick();
}

// ---- About box ----------------------------------------------------------------------------------

TKAboutBox::TKAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KAboutBox"));
    setWindowTitle(Caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->installEventFilter(this);
    Hotspot1 = new THotspot(Image1);
    Hotspot1->setObjectName(QStringLiteral("Hotspot1"));
    // Fixed pixel place in the picture's coordinates, as a child of the picture.
    Hotspot1->setGeometry(26, 92, 21, 26);
    Hotspot1->OnDblClick = [this](QObject *) { Hotspot1DblClick(); };
    Credits1 = new TNDCredits(this);
    Credits1->OnClick = [this] { Credits1Click(); };
    // The bark is given the parent widget, or the application when there is none.
    Bark = [this] { PlayBark(parentWidget() ? static_cast<QObject *>(parentWidget()) : qApp); };
    FormCreate();
}

void TKAboutBox::FormCreate()
{
    {
        TResourceLib lib;
        const QImage picture = lib.Bitmap(QStringLiteral("ABOUTBMP"));
        if (!picture.isNull())
            Image1->setPixmap(QPixmap::fromImage(picture));
    }
    // Without the picture the box is 320 by 240; the dialog, picture and credits all take the same
    // size, so the credits cover the picture exactly.
    const QSize size = Image1->pixmap().isNull() ? QSize(320, 240) : Image1->pixmap().size();
    setFixedSize(size);
    Image1->setGeometry(QRect(QPoint(0, 0), size));
    Credits1->setGeometry(QRect(QPoint(0, 0), size));
    Credits1->hide();
    // The credits stay hidden and still until the hot spot is double-clicked.
    Credits1->Stop();
}

void TKAboutBox::Image1MouseDown()
{
    close();
}

void TKAboutBox::Hotspot1DblClick()
{
    if (Bark)
        Bark();
    Credits1->show();
    Credits1->raise();
    Credits1->Start();
}

void TKAboutBox::Credits1Click()
{
    Credits1->Stop();
    Credits1->hide();
}

void TKAboutBox::FormClose()
{
    // Reuses the credits' click handler to stop the timer and hide them.
    Credits1Click();
}

void TKAboutBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        close();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TKAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the picture closes; the hot spot is a child of the picture and takes its own.
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        Image1MouseDown();
        // The press is consumed, so nothing else reacts to it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accept, reject and the dialog's close all end here, so the credits stop however the box is
// dismissed.
void TKAboutBox::done(int result)
{
    FormClose();
    QDialog::done(result);
}
