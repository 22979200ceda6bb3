/*
 * Writes an axis element from an origin and two directions, or from the rows of an espace's
 * mapping. Both entry points end in one writer that derives the third axis, makes the identifier,
 * fills the record, adds its entry and appends the build. After a failed step the later building
 * steps are skipped, but the build and the identifier are still freed. The pending name, axis
 * counter and current layer are read from the shared catia_output_model.
 */
#include "catia4/write/elements/simple/axis_elements.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "gco/store/structure_records.h"
#include "maths/vecmath.h"

namespace {

constexpr int AXIS_VALUES = 12;
constexpr int AXIS_TYPE = 8;
constexpr int AXIS_SUBTYPE = 1;
constexpr int ENTRY_UNITS = 5;
constexpr int RIGHT_CODE = 2;
constexpr int LEFT_CODE = 3;
constexpr double AXIS_TOLERANCE = 1e-8;
constexpr int SHORT_IDENT = 8;
constexpr int LONG_IDENT = 16;
constexpr int LONG_IDENT_FROM = 10000;

// Within 0 to 7 these are the values with the 2 bit set; a value outside that range, such as 10,
// counts as right-handed.
bool left_handed(int flag)
{
    return flag == 2 || flag == 3 || flag == 6 || flag == 7;
}

// The identifier of an axis element: the pending axis name, else the
// counter's; the kept name of the entity does not apply.
int make_axis_ident(Catia_Element_Ident* ident)
{
    Catia_Output_Model& m = catia_output_model;
    int& counter = m.kind_counters[CATIA_AXIS];
    const std::string& name = m.pending_axis_name;
    // Integer division plus one leaves at least one trailing blank: 5 characters give 8 bytes, but
    // 8 characters give 16. Without a name, counter 9999 still gets 8 bytes and 10000 gets 16.
    const int length = !name.empty() ? (static_cast<int>(name.size()) / 8 + 1) * 8
                                     : (counter < LONG_IDENT_FROM ? SHORT_IDENT : LONG_IDENT);
    // The extra zeroed byte keeps the text terminated when blanks fill the whole length. The
    // caller frees the text.
    ident->text = static_cast<char*>(catia_calloc(static_cast<size_t>(length) + 1, 1));
    if (ident->text == nullptr) return CATIA_IDENT_NO_MEMORY;
    ident->length = length;
    if (!name.empty()) {
        std::memset(ident->text, ' ', static_cast<size_t>(length));
        std::memcpy(ident->text, name.data(), name.size());
    } else {
        // The length is put back before the result is tested, so the pending name survives a
        // failure as well.
        const int kept = m.pending_name_length;
        m.pending_name_length = 0;
        const int made = make_ident_catia("*AXI", counter, ident->text, length);
        m.pending_name_length = kept;
        if (made != 0) return CATIA_IDENT_NOT_MADE;
    }
    ++counter;
    return CATIA_OK;
}

} // namespace

namespace {

// The element with the third axis from the first two, or, when they give
// none (parallel, or one too short), the fallback as given.
void write_axis_element(const double origin[3], const double first[3], const double second[3],
                        const Vec3* fallback, int handedness, int32_t* element, int* status)
{
    const Vec3 a{first[0], first[1], first[2]};
    const Vec3 b{second[0], second[1], second[2]};
    Vec3 third{0.0, 0.0, 0.0};
    const bool made = vec_cross_unit(a, b, &third, AXIS_TOLERANCE) == 0;
    const bool left = left_handed(handedness);
    // The fallback is not negated, whatever the flag says. From wr_axis_catia the two never meet:
    // it sets the left-handed flag just when the same product could be made.
    if (!made && fallback != nullptr)
        third = *fallback;
    else if (left)
        third = Vec3{-third.x, -third.y, -third.z};
    double values[AXIS_VALUES];
    std::memcpy(values, first, 3 * sizeof(double));
    std::memcpy(values + 3, second, 3 * sizeof(double));
    std::memcpy(values + 6, &third.x, sizeof(double));
    values[7] = third.y;
    values[8] = third.z;
    std::memcpy(values + 9, origin, 3 * sizeof(double));
    model_element_values_catia(values, AXIS_VALUES);

    Catia_Element_Ident ident;
    *status = make_axis_ident(&ident);
    Catia_Element_Build build;
    start_element_build_catia(&build);
    if (*status == CATIA_OK) {
        // Sizes are in 8-byte units: 2 for the head, then each subrecord's header and data. An
        // 8-byte identifier gives 2 + 1 + 1 + 12 + 1 = 17.
        unsigned char* record = new_part_record_catia(
            &build, 2 + ident.length / 8 + 1 + AXIS_VALUES + 1, CATIA_RECORD_FLAG_PLAIN, 2);
        if (record == nullptr) {
            *status = CATIA_RECORD_NO_MEMORY;
        } else {
            const int at = put_ident_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, ident);
            put_values_subrecord_catia(record, at, 2, CATIA_SUB_VALUES, values, AXIS_VALUES);
        }
    }
    if (*status == CATIA_OK) {
        const Catia_Display_Bytes display = element_display_bytes_catia(false);
        Catia_Entry_Frame frame;
        frame.units = ENTRY_UNITS;
        frame.type = AXIS_TYPE;
        frame.subtype = AXIS_SUBTYPE;
        frame.layer = catia_output_model.current_layer;
        frame.flags = display.flags;
        frame.colour_byte = display.colour;
        frame.style_code = display_type_byte_catia(left ? LEFT_CODE : RIGHT_CODE);
        *status = add_part_entry_catia(&build, frame, CATIA_LIST_MASTER_WORK_SPACE);
        if (*status == CATIA_OK) *element = build.parts[0].data_address;
    }
    if (*status == CATIA_OK) *status = append_element_build_catia(&build);
    free_element_build_catia(&build);
    free_element_ident_catia(&ident);
}

} // namespace

void wr_axis_element_catia(const double origin[3], const double first[3], const double second[3],
                           int handedness, int32_t* element, int* status)
{
    write_axis_element(origin, first, second, nullptr, handedness, element, status);
}

void wr_axis_catia(const GCO_Espace* espace, int32_t* element)
{
    const Mat3& m = espace->mapping;
    const Vec3 row0{m.m[0][0], m.m[0][1], m.m[0][2]};
    const Vec3 row1{m.m[1][0], m.m[1][1], m.m[1][2]};
    const Vec3 row2{m.m[2][0], m.m[2][1], m.m[2][2]};
    Vec3 z0{0.0, 0.0, 0.0};
    int flag = CATIA_AXIS_RIGHT_HANDED;
    if (vec_cross_unit(row0, row1, &z0, AXIS_TOLERANCE) == 0) {
        // One opposed component is enough. Rows (1,0,0) and (0,1,0) give z0 = (0,0,1); with a
        // third row (0,0,-1) the z sum is 0, so the axes are left-handed. The size tests skip x
        // and y, where both values are 0 and would otherwise pass as opposed.
        for (int c = 0; c < 3; ++c)
            if (std::fabs(row2[c] + z0[c]) < AXIS_TOLERANCE &&
                std::fabs(row2[c]) > AXIS_TOLERANCE && std::fabs(z0[c]) > AXIS_TOLERANCE)
                flag = CATIA_AXIS_LEFT_HANDED;
    }
    // Rows that give no third axis keep their own third row, made unit.
    Vec3 fallback = row2;
    // A zero third row cannot be made unit, so the z direction stands in.
    if (vec_normalise(&fallback) != 0) fallback = Vec3{0.0, 0.0, 1.0};
    int status = CATIA_OK;
    write_axis_element(&espace->offset.x, &row0.x, &row1.x, &fallback, flag, element, &status);
}
