// The datum targets of a datum feature as NX datum targets on its identifier, placed at smart
// points of their point entities. A target that cannot be made is reported and skipped: the
// datum itself stands.
#include <climits>
#include <vector>

#include "gco/drafting/gdt_codes.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/gdt/datum_writers.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Update options of the smart scalars and of the point made on them.
constexpr int SMART_SCALAR_UPDATE = 0;
constexpr int SMART_POINT_UPDATE = 3;
// The values NX's area target records take in their fixed fields.
constexpr int NX_TARGET_SIZE_FIELD = 2;
constexpr char NX_TARGET_FLAG = 1;
constexpr int NX_TARGET_FIELD_ZERO = 0;
// Values an area target reads, points a line target reads.
constexpr int TARGET_AREA_VALUES = 2;
constexpr int TARGET_LINE_POINTS = 2;

constexpr const char* SMART_POINT_CONTEXT = "calling UF_SO_create_point_3_scalars ";

void target_skipped()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// The context of a datum's smart points: the solid of its first toleranced face, else the first
// toleranced entity itself.
tag_t smart_context(GCO_Data* slots, int count, int datum)
{
    int all_over = 0;
    const std::vector<int> entities = gdt_toleranced_entities(slots, count, datum, &all_over);
    const int first = entities.empty() ? -1 : entities[0];
    const auto* face = slot_record<GCO_Face>(slots, count, first, GCO_FACE);
    if (face != nullptr) {
        const tag_t solid = slot_nx_tag(slots, count, face->solid);
        if (solid != NULL_TAG) return solid;
    }
    return slot_nx_tag(slots, count, first);
}

// The gco id of the target's datum k naming a point, -1 (after the error line) when it has none.
int target_point(const GCO_Dimension2* t, int k, int target)
{
    if (t->datum != nullptr && k < t->ndatum && t->datum[k] != nullptr) return t->datum[k]->he_id;
    print_error_message("Error : Datum target gco id %d has no point %d - target skipped\n", target,
                        k + 1);
    return -1;
}

// The smart point of the target's datum k; NULL_TAG when it could not be made.
tag_t target_smart_point(GCO_Data* slots, int count, int datum, const GCO_Dimension2* t, int k,
                         int target)
{
    const int point = target_point(t, k, target);
    return point < 0 ? NULL_TAG : create_smart_point_ug(slots, count, datum, point);
}

bool has_area_values(const GCO_Dimension2* t, int target)
{
    if (t->nvals >= TARGET_AREA_VALUES && t->value != nullptr) return true;
    print_error_message("Error : Datum target gco id %d has %d values, %d needed - target "
                        "skipped\n",
                        target, t->nvals, TARGET_AREA_VALUES);
    return false;
}

// Each maker builds its record and calls NX: the NX status, or -1 when the target's own data
// was missing (reported).
struct Target_Call {
    GCO_Data* slots;
    int count, datum, target;
    tag_t datum_tag;
    const GCO_Dimension2* t;
    int number;
};

int make_circle(const Target_Call& c)
{
    UF_GDT_target_dia_s r;
    int status = UF_GDT_init(UF_GDT_TARGET_DIA_KIND, &r);
    if (status != 0) return status;
    if (!has_area_values(c.t, c.target)) return -1;
    r.point = target_smart_point(c.slots, c.count, c.datum, c.t, 0, c.target);
    if (r.point == NULL_TAG) return -1;
    r.datum = c.datum_tag;
    r.number = c.number;
    r.diameter = c.t->value[0];
    r.field4 = NX_TARGET_SIZE_FIELD;
    r.second = c.t->value[1];
    r.field6 = NX_TARGET_SIZE_FIELD;
    r.flag = NX_TARGET_FLAG;
    r.field8 = NX_TARGET_FIELD_ZERO;
    tag_t made = NULL_TAG;
    return UF_GDT_create_target_dia_area(&r, &made);
}

int make_rectangle(const Target_Call& c)
{
    UF_GDT_target_rect_s r;
    int status = UF_GDT_init(UF_GDT_TARGET_RECT_KIND, &r);
    if (status != 0) return status;
    if (!has_area_values(c.t, c.target)) return -1;
    r.point = target_smart_point(c.slots, c.count, c.datum, c.t, 0, c.target);
    if (r.point == NULL_TAG) return -1;
    r.datum = c.datum_tag;
    r.number = c.number;
    r.flag = NX_TARGET_FLAG;
    r.field4 = NX_TARGET_FIELD_ZERO;
    r.width = c.t->value[0];
    r.field6 = NX_TARGET_SIZE_FIELD;
    r.height = c.t->value[1];
    r.field8 = NX_TARGET_SIZE_FIELD;
    tag_t made = NULL_TAG;
    return UF_GDT_create_target_rect_area(&r, &made);
}

int make_line(const Target_Call& c)
{
    UF_GDT_target_line_s r;
    int status = UF_GDT_init(UF_GDT_TARGET_LINE_KIND, &r);
    if (status != 0) return status;
    tag_t points[TARGET_LINE_POINTS] = {NULL_TAG, NULL_TAG};
    for (int k = 0; k < TARGET_LINE_POINTS; ++k) {
        points[k] = target_smart_point(c.slots, c.count, c.datum, c.t, k, c.target);
        if (points[k] == NULL_TAG) return -1;
    }
    r.point1 = points[0];
    r.point2 = points[1];
    r.datum = c.datum_tag;
    r.number = c.number;
    tag_t made = NULL_TAG;
    return UF_GDT_create_target_line(&r, &made);
}

int make_point(const Target_Call& c)
{
    UF_GDT_target_point_s r;
    int status = UF_GDT_init(UF_GDT_TARGET_POINT_KIND, &r);
    if (status != 0) return status;
    const int point = target_point(c.t, 0, c.target);
    const auto* p = slot_record<GCO_Point>(c.slots, c.count, point, GCO_POINT);
    r.point = point < 0 ? NULL_TAG : create_smart_point_ug(c.slots, c.count, c.datum, point);
    if (r.point == NULL_TAG || p == nullptr) return -1;
    r.location[0] = p->x;
    r.location[1] = p->y;
    r.location[2] = p->z;
    r.datum = c.datum_tag;
    r.number = c.number;
    tag_t made = NULL_TAG;
    return UF_GDT_create_target_point(&r, &made);
}

bool is_target_kind(int sub_type)
{
    return sub_type == TARGET_CIRCLE || sub_type == TARGET_RECTANGLE || sub_type == TARGET_LINE ||
           sub_type == TARGET_POINT;
}

// The target of its kind (one of is_target_kind's).
void make_target(const Target_Call& c)
{
    int status = 0;
    const char* context = nullptr;
    switch (c.t->sub_type) {
    case TARGET_CIRCLE:
        status = make_circle(c);
        context = "calling UF_GDT_create_target_dia_area";
        break;
    case TARGET_RECTANGLE:
        status = make_rectangle(c);
        context = "calling UF_GDT_create_target_rect_area";
        break;
    case TARGET_LINE:
        status = make_line(c);
        context = "calling UF_GDT_create_target_line";
        break;
    case TARGET_POINT:
        status = make_point(c);
        context = "calling UF_GDT_create_target_point";
        break;
    default: return;
    }
    if (status == 0) return;
    if (status > 0) report_uf_failure(context, status);
    target_skipped();
}

} // namespace

int datum_target_number(const GCO_Dimension2* target, int* number)
{
    *number = 0;
    long long value = 0;
    int digits = 0;
    for (int c : dim2_subtext_codes(dim2_subtext_of(dim2_text_at(target, 0), 0))) {
        if (c < '0' || c > '9') continue;
        if (++digits > GDT_TARGET_DIGITS_MAX) return -1;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return -1; // checked every digit: value never passes 10 * INT_MAX
    }
    *number = static_cast<int>(value);
    return 0;
}

int create_datum_targets_ug(GCO_Data* slots, int count, int datum, tag_t datum_tag)
{
    for (int target : gdt_datum_targets(slots, count, datum)) {
        const auto* t = slot_record<GCO_Dimension2>(slots, count, target, GCO_DIMENSION2);
        if (t == nullptr) {
            print_error_message("Error : Datum target gco id %d of datum %d is no annotation - "
                                "target skipped\n",
                                target, datum);
            target_skipped();
            continue;
        }
        if (!is_target_kind(t->sub_type)) continue; // no NX target of the kind: nothing made
        int number = 0;
        if (datum_target_number(t, &number) != 0) {
            print_error_message("Error : Datum target gco id %d has a number of more than %d "
                                "digits or beyond %d - target skipped\n",
                                target, GDT_TARGET_DIGITS_MAX, INT_MAX);
            target_skipped();
            continue;
        }
        make_target(Target_Call{slots, count, datum, target, datum_tag, t, number});
    }
    return 0;
}

tag_t create_smart_point_ug(GCO_Data* slots, int count, int datum, int point)
{
    const auto* p = slot_record<GCO_Point>(slots, count, point, GCO_POINT);
    if (p == nullptr) {
        print_error_message("Error : Datum target point gco id %d is no point\n", point);
        return NULL_TAG;
    }
    const tag_t context = smart_context(slots, count, datum);
    const double xyz[3] = {p->x, p->y, p->z};
    tag_t scalars[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    int status = 0;
    for (int k = 0; k < 3 && status == 0; ++k)
        status = UF_SO_create_scalar_double(context, SMART_SCALAR_UPDATE, xyz[k], &scalars[k]);
    tag_t made = NULL_TAG;
    if (status == 0)
        status = UF_SO_create_point_3_scalars(context, SMART_POINT_UPDATE, scalars, &made);
    if (status != 0) {
        report_uf_failure(SMART_POINT_CONTEXT, status);
        return NULL_TAG;
    }
    return made;
}
