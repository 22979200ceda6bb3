// Interims of the custom symbol readers.
#include "nx/read/pmi/pmi_readers.h"

int get_custom_data(tag_t tag, GCO_Dimension2*, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_custom_data", tag);
}
int get_custom_data_pcurves(tag_t tag, GCO_Dimension2*, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_custom_data_pcurves", tag);
}
