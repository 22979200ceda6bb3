// Interim of the weld reader.
#include "nx/read/pmi/curve_pmi/line_welds.h"

#include "nx/read/pmi/pmi_readers.h"

int get_weld_data(tag_t tag, GCO_Dimension2*, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_weld_data", tag);
}
