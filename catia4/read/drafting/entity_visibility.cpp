#include "catia4/read/drafting/entity_visibility.h"

#include <vector>

#include "catia4/read/driver/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/reader_codes.h"
#include "gco/attributes.h"
#include "gco/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// One visibility entry: the whole element (plane -1) or one piece of it in a view.
struct Subpart {
    int bpln = -1, number = -1;
    int start_arc = 0;
    double start_parameter = 0.0;
    int end_arc = 0;
    double end_parameter = 1.0;
    int isho = 1, icol = -1, ithk = -1, ilnt = -1;
};

constexpr int ENT_VIS_CODE = 2;
constexpr int ENT_VIS_VALUES = 8;
constexpr int THICKNESS_STEP = 10;

void list_entry(int index, const Subpart& s)
{
    print_debug_message("Debug: subparts_struct[%d]\n", index);
    print_debug_message("\t .bpln %d\n", s.bpln);
    print_debug_message("\t .number %d\n", s.number);
    print_debug_message("\t .start_arc %d\n", s.start_arc);
    print_debug_message("\t .start_parameter %f\n", s.start_parameter);
    print_debug_message("\t .end_arc %d\n", s.end_arc);
    print_debug_message("\t .end_parameter %f\n", s.end_parameter);
    print_debug_message("\t .isho %d\n", s.isho);
    print_debug_message("\t .icol %d\n", s.icol);
    print_debug_message("\t .ithk %d\n", s.ithk);
    print_debug_message("\t .ilnt %d\n", s.ilnt);
}

bool plain(const Subpart& s)
{
    return s.isho != 0 && s.icol != 0 && s.ithk <= 0 && s.ilnt <= 1;
}

// One "ENT VIS ATTR" row: ints in their cells, the two parameters as doubles.
int add_row(GCO_Data* slots, int slot, const Subpart& s)
{
    const int font = s.isho == 0 ? 0 : s.ilnt < 1 ? -1 : s.ilnt;
    const int thick = s.ithk < 1 ? -1 : s.ithk;
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, ENT_VIS_CODE, ATTR_KNOWN, "ENT VIS ATTR", 'i',
                          ENT_VIS_VALUES, s.bpln, s.start_arc, 0, s.end_arc, 0, font, thick, -1);
    if (row == nullptr) return -1;
    row->rows[0].values[2].d = s.start_parameter;
    row->rows[0].values[4].d = s.end_parameter;
    const int result = add_attribute_record(slots, slot, row);
    free_attributes(&row);
    if (debug_level == V4_DEBUG_STEPS) {
        print_debug_message("Debug: ENT_VIS_ATTR added : \n");
        print_debug_message("Debug: view number = %d\n", s.bpln);
        print_debug_message("Debug: start seg   = %d\n", s.start_arc);
        print_debug_message("Debug: start param = %f\n", s.start_parameter);
        print_debug_message("Debug: end   seg   = %d\n", s.end_arc);
        print_debug_message("Debug: end   param = %f\n", s.end_parameter);
        print_debug_message("Debug: line font   = %d\n", font);
        print_debug_message("Debug: line thick  = %d\n", thick);
        print_debug_message("Debug: line colour = %d\n", -1);
    }
    return result;
}

} // namespace

int texture_to_line_font(int texture)
{
    static const int fonts[] = {0, 1, 5, 2, 7, 3, 8};
    return texture >= 1 && texture <= 6 ? fonts[texture] : -texture;
}

int read_entity_subparts_v4(int model, GCO_Data* slots, int, int slot, int catia_id,
                            const unsigned char*, int, int, int drawing_count, const int*)
{
    if (debug_level == V4_DEBUG_STEPS)
        print_debug_message("Debug: ENTITY VISIBLIITY jele %d\n", catia_id);
    int sho = 0, pic = 0, col = 0, blnk = 0, thk = 0, lng = 0, ier = 0;
    cirvis(&model, &catia_id, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
    if (ier != 0) return ier;
    Subpart whole;
    whole.isho = sho;
    whole.icol = col;
    whole.ithk = thk / THICKNESS_STEP * THICKNESS_STEP;
    whole.ilnt = texture_to_line_font(lng);
    if (debug_level == V4_DEBUG_STEPS) list_entry(0, whole);
    // The pieces shown per view need the drawings of the drafting reader,
    // which come later: a read that made drawings cannot take them yet.
    if (catia4_driver_settings.drafting_level > 0 && drawing_count > 0)
        return V4_ENTITY_UNSUPPORTED;
    if (!plain(whole) && add_row(slots, slot, whole) != 0) {
        print_error_message("Error: in malloc/realloc for visiblity attributes\n");
        return -1;
    }
    return 0;
}
