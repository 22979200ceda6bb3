/*
 * Stores extents on a gco slot as named real attributes and turns a dimension2 about the z axis.
 * Both stores fetch or create the slot's attribute list, look for a row with the code and double
 * values, then rewrite that row or append a new one. Rotated extents replace their row, while
 * frame extents accumulate in one row. Corners and text origins go through one planar rotation
 * helper; graphics and termination symbols are handed to the geometry routines.
 */
#include "addin/pmi/checks/dim_extents.h"

#include <cmath>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// Angles and origins closer than this count as the same, or as zero.
constexpr double ANGLE_TOLERANCE = 0.001;
constexpr double ORIGIN_TOLERANCE = 0.001;
constexpr int CORNERS = 4;

// The slot's list, made empty when it has none; null when that fails.
GCO_Attributes* list_of(GCO_Data* slots, int id)
{
    // A reference into the slot, so a list created here is stored there at once.
    GCO_Attributes*& list = slots[id].attributes;
    if (list == nullptr) list = create_attributes(GCO_MODE_EMPTY, 0);
    return list;
}

// The first row with the code and doubles, or -1.
int real_row(const GCO_Attributes* list, int code)
{
    // A row with the same code but another value type is passed over, because the callers treat
    // the values as doubles.
    for (int i = 0; i < list->count; ++i)
        if (list->rows[i].code == code && list->rows[i].value_type == 'd') return i;
    return -1;
}

// A new known row of n doubles. 0, or -1 when it cannot be added.
int append_real_row(GCO_Data* slots, int id, int code, const char* name, int n,
                    const double* values)
{
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, code, ATTR_KNOWN, name, 'd', n, values);
    int result = row != nullptr ? add_attribute_record(slots, id, row) : -1;
    // This function keeps ownership of the one-row list and frees it whether or not the add
    // succeeded.
    if (row != nullptr) free_attributes(&row);
    return result;
}

void rotate_xy(const Mat3& m, double* x, double* y)
{
    // A turn about z leaves z at 0, so only x and y are copied back.
    Vec3 v{*x, *y, 0.0};
    vec_mat3_multiply(&v, m);
    *x = v.x;
    *y = v.y;
}

} // namespace

int add_frame_extents_attribute(GCO_Data* slots, int id, const double lower_left[3],
                                const double upper_right[3])
{
    double frame[FRAME_EXTENTS_VALUES] = {lower_left[0],  lower_left[1],  lower_left[2],
                                          upper_right[0], upper_right[1], upper_right[2]};
    GCO_Attributes* list = list_of(slots, id);
    int row = list != nullptr ? real_row(list, GCO_ATTR_FRAME_EXTENTS_CODE) : -1;
    int result = -1;
    if (list != nullptr && row < 0) {
        result = append_real_row(slots, id, GCO_ATTR_FRAME_EXTENTS_CODE, FRAME_EXTENTS_NAME,
                                 FRAME_EXTENTS_VALUES, frame);
    } else if (list != nullptr) {
        // The value count is 16-bit: a row that cannot take six more is full.
        const GCO_Attribute& r = list->rows[row];
        // Old values come first and the new six last: a row holding one frame grows from 6 to 12
        // values, with the second frame at 6 to 11.
        std::vector<double> values;
        for (int k = 0; k < r.nvalues; ++k) values.push_back(r.values[k].d);
        values.insert(values.end(), frame, frame + FRAME_EXTENTS_VALUES);
        if (values.size() <= static_cast<size_t>(GCO_MAX_INT16_COUNT))
            result = set_real_attribute_values(slots, id, row, static_cast<int>(values.size()),
                                               values.data());
    }
    // The result is still -1 for a missing list and for a full row, so both end in this message
    // too.
    if (result != 0)
        print_error_message("Error: in malloc/realloc for KW_ATTR_FRAME_EXTENTS attr\n");
    return result == 0 ? 0 : -1;
}

int rotate_dim_extents(GCO_Data* slots, int id, double angle, double extents[9])
{
    Mat3 m;
    rotation_matrix_z(angle, &m);
    print_debug_message("INFO : Rot matrix for angle %f\n", angle);
    // Shown as the column form of the turn; + 0.0 writes a zero without its sign.
    for (int r = 0; r < 3; ++r)
        print_debug_message("     : %f %f %f\n", m.m[0][r] + 0.0, m.m[1][r] + 0.0, m.m[2][r] + 0.0);
    // Turned in place: corner c lies at 2c and 2c + 1, so corner 3 is values 6 and 7, and the
    // angle takes index 8. The caller's array stays rotated even if storing fails.
    for (int c = 0; c < CORNERS; ++c) rotate_xy(m, &extents[2 * c], &extents[2 * c + 1]);
    extents[DIM_EXTENTS_ROT_VALUES - 1] = angle;
    return set_rotated_dim_extents_attribute(slots, id, extents);
}

int set_rotated_dim_extents_attribute(GCO_Data* slots, int id, const double values[9])
{
    GCO_Attributes* list = list_of(slots, id);
    int row = list != nullptr ? real_row(list, DIM_EXTENTS_ROT_CODE) : -1;
    // An existing row is rewritten, so repeated calls do not add further rows.
    if (row >= 0) return set_real_attribute_values(slots, id, row, DIM_EXTENTS_ROT_VALUES, values);
    if (list == nullptr || append_real_row(slots, id, DIM_EXTENTS_ROT_CODE, DIM_EXTENTS_ROT_NAME,
                                           DIM_EXTENTS_ROT_VALUES, values) != 0) {
        print_error_message("Error: in malloc/realloc for KW_ATTR_DIM_EXTENTS_ROT attr\n");
        return -1;
    }
    return 0;
}

int rotate_dim2_by_angle(GCO_Dimension2* d, double angle)
{
    if (d->ntext <= 0 || d->text == nullptr || d->text[0] == nullptr) return 0;
    double base = d->text[0]->params.base_angle;
    // Only magnitudes are compared: 0.5 against -0.5 passes, 0.5 against 0.502 is refused. Since
    // the base angle becomes 0 below, a second call with 0.5 is refused as well.
    if (std::fabs(std::fabs(base) - std::fabs(angle)) > ANGLE_TOLERANCE) {
        print_error_message(
            "INFO : dim2->base_angle (%f) differs in magnitude from rotate_angle supplied (%f)\n",
            base, angle);
        return 0;
    }
    Mat3 m;
    rotation_matrix_z(angle, &m);
    for (int t = 0; t < d->ntext; ++t) {
        Gco_char_block2* b = d->text[t];
        if (b == nullptr) continue;
        for (int k = 0; b->stxt != nullptr && k < b->nstxt; ++k) {
            GCO_Dim2_Subtext* s = b->stxt[k];
            // Origins not marked absolute keep their values; only the text origin below moves.
            if (s == nullptr || s->origin_in_use != DIM2_ORIGIN_ABSOLUTE) continue;
            if (std::fabs(s->origin.x) > ORIGIN_TOLERANCE ||
                std::fabs(s->origin.y) > ORIGIN_TOLERANCE)
                rotate_xy(m, &s->origin.x, &s->origin.y);
        }
        rotate_xy(m, &b->origin.x, &b->origin.y);
        b->params.base_angle = 0.0;
    }
    // Graphics and symbols need the same angle as the texts, or the parts of the dimension would
    // no longer fit together.
    rotate_dim2_graphics(d, 0, angle);
    rotate_dim2_term_symbols(d, 0, angle);
    return 1;
}
