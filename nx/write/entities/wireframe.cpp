/*
 * Turns stored points, strings and espaces into NX points, curves and coordinate systems, and maps
 * NX object types back to ZID types. A creator checks its input, calls NX, and on failure records
 * the write failure through fail_entity_write and returns -1. Points and plain coordinate systems
 * then pass through an optional blanking step, which has no say in the result. An espace is
 * transposed and checked for handedness before it is tried as a datum feature and then as a plain
 * coordinate system, whose matrix object has to exist first.
 */
#include "nx/write/entities/wireframe.h"

#include "gco/store/curve_records.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_convert.h"
#include "nx/write/entities/curves.h"
#include "nx/write/entities/entity_common.h"
#include "nx/write/entities/entity_report.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "store_ops/operations/gdt_queries.h"

namespace {

constexpr int LINE_SECTION_POINTS = 2;

// Blanks a new object when its switch is on; the mark follows a successful blanking. A failure
// is reported and never fails the object.
void blank_and_mark(tag_t tag, const char* context, const char* debug_line)
{
    // The attribute is assigned only after NX has accepted the blanking, so an object that stayed
    // visible never carries the mark.
    if (report_uf_failure(context, UF_OBJ_set_blank_status(tag, UF_OBJ_BLANKED)) != 0) return;
    if (entity_debug()) print_info_message(debug_line, static_cast<int>(tag));
    assign_blanked_attr_ug(tag);
}

int create_line_section(const GCO_String_Section& s, tag_t* tag)
{
    UF_CURVE_line_t line;
    // The section's points are packed x, y, z: elements 0 to 2 are the start and 3 to 5 the end,
    // so exactly six doubles are read.
    for (int c = 0; c < 3; ++c) {
        line.start_point[c] = s.points[c];
        line.end_point[c] = s.points[3 + c];
    }
    const int status = UF_CURVE_create_line(&line, tag);
    if (status == 0) return 0;
    print_error_message("Error %d Creating Line - %s\n", status,
                        nx_entity_fail_text_short(status).c_str());
    fail_entity_write();
    return -1;
}

// A section of any other count as a degree-1 spline through its points.
int create_spline_section(GCO_String_Section& s, tag_t* tag)
{
    // The conversion takes a whole string, so the section is wrapped in a one-section string on
    // the stack. It only borrows the caller's section; the pcurve is the one thing to release
    // here.
    GCO_String one{};
    one.record_type = GCO_STRING;
    one.nsections = 1;
    one.sections = &s;
    GCO_Pcurve* pc = nullptr;
    if (string_to_pcurve(&one, &pc) != 0 || pc == nullptr) {
        print_error_message("Error - string section of %d points cannot be written\n", s.npts);
        fail_entity_write();
        return -1;
    }
    // The result is kept in a local so that the pcurve is released whether or not the spline was
    // made.
    const int r = create_spline_ug(&pc, tag);
    free_pcurve(&pc);
    return r;
}

// An espace keeps its axis directions in the rows of its mapping, while the creators below expect
// them in columns. Row 0, the X axis, becomes column 0.
Mat3 transpose(const Mat3& m)
{
    Mat3 t{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = m.m[c][r];
    return t;
}

void print_espace(const GCO_Espace& e)
{
    print_debug_message("Espace->name = '%s'\n", e.name != nullptr ? e.name : "");
    print_debug_message("Espace->offset = %f %f %f\n", e.offset.x, e.offset.y, e.offset.z);
    print_debug_message("Espace->scale  = %f %f %f\n", e.scale.x, e.scale.y, e.scale.z);
    print_debug_message("Espace->rot matrix\n");
    for (const auto& row : e.mapping.m) print_debug_message("%f %f %f\n", row[0], row[1], row[2]);
}

} // namespace

int create_point_ug(const GCO_Point* point, tag_t* tag)
{
    *tag = NULL_TAG;
    const double xyz[3] = {point != nullptr ? point->x : 0, point != nullptr ? point->y : 0,
                           point != nullptr ? point->z : 0};
    // A null point short-circuits the test, so NX is never asked to make a point from the zeros
    // filled in above.
    if (point == nullptr || UF_CURVE_create_point(xyz, tag) != 0) {
        *tag = NULL_TAG;
        fail_entity_write();
        return -1;
    }
    if (blank_points_on())
        blank_and_mark(*tag, "UF_OBJ_set_blank_status on point",
                       "<INFO> - Point ent '%d' blanked\n");
    return 0;
}

int create_string_ug(const GCO_String* string, tag_t* tag)
{
    *tag = NULL_TAG;
    if (string == nullptr || string->sections == nullptr) {
        fail_entity_write();
        return -1;
    }
    // A string with sections but a count of 0 skips the loop and succeeds with a null tag. When a
    // later section fails, the curves already made stay in the part and *tag names the last of
    // them: a failure in the third section leaves the second section's curve.
    for (int i = 0; i < string->nsections; ++i) {
        GCO_String_Section& s = string->sections[i];
        if (s.npts > 0 && s.points == nullptr) {
            fail_entity_write();
            return -1;
        }
        // Each curve goes to a local first, so a failed section can't overwrite the tag of the
        // last good one.
        tag_t made = NULL_TAG;
        const int r = s.npts == LINE_SECTION_POINTS ? create_line_section(s, &made)
                                                    : create_spline_section(s, &made);
        if (r != 0) return r;
        *tag = made;
    }
    return 0;
}

int wr_espace_ug(GCO_Data* slot, tag_t* tag)
{
    const GCO_Espace* e = slot != nullptr ? static_cast<const GCO_Espace*>(slot->entity) : nullptr;
    if (e == nullptr || slot->header == nullptr) {
        fail_entity_write();
        return -1;
    }
    const Mat3 axes = transpose(e->mapping);
    double determinant = 0;
    triple_product(axes, &determinant);
    // A negative determinant means a mirrored frame: axes (1,0,0), (0,1,0), (0,0,-1) give -1. It
    // must be refused here, because the fallback hands NX only X and Y and the reversed Z would be
    // lost without an error.
    if (determinant < 0) {
        print_error_message(
            "Error - CSYS matrix supplied is not right handed - unsupported in UG\n");
        fail_entity_write();
        return -1;
    }
    if (entity_debug()) print_espace(*e);
    // The work layer is set after the refusals, so a rejected espace leaves it alone, and before
    // the creation, because new objects land on the work layer.
    set_work_layer_ug(slot->header->layer_number);
    // Axes that are not orthogonal only draw a warning; the creation still goes ahead with them.
    if (mat3_not_orthogonal(axes, NX_CSYS_ORTHOGONAL_TOLERANCE) != 0)
        print_warn_message("WARN : Matrix is not orthogonal to a tolerance %g\n",
                           NX_CSYS_ORTHOGONAL_TOLERANCE);
    const double origin[3] = {e->offset.x, e->offset.y, e->offset.z};
    // Any non-zero result of the datum feature leads to the plain coordinate system, whose own
    // result is then returned.
    if (create_csys(origin, axes, tag) == 0) return 0;
    print_info_message("INFO : Creating 'dumb' datum csys\n");
    return create_csys_ug(origin, axes, tag);
}

int create_csys_ug(const double origin[3], const Mat3& axes, tag_t* tag)
{
    *tag = NULL_TAG;
    tag_t matrix = NULL_TAG;
    // The matrix creator has already reported its failure and set the write status, so nothing is
    // added here.
    if (create_csys_matrix_ug(axes, &matrix) != 0) return -1;
    const int status = UF_CSYS_create_csys(origin, matrix, tag);
    if (status != 0) {
        *tag = NULL_TAG;
        print_error_message("Error %d creating CSYS - %s \n", status,
                            nx_entity_fail_text(status).c_str());
        fail_entity_write();
        return -1;
    }
    if (blank_wcs_symbol_on())
        blank_and_mark(*tag, "UF_OBJ_set_blank_status on WCS symbol",
                       "<INFO> - WCS symbol '%d' blanked\n");
    return 0;
}

int create_csys_matrix_ug(const Mat3& axes, tag_t* tag)
{
    *tag = NULL_TAG;
    // The X and Y directions are gathered down columns 0 and 1. Column 2 is not read: NX derives Z
    // from the other two.
    const double x[3] = {axes.m[0][0], axes.m[1][0], axes.m[2][0]};
    const double y[3] = {axes.m[0][1], axes.m[1][1], axes.m[2][1]};
    double values[9] = {};
    if (UF_MTX3_initialize(x, y, values) != 0) {
        fail_entity_write();
        return -1;
    }
    const int status = UF_CSYS_create_matrix(values, tag);
    if (status == 0) return 0;
    *tag = NULL_TAG;
    print_error_message("Error %d creating matrix - %s \n", status,
                        nx_entity_fail_text(status).c_str());
    fail_entity_write();
    return -1;
}

// Lines map to strings because two-point string sections are written as lines. Circles and conics
// share one type, and a solid that is neither an edge nor a face counts as a brep.
int gco_type_of_ug_object(int type, int subtype)
{
    switch (type) {
    case UF_point_type: return GCO_POINT;
    case UF_line_type: return GCO_STRING;
    case UF_circle_type:
    case UF_conic_type: return GCO_CONIC;
    case UF_spline_type: return GCO_PCURVE;
    case UF_solid_type:
        if (subtype == UF_solid_edge_subtype) return GCO_EDGE;
        if (subtype == UF_solid_face_subtype) return GCO_FACE;
        return GCO_BREP;
    default:
        print_warn_message("WARNING : Unexpected object type %d sub_type %d - cannot process \n",
                           type, subtype);
        return 0;
    }
}

int assign_blanked_attr_ug(tag_t tag)
{
    // A null attribute is a title without a value, so only the type of the structure is filled in.
    UF_ATTR_value_t value;
    value.type = UF_ATTR_null;
    const int status =
        report_uf_failure("UF_ATTR_assign for null ", UF_ATTR_assign(tag, NX_BLANKED_TITLE, value));
    if (status == 0 && entity_debug())
        print_debug_message("<ATTR> - null attr successfully assigned\n");
    return status;
}
