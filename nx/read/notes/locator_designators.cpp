// The locator designator reader: the note reading frame, then the designator's circle and line
// drawn into the record's graphics and its three sub-texts placed round them.
#include "nx/read/notes/locator_designators.h"

#include <cmath>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/note_frame.h"
#include "nx/read/notes/pmi_note_readers.h"
#include "nx/read/pmi/stroking/curve_graphics.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;

constexpr int LOCATOR_SUBTEXTS = 3; // the label, the text above and the text below the line
constexpr int LABEL = 0, ABOVE = 1, BELOW = 2;
// Without extents the box is this many sub-text widths wide and heights high.
constexpr double DEFAULT_BOX_WIDTHS = 6.0, DEFAULT_BOX_HEIGHTS = 4.0;
// The line runs from the circle to this many heights right of its centre.
constexpr double LINE_END_HEIGHTS = 8.0;
constexpr double TEXT_OFFSET_HEIGHTS = 3.0; // the upper and lower texts from the centre
constexpr double BELOW_DROP_HEIGHTS = 1.5;
constexpr double BASELINE_DIVISOR = 1.5; // a text's origin sits h / 1.5 above its foot
constexpr double LEADER_END_TOL = 0.001;
// A full turn as the stored circles have it (2 pi in single precision).
constexpr double FULL_TURN = 6.283185958862305;
constexpr const char* DEFAULT_NAME_PREFIX = "LocDes";

struct Designator_Box {
    Vec2 lower_left, lower_right, upper_left, upper_right;
};

void log_frame_box(const double p1[3], const double p2[3], const Designator_Box& b)
{
    print_debug_message("INFO : Frame extents supplied :-\n");
    print_debug_message("     :                   (%f %f %f)\n", p2[0], p2[1], p2[2]);
    print_debug_message("     :  -----------------+\n");
    print_debug_message("     : |                 |\n");
    print_debug_message("     : +-----------------\n");
    print_debug_message("     : (%f %f %f)\n", p1[0], p1[1], p1[2]);
    print_debug_message("INFO : Dim extents calculated from Frame extents :-\n");
    print_debug_message("     : (%f %f)\n", b.upper_left.x, b.upper_left.y);
    print_debug_message("     :                   (%f %f)\n", b.upper_right.x, b.upper_right.y);
    print_debug_message("     :  -----------------+\n");
    print_debug_message("     : |                 |\n");
    print_debug_message("     : +-----------------\n");
    print_debug_message("     :                   (%f %f)\n", b.lower_right.x, b.lower_right.y);
    print_debug_message("     : (%f %f)\n", b.lower_left.x, b.lower_left.y);
}

// Step: the box, from the frame extents, the dimension extents or the text's origin.
Designator_Box designator_box(const GCO_Data* slots, int gco_id, const GCO_Dimension2& record)
{
    double p1[3], p2[3], e[GCO_DIM_EXTENTS_VALUES];
    if (get_frame_extents_attribute(slots, gco_id, p1, p2) == 1) {
        const Designator_Box b = {{p1[0], p1[1]}, {p2[0], p1[1]}, {p1[0], p2[1]}, {p2[0], p2[1]}};
        log_frame_box(p1, p2, b);
        return b;
    }
    if (get_dim_extents_attribute(slots[gco_id].attributes, e) == 1)
        return {{e[0], e[1]}, {e[2], e[3]}, {e[4], e[5]}, {e[6], e[7]}};
    const Gco_char_block2& t = *record.text[0];
    const double w = DEFAULT_BOX_WIDTHS * t.stxt[0]->params.width;
    const double h = DEFAULT_BOX_HEIGHTS * t.stxt[0]->params.height;
    const double ox = t.origin.x, oy = t.origin.y;
    return {{ox, oy}, {ox + w, oy}, {ox, oy + h}, {ox + w, oy + h}};
}

// Step: the slot's name, given the default one when it has none.
void name_designator(GCO_Data* slots, int gco_id)
{
    char* name = dup_tag_attribute(slots, gco_id);
    if (name != nullptr) {
        print_debug_message("    Annotation Name = %s\n", name);
        gco_free(name);
        return;
    }
    const std::string made = DEFAULT_NAME_PREFIX + std::to_string(gco_id);
    add_tag_attribute(slots, gco_id, made.c_str());
    print_debug_message("    Annotation Name = %s\n", made.c_str());
}

// Step: a leader that ends away from the anchor is reported (the symbol is drawn all the same).
void check_leader_end(const GCO_Dimension2& record, const Vec2& anchor)
{
    if (record.ngraphics <= 0 || record.graphics == nullptr) return;
    const GCO_Dim2_Graphics* g = record.graphics[record.ngraphics - 1];
    if (g == nullptr || g->type != DIM2_ROLE_LEADER || g->sub_type != DIM2_GEOM_LINE) return;
    const Vec2 end = g->dim_graphics.dim_line.end;
    if (std::fabs(end.x - anchor.x) <= LEADER_END_TOL &&
        std::fabs(end.y - anchor.y) <= LEADER_END_TOL)
        return;
    print_debug_message("INFO : start points for Locator Designator graphics mis-match\n");
    print_debug_message("     : dim extents pt (%f %f) leader end (%f %f)\n", anchor.x, anchor.y,
                        end.x, end.y);
}

// Steps: the circle and line, the sub-texts round them.
void draw_designator(GCO_Dimension2* record, const Vec2& anchor)
{
    GCO_Dim2_Subtext** s = record->text[0]->stxt;
    const double h = s[LABEL]->params.height;
    const double centre[2] = {anchor.x + h, anchor.y};
    append_arc_graphic_ug(record, centre, h, 0.0, FULL_TURN);
    s[LABEL]->origin = {centre[0] - h / 2, centre[1] - h / 2 + h / BASELINE_DIVISOR};
    s[LABEL]->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    const double line[6] = {centre[0] + h, centre[1], 0, centre[0] + LINE_END_HEIGHTS * h,
                            centre[1],     0};
    grow_graphics_arrays_ug(record, line, 2);
    s[ABOVE]->origin = {centre[0] + TEXT_OFFSET_HEIGHTS * h,
                        centre[1] + h / 2 + h / BASELINE_DIVISOR};
    s[BELOW]->origin = {centre[0] + TEXT_OFFSET_HEIGHTS * h,
                        centre[1] - BELOW_DROP_HEIGHTS * h + h / BASELINE_DIVISOR};
}

bool has_designator_shape(const GCO_Dimension2& record)
{
    if (record.ntext != 1 || record.text == nullptr || record.text[0] == nullptr) return false;
    const Gco_char_block2& t = *record.text[0];
    if (t.nstxt != LOCATOR_SUBTEXTS || t.stxt == nullptr) return false;
    for (int k = 0; k < LOCATOR_SUBTEXTS; ++k)
        if (t.stxt[k] == nullptr) return false;
    return true;
}

} // namespace

int get_locator_designator_graphics(GCO_Data* slots, int gco_id)
{
    GCO_Dimension2* record = note_record(slots, gco_id);
    if (record == nullptr || record->dim_type != DIM2_KIND_LOCATOR) {
        print_error_message("INFO : Gco id %d is not a dim2 locator designator symbol\n", gco_id);
        return -1;
    }
    if (!has_designator_shape(*record)) {
        print_error_message("INFO : Gco id %d (dim2 locator designator symbol) requires 1 text, "
                            "3 stxt\n",
                            gco_id);
        return -1;
    }
    print_debug_message("In get_locator_designator_graphics(), GCO_ID = %d\n", gco_id);
    const Designator_Box box = designator_box(slots, gco_id, *record);
    name_designator(slots, gco_id);
    const Vec2 anchor = {box.lower_left.x, (box.lower_left.y + box.upper_left.y) / 2};
    check_leader_end(*record, anchor);
    draw_designator(record, anchor);
    return 0;
}

int get_pmi_locator_designator_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_locator_designator_note_data",
        "ERROR : Unknown Exception thown for Locator Designator PMI Tag "};
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin get_pmi_locator_designator_note_data\n");
    // The record's slot as at entry: the leaders may move the index on.
    const int gco_id = counter != nullptr ? *counter : -1;
    const bool read = run_note_frame(names, tag, slots, counter,
                                     &NXA::PmiAttributeCollection::CreateLocatorDesignatorBuilder,
                                     Note_Frame_Options{}, [](NXA::LocatorDesignatorBuilder*) {});
    if (read) get_locator_designator_graphics(slots, gco_id);
    if (tracing) print_debug_message("DEBG : End get_pmi_locator_designator_note_data [0]\n");
    return 0;
}
