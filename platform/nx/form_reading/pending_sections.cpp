// Until extrude features and sections are built every query answers that there is no such data.
#include "platform/nx/nx_uf_sweep_reading.h"

// Resets the extrude and section rule structures to their empty value and returns 0, accepting
// null for either. The queries ignore their arguments and return NX_status_not_found. They leave
// the outputs untouched, so a caller has to go by the status, not by a count or pointer.
int UF_MODL_mswp_init_extrude_data(UF_MODL_mswp_extrude_s* data)
{
    if (data != nullptr) *data = UF_MODL_mswp_extrude_s{};
    return 0;
}
int UF_MODL_mswp_ask_extrude(tag_t, UF_MODL_mswp_extrude_s*)
{
    return NX_status_not_found;
}
int UF_SO_ask_direction_of_dirr(tag_t, double[3])
{
    return NX_status_not_found;
}
int UF_MODL_ask_section(tag_t, int*, UF_MODL_section_rule_s**, tag_t*, double[3], double[3])
{
    return NX_status_not_found;
}
int UF_MODL_free_section_data(UF_MODL_section_rule_s* rule)
{
    if (rule != nullptr) *rule = UF_MODL_section_rule_s{};
    return 0;
}
int UF_MODL_ask_output_curves_from_section(tag_t, int*, int**, UF_CURVE_struct_p_t**)
{
    return NX_status_not_found;
}
int UF_CURVE_ask_curve_struct_data(UF_CURVE_struct_p_t, int*, double**)
{
    return NX_status_not_found;
}
