#include "catia4/write/driver/ps_structure_file.h"

#include "runtime/messages.h"

int build_ps_detail_table(GCO_Block*, std::vector<Ps_Detail_Entry>*)
{
    print_error_message("Error - the product structure table is not built\n");
    return -1;
}

int write_ps_file(const char*, GCO_Block*, std::vector<Ps_Detail_Entry>*, int, std::string*)
{
    print_error_message("Error - the product structure file is not built\n");
    return -1;
}
