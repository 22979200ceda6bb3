// Interims of the rendered display instance reader, the datum target reader and the drafting
// object origin: each reads nothing, and where that drops data the run is told, as the PMI
// readers' own interims do.
#include "nx/read/notes/gdt_display_readers.h"

#include "nx/read/pmi/pmi_readers.h"

int RD_GDT_datum_targets_UG(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("RD_GDT_datum_targets_UG", tag);
}

int util_gdt_render_display_instance(tag_t instance, GCO_Data*, int*)
{
    return pmi_reader_not_available("util_gdt_render_display_instance", instance);
}

int ask_drafting_object_origin_ug(tag_t, double origin[3])
{
    if (origin != nullptr) origin[0] = origin[1] = origin[2] = 0.0;
    return -1;
}
