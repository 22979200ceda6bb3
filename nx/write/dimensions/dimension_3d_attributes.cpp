/*
 * Adds source data to a finished annotation as NX string attributes and, when the settings ask for
 * it, compares and plots stored PMI values. Both entry points need the tag of an existing object
 * and return nothing: a refused attribute or point is reported and the work goes on. The attribute
 * readers used here do not share one success value, some giving 0 and others 1, so each test has
 * to match its own reader. Text they hand out is released here with gco_free after its last use.
 */
#include "nx/write/dimensions/dimension_3d_attributes.h"

#include <cstdio>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/dimensions/dimension_3d_pieces.h"
#include "nx/write/dimensions/pmi_validation.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr const char* DATUM_NAME_TITLE = "Associated_step_entity_name";
constexpr const char* DATUM_TYPE_TITLE = "Associated_entity_type";
// Room for a title with its datum number, and for "#" and an id.
constexpr int TITLE_BUFFER = 64;

// The cast is there because the NX value holds a plain char pointer. The text stays the caller's
// and must live until the call returns.
void assign_string(tag_t tag, const char* title, const char* text)
{
    UF_ATTR_value_t value;
    value.type = UF_ATTR_string;
    value.value.string = const_cast<char*>(text);
    report_uf_failure("UF_ATTR_assign for string ", UF_ATTR_assign(tag, title, value));
}

// Here 0 from find_attribute means found; the row it reports is not needed.
bool has_attribute(GCO_Data* slots, int id, int code)
{
    int row = 0;
    return find_attribute(slots, id, code, &row) == 0;
}

// The first text of the attribute, assigned under the title; false without one.
bool assign_text_attribute(GCO_Data* slots, int id, int code, tag_t tag, const char* title)
{
    char* text = get_text_attribute(slots, id, code);
    if (text == nullptr) return false;
    assign_string(tag, title, text);
    gco_free(text);
    return true;
}

const char* datum_entity_type(int type)
{
    switch (type) {
    case DATUM_FACE: return "FACE";
    case DATUM_EDGE: return "EDGE";
    case DATUM_LINE:
    case DATUM_ARC:
    case DATUM_SPLINE: return "CURVE";
    case DATUM_POINT: return "POINT";
    default: return "UNKNOWN";
    }
}

// "#<he_id>" under the datum's title for every datum that names a source entity; with the
// types, the type of each after its name (the last one stays).
void assign_datum_names(const GCO_Dimension2& d, tag_t tag, bool with_types)
{
    // The number in the title is the position in the datum array, not a running count of named
    // datums. With three datums of which the second has he_id 0, the titles end in _1 and _3. The
    // type title carries no number, so each typed datum writes to the same one.
    for (int k = 0; d.datum != nullptr && k < d.ndatum; ++k) {
        const GCO_Dim2_Datum* datum = d.datum[k];
        if (datum == nullptr || datum->he_id <= 0) continue;
        char title[TITLE_BUFFER], value[TITLE_BUFFER];
        if (d.ndatum >= 2)
            std::snprintf(title, sizeof title, "%s_%d", DATUM_NAME_TITLE, k + 1);
        else
            std::snprintf(title, sizeof title, "%s", DATUM_NAME_TITLE);
        std::snprintf(value, sizeof value, "#%d", datum->he_id);
        assign_string(tag, title, value);
        if (with_types) assign_string(tag, DATUM_TYPE_TITLE, datum_entity_type(datum->type));
    }
}

// A point named after its tag: its tag, or NULL_TAG when NX refused it.
tag_t debug_point(const Vec3& p, const char* context)
{
    const double xyz[3] = {p.x, p.y, p.z};
    tag_t point = NULL_TAG;
    if (report_uf_failure(context, UF_CURVE_create_point(xyz, &point)) != 0) return NULL_TAG;
    set_ent_name_ug(point);
    return point;
}

// The reverse of the projection used for the pieces: columns 0 and 1 of the axes are the plane's X
// and Y directions in the model. With X = (0,1,0), Y = (0,0,1) and origin (5,0,0), the plane point
// (2,3) becomes (5,2,3).
Vec3 in_model(const Dim3d_Plane& plane, double x, double y)
{
    const Mat3& m = plane.axes;
    return Vec3{plane.origin.x + x * m.m[0][0] + y * m.m[0][1],
                plane.origin.y + x * m.m[1][0] + y * m.m[1][1],
                plane.origin.z + x * m.m[2][0] + y * m.m[2][1]};
}

// One line naming the points made: " ENT<a>, ENT<b> ... ENT<z> created".
void log_points(const char* heading, const std::vector<tag_t>& points)
{
    // The list is empty when NX refused all the points; back() below needs at least one.
    if (points.empty()) return;
    print_info_message("%s", heading);
    for (size_t k = 0; k + 1 < points.size(); ++k) print_message_continuation(" ENT%d,", points[k]);
    print_message_continuation(" ENT%d created\n", points.back());
}

void plot_extent_points(GCO_Data* slots, int id, const Dim3d_Plane& plane)
{
    print_info_message("INFO : Dim extent points\n");
    double corners[GCO_DIM_EXTENTS_VALUES];
    // This reader and the frame one give 1 on success. The values are x, y pairs in plane
    // coordinates, hence the step of 2 and the way through in_model.
    if (get_dim_extents_attribute(slots[id].attributes, corners) == 1) {
        std::vector<tag_t> made;
        for (int k = 0; k < GCO_DIM_EXTENTS_VALUES; k += 2) {
            const Vec3 p = in_model(plane, corners[k], corners[k + 1]);
            const tag_t t = debug_point(p, "UF_CURVE_create_point for dim extents debug\n");
            if (t != NULL_TAG) made.push_back(t);
        }
        log_points("INFO : Dim extent points ", made);
    }
    double low[3], high[3];
    if (get_frame_extents_attribute(slots, id, low, high) == 1) {
        std::vector<tag_t> made;
        // Only the two opposite corners are plotted, and their third value is not used because the
        // points are put in the annotation plane.
        for (const double* corner : {low, high}) {
            const Vec3 p = in_model(plane, corner[0], corner[1]);
            const tag_t t = debug_point(p, "UF_CURVE_create_point for frame extents debug\n");
            if (t != NULL_TAG) made.push_back(t);
        }
        log_points("INFO : Frame extent points ", made);
    }
}

// Length and centre come from one attribute set, the unicode text from another, and either may be
// absent. The centre is used directly as a model point, unlike the stored extents, which are plane
// coordinates.
void check_pmi(GCO_Data* slots, int id, tag_t tag)
{
    double length = 0, centre[3] = {0, 0, 0};
    const bool measured = get_pmi_polyline_attributes(slots, id, &length, centre) == 1;
    if (measured) {
        print_debug_message("INFO : Original PMI graphics len = %f, C of G = (%f %f %f)\n", length,
                            centre[0], centre[1], centre[2]);
        if (nx_write_environment.plot_dim_cog_pt) {
            const tag_t t = debug_point(Vec3{centre[0], centre[1], centre[2]},
                                        "UF_CURVE_create_point for dim2 pmi CoG debug\n");
            if (t != NULL_TAG) print_info_message("     :   ENT%d\n", t);
        }
        validate_created_pmi_ug(tag, length, centre);
    }
    char* text = nullptr;
    // Success is 0 here, while the polyline reader above gives 1. The text can still be null on
    // success, so the message falls back to an empty one.
    const bool has_text = get_pmi_polyline_unicode_attribute(slots, id, &text) == 0;
    if (has_text) {
        print_debug_message("INFO : PMI unicode str = '%s'\n", text != nullptr ? text : "");
        gco_free(text);
    } else {
        print_info_message("INFO : No PMI unicode attr for dim %d\n", id);
    }
    // One of the two kinds is enough for the copy.
    if (measured || has_text) copy_pmi_attributes_ug(slots, id, tag);
}

} // namespace

void assign_dim3d_names_ug(GCO_Data* slots, int id, const GCO_Dimension2& d, tag_t tag)
{
    char* name = get_text_attribute(slots, id, GCO_ATTR_ANNOTATION_NAME_CODE);
    if (name != nullptr) {
        assign_string(tag, "annotation_name", name);
        print_info_message("     : Added annotation name %s\n", name);
        gco_free(name);
    }
    // The user name attribute also switches on the datum names, even if it yields no text.
    if (has_attribute(slots, id, GCO_ATTR_ANNOTATION_USER_NAME_CODE)) {
        assign_text_attribute(slots, id, GCO_ATTR_ANNOTATION_USER_NAME_CODE, tag,
                              "annotation_user_name");
        assign_datum_names(d, tag, false);
    }
    // When both markers are present the datum names are assigned a second time with the same
    // titles and values; this pass adds the entity types.
    if (has_attribute(slots, id, GCO_ATTR_ASSOCIATED_TYPE_CODE)) assign_datum_names(d, tag, true);
}

void check_created_dim3d_ug(GCO_Data* slots, int id, const Dim3d_Plane& plane, tag_t tag)
{
    if (nx_write_settings.pmi_attr != 0) check_pmi(slots, id, tag);
    if (nx_write_environment.plot_dim_extent_pts) plot_extent_points(slots, id, plane);
}
