// Calls declared for the NX writer and not yet built: each refuses (NX_status_not_found).
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {
// Every int call below returns this and does nothing else: no argument is read, which is why the
// parameters have no names, and no output is written. A caller must test the status before it uses
// an output, as the variable still holds whatever it held before.
constexpr int pending = NX_status_not_found;
}

int UF_MODL_ask_distance_tolerance(double*)
{
    return pending;
}
// The setters refuse as well, so a value passed to one is not kept for a later ask.
int UF_MODL_set_distance_tolerance(double)
{
    return pending;
}
int UF_DISP_ask_system_parameters(UF_DISP_system_params_p_t)
{
    return pending;
}
int UF_DISP_set_system_parameters(const UF_DISP_system_params_s*)
{
    return pending;
}
int UF_GDT_set_tolerancing_standard(int)
{
    return pending;
}
int UF_GDT_set_non_feature_edge_selection(int)
{
    return pending;
}
int nx_gdt_settings(tag_t, int*, int*)
{
    return pending;
}
int UF_CSYS_ask_wcs(tag_t*)
{
    return pending;
}
int UF_CSYS_set_wcs(tag_t)
{
    return pending;
}
int UF_LAYER_set_status(int, int)
{
    return pending;
}
int UF_LAYER_ask_status(int, int*)
{
    return pending;
}
int UF_OBJ_ask_def_cre_settings(int*, int*, int*)
{
    return pending;
}
int UF_OBJ_set_def_cre_width(int)
{
    return pending;
}
int UF_OBJ_set_def_cre_line_font(int)
{
    return pending;
}
int UF_OBJ_set_cre_width(int, int, int, int)
{
    return pending;
}
int UF_DISP_ask_closest_color(int, const double*, int, int*)
{
    return pending;
}
int UF_DISP_ask_color(int, int, char**, double*)
{
    return pending;
}
int UF_MODL_create_fixed_daxis(const double*, const double*, tag_t*)
{
    return pending;
}
int nx_datum_axis_points(tag_t, double*, double*)
{
    return pending;
}
// Neither the count nor the list pointer is set, so after this status there is nothing to walk or
// free.
int UF_ATTR_ask_part_attrs(tag_t, int*, UF_ATTR_part_attr_p_t*)
{
    return pending;
}
int uc6434(const char*, int, tag_t, const double*)
{
    return pending;
}
int uc6432(const char*, int)
{
    return pending;
}
int uc6444(const char*, int*)
{
    return pending;
}
int uc6445(const char*, const int*)
{
    return pending;
}
int uc6454(const char*)
{
    return pending;
}
int uc6494(const char*)
{
    return pending;
}
int nx_work_view_state(tag_t, Nx_View_State*)
{
    return pending;
}
int UF_DRAW_set_display_state(int)
{
    return pending;
}
int UF_DRAW_ask_display_state(int*)
{
    return pending;
}
int UF_DRAW_ask_drawing_info(tag_t, UF_DRAW_info_p_t)
{
    return pending;
}
// As with the part attributes, a loop over the count without a test of the status would run on the
// caller's own starting value.
int UF_DRAW_ask_drawings(int*, tag_t**)
{
    return pending;
}
int UF_DRF_ask_preferences(int*, double*, char*, char*)
{
    return pending;
}
int UF_DRF_set_preferences(const int*, const double*, const char*, const char*)
{
    return pending;
}
int uf5523(int*, double*)
{
    return pending;
}
// No string is made, so the caller has none to free.
int UF_ask_syslog_filename(char**)
{
    return pending;
}
int UF_PS_create_partition(tag_t*)
{
    return pending;
}
int UF_PS_set_current_partition(tag_t)
{
    return pending;
}
int nx_part_partition(tag_t, tag_t*)
{
    return pending;
}
int UF_ASSEM_ask_assem_options(UF_ASSEM_options_p_t)
{
    return pending;
}
int UF_ASSEM_set_assem_options(const UF_ASSEM_options_s*)
{
    return pending;
}
int UF_ASSEM_restore_load_options(const char*)
{
    return pending;
}
// The return type is a tag, so the refusal cannot be a status. NULL_TAG also ends a cycle, so a
// loop over instances stops before its first step.
tag_t UF_ASSEM_cycle_inst_of_part(tag_t, tag_t)
{
    return NULL_TAG;
}
int UF_ASSEM_remove_instance(tag_t)
{
    return pending;
}
// The message string is left as passed; the status alone tells of the refusal.
int nx_load_options_text(const char*, std::size_t, const char*, std::string*)
{
    return pending;
}
