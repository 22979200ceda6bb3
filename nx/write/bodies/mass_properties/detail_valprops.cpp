// The validation properties of a design or detail part: every solid body of the part checked
// against the part's read values, and under the debug channel the sums of its members' read and
// computed values.
#include <cstdlib>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/mass_properties.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The first size of the body array as well as its growth, so 120 bodies pass through capacities
// 50, 100 and 150.
constexpr int BODY_ARRAY_STEP = 50;

// A failed query counts as "not a solid body", so collecting passes over that object and goes on.
bool is_solid_body(tag_t object)
{
    int type = 0, subtype = 0, body_type = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0) return false;
    if (type != UF_solid_type || subtype != UF_solid_body_subtype) return false;
    return UF_MODL_ask_body_type(object, &body_type) == 0 && body_type == NX_BODY_TYPE_SOLID;
}

// Appends one tag, growing the array by 50 when full: false after the warning.
bool append_body(tag_t body, int* count, tag_t** tags, int* capacity)
{
    // Growth comes before the write: with 50 tags stored and capacity 50 the array becomes 100
    // long, then entry 50 is filled.
    if (*count >= *capacity) {
        const size_t grown = static_cast<size_t>(*capacity) + BODY_ARRAY_STEP;
        // The result is held apart from *tags because a failed realloc leaves the old block
        // allocated; the caller still owns it and frees it.
        auto* bigger = static_cast<tag_t*>(std::realloc(*tags, grown * sizeof(tag_t)));
        if (bigger == nullptr) {
            memory_shortage_flag = 1;
            print_warn_message(
                "Warning - Unable to process Val Props due to severe memory loss \n");
            return false;
        }
        *tags = bigger;
        *capacity = static_cast<int>(grown);
    }
    (*tags)[(*count)++] = body;
    return true;
}

// Sums whose volume and area are both 0, as when no member had a row of the code, print no line.
void print_sums(const char* format, const Mass_Properties& m)
{
    const double* v = m.values;
    if (v[MASS_VOLUME] + v[MASS_AREA] > 0)
        print_debug_message(format, v[0], v[1], v[2], v[3], v[4]);
}

// The read and computed sums of the design's or the detail's members.
void trace_member_sums(GCO_Data* slots, int id, int count)
{
    // The header is read without a test here; apply_detail_valprops has already checked id and
    // header.
    const bool design = slots[id].header->entity_type == GCO_DESIGN;
    if (!design && slots[id].header->entity_type != GCO_DETAIL) return;
    print_debug_message(design ? "apply_detail_valprops design %d  check properties\n"
                               : "apply_detail_valprops detail %d  check properties\n",
                        id);
    const int codes[2] = {GCO_ATTR_MPROPS_CODE, MPROPS_COMPUTED_CODE};
    for (int code : codes) {
        Mass_Properties m;
        // A design's sum follows its top-level dittos into their details, while a detail's sum
        // takes just its direct solids and leaves its dittos out.
        if (design)
            sum_design_solid_props(slots, count, code, &m);
        else
            sum_detail_solid_props(slots, count, id, code, &m, MASS_SUM_MEMBERS);
        const bool read = code == GCO_ATTR_MPROPS_CODE;
        if (design)
            print_sums(read ? "  read       %f, %f,  %f, %f, %f\n"
                            : "  calced     %f, %f,  %f, %f, %f\n",
                       m);
        else
            print_sums(read ? "##read       %f, %f,  %f, %f, %f\n"
                            : "##calced     %f, %f,  %f, %f, %f\n",
                       m);
    }
    print_debug_message(design ? "apply_detail_valprops design %d  end\n"
                               : "apply_detail_valprops detail %d  end\n",
                        id);
}

} // namespace

// New tags go after the *count entries already present, so the caller sets *count first. The array
// may move while growing, and it stays the caller's to free even after -1.
int collect_solid_bodies_ug(tag_t part, int* count, tag_t** tags, int* capacity, int tag_count,
                            const tag_t* given)
{
    if (count == nullptr || tags == nullptr || capacity == nullptr) return -1;
    if (tag_count == -1) {
        tag_t object = NULL_TAG;
        // NULL_TAG both starts the cycle and marks its end.
        while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &object) == 0 && object != NULL_TAG)
            if (is_solid_body(object) && !append_body(object, count, tags, capacity)) return -1;
        return 0;
    }
    // A null list adds nothing and still gives 0.
    for (int i = 0; given != nullptr && i < tag_count; ++i)
        if (is_solid_body(given[i]) && !append_body(given[i], count, tags, capacity)) return -1;
    return 0;
}

int apply_detail_valprops(tag_t part, GCO_Data* slots, int id, int count)
{
    if (slots == nullptr || id < 0 || id >= count || slots[id].header == nullptr) return -1;
    int capacity = BODY_ARRAY_STEP;
    auto* bodies = static_cast<tag_t*>(std::malloc(capacity * sizeof(tag_t)));
    if (bodies == nullptr) {
        memory_shortage_flag = 1;
        print_warn_message("Warning - Unable to process Val Props due to memory loss\n");
        return -1;
    }
    int n = 0;
    // The array goes in by address because growing may replace it; the check and the free below
    // must use the updated pointer.
    int status = collect_solid_bodies_ug(part, &n, &bodies, &capacity, -1, nullptr);
    // check_mass_props_ug refuses a body count below 1 with -1, so a part without solid bodies
    // skips it and keeps status 0.
    if (status == 0 && n > 0)
        status = check_mass_props_ug(slots, count, id, n, bodies, nullptr, nullptr);
    // The trace runs whatever the check returned and does not change the status.
    if (progress_log.debug_on) trace_member_sums(slots, id, count);
    std::free(bodies);
    return status;
}
