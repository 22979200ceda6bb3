// Not built yet (its owner replaces this file).
#include "nx/write/dimensions/char_spacing.h"
#include "nx/write/dimensions/pmi_validation.h"

Created_Pmi_Reader created_pmi_reader = nullptr;

int fit_dim2_char_spacing(GCO_Dimension2*)
{
    return -1;
}
int fit_dim2_char_spacing(GCO_Dimension2*, const Char_Width_Source&, Char_Fit_Mode)
{
    return -1;
}
int validate_created_pmi_ug(tag_t, double, const double*)
{
    return -1;
}
// The result is a count of attributes assigned, so 0 reads as none copied, not as the failure that
// -1 means above.
int copy_pmi_attributes_ug(GCO_Data*, int, tag_t)
{
    return 0;
}
