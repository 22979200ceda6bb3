// The surface finish symbol's note reader, not built yet: it says so and marks the read as
// incomplete, since what it would have added to the symbol is lost.
#include "nx/read/notes/pmi_note_readers.h"

#include "nx/read/pmi/pmi_readers.h"

int get_pmi_surface_finish_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_surface_finish_data", tag);
}
