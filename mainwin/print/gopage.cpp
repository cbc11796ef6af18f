/*
 * Builds the preview's page-number dialog: a spin box and the shared OK and Cancel buttons.
 */
#include "mainwin/print/gopage.h"

#include "components/dlgbuttons.h"

#include <QDialogButtonBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

TGoPageForm::TGoPageForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GoPageForm"));
    setWindowTitle(QStringLiteral("Go to Page Number"));
    PageNum = new QSpinBox(this);
    PageNum->setObjectName(QStringLiteral("PageNum"));
    // The spin box takes the full int range; the preview, not the dialog, keeps the number within
    // its pages.
    PageNum->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    const TOKCancelButtons buttons = NewOKCancelButtons(*this);
    OKBtn = buttons.OK;
    CancelBtn = buttons.Cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageNum);
    layout->addWidget(buttons.Box);
}
