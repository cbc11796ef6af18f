/*
 * LoadConfig and SaveConfig each forward to the settings module's full load or save.
 */
#include "config/kconfig.h"

void TConfigBox::LoadConfig()
{
    LoadConfigSettings();
}

void TConfigBox::SaveConfig()
{
    SaveConfigSettings();
}
