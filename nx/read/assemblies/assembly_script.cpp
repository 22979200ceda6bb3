#include "nx/read/assemblies/assembly_script.h"

namespace {
constexpr int NOT_BUILT = -1;
}

int write_assy_script()
{
    return NOT_BUILT;
}
std::string convert_output_name(const char* name)
{
    return name != nullptr ? name : "";
}
