#include "programs/hosttov4/nxv4_keywords.h"

Keyword_Table_View nxv4_run_rows(Nxv4_Pass)
{
    return Keyword_Table_View{"", nullptr, 0};
}
