// Interim of the semantic display instance reader: it reads nothing, and the run is told, as the
// PMI readers' own interims do.
#include "nx/read/notes/gdt_display_readers.h"

#include "nx/read/pmi/pmi_readers.h"

void util_gdt_display_instance(tag_t instance, GCO_Dimension2*)
{
    pmi_reader_not_available("util_gdt_display_instance", instance);
}
