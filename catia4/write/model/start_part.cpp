#include "catia4/write/model/start_part.h"

bool start_part_loaded()
{
    return false;
}
