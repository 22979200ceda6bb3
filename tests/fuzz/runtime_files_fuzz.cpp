// Treats its input as each text file the run-time services read: a property
// mapping file, a search path list file, the line helpers, and a feature audit
// file whose records are completed in place and appended to.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <unistd.h>

#include "runtime/containers.h"
#include "runtime/feature_audit.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/paths.h"
#include "runtime/property_map.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void read_as_mapping_file(const char* path)
{
    free_property_mappings();
    for (const char* name : {"a", "price,net", ""}) {
        const char *target = nullptr, *value = nullptr, *type = nullptr, *units = nullptr;
        int32_t derive = 0;
        map_cad_property(path, name, &target, &derive, &value, &type, &units);
    }
    free_property_mappings();
}

void read_as_search_path_file(const char* path)
{
    setenv("QUILLON_FUZZ_SEARCH", path, 1);
    Search_Path list = {};
    init_search_path("QUILLON_FUZZ_SEARCH", &list);
    for (int32_t i = 0; i < list.count; ++i) free(list.entries[i]);
    free(list.entries);
    unsetenv("QUILLON_FUZZ_SEARCH");
}

void read_as_lines(const char* path)
{
    Generic_Char_Big_Buffer lines;
    read_lines(path, &lines);
    char* first = nullptr;
    read_first_line(path, &first);
    free(first);
    free(read_text_file(path));
}

// The records of the input are completed (by id alone and by model name), one
// is appended and completed in the same open, as a reader and a writer leg do.
void read_as_audit_file(const char* path)
{
    feature_audit_file = fopen(path, "r+b");
    if (feature_audit_file == nullptr) return;
    for (int id : {0, 1, 7, -1}) complete_body_record(nullptr, id, 3, 1, 2, 0.5, 1.5, -2.5);
    complete_body_record("m.model", 1, 0, 1, 1, -1, 0, 0);
    write_body_record(0, "dir/m.model", 2, 1, 0, 0, 0, 0, 0);
    complete_body_record("m.model", 2, 4, 1, 1, 2.0, 0, 0);
    close_feature_audit_file();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("runtime_fuzz", data, size);
    if (!file.ok) return 0;
    progress_log.screen_on = 0;
    read_as_mapping_file(file.path);
    read_as_search_path_file(file.path);
    read_as_lines(file.path);
    read_as_audit_file(file.path); // last: it changes the file
    return 0;
}
