// The reference set of a detail (its part file, base name and TAG: set_detail_name_ug).
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "nx/read/assemblies/structure_walk.h"
#include "nx/read/reader_environment.h"
#include "runtime/messages.h"

int add_reference_set_attribute(const char* refset, GCO_Data* slots, int gco_id)
{
    // A null reference set becomes an empty text, so the row is written all the same and the debug
    // line's %s gets no null pointer.
    const char* name = refset != nullptr ? refset : "";
    if (nx_read_debugging())
        print_debug_message("INFO : Reference Set name '%s' stored as REFERENCE_SET attr\n", name);
    const int status = add_text_attribute_k_u(slots, gco_id, STRUCT_ATTR_REFERENCE_SET_CODE,
                                              STRUCT_ATTR_REFERENCE_SET, name, ATTR_KNOWN);
    // The line names only the detail; the writer's status goes back unchanged, so the caller still
    // has to test it.
    if (status != 0)
        print_error_message("Error in creation of REFERENCE_SET attribute for detail %d\n", gco_id);
    return status;
}
