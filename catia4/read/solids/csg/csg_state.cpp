/*
 * Holds the state that the parts of a CSG read share, with its reset, a lookup of fillet and
 * chamfer values by gco id, and two primitive queries that always answer "nothing" with status 0.
 */
#include "catia4/read/solids/csg/csg_state.h"

#include "catia4/read/model/reader_state.h"
#include "runtime/messages.h"

Csg_Read_State_V4 csg_read_state_v4;

void reset_csg_read_state_v4()
{
    csg_read_state_v4 = Csg_Read_State_V4{};
}

int get_workspace_v4()
{
    return reader_state_v4.workspace_entry;
}

// Gives the first match, or null after an error message. The pointer leads into the shared list,
// which make_csol clears, so it must not be kept beyond that.
Fillet_Chamfer_Values* find_fillet_chamfer_values(int gco_id)
{
    for (Fillet_Chamfer_Values& v : csg_read_state_v4.fillet_chamfer_list)
        if (v.gco_id == gco_id) return &v;
    print_error_message("ERROR  : fillet/chamfer not found \n");
    return nullptr;
}

void get_primitive_ident_stub(const int*, const int*, const int*, int* length, char* buffer,
                              int* status)
{
    *length = 0;
    if (buffer) buffer[0] = '\0';
    *status = 0;
}

void get_primitive_active_stub(const int*, const int*, int* active, int* status)
{
    *active = 0;
    *status = 0;
}
