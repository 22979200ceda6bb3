// Interims of the region readers: each reads nothing, and the run is told that the region was
// dropped.
#include "nx/read/pmi/curve_pmi/region_readers.h"

#include "nx/read/pmi/pmi_readers.h"

int get_cylindrical_region_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_cylindrical_region_data", tag);
}

int get_arbitrary_region_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_arbitrary_region_data", tag);
}

int get_arbitrary_region_data_pcurves(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_arbitrary_region_data_pcurves", tag);
}

int get_planar_region_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_planar_region_data", tag);
}

int get_rectangular_region_data_pcurves(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_rectangular_region_data_pcurves", tag);
}
