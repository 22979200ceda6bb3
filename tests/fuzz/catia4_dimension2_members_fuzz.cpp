// Treats its input as a plan of eight bytes followed by the cached form of a
// CATIA V4 annotation (type 98: a directory of eight words, then the
// sub-records 160 to 166). The plan chooses the driver's mode and options; the
// annotation is then read whole by the dimension2 driver into a record, and
// its members are asked of each reader: line components and their parameters,
// extension lines, the text angle and mask, symbols, geometric components,
// frames and text lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/dimension2/access/symbol_helpers.h"
#include "catia4/read/dimension2/annotation_texts.h"
#include "catia4/read/dimension2/dimension2_driver.h"
#include "catia4/read/dimension2/frames.h"
#include "catia4/read/dimension2/geometric_components.h"
#include "catia4/read/dimension2/line_components.h"
#include "catia4/read/dimension2/line_params.h"
#include "catia4/read/dimension2/member_readers.h"
#include "catia4/read/dimension2/terminator_symbols.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "runtime/settings.h"

namespace {

constexpr size_t PLAN_BYTES = 8;
constexpr int POSITION = 0; // the cached annotation answers for any position
constexpr int ENTITY = 1;
constexpr int SLOTS = 8;
constexpr int COLOUR = 0x808080;

void read_whole(const uint8_t* plan)
{
    GCO_Block block{};
    if (expand_gco_block(&block, SLOTS) != 0) return;
    int free_id = 1;
    const int stype = 1 + plan[1] % 3;
    dr_cat_dim_v4(0, ENTITY, stype, 1, 'n', plan[2] % 4, COLOUR, &free_id, block.gco_data);
    block.num_ents = free_id;
    free_gco_block(&block);
}

void ask_lines()
{
    for (int n : {1, 2, 3, 101}) {
        Line_Component_V4 c;
        dim_line_component_v4(POSITION, n, n % 2, &c);
        extension_line_component_v4(POSITION, n % 4, &c);
    }
    for (int parts = 0; parts < 6; ++parts) {
        Line_Params_V4 p;
        dr_cat_dim_line_params_v4(POSITION, Line_Parts_V4{parts % 3, parts / 2, parts % 2}, &p);
    }
    double line = 0, text = 0, direction[2], box[8];
    dr_cat_dim_text_angle_v4(POSITION, &line, &text);
    text_mask_box_v4(POSITION, direction, box);
    Owner_Symbol_V4 owner;
    dr_cat_dim_owner_symbol_v4(POSITION, &owner);
    Graphics_Params_V4 g;
    dr_cat_dim_graphics_params_v4(POSITION, &g);
}

void ask_members(const uint8_t* plan)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR);
    if (d == nullptr) return;
    const int n = 1 + plan[3] % 4;
    dr_cat_dim_texts_v4(0, ENTITY, n, plan[4] % 3, d, nullptr, COLOUR);
    dr_cat_dim_lines_v4(0, ENTITY, n, n, n, plan[5] % 2, d, COLOUR, plan[6] % 16);
    dr_cat_dim_symbols_v4(0, ENTITY, 0, n, 0, -1, d, COLOUR);
    dr_cat_dim_graphics_v4(0, ENTITY, n, d, COLOUR);
    Frame_Outlines_V4 outlines;
    GCO_Text_Frame* f = dr_cat_dim_frames_v4(0, ENTITY, 2, -1, d, COLOUR, &outlines);
    if (f != nullptr) std::free(f->graphics);
    std::free(f);
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    int lines = 0;
    for (int type : {0, 4, 9, 19, 11})
        dr_cat_dim_text_lines_v4(0, ENTITY, type, {"A", false}, s, &lines, COLOUR);
    free_dim2_subtext(&s);
    free_dimension2(&d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < PLAN_BYTES) return 0;
    const uint8_t* plan = data;
    catia4_drafting_settings.validate = (plan[0] & 1) != 0;
    catia4_drafting_settings.pt_assoc = (plan[0] & 2) != 0;
    units_factor = (plan[0] & 4) != 0 ? 1000.0 : 1.0;
    // The buffer stays the caller's while it is cached: a copy of whole words.
    const size_t words = (size - PLAN_BYTES) / 8;
    std::vector<unsigned char> record(data + PLAN_BYTES, data + PLAN_BYTES + words * 8);
    clear_cached_entity_v4();
    set_cached_entity_v4(V4_CACHE_ANNOTATION, ENTITY, static_cast<int>(words), record.data());
    read_whole(plan);
    ask_lines();
    ask_members(plan);
    clear_cached_entity_v4();
    return 0;
}
