/*
 * Compares the files a run would write with its input by device and inode, so a link or another
 * spelling of the path is still recognised. catia_run_outputs lists those files, and
 * refuse_output_naming_input searches the list, prints the refusal and returns true so that the
 * caller can stop.
 */
#include "programs/common/input_guard.h"

#include <sys/stat.h>

#include "catia4/write/driver/write_driver.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/transform_settings.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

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
    // Points into outputs, so it is valid only while that vector is unchanged.
    const Run_Output* o = output_naming_input(input, outputs);
    if (o == nullptr) return false;
    print_screen_message("Error - the %s %s is the input file - nothing is written\n",
                         o->what.c_str(), o->path.c_str());
    return true;
}

namespace {

std::string side_file(const char* catia_name, const char* extension)
{
    char path[4096];
    catia_side_file_name(catia_name, extension, path, sizeof path);
    return path;
}

} // namespace

std::vector<Run_Output> catia_run_outputs(const char* catia_file)
{
    // The settings must be final before this call, since they decide which side files are listed;
    // catia_file must not be null.
    std::vector<Run_Output> outputs = {{"CATIA file", catia_file},
                                       {"progress file", progress_log.progress_path}};
    if (catia_write_settings.gvp)
        outputs.push_back({"properties file", side_file(catia_file, ".props")});
    if (surf_check) outputs.push_back({"surface check file", side_file(catia_file, ".fcp")});
    return outputs;
}
