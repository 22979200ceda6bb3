// The table of PMI readers the entity reading driver calls (the readers themselves are defined
// beside their kinds), the coordinate system reader and the failed-object report.
#include "nx/read/pmi/pmi_readers.h"

#include "gco/store/gco_block.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/dimensions/pmi_validation.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// The dimension writer reads back the annotations it creates with the drafting aid reader.
[[maybe_unused]] const bool created_pmi_reader_registered =
    (created_pmi_reader = RD_drafting_aid2_UG, true);

Nx_Pmi_Readers default_pmi_readers()
{
    return {RD_drafting_aid2_UG,     RD_drafting_aid2_stroke_UG, RD_dimension2_UG,
            RD_dimension2_stroke_UG, RD_tabular_note_stroke_UG,  RD_GDT_info_UG,
            RD_GDT_stroke_info_UG,   RD_drafting_region_UG,      RD_smart_model_instance_UG};
}
Nx_Pmi_Readers nx_pmi_readers = default_pmi_readers();

int RD_csys_UG(tag_t tag, GCO_Data* slot)
{
    tag_t matrix = NULL_TAG;
    double origin[3] = {0, 0, 0};
    if (report_uf_failure("UF_CSYS_ask_csys_info", UF_CSYS_ask_csys_info(tag, &matrix, origin)))
        return -1;
    if (nx_reader_environment.debug)
        print_debug_message("CSYS origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    double values[9] = {};
    if (report_uf_failure("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix, values)))
        return -1;
    if (nx_reader_environment.debug) {
        print_debug_message("Matrix :-\n");
        for (int row = 0; row < 3; ++row)
            print_debug_message("%f %f %f\n", values[3 * row], values[3 * row + 1],
                                values[3 * row + 2]);
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(tag, name) != 0) name[0] = '\0';
    // The origin in the output's units, as every other length the reader gives.
    const double f = nx_length_factor();
    GCO_Espace* espace = create_espace(GCO_ESPACE_FULL, name, origin[0] * f, origin[1] * f,
                                       origin[2] * f, 1.0, 1.0, 1.0, values);
    if (espace == nullptr) return -1;
    slot->entity = espace;
    return 0;
}

void report_object_read_error_ug(tag_t tag, const char* type_name)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&tag, &length, name);
    if (length > 0)
        print_error_message("Error for UG id %d ident %s type %s\n", static_cast<int>(tag), name,
                            type_name);
    else
        print_error_message("Error for UG id %d type %s\n", static_cast<int>(tag), type_name);
}
