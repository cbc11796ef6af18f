#include "components/dialoghelp.h"

std::function<void(QWidget *owner, int context)> DialogHelp;

void ShowDialogHelp(QWidget *owner, int context)
{
    if (DialogHelp)
        DialogHelp(owner, context);
}
