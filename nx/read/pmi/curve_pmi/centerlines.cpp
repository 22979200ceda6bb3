// Interim of the centre line reader.
#include "nx/read/pmi/curve_pmi/centerlines.h"

#include "nx/read/pmi/pmi_readers.h"

int get_centerline_data(tag_t tag, GCO_Dimension2*, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_centerline_data", tag);
}

int read_listing_point(const char*, const char*, double*)
{
    return 0;
}
