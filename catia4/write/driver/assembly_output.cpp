#include "catia4/write/driver/assembly_output.h"

#include "runtime/messages.h"

namespace {

constexpr int NOT_BUILT = -1;

} // namespace

int write_detail_model_catia(const char*, char*, double, int*, int*, GCO_Data*, int, int,
                             const double[4][3], double, int*, Detail_File_Entry**)
{
    print_error_message("Error - detail models of sessions and ps_assy output are not built\n");
    return NOT_BUILT;
}

int write_product_structure_catia(const char*, GCO_Block*, Detail_File_Entry**)
{
    print_error_message("Error - the product structure file of ps_assy output is not built\n");
    return NOT_BUILT;
}
