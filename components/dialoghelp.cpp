/*
 * Passes a dialog's help request on to ToolWindowHelp, when one is set.
 */
#include "components/dialoghelp.h"

#include "components/toolwindow.h"

void ShowDialogHelp(QWidget *owner, int context)
{
    if (ToolWindowHelp)
        ToolWindowHelp(context, owner);
}
