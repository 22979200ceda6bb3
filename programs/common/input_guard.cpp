#include "programs/common/input_guard.h"

#include <sys/stat.h>

#include "runtime/messages.h"

namespace {

bool same_file(const struct stat& a, const char* path)
{
    struct stat b;
    return !path[0] ? false : stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

const Run_Output* output_naming_input(const char* input, const std::vector<Run_Output>& outputs)
{
    struct stat in;
    if (input == nullptr || stat(input, &in) != 0) return nullptr;
    for (const Run_Output& o : outputs)
        if (same_file(in, o.path.c_str())) return &o;
    return nullptr;
}

bool refuse_output_naming_input(const char* input, const std::vector<Run_Output>& outputs)
{
    const Run_Output* o = output_naming_input(input, outputs);
    if (o == nullptr) return false;
    print_screen_message("Error - the %s %s is the input file - nothing is written\n",
                         o->what.c_str(), o->path.c_str());
    return true;
}
