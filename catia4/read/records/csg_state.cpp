/*
 * Owns the state shared by the CSG reading code and the functions that reset it, load its
 * environment switches and search its fillet and chamfer list. A full reset discards the switches
 * too, so the environment has to be applied after it.
 */
#include "catia4/read/records/csg_state.h"

#include <cstdlib>

#include "catia4/read/model/reader_state.h"
#include "runtime/messages.h"

Csg_Read_State_V4 csg_read_state_v4;

void reset_csg_read_state_v4()
{
    csg_read_state_v4 = Csg_Read_State_V4{};
}

void apply_csg_environment_v4()
{
    Csg_Environment_V4& e = csg_read_state_v4.environment;
    // Starting from defaults drops switches left by an earlier call; the rest of the state is
    // kept.
    e = Csg_Environment_V4{};
    e.use_underlying_surface = std::getenv("KW_USE_UNDERLYING_SURFACE") != nullptr;
    e.keep_single_auto_picks = std::getenv("KW_DONT_DELETE_SINGLE_AUTO_PICKS") != nullptr;
    e.variable_fillets = std::getenv("KW_CATIA_VAR_FILL") != nullptr;
    const char* t = std::getenv("KW_CHECK_CURVES_ARE_TANGENTIAL");
    e.check_tangency = t != nullptr;
    if (t) {
        char* end = nullptr;
        // The whole text must be a number: "0.5x" stops at the x and keeps the default threshold,
        // with the check still on.
        const double v = std::strtod(t, &end);
        // A value that does not read as a number gives the default threshold.
        if (end != t && *end == '\0') e.tangency_threshold = v;
    }
}

int get_workspace_v4()
{
    return reader_state_v4.workspace_entry;
}

Fillet_Chamfer_Values* find_fillet_chamfer_values(int gco_id)
{
    // Iterates by reference because the returned pointer must address the list's own element; a
    // reset invalidates it.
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
