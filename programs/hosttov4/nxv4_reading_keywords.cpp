#include "programs/hosttov4/nxv4_keywords.h"

Keyword_Table_View nxv4_reading_rows(Nxv4_Pass)
{
    return Keyword_Table_View{"", nullptr, 0};
}
void reset_nxv4_reading_settings() {}
void finish_nxv4_reading_settings() {}
