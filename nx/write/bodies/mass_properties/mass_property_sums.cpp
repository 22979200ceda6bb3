// The sums of the read mass properties of a part's members. Each member's values come from its
// MPROPS row of the code asked; a member without a readable row is logged and left out.
#include "nx/write/bodies/mass_properties.h"

#include <algorithm>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "runtime/messages.h"

namespace {

// The details being walked, innermost last: a ditto of one of them would never end.
struct Sum_Walk {
    // Borrowed from the caller; count bounds every id looked up in it.
    GCO_Data* slots;
    int count;
    int code;
    std::vector<int> details;
};

// Serves as the range check too: member and detail ids come from records, and one that is
// negative, too large or on an empty slot simply matches no type.
bool slot_is_type(const Sum_Walk& w, int id, int type)
{
    return w.slots != nullptr && id >= 0 && id < w.count && w.slots[id].header != nullptr &&
           w.slots[id].header->entity_type == type;
}

// The design-wide sums start from these slots alone; any other slot counts only when a ditto leads
// to its detail.
bool top_level(const GCO_Data& slot)
{
    return slot.header != nullptr && slot.header->usage == GCO_USAGE_TOP;
}

// The member's first `need` values of the code's row; false after the debug line.
bool member_values(const Sum_Walk& w, int id, int need, double* values, const char* no_row,
                   const char* unreadable)
{
    // An open solid asks for 2 values, volume and area, and a solid for all 5, since its centre is
    // needed as well.
    int row = -1;
    if (find_attribute(w.slots, id, w.code, &row) != 0) {
        print_debug_message(no_row, id);
        return false;
    }
    // Goes in as the room in the buffer and is tested afterwards as the number of values obtained.
    int n = GCO_MPROPS_VALUES;
    double read[GCO_MPROPS_VALUES] = {0, 0, 0, 0, 0};
    get_double_attribute_values(w.slots, id, row, &n, read);
    if (n < need) {
        print_debug_message(unreadable, id);
        return false;
    }
    // The caller's values are written only on success, so after a failure they keep what they
    // held.
    std::copy(read, read + need, values);
    return true;
}

// found tells a missing or short row from a real area of 0; the value returned is then 0 as well.
double open_solid_area(const Sum_Walk& w, int id, bool found[1])
{
    double values[2] = {0, 0};
    found[0] = member_values(w, id, 2, values, "Error in finding attribute for opensol %d\n",
                             "Error in getting properties for opensol %d\n");
    return values[MASS_AREA];
}

// Volumes and areas summed; the centre weighted by volume, the incoming totals included.
struct Weighted_Sum {
    // The caller's totals, updated in place. Volume and area are current after each add, but the
    // centre is stale until finish has run.
    Mass_Properties* props;
    double moment[3];

    explicit Weighted_Sum(Mass_Properties* p) : props(p)
    {
        // Incoming totals count as one more body. Volume 2 at x = 10 gives moment 20; adding
        // volume 3 at x = 20 brings 60 more, and finish sets x to 80 / 5 = 16.
        for (int k = 0; k < 3; ++k) moment[k] = p->values[MASS_VOLUME] * p->values[MASS_CENTRE + k];
    }
    void add(const Mass_Properties& m)
    {
        props->values[MASS_VOLUME] += m.values[MASS_VOLUME];
        props->values[MASS_AREA] += m.values[MASS_AREA];
        for (int k = 0; k < 3; ++k) moment[k] += m.values[MASS_VOLUME] * m.values[MASS_CENTRE + k];
    }
    void finish()
    {
        const double volume = props->values[MASS_VOLUME];
        // Without volume there is nothing to divide by, so the centre stays as it came in; the
        // areas are still summed.
        if (volume > 0)
            for (int k = 0; k < 3; ++k) props->values[MASS_CENTRE + k] = moment[k] / volume;
    }
};

void log_props(const char* format, int id, const Mass_Properties& m)
{
    const double* v = m.values;
    print_debug_message(format, id, v[0], v[1], v[2], v[3], v[4]);
}

// A detail reached again through its own dittos is refused.
bool enter_detail(Sum_Walk& w, int detail_id, int ditto_id)
{
    // The list holds just the path from the start to the current detail, so two dittos of one
    // detail side by side are both counted and only a true loop is refused.
    if (std::find(w.details.begin(), w.details.end(), detail_id) != w.details.end()) {
        print_error_message("Error - detail %d reached again through ditto %d\n", detail_id,
                            ditto_id);
        return false;
    }
    // Each successful entry needs its own pop_back once the detail is walked, or a later ditto of
    // the same detail would be refused.
    w.details.push_back(detail_id);
    return true;
}

const GCO_Detail* detail_of(const Sum_Walk& w, int detail_id)
{
    return slot_is_type(w, detail_id, GCO_DETAIL)
               ? static_cast<const GCO_Detail*>(w.slots[detail_id].entity)
               : nullptr; // null too for a detail slot without its record
}

// The -1 for a slot that is no ditto, or has no record, needs no test of its own: detail_of then
// finds no detail.
int detail_of_ditto(const Sum_Walk& w, int ditto_id)
{
    if (!slot_is_type(w, ditto_id, GCO_DITTO) || w.slots[ditto_id].entity == nullptr) return -1;
    return static_cast<const GCO_Ditto*>(w.slots[ditto_id].entity)->detail_id;
}

// Declared ahead because ditto_area and this walk call each other, one level of nesting per round.
int walk_detail_areas(Sum_Walk& w, int detail_id, double* area, int mode);

// The open-solid area of the ditto's detail, summed from zero with dittos included.
double ditto_area(Sum_Walk& w, int ditto_id)
{
    double area = 0;
    const int detail_id = detail_of_ditto(w, ditto_id);
    // The detail is entered only after it is known to exist, so the pop below always matches a
    // push. A missing or refused detail leaves the area at 0.
    if (detail_of(w, detail_id) != nullptr && enter_detail(w, detail_id, ditto_id)) {
        walk_detail_areas(w, detail_id, &area, MASS_SUM_WITH_DITTOS);
        w.details.pop_back();
    }
    print_debug_message("          ditto %d area %f\n", ditto_id, area);
    return area;
}

int walk_detail_areas(Sum_Walk& w, int detail_id, double* area, int mode)
{
    const GCO_Detail* detail = detail_of(w, detail_id);
    // A slot that is no detail is an error, while a detail without a member list is merely empty
    // and adds nothing.
    if (detail == nullptr || detail->ents == nullptr) return detail == nullptr ? -1 : 0;
    for (int i = 0; i < detail->num_ents; ++i) {
        const int id = detail->ents[i];
        bool found[1] = {false};
        if (slot_is_type(w, id, GCO_OPEN_SOLID)) {
            const double a = open_solid_area(w, id, found);
            if (!found[0]) continue;
            print_debug_message("        opensol %d   area %f\n", id, a);
            *area += a;
        } else if (mode == MASS_SUM_WITH_DITTOS && slot_is_type(w, id, GCO_DITTO)) {
            *area += ditto_area(w, id);
        }
    }
    return 0;
}

// Declared ahead for the same kind of recursion: add_member, ditto_props and walk_detail_props
// call each other in a ring.
int ditto_props(Sum_Walk& w, int ditto_id, Mass_Properties* props);

// A member solid or ditto added to the sum.
void add_member(Sum_Walk& w, int id, Weighted_Sum& sum, int mode)
{
    Mass_Properties m;
    if (slot_is_type(w, id, GCO_BREP)) {
        if (!member_values(w, id, GCO_MPROPS_VALUES, m.values,
                           "Error in finding attribute for solid %d\n",
                           "Error in getting properties for solid %d\n"))
            return;
        log_props("          solid %d    %f, %f,  %f, %f, %f\n", id, m);
        sum.add(m);
    } else if (mode == MASS_SUM_WITH_DITTOS && slot_is_type(w, id, GCO_DITTO)) {
        // A ditto that cannot be resolved is left out whole and its siblings still count. On
        // success the centre is already in the coordinates of the enclosing detail or design, so
        // it can be added like a solid's.
        if (ditto_props(w, id, &m) != 0) return;
        log_props("          ditto %d   %f, %f,  %f, %f, %f\n", id, m);
        sum.add(m);
    }
}

int walk_detail_props(Sum_Walk& w, int detail_id, Mass_Properties* props, int mode)
{
    const GCO_Detail* detail = detail_of(w, detail_id);
    if (detail == nullptr) return -1;
    // Must be built before the first member is added, as it takes the incoming totals from props.
    Weighted_Sum sum(props);
    for (int i = 0; detail->ents != nullptr && i < detail->num_ents; ++i)
        add_member(w, detail->ents[i], sum, mode);
    sum.finish();
    return 0;
}

// c moved to t + s (c M), M taken row by row.
void place_centre(const GCO_Ditto& ditto, double* centre)
{
    // Each new coordinate needs all three old ones, so the result is gathered apart and copied
    // back at the end.
    double moved[3];
    for (int j = 0; j < 3; ++j) {
        double cm = 0;
        // The centre is a row vector, so j picks the column. With centre (1, 2, 3), rows (0, 1,
        // 0), (-1, 0, 0), (0, 0, 1), scale 2 and offset (10, 0, 0), the product is (-2, 1, 3) and
        // the centre becomes (6, 2, 6).
        for (int i = 0; i < 3; ++i) cm += centre[i] * ditto.matrix.m[i][j];
        moved[j] = ditto.offset[j] + ditto.scale * cm;
    }
    std::copy(moved, moved + 3, centre);
}

int ditto_props(Sum_Walk& w, int ditto_id, Mass_Properties* props)
{
    *props = Mass_Properties{};
    const int detail_id = detail_of_ditto(w, ditto_id);
    if (detail_of(w, detail_id) == nullptr || !enter_detail(w, detail_id, ditto_id)) return -1;
    // The status can be dropped: this walk fails only without a detail, which was ruled out above.
    walk_detail_props(w, detail_id, props, MASS_SUM_WITH_DITTOS);
    w.details.pop_back();
    // Each level applies its own placement as the recursion returns, innermost first. A detail
    // without volume ends up with the offset as its centre, but its zero weight keeps that out of
    // the enclosing sum.
    place_centre(*static_cast<const GCO_Ditto*>(w.slots[ditto_id].entity),
                 props->values + MASS_CENTRE);
    return 0;
}

} // namespace

int sum_open_solid_areas(GCO_Data* slots, int count, int end_id, int code, double* area)
{
    if (slots == nullptr || area == nullptr) return -1;
    Sum_Walk w{slots, count, code, {}};
    // The smaller bound wins, so an end_id of 12 with 10 slots stops at 10.
    const int end = std::min(end_id, count);
    for (int id = 0; id < end; ++id) {
        if (!top_level(slots[id])) continue;
        bool found[1] = {false};
        if (slot_is_type(w, id, GCO_OPEN_SOLID)) {
            const double a = open_solid_area(w, id, found);
            if (!found[0]) continue;
            print_debug_message("        opensol %d  area %f\n", id, a);
            *area += a;
        } else if (slot_is_type(w, id, GCO_DITTO)) {
            *area += ditto_area(w, id);
        }
    }
    return 0;
}

int sum_detail_open_solid_areas(GCO_Data* slots, int count, int detail_id, int code, double* area,
                                int mode)
{
    if (area == nullptr) return -1;
    // The starting detail is on the path from the outset, so a ditto leading back to it is refused
    // at once.
    Sum_Walk w{slots, count, code, {detail_id}};
    return walk_detail_areas(w, detail_id, area, mode);
}

int sum_design_solid_props(GCO_Data* slots, int count, int code, Mass_Properties* props)
{
    if (slots == nullptr || props == nullptr) return -1;
    Sum_Walk w{slots, count, code, {}};
    Weighted_Sum sum(props);
    // Open solids among the top-level slots are passed over, as add_member takes only solids and
    // dittos.
    for (int id = 0; id < count; ++id)
        if (top_level(slots[id])) add_member(w, id, sum, MASS_SUM_WITH_DITTOS);
    sum.finish();
    return 0;
}

int sum_detail_solid_props(GCO_Data* slots, int count, int detail_id, int code,
                           Mass_Properties* props, int mode)
{
    if (props == nullptr) return -1;
    // As in the area sum, the detail itself opens the path.
    Sum_Walk w{slots, count, code, {detail_id}};
    return walk_detail_props(w, detail_id, props, mode);
}

int ditto_solid_props(GCO_Data* slots, int count, int ditto_id, int code, Mass_Properties* props)
{
    if (props == nullptr) return -1;
    // The path starts empty here because ditto_props enters the ditto's detail itself; listing it
    // beforehand would make that entry fail.
    Sum_Walk w{slots, count, code, {}};
    return ditto_props(w, ditto_id, props);
}
