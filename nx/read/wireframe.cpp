// The NX readers of points, lines, arcs, conics and splines: NX's data in the output's units,
// built into the slot's entity record.
#include "nx/read/wireframe.h"

#include <cstddef>
#include <cstdio>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The two unit factors a part or an output can have: millimetres (1) and inches (25.4).
constexpr int POLE_VALUES = 4; // x·w, y·w, z·w, w

// "Error <status> <what> - <NX's text> \n", and the read fails.
int fail_nx_call(int status, const char* what)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) != 0 || text[0] == '\0')
        std::snprintf(text, sizeof text, "%s", "Unable to obtain UF error message");
    print_error_message("Error %d %s - %s \n", status, what, text);
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

void scale3(double v[3], double f)
{
    for (int i = 0; i < 3; ++i) v[i] *= f;
}

// The record is the slot's once it is made; the slot is left alone otherwise.
int store_record(GCO_Data* slot, int built, void* record)
{
    if (built != 0) return -1;
    slot->entity = record;
    return 0;
}

// NX's conic type as the record's letter; 0 for a subtype that is no conic.
char conic_letter(int subtype)
{
    switch (subtype) {
    case UF_conic_ellipse_subtype: return 'e';
    case UF_conic_parabola_subtype: return 'p';
    case UF_conic_hyperbola_subtype: return 'h';
    default: return 0;
    }
}

// The conic's matrix values (rows X, Y, Z); 0, or -1 after the error line.
int ask_conic_matrix(tag_t tag, double values[9])
{
    tag_t matrix = NULL_TAG;
    int status = UF_CSYS_ask_matrix_of_object(tag, &matrix);
    if (status != 0) return fail_nx_call(status, "asking matrix of object");
    status = UF_CSYS_ask_matrix_values(matrix, values);
    if (status != 0) return fail_nx_call(status, "asking matrix values");
    return 0;
}

// The conic record of NX's data (already in output units) and matrix; null for a subtype that
// is no conic or when memory runs out.
GCO_Conic* conic_record(const UF_CURVE_conic_t& data, char letter, const double matrix[9])
{
    if (letter == 0) return nullptr;
    GCO_Conic* c = create_conic(GCO_MODE_EMPTY);
    if (c == nullptr) return nullptr;
    c->type = letter;
    c->vertex = Vec3{data.center[0], data.center[1], data.center[2]};
    c->theta = data.rotation_angle;
    c->hmajor = data.k1;
    c->hminor = letter == 'p' ? 0.0 : data.k2;
    c->start_angle = data.start_param;
    c->end_angle = data.end_param;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) c->orient.m[j][i] = matrix[3 * i + j];
    return c;
}

} // namespace

int get_point_data(tag_t tag, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    double p[3] = {0, 0, 0};
    const int status = UF_CURVE_ask_point_data(tag, p);
    if (status != 0) return fail_nx_call(status, "asking point data");
    scale3(p, nx_length_factor());
    GCO_Point* point = create_point(GCO_POINT_XYZ, p[0], p[1], p[2]);
    return store_record(slot, point != nullptr ? 0 : -1, point);
}

int get_line_data(tag_t tag, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    UF_CURVE_line_t line;
    const int status = UF_CURVE_ask_line_data(tag, &line);
    if (status != 0) return fail_nx_call(status, "asking line data");
    const double f = nx_length_factor();
    scale3(line.start_point, f);
    scale3(line.end_point, f);
    void* record = nullptr;
    const int built = dr_ug_line(line.start_point, line.end_point, &record);
    return store_record(slot, built, record);
}

int get_arc_data(tag_t tag, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    UF_CURVE_arc_t arc;
    int status = UF_CURVE_ask_arc_data(tag, &arc);
    if (status != 0) return fail_nx_call(status, "asking arc data");
    double matrix[9];
    status = UF_CSYS_ask_matrix_values(arc.matrix_tag, matrix);
    if (status != 0) return fail_nx_call(status, "asking matrix data");
    const double f = nx_length_factor();
    scale3(arc.arc_center, f);
    void* record = nullptr;
    const int built =
        dr_ug_arc(arc.start_angle, arc.end_angle, arc.arc_center, arc.radius * f, matrix, &record);
    return store_record(slot, built, record);
}

int get_conic_data(tag_t tag, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    UF_CURVE_conic_t conic;
    const int status = UF_CURVE_ask_conic_data(tag, &conic);
    if (status != 0) return fail_nx_call(status, "asking conic data");
    double matrix[9];
    if (ask_conic_matrix(tag, matrix) != 0) return -1;
    int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(tag, &type, &subtype, &layer, &take_it, &colour, &font, &width);
    const double f = nx_length_factor();
    scale3(conic.center, f);
    conic.k1 *= f;
    conic.k2 *= f;
    // A parabola's parameters are lengths along its axis; the others' are angles.
    if (conic.conic_type == UF_conic_parabola_subtype) {
        conic.start_param *= f;
        conic.end_param *= f;
    }
    GCO_Conic* c = conic_record(conic, conic_letter(subtype), matrix);
    return store_record(slot, c != nullptr ? 0 : -1, c);
}

int get_spline_data(tag_t tag, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    UF_CURVE_spline_t spline;
    const int status = UF_CURVE_ask_spline_data(tag, &spline);
    if (status != 0) {
        print_error_message("Error (%d) reading spline data for ent id %d\n", status,
                            static_cast<int>(tag));
        return -1;
    }
    const double f = nx_length_factor();
    if (spline.poles != nullptr)
        for (int i = 0; i < spline.num_poles; ++i)
            scale3(spline.poles + static_cast<std::size_t>(POLE_VALUES) * i, f);
    void* record = nullptr;
    const int built = dr_ug_bcurve(spline.num_poles, spline.order, spline.start_param,
                                   spline.end_param, spline.knots, spline.poles, &record);
    UF_free(spline.knots);
    UF_free(spline.poles);
    return store_record(slot, built, record);
}

int get_curve_data(tag_t tag, GCO_Data* slot, int* entity_type)
{
    int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(tag, &type, &subtype, &layer, &take_it, &colour, &font, &width);
    int (*reader)(tag_t, GCO_Data*) = nullptr;
    int zid_type = GCO_EMPTY;
    switch (type) {
    case UF_line_type: reader = get_line_data, zid_type = GCO_STRING; break;
    case UF_circle_type: reader = get_arc_data, zid_type = GCO_CONIC; break;
    case UF_conic_type: reader = get_conic_data, zid_type = GCO_CONIC; break;
    case UF_spline_type: reader = get_spline_data, zid_type = GCO_PCURVE; break;
    default: print_error_message("Error - unsupported curve type %d\n", type); return -1;
    }
    if (entity_type == nullptr) return -1;
    const int result = reader(tag, slot);
    if (result == 0) *entity_type = zid_type;
    return result;
}
