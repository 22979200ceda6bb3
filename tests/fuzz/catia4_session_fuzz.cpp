// Treats its input as two plan bytes followed by a file, read both as an
// assembly file (load, header words, offset table, the record scan and every
// reference) and as a session file (open, structures and sections, header
// records, the id map, the master workspace walk and every model reference).
// The plan chooses the debug level (the token and session traces among
// them), the model flavour, the component and ditto modes and the product
// code the assembly is checked against.
//
// No file that the input names is ever opened: the references of a session
// are turned into details and dittos with only a search folder that does not
// exist to look in, and an assembly's tree is built only when all its
// references are parts, looked for in that folder alone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/structure/assembly_tree.h"
#include "catia4/read/structure/part_models.h"
#include "catia4/read/structure/session_file.h"
#include "catia4/read/structure/session_structure.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

constexpr size_t PLAN_BYTES = 2;
constexpr const char* NOWHERE = "/nonexistent-quillon-fuzz-folder";

// The search list: one folder that does not exist, so that the candidate
// paths built from the input lead nowhere and the environment is never read.
void search_nowhere()
{
    reset_structure_read_state();
    Search_Path_List& list = structure_read_state.search_path;
    list.entries = static_cast<char**>(std::calloc(1, sizeof(char*)));
    list.entries[0] = static_cast<char*>(std::malloc(std::strlen(NOWHERE) + 1));
    std::memcpy(list.entries[0], NOWHERE, std::strlen(NOWHERE) + 1);
    list.count = list.capacity = 1;
    only_use_search_path = 1;
}

void apply_plan(const uint8_t* p)
{
    static const int levels[4] = {0, 2, 7, 30};
    reset_catia4_read_settings();
    reset_catia4_driver_settings();
    debug_level = levels[p[0] & 3];
    mainframe_model = (p[0] >> 2) & 1;
    Catia4_Driver_Settings& s = catia4_driver_settings;
    if (p[0] & 8) {
        s.component_mode = 1 + ((p[0] >> 6) & 3);
        s.component_name = (p[1] & 2) ? "P" : "WHEEL";
    }
    if (p[0] & 16) s.ditto_structure = 0;
    if (p[0] & 32) s.struct_read = 1;
}

void read_as_session(const char* path)
{
    search_nowhere();
    std::vector<Part_Reference> refs = collect_session_references(path);
    GCO_Block block{};
    if (start_structure_block(&block) && !refs.empty()) add_session_models(refs, &block);
    free_gco_block(&block);
    ses_close();
}

void read_as_assembly(const char* path, const uint8_t* p)
{
    search_nowhere();
    std::vector<Part_Reference> refs;
    const char* code = (p[1] & 1) ? "C1" : nullptr;
    if (read_assembly_references(code, path, 1, &refs) != 0) return;
    for (const Part_Reference& r : refs)
        if (r.code) return; // a product file would be opened
    GCO_Block block{};
    if (start_structure_block(&block)) build_assembly_tree(code, path, refs, "P", &block);
    free_gco_block(&block);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The session trace and the header check lines go to the standard output.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < PLAN_BYTES) return 0;
    static FILE* sink = std::fopen("/dev/null", "w");
    Fuzz_Temp_File file("session_fuzz", data + PLAN_BYTES, size - PLAN_BYTES);
    if (!file.ok) return 0;
    progress_log.progress_file = sink;
    progress_log.screen_on = 0;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
    progress_log.debug_on = progress_log.read_ents_on = 1;
    apply_plan(data);
    read_as_assembly(file.path, data);
    apply_plan(data);
    read_as_session(file.path);
    reset_structure_read_state();
    reset_catia4_read_settings();
    reset_catia4_driver_settings();
    run_status = Run_Status{0, 0};
    progress_log.progress_file = nullptr;
    debug_level = 0;
    mainframe_model = 0;
    return 0;
}
