// Treats its input as a plan of sixteen bytes followed by the cached form of a
// CATIA V4 annotation (type 98: a directory of eight words, then the
// sub-records 160 to 166). The plan chooses the standard override and the
// arguments of the value formatters; the record is then asked its counts, its
// dimension-standard parameters, its values, the formatting of its values and
// of the plan's, its text items, extent and boxes, and its note texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dim_standard.h"
#include "catia4/read/dimension2/access/dim_values.h"
#include "catia4/read/dimension2/access/text_extent.h"
#include "catia4/read/dimension2/access/text_items.h"
#include "catia4/read/dimension2/access/value_formatting.h"
#include "catia4/read/dimension2/member_counts.h"
#include "catia4/read/dimension2/text_annotation_layout.h"
#include "catia4/read/dimension2/text_box.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"

namespace {

constexpr size_t PLAN_BYTES = 16;
constexpr int POSITION = 0; // the cached annotation answers for any position
constexpr int ENTITY = 1;

void ask_counts()
{
    Annotation_Counts_V4 counts;
    int status = 0;
    annotation_counts_v4(ENTITY, &counts, &status);
    int n = 0, flags[12];
    annotation_symbol_count_v4(POSITION, &n);
    leader_text_count_v4(POSITION, &n);
    text_kind_flags_v4(POSITION, flags);
    int dual = 0, measure = 0, standard = 0;
    annotation_dual_mode_v4(POSITION, &dual);
    chamfer_measure_type_v4(POSITION, &measure);
    annotation_dim_standard_v4(POSITION, &standard);
    Layout_Counts_V4 layout;
    description_layout_counts_v4(POSITION, &layout);
}

void ask_parameters()
{
    struct Key {
        const char* key;
        int size, count;
    };
    static const Key keys[] = {
        {"UNMSTD  ", PARAM_TEXT, 1}, {"SPTACT  ", PARAM_INT, 1},  {"SMESRE  ", PARAM_INT, 8},
        {"SMECHA  ", PARAM_INT, 1},  {"STRPAR  ", PARAM_INT, 1},  {"UNMSTD  ", PARAM_INT, 0},
        {"SRFDI6  ", PARAM_INT, 1},  {"SMODO6  ", PARAM_INT, 1},  {"SECRIT  ", PARAM_INT, 1},
        {"UFDUAL  ", PARAM_INT, 1},  {"UPACLN  ", PARAM_REAL, 1}, {"SSYLO1  ", PARAM_REAL, 13},
        {"SECHE5  ", PARAM_REAL, 1}};
    for (const Key& k : keys) {
        int second = 0, status = 0;
        void* values = util_dim_yrepn(0, ENTITY, k.key, k.size, k.count, "fuzz", &second, &status);
        std::free(values);
    }
}

void format_both(double value, int format, int mode, double precision, int mark)
{
    int count = 0, widths[VALUE_FIELDS_MAX];
    char* text = nullptr;
    if (format_value_text_v4(value, format, mode, precision, mark, &count, widths, &text) == 0)
        std::free(text);
    text = nullptr;
    if (format_angle_text_v4(value, format, mode, precision, mark, &count, widths, &text) == 0)
        std::free(text);
}

void ask_values()
{
    Annotation_Values_V4 v;
    if (annotation_values_v4(POSITION, &v) != 0) return;
    for (int i = 0; i < v.count && i < DIM_VALUES_MAX; ++i)
        format_both(v.value[i], v.format[i], v.mode[i], v.precision[i], v.mark);
}

void ask_texts()
{
    Dim_Text_Block_V4 block;
    get_dim_text_block_v4(POSITION, &block);
    double width = 0, height = 0;
    value_text_extent_v4(POSITION, &width, &height);
    Text_Box_V4 box;
    text_part_box_v4(POSITION, 3, BOX_ALL_ITEMS, &box);
    Text_Order_V4 order;
    get_text_part_order_v4(POSITION, 4, &order);
    for (int n = 1; n <= 3; ++n) {
        Ann_Text_V4 text;
        get_note_text_v4(POSITION, n, &text);
        std::string chars;
        get_text_part_chars_v4(POSITION, n % TEXT_PART_CODES, 1, &chars);
    }
}

double plan_double(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < PLAN_BYTES) return 0;
    const uint8_t* plan = data;
    if (plan[0] & 1)
        setenv("KW_CATIA4_DIM_STD", std::to_string(plan[0] >> 1 & 7).c_str(), 1);
    else
        unsetenv("KW_CATIA4_DIM_STD");
    format_both(plan_double(plan + 8), plan[1] % 16, plan[2] % 3, plan_double(plan + 8) * plan[3],
                plan[4] % 3);
    // The buffer stays the caller's while it is cached: a copy of whole words.
    const size_t words = (size - PLAN_BYTES) / 8;
    std::vector<unsigned char> record(data + PLAN_BYTES, data + PLAN_BYTES + words * 8);
    clear_cached_entity_v4();
    set_cached_entity_v4(V4_CACHE_ANNOTATION, ENTITY, static_cast<int>(words), record.data());
    ask_counts();
    ask_parameters();
    ask_values();
    ask_texts();
    clear_cached_entity_v4();
    return 0;
}
