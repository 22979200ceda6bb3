// Reads its input as an NX stand-in part file (QPRT) through the NX reader's entry, read_ug_part,
// flat (noditto), drawings and PMI read both rendered and semantic (linked), the rendered
// readers facing their views and writing PMI attributes: every object the part holds goes through the
// entity reading driver and its readers. A damaged record must end in a message and a count below 1, never a crash, hang or
// read outside a buffer; a read that succeeds hands back a block whose count is its slots in use,
// each with a header of a known type; nothing NX handed out is kept. Each input gets a fresh
// session and fresh settings.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/driver/read_driver.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"

namespace {

// The scratch folder the input is written into as "<folder>/fuzz.prt", made once.
const std::string& part_path()
{
    static std::string path;
    if (!path.empty()) return path;
    char pattern[] = "/tmp/quillon_nx_read_part_fuzz_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    static std::string folder = pattern;
    path = folder + "/fuzz.prt";
    std::atexit([] {
        std::remove(path.c_str());
        rmdir(folder.c_str());
    });
    return path;
}

bool write_input(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(part_path().c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    return written;
}

// The reader's settings as a fresh run has them, read flat.
void reset_settings()
{
    reset_addin_options();
    reset_catia4_driver_settings();
    reset_readback_settings();
    ditto = 0;
    // Drawings and PMI read too, stroked and semantic with both association models, so that
    // damaged drafting records reach the view, dimension, drafting aid, tabular note and
    // associativity readers.
    draft = DRAFT_ALL;
    addin_options.view.read_pmi = PMI_READ_LINKED;
    addin_options.view.orient_pmi_in_view = 1;
    addin_options.view.pmi_attr = 1;
    addin_options.view.pmi_assoc = PMI_ASSOC_ALL;
    units_factor = 1.0;
    run_status = Run_Status{0, 0};
    read_nx_reader_environment();
    reset_nx_reader_state();
    reset_next_entity_cycle();
}

// A successful read: the count is the block's, within it, and every slot has a known header.
void check_block(const GCO_Block& block, int result)
{
    if (result != block.num_ents || result > block.max_ents) __builtin_trap();
    for (int id = 0; id < result; ++id) {
        const GCO_Header* header = block.gco_data[id].header;
        if (header == nullptr || header->entity_type > GCO_MAX_ENTITY_TYPE) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!write_input(data, size)) return 0;
    reset_settings();
    Nx_Start_Options options;
    options.ignore_environment = true;
    if (nx_start(&options) != 0) return 0;
    GCO_Block block{};
    int result = 0;
    {
        Fuzz_Quiet_Stdout quiet;
        result = read_ug_part(part_path().c_str(), &block, "out");
    }
    if (result > 0) check_block(block, result);
    free_gco_block(&block);
    UF_PART_close_all();
    if (nx_started()) nx_stop();
    if (nx_allocated_count() != 0) __builtin_trap(); // every handle went back through UF_free
    return 0;
}
