#include "catia4/write/write_settings.h"

Catia_Write_Settings catia_write_settings;

void reset_catia_write_settings()
{
    catia_write_settings = Catia_Write_Settings{};
}

int catia_noshow_value(const char* const* prefixes, int count)
{
    for (int i = 0; i < count; ++i)
        for (const Catia_Noshow_Entry& entry : catia_write_settings.noshow_table)
            if (entry.prefix == prefixes[i]) return entry.value;
    return CATIA_NOSHOW_NOT_NAMED;
}
