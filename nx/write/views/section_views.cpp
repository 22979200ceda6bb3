// Simple section views cut along a section-line dimension, the display settings of drawing
// views (hidden lines, smooth edges, silhouettes), and their perspective style.
#include "nx/write/views/section_views.h"

#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "maths/vecmath.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/drawing_view_steps.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The section-line dimension of a section view, and the only kind of section it makes.
constexpr int DIM2_SECTION_LINE = 22;
constexpr int DIM2_SUB_SIMPLE_SECTION = 1;

// Marks the whole run as failed and hands back -1 in one step, so a caller can write return
// failed(). Where the result is a bool or a tag, the comma form return failed(), false keeps the
// marking and gives the other value.
int failed()
{
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

// The slot of the entity type whose he_id is he_id (and, for a dimension, of the kind), or -1.
int find_slot(const GCO_Data* slots, int count, int type, int he_id, int dim_type = -1)
{
    // First match in slot order wins, so of two slots with the same type and he_id the later is
    // never seen.
    for (int i = 0; i < count; ++i) {
        const GCO_Data& s = slots[i];
        if (s.header == nullptr || s.header->entity_type != type || s.he_id != he_id) continue;
        // The cast holds only when type is GCO_DIMENSION2, so dim_type must stay at its default of
        // -1, which skips this test, for other entity types.
        if (dim_type >= 0 && static_cast<const GCO_Dimension2*>(s.entity)->dim_type != dim_type)
            continue;
        return i;
    }
    return -1;
}

// What the section line's graphics yield for the cut: the viewing arrow and the step direction,
// both in the drawing plane with z at 0, and the point where the line is placed. The two flags
// tell a value that was found from the zeros it starts with.
struct Cut {
    bool have_arrow = false, have_step = false;
    double arrow[3] = {0, 0, 0};
    double step[3] = {0, 0, 0};
    double point[2] = {0, 0};
};

// The arrow from a terminated element, the step and position from an unterminated one; the
// last of each kind wins. An element naming a terminator the dimension does not hold is
// skipped with an error line.
Cut cut_of(const GCO_Dimension2* line, int line_id)
{
    Cut cut;
    for (int g = 0; g < line->ngraphics; ++g) {
        const GCO_Dim2_Graphics* e = line->graphics != nullptr ? line->graphics[g] : nullptr;
        if (e == nullptr) continue;
        // Having terminators is what tells the two kinds of element apart. Only the first symbol
        // of an element is read.
        if (e->nsymbols > 0) {
            // The element holds an index into the dimension's own symbol list. A missing index
            // list gives -1, which the range test below rejects along with bad indices, so one
            // error line serves both.
            const int index = e->term_symbols != nullptr ? e->term_symbols[0] : -1;
            if (index < 0 || index >= line->nsymbols || line->term_symbols == nullptr ||
                line->term_symbols[index] == nullptr) {
                print_error_message("Error - terminator %d of section line %d out of range\n",
                                    index, line_id);
                continue;
            }
            // The symbol's angle is in degrees; it is turned by half a circle and made radians, as
            // atan(1) / 45 is pi / 180. An angle of 270 becomes 90 degrees, so the arrow is (0,
            // 1); an angle of 180 gives (1, 0).
            const double a = (line->term_symbols[index]->angle - 180.0) * std::atan(1.0) / 45.0;
            cut.arrow[0] = std::cos(a);
            cut.arrow[1] = std::sin(a);
            cut.arrow[2] = 0;
            cut.have_arrow = true;
            continue;
        }
        const Dim2_Line& l = e->dim_graphics.dim_line;
        // Only the direction from start to end is kept, not the length: a line from (0, 0) to (3,
        // 4) gives the step (0.6, 0.8).
        Vec3 step{l.end.x - l.start.x, l.end.y - l.start.y, 0};
        vec_normalise_or_zero(&step);
        cut.step[0] = step.x;
        cut.step[1] = step.y;
        cut.step[2] = step.z;
        // The start of the line, not its middle, is the drawing position later given to NX for the
        // section line.
        cut.point[0] = l.start.x;
        cut.point[1] = l.start.y;
        cut.have_step = true;
    }
    return cut;
}

// Model units to drawing units: the model's millimetres per unit over the drawing's.
double unit_factor(const GCO_Drawing* d)
{
    // A drawing with zero or negative units is taken at factor 1 instead of being divided by. With
    // units_factor 25.4 and drawing units of 1 the factor is 25.4.
    return d->units > 0 ? units_factor / d->units : 1.0;
}

// The section view's reference point moved by its centre, in drawing axes and scale; 0 or the
// status of the centre's read.
int move_reference(const GCO_View* v, const GCO_Drawing* d, double reference[2])
{
    // The name is the one make_section_view read back from NX, so this may run only after the view
    // has been made.
    const std::string& name = nx_write_run.current_view_name;
    double centre[3] = {0, 0, 0}, scale = 0;
    if (const int status = uc6430(name.c_str(), centre, &scale); status != 0) {
        print_error_message("Error %d trying to obtain centre and scale for view %s\n", status,
                            name.c_str());
        return status;
    }
    const double f = unit_factor(d);
    Vec3 c{centre[0] * f, centre[1] * f, centre[2] * f};
    Mat3 transposed;
    // For a pure rotation the transpose is also the inverse, so swapping rows and columns reverses
    // the direction in which model_to_draw turns a vector.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) transposed.m[r][k] = v->model_to_draw.m[k][r];
    vec_mat3_multiply(&c, transposed);
    // The caller's point is changed in place, and only once the read has succeeded. The x scale
    // serves both axes: a point (100, 50) with a turned centre (10, -4) at scale 0.5 becomes (105,
    // 48).
    reference[0] += c.x * v->scale.x;
    reference[1] += c.y * v->scale.x;
    return 0;
}

// Sets background and crosshatch display on a section view that already exists. A failure is
// printed but not returned and does not mark the run failed, so the view is kept with the settings
// it had.
void set_section_display(tag_t sxview, const GCO_View_Parms* parms)
{
    // The structure is filled from the view before two of its fields are changed, so that writing
    // it back leaves the others as NX had them.
    UF_DRAW_sxview_display_t display;
    if (const int status = UF_DRAW_ask_sxview_display(sxview, &display); status != 0) {
        print_error_message("Error in reading Section view settings- %d\n", status);
        print_error_message("%s\n", nx_fail_text_or_unknown(status).c_str());
        return;
    }
    // Without parms both settings are switched off, not left as they were.
    display.show_background = parms != nullptr && parms->section_background != 0 ? 1 : 0;
    display.show_crosshatch = parms != nullptr && parms->section_xhatch != 0 ? 1 : 0;
    if (const int status = UF_DRAW_set_sxview_display(sxview, &display); status != 0) {
        print_error_message("Error in setting Section view settings- %d\n", status);
        print_error_message("%s\n", nx_fail_text_or_unknown(status).c_str());
    }
}

// Turns the section view by the entity's own angle, if it has one. As with the display settings, a
// refusal is printed and the view stays.
void set_section_angle(tag_t sxview, const GCO_View* v)
{
    if (v->draw_data != 1 || v->draw_angle == 0) return;
    // From radians to degrees, as 45 / atan(1) is 180 / pi: a draw_angle of pi / 2 is passed as
    // 90.
    const double angle = v->draw_angle * 45.0 / std::atan(1.0);
    if (dim_diags_on())
        print_debug_message("INFO : View Name %s : Angle = %f\n",
                            nx_write_run.current_view_name.c_str(), angle);
    if (const int status = UF_DRAW_set_view_angle(sxview, angle); status != 0) {
        print_error_message("Error in setting Section view angle- %d\n", status);
        print_error_message("%s\n", nx_fail_text_or_unknown(status).c_str());
    }
}

// Reports a failed NX call on a view and marks the run failed. The text in line is used as a
// format and must hold exactly one %s, which takes the view's name.
int code_failure(const char* line, const std::string& name, int status)
{
    print_error_message(line, name.c_str());
    print_view_error_code(status);
    return failed();
}

// Where the view's related entities sit in the slot array: the ids are slot indices, not he_ids,
// and -1 means not found. The drawing pointer is borrowed from its slot and must not be freed
// here.
struct Section_Parts {
    const GCO_Drawing* drawing = nullptr;
    int drawing_id = -1, parent_id = -1, line_id = -1;
};

// The drawing, parent view and simple section line of the view; false when it is to be made as
// a normal view (after the error or warning lines).
bool find_section_parts(GCO_Data* slots, int count, int id, const GCO_View* v, Section_Parts* out)
{
    // The view refers to its drawing, parent and section line by he_id; each is turned into a slot
    // index here, and the first one missing ends the search.
    out->drawing_id = find_slot(slots, count, GCO_DRAWING, v->drawing_id);
    if (out->drawing_id < 0) {
        print_error_message("Error in finding drawing for view - %d\n", id);
        return failed(), false;
    }
    out->drawing = static_cast<const GCO_Drawing*>(slots[out->drawing_id].entity);
    out->parent_id = find_slot(slots, count, GCO_VIEW, v->parent_view);
    if (out->parent_id < 0) {
        print_error_message("Error in finding parent view for section view - %d\n", id);
        return failed(), false;
    }
    // The kind is part of the search, so a dimension with the right he_id that is not a section
    // line counts as missing.
    out->line_id = find_slot(slots, count, GCO_DIMENSION2, v->section_line, DIM2_SECTION_LINE);
    if (out->line_id < 0) {
        print_error_message("Error in finding section line for section view - %d\n", id);
        return failed(), false;
    }
    // An unsupported kind of section is only warned about: unlike the missing parts above, it does
    // not mark the run failed.
    if (static_cast<const GCO_Dimension2*>(slots[out->line_id].entity)->sub_type !=
        DIM2_SUB_SIMPLE_SECTION) {
        print_warn_message("Warning - Only SIMPLE section views currently supported\n");
        print_warn_message("VIEW will be created as a NORMAL view\n");
        return false;
    }
    return true;
}

// The section view made on the open drawing and named; its tag, or NULL_TAG after the error.
tag_t make_section_view(GCO_Data* slots, const GCO_View* v, const Section_Parts& parts,
                        const Cut& cut, const double reference[2])
{
    UF_DRF_object_t line;
    UF_DRF_init_object_structure(&line);
    // Ties the section line to a plain position on the drawing, the cut's point, rather than to
    // model geometry.
    line.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    line.object_assoc_modifier = 0;
    line.assoc_dwg_pos[0] = cut.point[0];
    line.assoc_dwg_pos[1] = cut.point[1];
    const std::string view_name = v->name != nullptr ? v->name : "";
    // The drawing is retrieved before the view is created on it; if that fails, nothing has been
    // made yet.
    if (const int status = uc6494(parts.drawing->name); status != 0) {
        print_error_message("Error %d in retrieving drawing %s\n", status, parts.drawing->name);
        return failed(), NULL_TAG;
    }
    tag_t sxview = NULL_TAG;
    // The drawing and the parent view are passed by the NX tags held in their slots, so both must
    // have been written before this section view.
    const int status = UF_DRAW_create_simple_sxview(
        static_cast<tag_t>(slots[parts.drawing_id].tg_id), v->scale.x, cut.step, cut.arrow,
        static_cast<tag_t>(slots[parts.parent_id].tg_id), &line, reference, &sxview);
    if (status != 0)
        return code_failure("Error creating simple section view %s\n", view_name, status), NULL_TAG;
    // The name is read back from NX rather than taken from the entity, since the later calls find
    // the view by its NX name. It is shared through nx_write_run, where move_reference and the
    // angle's debug line pick it up.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (const int asked = UF_OBJ_ask_name(sxview, name); asked != 0)
        return code_failure("Error asking simple section view %s name\n", view_name, asked),
               NULL_TAG;
    nx_write_run.current_view_name = name;
    return sxview;
}

} // namespace

// Finds the related entities, reads the cut from the section line, makes the view, then corrects
// its reference point and applies its settings. The order matters: the steps after creation work
// on the new view's tag or on the name stored while making it. The caller's tag is set only when
// the end is reached.
int wr_section_view_ug(GCO_Data* slots, int count, int view_id, tag_t* tag)
{
    *tag = NULL_TAG;
    GCO_View* v = static_cast<GCO_View*>(slots[view_id].entity);
    Section_Parts parts;
    if (!find_section_parts(slots, count, view_id, v, &parts)) return -1;
    const Cut cut =
        cut_of(static_cast<const GCO_Dimension2*>(slots[parts.line_id].entity), parts.line_id);
    // Both directions are needed, so a section line with only terminated or only plain elements
    // gives no section view.
    if (!cut.have_arrow || !cut.have_step) {
        print_error_message("Error in finding vectors for section view - %d\n", view_id);
        return failed();
    }
    // Measured from the drawing's lower corner: an origin x of 150 on a drawing whose extents
    // start at 20 gives 130. The same array serves as the creation point and is then moved for the
    // final one.
    double reference[2] = {v->model_origin.x - parts.drawing->extents.min_extent.x,
                           v->model_origin.y - parts.drawing->extents.min_extent.y};
    const tag_t sxview = make_section_view(slots, v, parts, cut, reference);
    if (sxview == NULL_TAG) return -1;
    if (const int status = move_reference(v, parts.drawing, reference); status != 0) return status;
    const std::string& name = nx_write_run.current_view_name;
    if (const int status = uc6484("", name.c_str(), reference); status != 0)
        return code_failure("Error setting simple section view %s ref pt\n", name, status);
    // The status is not looked at: a refused display setting is printed there, and the section
    // view still counts as made.
    set_view_hlr_ug(name.c_str(), v->parms);
    set_section_display(sxview, v->parms);
    // Left until the failing returns are past, so that a section line whose view was not made
    // keeps its he_id.
    slots[parts.line_id].he_id = -1; // written as the section line: no dimension of its own
    set_section_angle(sxview, v);
    *tag = sxview;
    return 0;
}

namespace {

// NX width of a density (1 normal, 2 heavy, 3 thin, 0 the width in millimetres).
int nx_width_of_density(int density, double width)
{
    // The width counts only for a density given in millimetres, and each limit belongs to the
    // wider class: 0.19 is thin, 0.2 normal, 0.5 thick. An unknown density is drawn as normal.
    switch (density) {
    case LINE_DENSITY_NORMAL: return NX_WIDTH_NORMAL;
    case LINE_DENSITY_HEAVY: return NX_WIDTH_THICK;
    case LINE_DENSITY_THIN: return NX_WIDTH_THIN;
    case LINE_DENSITY_WIDTH_MM:
        return width < 0.2 ? NX_WIDTH_THIN : width < 0.5 ? NX_WIDTH_NORMAL : NX_WIDTH_THICK;
    default: return NX_WIDTH_NORMAL;
    }
}

// Fonts 2..7 are NX's own dashed fonts; others map to solid (1).
constexpr int NX_VIEW_FONT_SOLID = 1;
constexpr int NX_VIEW_FONT_DASHED_MIN = 2;
constexpr int NX_VIEW_FONT_DASHED_MAX = 7;
// Invisible is recognised for hidden lines and unset for smooth edges; each gives NX font 0 in its
// own case and solid in the other.
constexpr int GCO_FONT_INVISIBLE = 0;
constexpr int GCO_FONT_UNSET = -1;

bool dashed(int font)
{
    return font >= NX_VIEW_FONT_DASHED_MIN && font <= NX_VIEW_FONT_DASHED_MAX;
}

// Keeps a numbered width inside NX's range, both ends included, and replaces any other value by
// the one for no numbered width.
int numbered_or_none(int width)
{
    return width >= NX_WIDTH_NUMBERED_MIN && width <= NX_WIDTH_NUMBERED_MAX
               ? width
               : NX_VIEW_NUMBERED_WIDTH_NONE;
}

// Debug listing of a view's settings as read from NX, before the entity's parameters are put in.
void list_settings(const char* name, const UF_DRAW_view_display_t& d)
{
    print_debug_message("\n");
    print_debug_message("DRAW VIEW %s SETTINGS:-\n", name);
    print_debug_message("-------------------------------------\n");
    print_debug_message("Hidden Line                = %d\n", d.hidden_line);
    print_debug_message("Hidden Line Colour         = %d\n", d.hidden_line_color);
    print_debug_message("Hidden Line Font           = %d\n", d.hidden_line_font);
    print_debug_message("Hidden Line Width          = %d\n", d.hidden_line_width);
    print_debug_message("Visible Line Colour         = %d\n", d.visible_line_color);
    print_debug_message("Visible Line Font           = %d\n", d.visible_line_font);
    print_debug_message("Visible Line Width          = %d\n", d.visible_line_width);
    print_debug_message("Edge Hiding Edge           = %d\n", d.edge_hiding_edge);
    print_debug_message("Smooth                     = %d\n", d.smooth);
    print_debug_message("Tolerance                  = %f\n", d.tolerance);
    print_debug_message("Silhouettes                = %d\n", d.silhouettes);
    print_debug_message("UV hatch                   = %d\n", d.uv_hatch);
    print_debug_message("Smooth Edge Colour         = %d\n", d.smooth_edge_color);
    print_debug_message("Smooth Edge Font           = %d\n", d.smooth_edge_font);
    print_debug_message("Smooth Edge Width          = %d\n", d.smooth_edge_width);
}

// Overwrites only what the entity's parameters decide: hidden lines, smooth edges and silhouettes.
// Visible lines, tolerance, edge hiding edge and UV hatch keep the values read from the view.
void rewrite_display(const GCO_View_Parms& p, UF_DRAW_view_display_t* d)
{
    // A value of 1 always turns hidden-line treatment on; another nonzero value does so only while
    // no_set_view_hlr() is false. So 2 gives 1 or 0 depending on that setting, and 0 always gives
    // 0.
    d->hidden_line = p.hidden_line != 0 && (p.hidden_line == 1 || !no_set_view_hlr()) ? 1 : 0;
    // A colour of zero or less means none was given, and the view's present colour stays.
    if (p.hidden_line_colour > 0)
        map_catia_colour(NX_COLOUR_KIND_RGB, p.hidden_line_colour, &d->hidden_line_color);
    // Font 0 stays 0, 5 stays 5, and 1, 9 or -1 become solid.
    d->hidden_line_font = p.hidden_line_font == GCO_FONT_INVISIBLE ? 0
                          : dashed(p.hidden_line_font)             ? p.hidden_line_font
                                                                   : NX_VIEW_FONT_SOLID;
    d->hidden_line_width = nx_width_of_density(p.hidden_line_density, p.hidden_line_width);
    d->smooth = p.smooth_edges != 0 ? 1 : 0;
    if (p.smooth_edge_colour > 0)
        map_catia_colour(NX_COLOUR_KIND_RGB, p.smooth_edge_colour, &d->smooth_edge_color);
    // Differs from the hidden-line font at the low end: here -1 gives 0, while 0 gives solid.
    d->smooth_edge_font = dashed(p.smooth_edge_font)             ? p.smooth_edge_font
                          : p.smooth_edge_font == GCO_FONT_UNSET ? 0
                                                                 : NX_VIEW_FONT_SOLID;
    d->smooth_edge_width = nx_width_of_density(p.smooth_edge_density, p.smooth_edge_width);
    d->silhouettes = p.silhouettes != 0 ? 1 : 0;
}

} // namespace

// Reads the named view's display, changes it and writes it back. Each NX failure is printed and
// returned at once, without marking the run failed; that is left to the caller.
int set_view_hlr_ug(const char* view_name, const GCO_View_Parms* parms)
{
    tag_t view = NULL_TAG;
    if (const int status = UF_VIEW_ask_tag_of_view_name(view_name, &view); status != 0) {
        print_error_message("Error in getting Draw view tag- %d\n", status);
        print_error_message("%s\n", nx_fail_text_or_unknown(status).c_str());
        return status;
    }
    UF_DRAW_view_display_t display;
    if (const int status = UF_DRAW_ask_view_display(view, &display); status != 0) {
        print_error_message("Error in reading Draw view settings- %d\n", status);
        print_error_message("%s\n", nx_fail_text_or_unknown(status).c_str());
        return status;
    }
    // Done whether or not parms are given, so with null parms the view is still written back, with
    // its numbered widths brought into range.
    display.hidden_line_numbered_width = numbered_or_none(display.hidden_line_numbered_width);
    display.smooth_edge_numbered_width = numbered_or_none(display.smooth_edge_numbered_width);
    if (dim_diags_on()) list_settings(view_name, display);
    if (parms != nullptr) rewrite_display(*parms, &display);
    if (const int status = UF_DRAW_set_view_display(view, &display); status != 0) {
        print_error_message("Error in Setting Draw view settings- %d\n", status);
        print_error_message("%s\n", nx_fail_text_or_unknown(status).c_str());
        return status;
    }
    return 0;
}

namespace {

// Perspective on: set off first when it is on, so that NX draws it anew.
void switch_perspective_on(const char* view_name)
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
    // Raised as an NX exception so that a missing work part takes the same reporting path as any
    // failed call below.
    if (part == nullptr) throw NXOpen::NXException::Create(NX_status_no_work_part);
    auto* view =
        dynamic_cast<NXOpen::Drawings::BaseView*>(part->DraftingViews()->FindObject(view_name));
    std::vector<NXOpen::Drawings::DraftingView*> views{view};
    NXOpen::Drafting::SettingsManager* settings = part->SettingsManager();
    NXOpen::Drawings::EditViewSettingsBuilder* builder =
        settings->CreateDrawingEditViewSettingsBuilder(views);
    // The builder has to be destroyed on both ways out. The catch does so and rethrows the same
    // exception, so the caller can still report its message and code.
    try {
        settings->ProcessForMultipleObjectsSettings({builder});
        NXOpen::Drawings::ViewStylePerspectiveBuilder* style =
            builder->ViewStyle()->ViewStylePerspective();
        if (style->Perspective()) style->SetPerspective(false);
        style->SetPerspective(true);
        // The perspective change reaches the view only with this commit; until then it is held in
        // the builder.
        builder->Commit();
    } catch (...) {
        builder->Destroy();
        throw;
    }
    builder->Destroy();
}

} // namespace

// No exception leaves this function: it is printed to standard output, flushed at once, and the
// result is still 0. A caller therefore cannot tell from the result whether the perspective was
// set.
int reinstate_view_perspective(const char* view_name, tag_t)
{
    if (routine_trace_on()) print_info_message("DEBG : Begin reinstate_view_perspective\n");
    try {
        switch_perspective_on(view_name);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'reinstate_view_perspective' for view %s: "
                    "Message : %s Code : %d\n",
                    view_name, e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown in reinstate_view_perspective \n");
        std::fflush(stdout);
    }
    if (routine_trace_on()) print_info_message("DEBG : End reinstate_view_perspective [0]\n");
    return 0;
}
