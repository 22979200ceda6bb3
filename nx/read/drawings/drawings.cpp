// A drawing sheet into a neutral drawing: the sheet's data and size, each member view with its
// objects, the drawing entity that names the views, then the objects of the sheet itself.
#include "nx/read/drawings/drawings.h"

#include "nx/read/drawings/drawing_views.h"
#include "nx/read/drawings/section_lines.h"

#include <cstdio>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Reads one drawing in a chain of steps that share a single Drawing_Read record and stop at the
// first failure. The caller's next_id runs through the chain by pointer, so the views with their
// objects, the drawing entity and the sheet's objects take slots in that order. Views and objects
// are read through this table, which must hold two callable readers before read_drawing_ug runs. A
// failure among the sheet's own objects comes after the drawing entity is made and is reported
// without changing the result.
Nx_Drawing_View_Readers nx_drawing_view_readers = default_drawing_view_readers();

namespace {

// Standard sheet sizes by size code (from 1): metric in millimetres (codes 1..5), English in
// inches (codes 1..8; G and I are not used).
struct Sheet_Row {
    // The smaller value comes first, as in the English pair. Rows past the fifth hold zeros here,
    // which METRIC_CODES keeps from being read.
    double metric[2];
    double english[2];
    char english_letter;
};
// The index is the size code less one, and one row serves both systems: code 2 is A1 (594 x 841)
// when metric and B (11 x 17) when English.
constexpr Sheet_Row SHEET_ROWS[] = {
    {{841, 1189}, {8.5, 11}, 'A'}, {{594, 841}, {11, 17}, 'B'}, {{420, 594}, {17, 22}, 'C'},
    {{297, 420}, {22, 34}, 'D'},   {{210, 297}, {34, 44}, 'E'}, {{0, 0}, {28, 40}, 'F'},
    {{0, 0}, {28, 44}, 'H'},       {{0, 0}, {34, 56}, 'J'},
};
constexpr int METRIC_CODES = 5;
constexpr int ENGLISH_CODES = 8;
constexpr double INCH_FACTOR = 25.4;
constexpr double MILLIMETRE_FACTOR = 1.0;

// The drawing entity's masks: 16 words, every bit set.
constexpr int DRAWING_MASK_WORDS = 16;
constexpr uint16_t DRAWING_MASK_ALL = 0xFFFF;

// Sets the code, its name and its factor together so that they agree; a code other than
// NX_READ_DRAWING_INCHES gets the millimetre name and factor.
void set_units(Drawing_Sheet_Size* s, int unit_code)
{
    const bool inches = unit_code == NX_READ_DRAWING_INCHES;
    s->unit_code = unit_code;
    s->unit_name = inches ? "Inches" : "Millimetres";
    s->unit_factor = inches ? INCH_FACTOR : MILLIMETRE_FACTOR;
}

void take_row(Drawing_Sheet_Size* s, const double size[2])
{
    s->first = size[0];
    s->second = size[1];
}

// What the steps of one drawing share. The block and next_id belong to the caller; views is NX's
// list, which read_drawing_ug frees once the steps are over.
struct Drawing_Read {
    tag_t drawing = NULL_TAG;
    const char* name = "";
    GCO_Block* block = nullptr;
    int* next_id = nullptr;
    Drawing_Sheet_Size sheet;
    double scale = 0.0;
    int view_count = 0;
    tag_t* views = nullptr;
};

// Opens the drawing and asks its sheet data and member views: 0, or the failing status.
int ask_drawing(Drawing_Read& r)
{
    int status = UF_DRAW_open_drawing(r.drawing);
    if (status != 0) return report_uf_failure("UF_DRAW_open_drawing", status);
    UF_DRAW_info_s info;
    status = UF_DRAW_ask_drawing_info(r.drawing, &info);
    if (status != 0) {
        report_uf_failure("UF_DRAW_ask_drawing_info", status);
        print_error_message("Error %d trying to obtain size of drawing %s\n", status, r.name);
        return status;
    }
    status = UF_DRAW_ask_views(r.drawing, &r.view_count, &r.views);
    if (status != 0) {
        report_uf_failure("UF_DRAW_ask_views", status);
        print_error_message("Error %d trying to obtain number of views in drawing %s\n", status,
                            r.name);
        return status;
    }
    print_read_message("Drawing %d name is %s number of views %d\n", static_cast<int>(r.drawing),
                       r.name, r.view_count);
    r.sheet = drawing_sheet_size_ug(info);
    r.scale = info.drawing_scale;
    print_read_message("Drawing is in %s, size code %s, size %.6g X %.6g\n", r.sheet.unit_name,
                       r.sheet.name, r.sheet.first, r.sheet.second);
    return 0;
}

// Each member view in NX's order and then its objects: 0, or the first failure (reported).
int read_member_views(const Drawing_Read& r)
{
    for (int i = 0; i < r.view_count; ++i) {
        const tag_t view = r.views[i];
        char view_name[UF_OBJ_NAME_BUFSIZE] = {};
        int status = UF_OBJ_ask_name(view, view_name);
        if (status != 0) {
            print_error_message("Error %d trying to obtain name of view %d\n", status, i);
            return status;
        }
        status = nx_drawing_view_readers.drawing_view(r.name, r.drawing, r.sheet.unit_code,
                                                      view_name, view, r.block, r.next_id);
        if (status != 0) {
            print_error_message("Error %d processing view %d (%s)\n", status, i, view_name);
            return status;
        }
        // The view is read before this call because its objects look for its slot by the tag
        // passed here.
        status = nx_drawing_view_readers.view_objects(r.next_id, r.block, static_cast<int>(view),
                                                      view_name, r.drawing, r.sheet.unit_code);
        if (status != 0) {
            print_error_message("Error %d processing view dependent entities in view %d (%s)\n",
                                status, i, view_name);
            return status;
        }
    }
    return 0;
}

// The drawing entity in the next free slot, naming the member views: 0, or -1 (slot left free).
int make_drawing_entity(const Drawing_Read& r)
{
    GCO_Block* block = r.block;
    const int id = *r.next_id;
    // Checked before the slot is touched: with max_ents 100, id 99 still fits and 100 is refused.
    if (id < 0 || id >= block->max_ents) {
        print_error_message("ERROR : no slot left for drawing %s\n", r.name);
        return -1;
    }
    // The tags are held as 32-bit numbers, the form in which view slots carry them in he_id.
    std::vector<int32_t> ids(r.views, r.views + r.view_count);
    std::vector<uint16_t> mask(DRAWING_MASK_WORDS, DRAWING_MASK_ALL);
    GCO_Data& slot = block->gco_data[id];
    slot.header =
        create_entity_header(GCO_HEADER_FULL, GCO_DRAWING, 0, GCO_REALM_MODEL, 'y', 'y', 'n');
    // The sheet's second value is passed before its first, so an A0 sheet hands over 1189 and then
    // 841.
    GCO_Drawing* record = create_drawing(
        GCO_DRAWING_FULL, r.name, static_cast<int>(r.drawing), r.sheet.unit_factor, 0.0, 0.0,
        r.sheet.second, r.sheet.first, r.scale, r.view_count, ids.empty() ? nullptr : ids.data(),
        DRAWING_MASK_WORDS, mask.data(), DRAWING_MASK_WORDS, mask.data(), 0, 0);
    // Either part may be missing, so both are released. next_id has not moved yet, which leaves
    // this slot the next one to be filled.
    if (slot.header == nullptr || record == nullptr) {
        free_entity_header(&slot.header);
        free_drawing(&record);
        return -1;
    }
    slot.entity = record;
    slot.header->realm_id = 0;
    slot.he_id = static_cast<int32_t>(r.drawing);
    slot.tg_id = 0;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    *r.next_id = id + 1;
    return 0;
}

// The objects of the sheet itself, under the sheet view's name or "<drawing>@0".
void read_sheet_objects(const Drawing_Read& r)
{
    char view_name[UF_OBJ_NAME_BUFSIZE] = {};
    tag_t sheet = NULL_TAG;
    int status = UF_DRAW_ask_view_of_drawing(r.drawing, &sheet);
    if (status != 0) {
        report_uf_failure("UF_DRAW_ask_view_of_drawing", status);
    } else if ((status = UF_OBJ_ask_name(sheet, view_name)) != 0) {
        report_uf_failure("UF_OBJ_ask_name of drawing view", status);
    }
    // A failure of either call above lands here, and a drawing named SH1 then has its sheet
    // objects read under "SH1@0".
    if (status != 0)
        std::snprintf(view_name, sizeof view_name, "%s%s", r.name, NX_SHEET_VIEW_SUFFIX);
    status = nx_drawing_view_readers.view_objects(r.next_id, r.block, -1, view_name, r.drawing,
                                                  r.sheet.unit_code);
    // view_count serves as the sheet view's number in the message: with 3 member views, numbered 0
    // to 2, the sheet's own is reported as 3.
    if (status != 0)
        print_error_message("Error %d processing view dependent entities in view %d (%s)\n", status,
                            r.view_count, view_name);
}

} // namespace

Drawing_Sheet_Size drawing_sheet_size_ug(const UF_DRAW_info_s& info)
{
    Drawing_Sheet_Size s;
    if (info.size_state == NX_DRAW_SIZE_ENGLISH) {
        set_units(&s, NX_READ_DRAWING_INCHES);
        const int code = info.size.english_size_code;
        // Code 7 takes row 6 and gives "H", 28 x 44. The units are already set, so a code out of
        // range keeps them and only the name and size stay at their defaults.
        if (code >= 1 && code <= ENGLISH_CODES) {
            std::snprintf(s.name, sizeof s.name, "%c", SHEET_ROWS[code - 1].english_letter);
            take_row(&s, SHEET_ROWS[code - 1].english);
        }
    } else if (info.size_state == NX_DRAW_SIZE_METRIC) {
        set_units(&s, NX_READ_DRAWING_MILLIMETRES);
        const int code = info.size.metric_size_code;
        // The name runs one behind the code: 3 gives "A2" with 420 x 594.
        if (code >= 1 && code <= METRIC_CODES) {
            std::snprintf(s.name, sizeof s.name, "A%d", code - 1);
            take_row(&s, SHEET_ROWS[code - 1].metric);
        }
    } else {
        // A custom size has no code to imply its units, so info.units decides, and a value other
        // than NX_DRAW_UNITS_METRIC reads as inches.
        set_units(&s, info.units == NX_DRAW_UNITS_METRIC ? NX_READ_DRAWING_MILLIMETRES
                                                         : NX_READ_DRAWING_INCHES);
        s.first = info.size.custom_size[0];
        s.second = info.size.custom_size[1];
    }
    return s;
}

Nx_Drawing_View_Readers default_drawing_view_readers()
{
    return {RD_drawing_view_UG, RD_view_dependent_objects_UG};
}

int read_drawing_ug(tag_t drawing, const char* name, GCO_Block* block, int* next_id)
{
    if (block == nullptr || block->gco_data == nullptr || next_id == nullptr) return -1;
    Drawing_Read r;
    r.drawing = drawing;
    r.name = name == nullptr ? "" : name;
    r.block = block;
    r.next_id = next_id;
    int status = ask_drawing(r);
    // Taken before the first view is read, so the marking below covers just the slots filled for
    // this drawing and not those of earlier ones.
    const int first = *next_id;
    if (status == 0) status = read_member_views(r);
    // A section view read after its parent view's objects is marked once all views are read.
    if (status == 0) mark_section_line_views_ug(block->gco_data, first, *next_id);
    if (status == 0) status = make_drawing_entity(r);
    if (status == 0) read_sheet_objects(r);
    // Reached after success and failure alike, because the steps above pass on status instead of
    // returning early.
    UF_free(r.views);
    // A drawing left unread (or read in part) is data the run dropped.
    if (status != 0) run_status.read_status = RUN_STATUS_FAILED;
    return status;
}
