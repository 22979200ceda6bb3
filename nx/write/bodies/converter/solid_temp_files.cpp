/*
 * Makes, names and removes the temporary files around one base name. The naming functions only
 * build strings; existence is tested on disk each time, so no list of files has to be kept. The
 * base shared by several solids lives in two file-level variables, from hold_shared_solid_base
 * until forget_solid_temp_files or delete_solid_temp_files lets it go.
 */
#include "nx/write/bodies/converter/solid_temp_files.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "nx/write/bodies/converter/converter_environment.h"
#include "nx/write/bodies/converter/converter_location.h"
#include "nx/write/bodies/solid_writer.h"
#include "runtime/files.h"

namespace {

// The flag and the names change together; the names mean something only while the flag is true.
bool shared_held = false;
Solid_Temp_Names shared_names;

std::string temp_folder()
{
    const Nx_Env_Text& dir = converter_environment.temp_dir;
    // A folder that is set but empty or not there falls back to the default without a message.
    if (dir.set && !dir.value.empty() && dir_exists(dir.c_str())) return dir.value;
    return SOLID_TEMP_DIR_DEFAULT;
}

std::string numbered(const std::string& base, int n, const char* ending)
{
    char number[16];
    // At least two digits are written: 1 gives -01, 12 gives -12 and 120 gives -120.
    std::snprintf(number, sizeof number, "-%2.2d", n);
    return base + number + ending;
}

// Every numbered file from 1 up to the first missing one.
template <typename Name>
void delete_numbered(Name name)
{
    for (int n = 1; n <= SOLID_SPLIT_FILES_MAX; ++n) {
        const std::string file = name(n);
        if (!file_exists(file.c_str())) return;
        unlink(file.c_str());
    }
}

} // namespace

bool make_solid_temp_names(Solid_Temp_Names* names)
{
    std::string pattern = join_folder(temp_folder(), SOLID_TEMP_PREFIX) + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards. With process id 4711 the base could be /tmp/kwcugAb12Cd/kwcug_4711.
    if (mkdtemp(pattern.data()) == nullptr) return false;
    names->folder = pattern;
    names->base = join_folder(pattern, SOLID_TEMP_PREFIX) + "_" + std::to_string(getpid());
    return true;
}

std::string neutral_file_of(const std::string& base)
{
    return base + ".gco";
}

std::string transmit_file_of(const std::string& base)
{
    return base + ".xmt_txt";
}

std::string processed_file_of(const std::string& base)
{
    return base + "_ge.xmt_txt";
}

std::string split_transmit_file_of(const std::string& base, int n)
{
    return numbered(base, n, ".xmt_txt");
}

std::string split_processed_file_of(const std::string& base, int n)
{
    return numbered(base, n, "_ge.xmt_txt");
}

std::vector<int> split_transmit_numbers(const std::string& base)
{
    std::vector<int> numbers;
    for (int n = 1; n <= SOLID_SPLIT_FILES_MAX; ++n) {
        // The search ends at the first gap: with files 1, 2 and 4 on disk the result is 1, 2.
        if (!file_exists(split_transmit_file_of(base, n).c_str())) break;
        numbers.push_back(n);
    }
    return numbers;
}

void delete_transmit_files(const std::string& base)
{
    unlink(transmit_file_of(base).c_str());
    delete_numbered([&](int n) { return split_transmit_file_of(base, n); });
}

void delete_processed_files(const std::string& base)
{
    unlink(processed_file_of(base).c_str());
    delete_numbered([&](int n) { return split_processed_file_of(base, n); });
}

void remove_solid_temp_folder(const Solid_Temp_Names& names)
{
    // rmdir refuses a folder that still holds files, and its result is ignored, so deliberately
    // kept files keep their folder.
    if (!names.folder.empty()) rmdir(names.folder.c_str());
}

const Solid_Temp_Names* shared_solid_base()
{
    return shared_held ? &shared_names : nullptr;
}

void hold_shared_solid_base(const Solid_Temp_Names& names)
{
    shared_names = names;
    shared_held = true;
}

// Drops the shared names without touching the disk and reads the environment afresh;
// delete_solid_temp_files is the one that removes files.
void forget_solid_temp_files()
{
    shared_held = false;
    shared_names = Solid_Temp_Names{};
    read_converter_environment();
}

void delete_solid_temp_files()
{
    if (!shared_held) return;
    // When files are to be kept, only the names are let go; the next solid that needs a shared
    // base then makes a new folder.
    if (!converter_environment.no_del_ps_files) {
        unlink(neutral_file_of(shared_names.base).c_str());
        delete_transmit_files(shared_names.base);
        delete_processed_files(shared_names.base);
    }
    remove_solid_temp_folder(shared_names);
    shared_held = false;
    shared_names = Solid_Temp_Names{};
}
