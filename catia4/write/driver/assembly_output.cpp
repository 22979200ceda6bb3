#include "catia4/write/driver/assembly_output.h"

#include <cmath>
#include <csetjmp>
#include <string>
#include <vector>

#include "catia4/write/driver/detail_blocks.h"
#include "catia4/write/driver/detail_file_names.h"
#include "catia4/write/driver/model_file_write.h"
#include "catia4/write/driver/ps_structure_file.h"
#include "catia4/write/driver/write_driver.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "runtime/files.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/settings.h"

bool detail_reuse_announced_catia = false;

namespace {

constexpr double UNIT_SCALE_NEAR = 1e-7;
constexpr char SIGNAL_RULE[] = " ******************************************* \n";
constexpr char STRUCTURE_OUTPUT[] = "CATIA _ps";
constexpr int NO_PART_COUNT = 0;

// The detail block of the model being written and its path. File-static: a signal jumps over the
// frames that would otherwise own them, and the signal path frees the block.
GCO_Block detail_block{nullptr, 0, 0, GCO_ID_NONE};
std::string detail_path;

struct Detail_Model_Call {
    char* title;
    double dimension;
    int* written;
    int* errors;
    int* models;
};

void free_detail_block()
{
    if (detail_block.gco_data != nullptr) free_gco_block(&detail_block);
    detail_block = GCO_Block{nullptr, 0, 0, GCO_ID_NONE};
}

void set_write_failed()
{
    if (run_status.write_status == RUN_STATUS_OK) run_status.write_status = RUN_STATUS_FAILED;
}

// -1 when the rotation rows mirror (a negative triple product), else 1.
int mirror_sign_of(const double transform[4][3])
{
    Mat3 rows;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rows.m[r][c] = transform[r][c];
    double product = 0.0;
    triple_product(rows, &product);
    return product < 0.0 ? -1 : 1;
}

// A model file already there is used as it is: said once per run, then its path.
void announce_reuse(const std::string& path)
{
    if (!detail_reuse_announced_catia) {
        print_screen_message(
            "Warn: Sub-parts found which already exists these will be used in the assembly\n");
        detail_reuse_announced_catia = true;
    }
    print_screen_message("%s\n", path.c_str());
    print_warn_message("Warn: Sub-part already exists this will be used in the assemby\n%s\n",
                       path.c_str());
}

// The detail block at the scale and mirroring of the file: a uniform placement of scale x sign.
int scale_detail_block(double factor)
{
    if (std::fabs(factor - 1.0) <= UNIT_SCALE_NEAR) return 0;
    double uniform[4][3] = {};
    for (int k = 0; k < 3; ++k) uniform[k][k] = factor;
    const int status =
        transform_block_catia(detail_block.gco_data, 0, detail_block.num_ents - 1, uniform);
    if (status != 0) print_error_message("Error scaling detail \n");
    return status;
}

// The copy carries a nested ditto without its record: its detail is a model of its own, which the
// session or structure file places, so the ditto is no element of this model.
void drop_nested_dittos()
{
    for (int id = 0; id < detail_block.num_ents; ++id) {
        const GCO_Data& slot = detail_block.gco_data[id];
        if (slot.header != nullptr && slot.header->entity_type == GCO_DITTO &&
            slot.entity == nullptr)
            remove_gco_entity(detail_block.gco_data, id);
    }
}

// The detail copied, scaled and written as a model of its own; the copy freed in any case.
int write_detail_block(const Detail_Model_Call& c, GCO_Data* slots, int count, int detail_id,
                       double factor)
{
    int result = copy_detail_block_catia(slots, count, detail_id, &detail_block);
    if (result != 0) print_error_message("Error copying detail to gco block\n");
    if (result == 0) drop_nested_dittos();
    if (result == 0) result = scale_detail_block(factor);
    if (result == 0) {
        int model_errors = 0;
        result =
            write_catia_model_file(detail_path.c_str(), c.title, c.dimension, CATIA_MODEL_DETAIL, 0,
                                   &detail_block, c.written, &model_errors);
        *c.errors += model_errors;
        *c.models += 1;
    }
    free_detail_block();
    return result;
}

// Inside the recovery point: the file's name, then the model unless it has one already, the run
// is structure-only or a file of the name is used as it is.
int detail_model_steps(const Detail_Model_Call& c, const char* catia_file_name, GCO_Data* slots,
                       int count, int detail_id, double scale, int sign, Detail_File_Entry** list)
{
    const int checked = check_detail_ids_catia(slots, count, detail_id);
    if (checked != 0) return checked; // nothing of a detail the model does not hold
    GCO_Block model{slots, count, count, GCO_ID_NONE};
    const int named =
        build_detail_file_name(catia_file_name, &model, detail_id, sign, scale, list, &detail_path);
    if (named == DETAIL_NAME_FAILED) return DETAIL_MODEL_NO_NAME;
    if (named == 0) return 0; // this detail at this scale has its file already
    const Catia_Write_Settings& w = catia_write_settings;
    if (w.catia_file_type == CATIA_FILE_PS_ASSY && w.struct_read) return 0;
    if (!w.delete_parts && file_exists(detail_path.c_str())) {
        announce_reuse(detail_path);
        *c.models += 1;
        return 0;
    }
    return write_detail_block(c, slots, count, detail_id, scale * sign);
}

// A signal in the detail model: the model is given up (its record files too) and the walk is to
// end, since what the signal broke is not known.
int detail_signal_path(int jump_value, const char* catia_file_name)
{
    const int s = catia_signal_number(jump_value);
    print_signal_text_catia(s);
    print_screen_message("%s", SIGNAL_RULE);
    print_screen_message("***  Signal %5d Error Occured - %s  ***\n", s, catia_file_name);
    print_screen_message("%s", SIGNAL_RULE);
    print_error_message("%s", SIGNAL_RULE);
    print_error_message("***  Signal %5d Error Occured - %s  ***\n", s, catia_file_name);
    print_error_message("%s", SIGNAL_RULE);
    discard_unfinished_model_catia();
    free_model_state_catia();
    free_detail_block();
    set_write_failed();
    return DETAIL_MODEL_SIGNAL;
}

// The top-level geometry of the structure: neither detail, ditto nor design, usage 'n'.
bool top_level_geometry(const GCO_Data& slot)
{
    if (slot.header == nullptr || slot.entity == nullptr) return false;
    const int type = slot.header->entity_type;
    return type != GCO_DETAIL && type != GCO_DITTO && type != GCO_DESIGN &&
           slot.header->usage == GCO_USAGE_TOP;
}

} // namespace

int write_detail_model_catia(const char* catia_file_name, char* title, double dimension,
                             int* written, int* errors, GCO_Data* slots, int count, int detail_id,
                             const double transform[4][3], double scale, int* models,
                             Detail_File_Entry** list)
{
    const int sign = mirror_sign_of(transform);
    const bool trap = !catia_write_settings.no_sigtrp;
    if (trap) {
        push_signal_recovery();
        const int jump = sigsetjmp(recovery_top->context, 1);
        if (jump != 0) return detail_signal_path(jump, catia_file_name); // the point is gone
    }
    const Detail_Model_Call call{title, dimension, written, errors, models};
    const int result =
        detail_model_steps(call, catia_file_name, slots, count, detail_id, scale, sign, list);
    if (trap) pop_signal_recovery();
    return result;
}

int write_product_structure_catia(const char* catia_file_name, GCO_Block* block,
                                  Detail_File_Entry**)
{
    int details = 0, geometry = 0;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        if (slot.header != nullptr && slot.header->entity_type == GCO_DETAIL) ++details;
        if (top_level_geometry(slot)) ++geometry;
    }
    // Each detail can give an entry unmirrored and one mirrored.
    std::vector<Ps_Detail_Entry> table;
    table.reserve(2 * static_cast<size_t>(details) + 1);
    const bool built = build_ps_detail_table(block, &table) == 0;
    std::string geometry_item;
    const bool written =
        built && write_ps_file(catia_file_name, block, &table, geometry, &geometry_item) == 0;
    table = std::vector<Ps_Detail_Entry>{};
    print_output_status(STRUCTURE_OUTPUT, "", catia_file_name, NO_PART_COUNT,
                        written ? OUTPUT_CREATED : OUTPUT_WRITE_FAILED);
    if (written) return 0;
    set_write_failed();
    return PRODUCT_STRUCTURE_FAILED;
}
