// The plane form of curve graphics: NX lines, arcs and a sketch's straight pieces drawn as line
// and arc graphics in the plane of the record's first text.
#include <cstdlib>

#include "gco/attributes/colour_attributes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/curve_pmi/curve_graphics_common.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/pmi/stroking/curve_graphics.h"
#include "nx/read/reader_state.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace {

// The NX colour index of the object; false when its display cannot be asked.
bool display_colour(tag_t object, int* index)
{
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(object, &props)) != 0)
        return false;
    *index = props.color;
    return true;
}

// An NX colour as RGB; 0 for one NX cannot map.
int plain_rgb(int index)
{
    const int rgb = ug_colour_to_rgb(index);
    return rgb < 0 ? 0 : rgb;
}

// Both ends are turned into 2D points of the text's plane before the graphic is appended. Returns
// -1 when no graphic could be added, else 0.
int append_line(GCO_Dimension2* record, const double* start, const double* end, int colour)
{
    const Vec2 a = curve_point_in_plane(record, start);
    const Vec2 b = curve_point_in_plane(record, end);
    GCO_Dim2_Graphics* g = append_dim2_graphic(record, DIM2_ROLE_DIMENSION, DIM2_GEOM_LINE,
                                               curve_graphic_style(colour));
    if (g == nullptr) return -1;
    g->dim_graphics.dim_line = {a, b};
    return 0;
}

// The arc's centre in absolute coordinates: its matrix (the transpose of NX's) times the centre
// NX gives in the arc's own axes. False when the arc record cannot be made.
bool arc_centre(const UF_CURVE_arc_t& arc, const double centre[3], double radius,
                const double matrix[9], Vec3* out)
{
    // The conic is made only to borrow its matrix and centre, and is freed before the return. If
    // the arc's x axis is (0,1,0) and its y axis (-1,0,0), a centre given as (5,0,0) comes out as
    // (0,5,0).
    void* made = nullptr;
    if (dr_ug_arc(arc.start_angle, arc.end_angle, centre, radius, matrix, &made) != 0 ||
        made == nullptr)
        return false;
    auto* conic = static_cast<GCO_Conic*>(made);
    mat3_apply(conic->orient, conic->vertex, out);
    free_conic(&conic);
    return true;
}

// The scale of an arc's centre and radius: the part's length unit into the model's.
double arc_unit_scale()
{
    return nx_length_factor();
}

} // namespace

// Returns 0 both for a drawn curve and for a type that is not handled, and -1 when the record has
// no plane or a line or arc fails. A caller cannot tell from 0 that something was drawn.
int add_curve_to_dim2(GCO_Dimension2* record, tag_t curve, int type, int /*subtype*/)
{
    // Without a first text there is no plane to map points into, so this is refused before the
    // type is looked at.
    if (!curve_record_has_plane(record)) {
        print_error_message("ERROR: Can't add line to dim2 - no text (orient)\n");
        return -1;
    }
    switch (type) {
    case UF_line_type: return add_line_to_dim2(curve, record);
    case UF_circle_type: return add_arc_to_dim2(curve, record);
    case UF_spline_type: return add_spline_dim2_graphic(curve, record);
    // Other NX types, and type 0 from a refused type question, add nothing and are not reported
    // here.
    default: return 0;
    }
}

int add_line_to_dim2(tag_t line, GCO_Dimension2* record)
{
    // Checked again because this function can also be called directly, without add_curve_to_dim2
    // in front of it.
    if (!curve_record_has_plane(record)) {
        print_error_message("ERROR: Can't add line to dim2 - no text (orient)\n");
        return -1;
    }
    // Colour 0 stands both for a display that cannot be asked and for a colour without an RGB
    // value; neither keeps the line from being drawn.
    int index = 0, colour = 0;
    if (display_colour(line, &index)) {
        colour = plain_rgb(index);
        print_debug_message("INFO : custom line data - colour %d, RGB colour %d)\n", index, colour);
    }
    UF_CURVE_line_t data;
    // Unlike the colour, the end points are essential, so a failure here ends the call before
    // anything is added to the record.
    if (report_uf_failure("UF_CURVE_ask_line_data", UF_CURVE_ask_line_data(line, &data)) != 0)
        return -1;
    return append_line(record, data.start_point, data.end_point, colour);
}

int add_arc_to_dim2(tag_t arc, GCO_Dimension2* record)
{
    if (!curve_record_has_plane(record)) {
        print_error_message("ERROR: Can't add arc to dim2 - no text (orient)\n");
        return -1;
    }
    int index = 0;
    const int colour = display_colour(arc, &index) ? plain_rgb(index) : 0;
    UF_CURVE_arc_t data;
    if (report_uf_failure("UF_CURVE_ask_arc_data", UF_CURVE_ask_arc_data(arc, &data)) != 0)
        return -1;
    // Centre and radius must take the same factor or the arc would move against its own size; the
    // angles have no length and stay as they are. With a factor of 25.4 a radius of 2 becomes
    // 50.8.
    const double s = arc_unit_scale();
    const double centre[3] = {data.arc_center[0] * s, data.arc_center[1] * s,
                              data.arc_center[2] * s};
    const double radius = data.radius * s;
    double matrix[9];
    // The arc data hold only the tag of the matrix, so its nine values take a second question.
    // They are needed because NX gives the centre in the arc's own axes.
    if (report_uf_failure("UF_CSYS_ask_matrix_values",
                          UF_CSYS_ask_matrix_values(data.matrix_tag, matrix)) != 0)
        return -1;
    // The centre has to be made absolute first, as curve_point_in_plane starts from absolute
    // coordinates.
    Vec3 absolute;
    if (!arc_centre(data, centre, radius, matrix, &absolute)) return -1;
    const double p[3] = {absolute.x, absolute.y, absolute.z};
    const Vec2 o = curve_point_in_plane(record, p);
    GCO_Dim2_Graphics* g = append_dim2_graphic(record, DIM2_ROLE_DIMENSION, DIM2_GEOM_ARC,
                                               curve_graphic_style(colour));
    if (g == nullptr) return -1;
    g->dim_graphics.dim_arc = {o, radius, data.start_angle, data.end_angle};
    return 0;
}

namespace {

// One sketch string's line graphics; the log and error lines name it by its place k.
void add_sketch_string(GCO_Dimension2* record, const GCO_String* s, int k, int colour)
{
    // A string without sections counts as 0 points, which avoids reading sections[0]; it then
    // passes the test below and the loop draws nothing.
    const int first_points = s->nsections > 0 ? s->sections[0].npts : 0;
    // A string of several sections is refused whole when its first is not a two-point piece: 5, 2
    // points draws nothing, while 2, 5, 2 draws the first and third and reports the second. A lone
    // section of 5 points gets its message from the loop.
    if (s->nsections > 1 && first_points != 2) {
        print_error_message("ERROR: Sketch ent %d (string) not supported\n", k);
        print_error_message("     :   numsegs = %d, num_locs = %d\n", s->nsections, first_points);
        return;
    }
    print_debug_message("INFO : Sketch ent %d is STRING, num_segs = %d\n", k, s->nsections);
    for (int j = 0; j < s->nsections; ++j) {
        const GCO_String_Section& seg = s->sections[j];
        if (seg.npts != 2) {
            print_error_message("ERROR: sketch string has %d locations - not supported\n",
                                seg.npts);
            continue;
        }
        // The points are packed as x, y, z, so the second one begins three doubles after the
        // first.
        append_line(record, seg.points, seg.points + 3, colour);
    }
}

} // namespace

void add_sketch_entity_graphics(GCO_Dimension2* record, const GCO_Data& slot, int k, int colour)
{
    // A slot without a header is taken as empty and ends at the error line below, with its type in
    // the message.
    const int type = slot.header != nullptr ? slot.header->entity_type : int{GCO_EMPTY};
    // Conics of every type leave through this branch, so they never reach the error line for
    // unsupported entities.
    if (type == GCO_CONIC) {
        const auto* conic = static_cast<const GCO_Conic*>(slot.entity);
        // Sketch arcs are not drawn yet; only the other kinds are told of.
        if (conic != nullptr && conic->type != CURVE_CONIC_ARC)
            print_debug_message(
                "INFO : Sketch ent %d is CONIC type '%c' only type 'a' (ARC) supported\n", k,
                conic->type);
        return;
    }
    // A string slot with a null entity fails this test and is reported as unsupported instead of
    // being dereferenced.
    if (type == GCO_STRING && slot.entity != nullptr) {
        add_sketch_string(record, static_cast<const GCO_String*>(slot.entity), k, colour);
        return;
    }
    print_error_message("ERROR: smashed custom symbol (gco type %d) currently not supported\n",
                        type);
}

int add_sketch_to_dim2(tag_t sketch, GCO_Dimension2* record)
{
    if (!curve_record_has_plane(record)) {
        print_error_message("ERROR: Can't add sketch to dim2 - no text (orient)\n");
        return -1;
    }
    Sketch_Geometry_Read read;
    // An empty sketch and a failed read both end here with the reader's own status, and the record
    // stays as it was.
    if (read_curve_sketch(sketch, &read) != 0 || read.count < 1) return read.status;
    int colour = 0;
    for (int k = 0; k < read.count; ++k) {
        const int id = read.ids[k];
        // A negative id cannot index the slots. The place k still counts on, so the numbers in the
        // log remain places in the sketch's list.
        if (id < 0) continue;
        // The colour found for one entity is passed in for the next, beginning with 0, so the
        // order of the ids can matter to the colours.
        colour = curve_entity_colour(read.slots, id, colour);
        add_sketch_entity_graphics(record, read.slots[id], k, colour);
    }
    // This is the status of reading the sketch; an entity that could not be drawn shows only in
    // the messages.
    return read.status;
}
