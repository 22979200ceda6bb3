// The pipe and swept profile converters come with their readers; until then
// these elements are refused: each is reported and sets the read status.
#include "catia4/read/elements/pipes.h"

#include "catia4/read/driver/driver_codes.h"
#include "catia4/read/driver/element_walk.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_codes.h"

namespace {

void refuse(int catia_id, int type, int* status)
{
    int model = 0;
    get_current_model_v4(&model);
    fail_entity(model, catia_id, type);
    *status = V4_ENTITY_UNSUPPORTED;
}

} // namespace

void read_pipe_cat(const unsigned char*, int, int catia_id, int, int, GCO_Data*, int*, int* status)
{
    refuse(catia_id, V4_CODE_PIPE, status);
}

void read_pipe_group_cat(const unsigned char*, int, int catia_id, int, int, GCO_Data*, int*,
                         int* status)
{
    refuse(catia_id, V4_CODE_PIPE, status);
}

void read_str_gco(const unsigned char*, int, int catia_id, int, int, GCO_Data*, int*, int* status)
{
    refuse(catia_id, V4_CODE_STR, status);
}

void read_gpr_gco(const unsigned char*, int, int catia_id, int, int, GCO_Data*, int*, int* status)
{
    refuse(catia_id, V4_CODE_165, status);
}
