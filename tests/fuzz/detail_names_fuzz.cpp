// Feeds the name builders of the detail model files and of the product structure file with
// names from the input: its NUL-separated fields are a plan, the output file name, two details'
// TAG and MPARTNAME, a scale, the four name variables and a gco id. Every path made stays
// within its limits and no two details share a file; nothing is written but a structure file
// in a scratch folder of the process (never a folder the input names).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/write/driver/detail_file_names.h"
#include "catia4/write/driver/ps_structure_file.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"

namespace {

enum Field {
    PLAN,
    OUTPUT,
    TAG_A,
    MPART_A,
    TAG_B,
    MPART_B,
    SCALE,
    PREFIX,
    REPCHAR,
    OUTCHARS,
    CADDS_CHAR,
    ID,
    FIELDS
};

void set_or_unset(const char* name, const std::string& value, bool set)
{
    if (set)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

void apply_plan(const std::vector<std::string>& f)
{
    const unsigned plan = f[PLAN].empty() ? 0u : static_cast<unsigned char>(f[PLAN][0]);
    reset_catia_write_settings();
    catia_write_settings.catia_file_type = (plan & 1) ? CATIA_FILE_PS_ASSY : CATIA_FILE_SESSION;
    catia_write_settings.concat_assy = (plan & 2) != 0;
    set_or_unset("KW_CATIA_PREFIX", f[PREFIX], (plan & 4) != 0);
    set_or_unset("KW_CATIA_REPCHAR", f[REPCHAR], (plan & 8) != 0);
    set_or_unset("KW_CATIA_OUTCHARS", f[OUTCHARS], (plan & 16) != 0);
    set_or_unset("CADDS_REP_CHAR", f[CADDS_CHAR], (plan & 32) != 0);
    apply_catia_write_environment();
}

int add_slot(GCO_Block* b, int type, void* record)
{
    const int id = b->num_ents++;
    GCO_Data& s = b->gco_data[id];
    s.he_id = id;
    s.tg_id = -1;
    s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 0, 'y', 'n');
    s.entity = record;
    return id;
}

int add_detail(GCO_Block* b, const std::string& tag, const std::string& mpart, bool named)
{
    const int id = add_slot(b, GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 0, nullptr));
    if (named) add_tag_attribute(b->gco_data, id, tag.c_str());
    if (!mpart.empty())
        add_named_text_attribute(b->gco_data, id, MPARTNAME_ATTRIBUTE_CODE, "MPARTNAME",
                                 mpart.c_str());
    return id;
}

void add_ditto(GCO_Block* b, int detail_id, double scale, bool mirror)
{
    double place[12] = {mirror ? -1.0 : 1.0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    add_slot(b, GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail_id, scale, place));
}

// A made path within the limits, with a base name within its own.
void check_path(const std::string& path)
{
    const size_t ext = std::strlen(DETAIL_MODEL_EXTENSION);
    if (path.size() > static_cast<size_t>(DETAIL_PATH_LIMIT) || path.size() < ext) std::abort();
    if (path.compare(path.size() - ext, ext, DETAIL_MODEL_EXTENSION) != 0) std::abort();
    const size_t base =
        path.size() - ext - static_cast<size_t>(find_last_backslash(path.c_str()) + 1);
    if (base > static_cast<size_t>(DETAIL_BASE_NAME_LIMIT)) std::abort();
}

// No two requests of different details or scales share a file.
void check_unique(const Detail_File_Entry* list)
{
    for (const Detail_File_Entry* a = list; a != nullptr; a = a->next)
        for (const Detail_File_Entry* b = a->next; b != nullptr; b = b->next)
            if (a->file_name == b->file_name) std::abort();
}

void ask_names(const std::vector<std::string>& f, GCO_Block* b, const int* ids, double scale)
{
    Detail_File_Entry* list = nullptr;
    const int extra = std::atoi(f[ID].c_str());
    const int asked[] = {ids[0], ids[1], ids[0], ids[1], ids[2], ids[2], extra};
    const double scales[] = {scale, scale, -scale, 1.0, scale, scale, scale};
    for (size_t i = 0; i < sizeof asked / sizeof asked[0]; ++i) {
        std::string path;
        const int rc = build_detail_file_name(f[OUTPUT].c_str(), b, asked[i], i % 2 ? -1 : 1,
                                              scales[i], &list, &path);
        if (rc == 1 || rc == 0) check_path(path);
        check_unique(list);
    }
    free_detail_file_list(&list);
}

std::string scratch_folder;

void remove_scratch_folder()
{
    if (!scratch_folder.empty()) remove_dir_tree(scratch_folder.c_str());
}

// The structure file's output inside a folder of the process, removed at its end.
const std::string& scratch_output()
{
    static std::string out;
    if (out.empty()) {
        char folder[] = "/tmp/quillon_detail_names_XXXXXX";
        if (mkdtemp(folder) == nullptr) return out;
        scratch_folder = folder;
        std::atexit(remove_scratch_folder);
        out = scratch_folder + "/wing";
    }
    return out;
}

void write_structure(const std::vector<std::string>& f, GCO_Block* b)
{
    for (int mode : {PS_CLASS_NAME, PS_ITEM_NAME}) {
        std::string cleaned;
        clean_ps_name(f[TAG_A].c_str(), &cleaned, mode);
        clean_ps_name(f[MPART_B].c_str(), &cleaned, mode);
    }
    std::vector<Ps_Detail_Entry> table;
    if (build_ps_detail_table(b, &table) != 0 || scratch_output().empty()) return;
    std::string item;
    write_ps_file(scratch_output().c_str(), b, &table, 1, &item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Quiet_Stdout quiet;
    progress_log.screen_on = 0;
    const std::vector<std::string> f = fuzz_split_at_nul(data, size, FIELDS);
    apply_plan(f);
    const unsigned plan = f[PLAN].empty() ? 0u : static_cast<unsigned char>(f[PLAN][0]);
    const double scale = std::strtod(f[SCALE].c_str(), nullptr);
    GCO_Block block{};
    expand_gco_block(&block, 8);
    const int ids[3] = {add_detail(&block, f[TAG_A], f[MPART_A], true),
                        add_detail(&block, f[TAG_B], f[MPART_B], true),
                        add_detail(&block, "", "", (plan & 64) != 0)};
    add_ditto(&block, ids[0], scale, false);
    add_ditto(&block, ids[1], scale, true);
    ask_names(f, &block, ids, scale);
    write_structure(f, &block);
    free_gco_block(&block);
    run_status.write_status = RUN_STATUS_OK;
    return 0;
}
