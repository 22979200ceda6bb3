// Interims of the note readers the GD&T readers call: each reads nothing, and where that drops
// data the run is told, as the PMI readers' own interims do.
#include "nx/read/notes/gdt_display_readers.h"

#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

int gdt_reader_not_available(const char* reader, tag_t tag)
{
    print_error_message("ERROR : %s not available - NX tag %d not read\n", reader,
                        static_cast<int>(tag));
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

} // namespace

int RD_GDT_datum_targets_UG(tag_t tag, GCO_Data*, int*)
{
    return gdt_reader_not_available("RD_GDT_datum_targets_UG", tag);
}

void util_gdt_display_instance(tag_t instance, GCO_Dimension2*)
{
    gdt_reader_not_available("util_gdt_display_instance", instance);
}

int util_gdt_render_display_instance(tag_t instance, GCO_Data*, int*)
{
    return gdt_reader_not_available("util_gdt_render_display_instance", instance);
}

int ask_drafting_object_origin_ug(tag_t, double origin[3])
{
    if (origin != nullptr) origin[0] = origin[1] = origin[2] = 0.0;
    return -1;
}
