// The per-view looks of a written curve: font changes first (of the object itself for all views
// in the model pass, else view-dependent edits), then hidden stretches and widths, a stretch over
// the whole curve erasing it from the view.
#include "nx/write/views/visual_attributes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "gco/store/attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/utilities/edge_sense.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double END_SNAP = 0.001;        // a parameter this near 0 or 1 is the end
constexpr double SEGMENT_SNAP = 0.0001;   // the pcurve's own test of its ends
constexpr double WHOLE_START = 1e-5;      // a stretch from below this ...
constexpr double WHOLE_END = 0.0001;      // ... to within this of 1 is the whole curve
constexpr double EXTENT_TOLERANCE = 0.01; // how far a parameter may stray off the curve
constexpr double THIN_MM = 0.2, NORMAL_MM = 0.6, WIDTH_MATCH = 1e-6;
constexpr int PCURVE_KIND_NURBS = 'n';
constexpr const char* SHEET_VIEW_SUFFIX = "@0";

// Besides NULL_TAG, the value that -1 turns into as a tag marks an object that is not there.
bool bad_tag(tag_t tag)
{
    return tag == NULL_TAG || tag == static_cast<tag_t>(-1);
}

int entity_type(const GCO_Data* slots, int id)
{
    return slots[id].header != nullptr ? static_cast<int>(slots[id].header->entity_type) : 0;
}

std::string object_name(tag_t tag)
{
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    int length = 0;
    ask_ent_name_ug(tag, name, &length);
    return name;
}

// With a tolerance of 0.001, 0.0004 becomes 0 and 0.9995 becomes 1, while 0.002 stays. Exact ends
// let the later whole-curve tests work in spite of rounding.
double snap_end(double p, double tolerance)
{
    if (std::fabs(p) < tolerance) return 0;
    if (std::fabs(p - 1) < tolerance) return 1;
    return p;
}

// Where the rows of one call apply: the view number to match (any for a drawing), and the view
// name the edits go to.
struct Vis_Target {
    // At most one of the two flags is set; with neither, the target is a single view and
    // view_number holds its number.
    bool model = false;
    bool drawing = false;
    int view_number = ENT_VIS_ALL_VIEWS;
};

bool row_applies(const Vis_Target& t, const Ent_Vis_Row& r)
{
    // In the model pass view_number keeps its default, so only rows for all views match. A view
    // takes just the rows with its own number; rows for all views are not added to it.
    if (t.drawing) return true;
    return r.view == t.view_number;
}

// What one call works on.
struct Vis_Call {
    tag_t tag = NULL_TAG;
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = 0;
    int main_type = 0;
    // The slot whose record gives the parameter range: an edge's curve when there is one, else the
    // entity itself. curve_type goes with this slot, main_type with id.
    int curve_id = 0;
    int curve_type = 0;
    int detail = 0;
    Vis_Target target;
    bool header_printed = false;
};

void print_header(Vis_Call& v)
{
    // Called by each row that is handled, but prints once per pass, so an object without matching
    // rows leaves no header in the output.
    if (v.header_printed || !v.detail) return;
    v.header_printed = true;
    print_curve(v.slots, v.curve_id);
    print_debug_message("INFO :  in wr_visattr_ug for gco_id %d (maintype = %d, curvetype = %d)\n",
                        v.id, v.main_type, v.curve_type);
}

// The row's parameters on the NX curve, snapped to its ends and normalised when asked: false
// when they cannot be placed.
bool place_parameters(Vis_Call& v, const Ent_Vis_Row& r, double p[2])
{
    p[0] = r.start;
    p[1] = r.end;
    // Filled in by the conversion with the curve's own range, and used only when that asks for
    // normalising.
    double extents[2] = {0, 1};
    int normalise = 0;
    if (vis_params_to_curve_ug(v.tag, v.curve_type, v.slots, v.curve_id, p, extents,
                               r.start_segment, r.end_segment, v.detail, &normalise) != 0)
        return false;
    p[0] = snap_end(p[0], END_SNAP);
    p[1] = snap_end(p[1], END_SNAP);
    if (normalise != 0) {
        // Maps the curve's range onto 0 to 1: with extents 0 and 4, parameters 1 and 3 become 0.25
        // and 0.75. The test is written with a negation so that a span that is not a number is
        // refused along with a zero one.
        const double span = extents[1] - extents[0];
        if (!(std::fabs(span) > 0)) return false;
        p[0] = (p[0] - extents[0]) / span;
        p[1] = (p[1] - extents[0]) / span;
        print_debug_message("INFO :   Normalised param points = %f, %f\n", p[0], p[1]);
    }
    // The division can leave an end slightly off 0 or 1, so the ends are snapped again in
    // normalised terms.
    p[0] = snap_end(p[0], END_SNAP);
    p[1] = snap_end(p[1], END_SNAP);
    return true;
}

void report_edit_failure(const Vis_Call& v, int status, const double p[2], int font, int width)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(v.tag, &type, &subtype);
    print_error_message("Error %d modifying Col/Font/Width of curve %d (type %d, stype %d) in view "
                        "%s\n",
                        status, v.tag, type, subtype, nx_write_run.current_view_name.c_str());
    print_error_message("      - modifying Col = %d, Font = %d, Width  = %d, (params %f, %f)\n", -1,
                        font, width, p[0], p[1]);
    // The run is marked as failed, but the pass goes on with the next row.
    run_status.write_status = RUN_STATUS_FAILED;
}

// A view-dependent edit of the stretch in current_view_name; false when NX refused it.
bool edit_in_view(const Vis_Call& v, const double p[2], int font, int width)
{
    const char* view = nx_write_run.current_view_name.c_str();
    // Needs p normalised to 0 to 1 and current_view_name set by the caller; for a drawing,
    // wr_visattr_ug has put the sheet's view name there. The colour argument is the same -1 in
    // each edit.
    const int status = uc6406(view, v.tag, p, -1, font, width);
    if (status != 0) {
        report_edit_failure(v, status, p, font, width);
        return false;
    }
    return true;
}

// The object's own font, for a row for all views in the model pass (the width stays).
void set_object_font(const Vis_Call& v, int font, int width)
{
    int type = 0, subtype = 0, displayable = 0;
    if (UF_OBJ_ask_type_and_subtype(v.tag, &type, &subtype) != 0) return;
    // An object whose type cannot be displayed is left alone without an error.
    if (UF_OBJ_is_type_displayable(type, &displayable) != 0 || displayable == 0) return;
    UF_OBJ_disp_props_s props;
    // These properties are read only to show the old values in the messages; the font is set on
    // its own.
    UF_OBJ_ask_display_properties(v.tag, &props);
    print_debug_message("INFO :   current font (new) = %d (%d), colour (new) = %d (%d)\n",
                        props.font, font, props.color, -1);
    print_debug_message("INFO :   current width (new) = %d (%d)\n", props.line_width, width);
    report_uf_failure("UF_OBJ_set_font", UF_OBJ_set_font(v.tag, font));
}

void font_row(Vis_Call& v, const Ent_Vis_Row& r)
{
    print_header(v);
    print_debug_message(
        "INFO :    Font change to %d, attrs -> start/end seg = %d, %d, Param pts = %f, %f\n",
        r.font, r.start_segment, r.end_segment, r.start, r.end);
    double p[2];
    if (!place_parameters(v, r, p)) return;
    // A font change outside the curve is dropped, where stretch_row would pull it back onto the
    // curve. Such values can get this far: check_extents lets a start of -0.005 on extents 0 to 1
    // through, and it is too far from 0 to be snapped.
    if (p[0] < 0 || p[0] > 1 || p[1] < 0 || p[1] > 1) {
        print_info_message(
            "INFO :   Normalised param points = %f, %f outside (0,1) range - ignoring vis edits\n",
            p[0], p[1]);
        return;
    }
    const int width = nx_width_of_thickness(r.thickness);
    print_debug_message("INFO : Line thickness = %f\n", r.thickness / 10.0);
    // A row for all views belongs to the object itself in the model pass, so no view-dependent
    // edit follows it.
    if (v.target.model && r.view == ENT_VIS_ALL_VIEWS) {
        set_object_font(v, r.font, width);
        return;
    }
    if (!edit_in_view(v, p, r.font, width)) return;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(v.tag, &type, &subtype);
    print_debug_message("INFO :   curve %d (gco id %d) name '%s' modified (parms %f to %f) in view "
                        "%s\n",
                        v.tag, v.id, object_name(v.tag).c_str(), p[0], p[1],
                        nx_write_run.current_view_name.c_str());
    print_debug_message("INFO :   Obj type %d, stype %d, Modified font (%d), colour (%d), width "
                        "(%d)\n",
                        type, subtype, r.font, -1, width);
}

// Parameters both off one end mean the whole curve; otherwise in order and clamped.
void settle_stretch(double p[2])
{
    // For example, 1.2 and 1.5 become 0 and 1, and so do -0.5 and -0.2.
    if ((p[0] < 0 && p[1] < 0) || (p[0] > 1 && p[1] > 1)) {
        p[0] = 0;
        p[1] = 1;
        return;
    }
    // Ordering has to come before the clamping, which takes p[0] as the lower end: 0.5 and -0.2
    // turn into -0.2 and 0.5, then into 0 and 0.5.
    if (p[0] > p[1]) std::swap(p[0], p[1]);
    if (p[0] < 0 || p[1] > 1 + WHOLE_END) {
        print_debug_message(
            "INFO :   Warning - Adjusting inconsistent normalised param points = %f, %f\n", p[0],
            p[1]);
        p[0] = std::max(p[0], 0.0);
        if (p[1] > 1 + WHOLE_END) p[1] = 1;
    }
}

// A feature's solid body erased from the view in place of the feature.
void erase_feature_body(const Vis_Call& v)
{
    tag_t body = NULL_TAG;
    if (report_uf_failure("calling UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(v.tag, &body)) !=
            0 ||
        body == NULL_TAG)
        return;
    int type = 0, subtype = 0;
    // Without a solid body behind the feature there is nothing to erase, and the view stays as it
    // is.
    if (UF_OBJ_ask_type_and_subtype(body, &type, &subtype) != 0 || type != UF_solid_type ||
        subtype != UF_solid_body_subtype)
        return;
    const char* view = nx_write_run.current_view_name.c_str();
    print_debug_message("INFO :   Erasing body_tag %d for feature %d in view '%s'\n", body, v.tag,
                        view);
    erase_body_in_view_ug(body, view);
}

// The whole curve hidden: true when the object was erased (the pass ends).
bool hide_whole(const Vis_Call& v)
{
    const char* view = nx_write_run.current_view_name.c_str();
    // With its body gone from the view, the edge or face is gone too. The result is false because
    // this call erased nothing, so the remaining rows are still tried.
    if ((v.main_type == GCO_EDGE || v.main_type == GCO_FACE) &&
        is_parent_body_erased(v.slots, v.id, v.tag, view) == 1)
        return false;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(v.tag, &type, &subtype);
    // A feature is not given to uc6400 itself; its body is erased instead. The pass goes on
    // afterwards, as it does when uc6400 fails below.
    if (type == UF_feature_type) {
        erase_feature_body(v);
        return false;
    }
    const int status = uc6400(view, v.tag);
    if (status != 0) {
        print_error_message("Error %d erasing curve %d (gco id %d), (type %d, stype %d) in view "
                            "%s\n",
                            status, v.tag, v.id, type, subtype, view);
        run_status.write_status = RUN_STATUS_FAILED;
        return false;
    }
    print_debug_message("INFO :   curve %d name '%s' (gco id %d) erased in view %s\n", v.tag,
                        object_name(v.tag).c_str(), v.id, view);
    return true;
}

// A hidden stretch or a width change; true when the object was erased (the pass ends).
bool stretch_row(Vis_Call& v, const Ent_Vis_Row& r, int index)
{
    print_header(v);
    print_debug_message("INFO :  Processing ENT_VIS_ATTR %d\n", index);
    if (v.detail)
        print_debug_message("INFO :   attrs -> start/end seg = %d, %d, Param pts = %f, %f\n",
                            r.start_segment, r.end_segment, r.start, r.end);
    double p[2];
    if (!place_parameters(v, r, p)) return false;
    // Has to run before the tests below, which assume that p[0] is the lower end and that both lie
    // on the curve.
    settle_stretch(p);
    if (nx_write_environment.debug && object_name(v.tag).empty()) set_ent_name_ug(v.tag);
    const int width = nx_width_of_thickness(r.thickness);
    // A hidden stretch is whole when both ends are within 0.001 of the curve's ends. It is then an
    // erase of the object instead of an edit of a stretch, and it does not depend on the curve's
    // direction.
    if (r.font == ENT_VIS_FONT_HIDDEN && p[0] < END_SNAP && p[1] > 1 - END_SNAP)
        return hide_whole(v);
    // A looser or tighter limit matters little for the direction: mirroring 0 to 1 gives 0 to 1
    // again, so a whole stretch does without the edge sense query.
    const bool whole = p[0] < WHOLE_START && p[1] > 1 - WHOLE_END;
    if (has_curve_sense(v.main_type) && !whole &&
        edge_sense_in_block_ug(v.slots, v.count, v.id, v.tag) == -1) {
        // An edge running against its curve counts from the other end. The stretch 0.2 to 0.5
        // becomes 0.5 to 0.8; swapping the two ends as well keeps the lower one first.
        const double mirrored[2] = {1 - p[1], 1 - p[0]};
        print_debug_message("INFO :   curve opposite dirn - param change (%f, %f) to (%f, %f)\n",
                            p[0], p[1], mirrored[0], mirrored[1]);
        p[0] = mirrored[0];
        p[1] = mirrored[1];
    }
    // In the model pass a row for all views is only reported at this point; no edit is made in a
    // view.
    if (v.target.model && r.view == ENT_VIS_ALL_VIEWS) {
        UF_OBJ_disp_props_s props;
        UF_OBJ_ask_display_properties(v.tag, &props);
        print_debug_message("INFO :   current font (new) = %d (%d), colour (new) = %d (%d)\n",
                            props.font, r.font, props.color, -1);
        print_debug_message("INFO :   current width (new) = %d (%d)\n", props.line_width, width);
        return false;
    }
    if (edit_in_view(v, p, r.font, width))
        print_debug_message("INFO :   Entity %d (gco id %d) name '%s' modified (parms %f to %f) in "
                            "view %s\n",
                            v.tag, v.id, object_name(v.tag).c_str(), p[0], p[1],
                            nx_write_run.current_view_name.c_str());
    return false;
}

// Splits the rows between the two passes: fonts from 1 to ENT_VIS_FONT_MAX go to the first, all
// other values to the second, so no row is handled twice.
bool font_pass_row(const Ent_Vis_Row& r)
{
    return r.font >= 1 && r.font <= ENT_VIS_FONT_MAX;
}

// One pass over the rows; -1 when a row cannot be read.
int run_pass(Vis_Call& v, bool fonts)
{
    int row = -1, index = 0;
    // Cleared for each pass, so both passes can print the header once.
    v.header_printed = false;
    while (find_next_attribute(v.slots, v.id, GCO_ATTR_ENT_VIS_CODE, &row) == 0) {
        Ent_Vis_Row r;
        if (!read_ent_vis_row(v.slots, v.id, row, &r)) {
            print_error_message("Error retrieving ENT_VIS_ATTR for gco entity %d\n", v.id);
            run_status.write_status = RUN_STATUS_FAILED;
            // One unreadable row ends the pass, and wr_visattr_ug then leaves out the second pass
            // as well. Edits already made stay.
            return -1;
        }
        // Counts the rows that do not apply too, so the number in the messages is the row's place
        // among the entity's ENT_VIS_ATTR rows.
        ++index;
        if (!row_applies(v.target, r) || font_pass_row(r) != fonts) continue;
        if (fonts)
            font_row(v, r);
        else if (stretch_row(v, r, index))
            break;
    }
    return 0;
}

// The target of the call; false for a target that is neither the model, a drawing nor a view.
bool find_target(GCO_Data* slots, int count, int target_id, Vis_Target* t, std::string* sheet)
{
    // -1 stands for the model and has to be tested first, because it is no slot index and the
    // range check below would refuse it.
    if (target_id == -1) {
        t->model = true;
        return true;
    }
    if (target_id < 0 || target_id >= count || slots[target_id].entity == nullptr) return false;
    const int type = entity_type(slots, target_id);
    if (type == GCO_VIEW) {
        // Rows name views by this number, not by the slot id that was passed in.
        t->view_number = static_cast<const GCO_View*>(slots[target_id].entity)->number;
        return true;
    }
    if (type != GCO_DRAWING) return false;
    t->drawing = true;
    const char* name = static_cast<const GCO_Drawing*>(slots[target_id].entity)->name;
    *sheet = name != nullptr ? name : "";
    // The edits go to the sheet's own view, named after the drawing in capitals with the suffix: a
    // drawing called sheet1 gives SHEET1@0. The cast to unsigned char keeps toupper defined for
    // characters beyond ASCII.
    std::transform(sheet->begin(), sheet->end(), sheet->begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    *sheet += SHEET_VIEW_SUFFIX;
    return true;
}

// The curve whose type decides the conversion: an edge's curve, else the entity itself.
void find_curve(Vis_Call& v)
{
    v.main_type = entity_type(v.slots, v.id);
    v.curve_id = v.id;
    if (v.main_type == GCO_EDGE && v.slots[v.id].entity != nullptr) {
        const int curve = static_cast<const GCO_Edge*>(v.slots[v.id].entity)->curvid;
        // An edge whose curve is out of range or has no record keeps itself as curve_id. Its type
        // then matches none of the curve kinds in vis_params_to_curve_ug, which just adds the
        // segments.
        if (curve >= 0 && curve < v.count && v.slots[curve].entity != nullptr) v.curve_id = curve;
    }
    v.curve_type = entity_type(v.slots, v.curve_id);
}

} // namespace

bool read_ent_vis_row(const GCO_Data* slots, int id, int row, Ent_Vis_Row* out)
{
    // The caller must pass an id inside the slots; the row is checked here. On false, out is not
    // written.
    const GCO_Attributes* list = slots[id].attributes;
    if (list == nullptr || row < 0 || row >= list->count) return false;
    const GCO_Attribute& a = list->rows[row];
    // The value count is tested before the cells are read, since a shorter row would be read past
    // its end.
    if (a.code != GCO_ATTR_ENT_VIS_CODE || a.nvalues < ENT_VIS_VALUE_COUNT || a.values == nullptr)
        return false;
    // The cells are taken by position: 2 and 4 hold the start and end as doubles, the other six
    // are integers. The order must match the members of Ent_Vis_Row.
    const GCO_Value_Cell* c = a.values;
    *out = {c[0].i, c[1].i, c[2].d, c[3].i, c[4].d, c[5].i, c[6].i, c[7].i};
    return true;
}

int nx_width_of_thickness(int thickness)
{
    if (thickness < 1) return -1;
    // Thickness counts tenths of a millimetre: 2 is 0.2 mm and thin, 6 is 0.6 mm and normal, and
    // other values from 1 up, such as 3, are thick. The match has a tolerance because the values
    // are doubles.
    const double mm = thickness / 10.0;
    if (std::fabs(mm - THIN_MM) < WIDTH_MATCH) return NX_WIDTH_THIN;
    if (std::fabs(mm - NORMAL_MM) < WIDTH_MATCH) return NX_WIDTH_NORMAL;
    return NX_WIDTH_THICK;
}

int wr_visattr_ug(tag_t tag, GCO_Data* slots, int count, int id, int target_id)
{
    // he_id is read last, after the array and the id have been tested. A refused call returns 1,
    // which erase_drafting_in_views_ug takes as a failure.
    if (bad_tag(tag) || slots == nullptr || id < 0 || id >= count || slots[id].he_id < 0) {
        print_debug_message("Warning - Object tag passed to 'wr_visattr_ug' is invalid (%d)\n",
                            static_cast<int>(tag));
        return 1;
    }
    Vis_Call v;
    v.tag = tag;
    v.slots = slots;
    v.count = count;
    v.id = id;
    v.detail = nx_write_environment.debug_level > 1 ? 1 : 0;
    find_curve(v);
    std::string sheet;
    // A target that cannot be used is not an error: nothing is edited and the result is 0.
    if (!find_target(slots, count, target_id, &v.target, &sheet)) return 0;
    // Kept because a drawing target swaps the global view name for the sheet's. It is put back
    // after the passes whether or not they succeeded, so the caller's view is still current.
    const std::string saved = nx_write_run.current_view_name;
    if (v.target.drawing) {
        print_debug_message("INFO : Drawing id = %d, Draw view name = %s\n", target_id,
                            sheet.c_str());
        print_debug_message("INFO : Original viewname = %s\n", saved.c_str());
        nx_write_run.current_view_name = sheet;
    }
    int result = run_pass(v, true);
    if (result == 0) result = run_pass(v, false);
    if (v.target.drawing) nx_write_run.current_view_name = saved;
    return result;
}

namespace {

// The range check of converted parameters against the curve's extents: a start before the curve
// or an end past it is moved onto it (one strike each); an end before the curve or a start past
// it cannot be placed (two strikes). False with two strikes or more; else in increasing order.
bool check_extents(double p[2], const double e[2])
{
    // On extents 0 to 1, a stretch from -0.5 to 0.5 gets one strike and becomes 0 to 0.5. From
    // -0.5 to 1.5 it gets two and is refused, although it covers the curve.
    int strikes = 0;
    if (p[0] - e[0] < -EXTENT_TOLERANCE) {
        print_debug_message("INFO1 : param[0]-extents[0] < -0.01\n");
        p[0] = e[0];
        ++strikes;
    }
    if (p[1] - e[0] < -EXTENT_TOLERANCE) {
        print_debug_message("INFO2 : param[1]-extents[0] < -0.01\n");
        strikes += 2;
    }
    if (e[1] - p[0] < -EXTENT_TOLERANCE) {
        print_debug_message("INFO3 : extents[1]-param[0] < -0.01\n");
        strikes += 2;
    }
    if (e[1] - p[1] < -EXTENT_TOLERANCE) {
        print_debug_message("INFO4 : extents[1]-param[1] < -0.01\n");
        p[1] = e[1];
        ++strikes;
    }
    if (strikes >= 2) {
        print_debug_message("INFO : Param pts outside extents, ignore\n");
        return false;
    }
    // A reversed pair within the extents, such as 0.8 and 0.2, gets no strike and is only put in
    // order.
    if (p[0] > p[1]) std::swap(p[0], p[1]);
    return true;
}

// A pcurve: the segments added to the parameters as its kind counts them.
int pcurve_parameters(const GCO_Pcurve& pc, double p[2], double e[2], int s1, int s2, int detail,
                      int* normalise)
{
    if (detail)
        print_debug_message("INFO :   Pcurve trimflag = %d, Param pts = %f, %f\n", pc.trim, p[0],
                            p[1]);
    // A trimmed pcurve brings its own range; an untrimmed one takes it from its knots, which must
    // then exist.
    if (pc.trim != 0) {
        e[0] = pc.extents[0];
        e[1] = pc.extents[1];
    } else {
        if (pc.knots == nullptr || pc.npoints < 1 || pc.degree < 1) return -1;
        e[0] = pc.knots[0];
        e[1] = pc.knots[pc.degree + pc.npoints - 2];
    }
    print_debug_message("INFO : Pcurve extents = %f, %f\n", e[0], e[1]);
    // degree works as an order here: 7 points with degree 4 give 6 / 3 = 2 segments. Below 2 the
    // division is avoided and one segment assumed.
    const int segments = pc.degree < 2 ? 1 : (pc.npoints - 1) / (pc.degree - 1);
    // Only a message: whether the parameters can be used is decided later by check_extents.
    if (s1 > e[1] || s2 > e[1])
        print_info_message("INFO : Pcurve start_seg,end_seg outside extents - continue\n");
    // This kind adds the segment number as it is, the others count segments from 1. Segment 3 at
    // 0.25 is 3.25 for the first and 2.25 for the others, where a segment of 0 or 1 adds nothing.
    if (pc.kind == PCURVE_KIND_NURBS) {
        p[0] += s1;
        p[1] += s2;
        *normalise = 1;
    } else if (segments > 1) {
        if (s1 > 1) p[0] += s1 - 1;
        if (s2 > 1) p[1] += s2 - 1;
        *normalise = 1;
    }
    if (detail) print_debug_message("INFO :   Adjusted Param pts = %f, %f\n", p[0], p[1]);
    // After the segments are added, 0 to 1 is read as the whole curve whatever the extents are.
    // Switching normalising off keeps it from being scaled down to a part.
    if (std::fabs(p[0]) < SEGMENT_SNAP && std::fabs(p[1] - 1) < SEGMENT_SNAP) {
        p[0] = 0;
        p[1] = 1;
        *normalise = 0;
    }
    return 0;
}

int conic_parameters(const GCO_Conic& conic, double p[2], double e[2], int s1, int s2,
                     int* normalise)
{
    const double given[2] = {p[0], p[1]};
    p[0] += s1;
    p[1] += s2;
    // The range runs between the conic's angles and the parameters are scaled on it: from 1 to 3,
    // the values 1.5 and 2 become 0.25 and 0.5. The pair 0 to 1 is the exception below and means
    // the whole conic.
    e[0] = conic.start_angle;
    e[1] = conic.end_angle;
    print_debug_message("INFO : Conic extents = %f, %f (params (%f %f)\n", e[0], e[1], given[0],
                        given[1]);
    if (std::fabs(p[0]) < END_SNAP && std::fabs(p[1] - 1) < END_SNAP) {
        p[0] = 0;
        p[1] = 1;
        return 0;
    }
    *normalise = 1;
    return 0;
}

// A string written as an NX spline: its points at the parameters projected onto the spline.
int string_on_spline(tag_t tag, const GCO_String& string, double p[2], double e[2])
{
    // Both points are evaluated in one call, x, y and z of the first and then of the second, which
    // is why the loop below steps by 3.
    double points[6];
    if (eval_string_pts(&string, 2, p, 0, points) != 0) return -1;
    print_debug_message("INFO : gco string at params (%f %f) are points (%f %f %f). (%f %f %f)\n",
                        p[0], p[1], points[0], points[1], points[2], points[3], points[4],
                        points[5]);
    UF_EVAL_p_t evaluator = nullptr;
    if (UF_EVAL_initialize(tag, &evaluator) != 0) return -1;
    double closest[3];
    int status = UF_EVAL_ask_limits(evaluator, e);
    if (status == 0)
        print_debug_message("INFO : Spline (from string) extents = %f, %f\n", e[0], e[1]);
    // Each p[k] is overwritten with the spline's own parameter for the nearest point, so p is in
    // the spline's range e afterwards. A failure can leave only one converted; the caller then
    // drops the row.
    for (int k = 0; k < 2 && status == 0; ++k)
        status = UF_EVAL_evaluate_closest_point(evaluator, points + 3 * k, &p[k], closest);
    // Freed ahead of the status test, so the evaluator is released on failure too.
    UF_EVAL_free(evaluator);
    if (status != 0) return -1;
    print_debug_message("INFO : converted param points = %f, %f\n", p[0], p[1]);
    return 0;
}

int string_parameters(tag_t tag, const GCO_String& string, double p[2], double e[2], int s1, int s2,
                      int* normalise)
{
    int type = 0, subtype = 0;
    // A string of one section with two points is a single line and needs no spline conversion. The
    // NX type is asked only for longer strings.
    const bool many =
        string.nsections > 1 ||
        (string.nsections == 1 && string.sections != nullptr && string.sections[0].npts > 2);
    if (many && UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) == 0 && type == UF_spline_type) {
        // Here segments count from 1, as for most pcurves: segment 2 at 0.5 is 1.5 along the
        // string. This has to be added before the points are evaluated.
        if (s1 > 1) p[0] += s1 - 1;
        if (s2 > 1) p[1] += s2 - 1;
        if (string_on_spline(tag, string, p, e) != 0) return -1;
        *normalise = 1;
        return 0;
    }
    // An object that is not a spline keeps its parameters as fractions of the curve, and normalise
    // stays 0.
    p[0] += s1;
    p[1] += s2;
    return 0;
}

const char* view_or_none(const char* view)
{
    return view != nullptr ? view : "";
}

} // namespace

int vis_params_to_curve_ug(tag_t tag, int curve_type, GCO_Data* slots, int curve_id,
                           double parameters[2], double extents[2], int start_segment,
                           int end_segment, int detail, int* normalise)
{
    *normalise = 0;
    extents[0] = 0;
    extents[1] = 1;
    // Only a negative id is caught; the caller must keep curve_id below the slot count. Without a
    // record the last branch applies, whatever the type.
    const void* record = slots != nullptr && curve_id >= 0 ? slots[curve_id].entity : nullptr;
    int status = 0;
    if (curve_type == GCO_PCURVE && record != nullptr)
        status = pcurve_parameters(*static_cast<const GCO_Pcurve*>(record), parameters, extents,
                                   start_segment, end_segment, detail, normalise);
    else if (curve_type == GCO_CONIC && record != nullptr)
        status = conic_parameters(*static_cast<const GCO_Conic*>(record), parameters, extents,
                                  start_segment, end_segment, normalise);
    else if (curve_type == GCO_STRING && record != nullptr)
        status = string_parameters(tag, *static_cast<const GCO_String*>(record), parameters,
                                   extents, start_segment, end_segment, normalise);
    else {
        parameters[0] += start_segment;
        parameters[1] += end_segment;
    }
    if (status != 0) return -1;
    // The extents mean something only when normalising is asked for. Other parameters go back
    // unchecked, and font_row and settle_stretch deal with those outside 0 to 1.
    if (*normalise != 0 && !check_extents(parameters, extents)) return -1;
    return 0;
}

int is_parent_body_erased(GCO_Data* slots, int id, tag_t tag, const char* view_name)
{
    if (bad_tag(tag)) {
        print_debug_message("Warning - Object tag passed to 'is_parent_body_erased' is invalid "
                            "(%d)\n",
                            static_cast<int>(tag));
        return -1;
    }
    tag_t view = NULL_TAG, body = NULL_TAG;
    // A view that NX does not know by this name gives 0, not erased, so the caller goes on to its
    // own erase.
    if (UF_VIEW_ask_tag_of_view_name(view_or_none(view_name), &view) != 0) return 0;
    const int type = slots != nullptr && id >= 0 ? entity_type(slots, id) : 0;
    // For types other than edge and face the -1 makes no NX call and leads to 0 below.
    const int status = type == GCO_EDGE   ? UF_MODL_ask_edge_body(tag, &body)
                       : type == GCO_FACE ? UF_MODL_ask_face_body(tag, &body)
                                          : -1;
    if (status != 0 || body == NULL_TAG) return 0;
    int count = 0;
    UF_VIEW_vde_data_p_t edits = nullptr;
    if (UF_VIEW_ask_vde_data(body, &count, &edits) != 0) return 0;
    print_debug_message("INFO : %d view dep edits of body %d\n", count, body);
    bool erased = false;
    // The edits of the body cover all its views, so the view must match as well as the hidden
    // font. The first match ends the search.
    for (int i = 0; i < count && !erased; ++i)
        erased = edits[i].view_tag == view && edits[i].font == ENT_VIS_FONT_HIDDEN;
    // NX allocates the list and the caller has to free it; the result is already held in erased by
    // then.
    UF_free(edits);
    if (erased)
        print_debug_message("INFO : Body is erased in view '%s'\n", view_or_none(view_name));
    return erased ? 1 : 0;
}

int erase_body_in_view_ug(tag_t body, const char* view_name)
{
    const int status = uc6400(view_or_none(view_name), body);
    if (status != 0)
        print_error_message("Error %d erasing UG body (tag %d) from view %s\n", status, body,
                            view_or_none(view_name));
    else
        print_debug_message("<INFO> - Body '%d' erased in view '%s'\n", body,
                            view_or_none(view_name));
    return 0;
}
