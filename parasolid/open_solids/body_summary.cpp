// The helpers of the face-by-face driver: the summary that finds tiny superfluous bodies after
// sewing, the words for a face the kernel would not make, and the solid's sewing tolerance.
#include <cmath>
#include <cstdlib>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/open_solids/open_solid_bodies.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Surveys the bodies left after sewing and flags each one to keep or discard, turns the outcome of
// a single-face creation into messages, and reads a sewing tolerance stored as an attribute. The
// survey runs in two passes: the first asks the kernel for type, face count, box and area of each
// body while shared counters collect totals and the area extremes, and the second judges the
// bodies against the largest area. The order matters because that area is known only after the
// last body was measured. Bodies are only flagged here, not deleted, and a failed kernel query
// leaves the starting values in place.
constexpr double TINY_DIAGONAL_MM = 0.0254;
// A body is discarded when its area is under a thousandth of the largest one: with a largest area
// of 50000 the limit is 50, so a body of 40 goes and one of 60 stays.
constexpr double SUPERFLUOUS_AREA_FRACTION = 1e-3;
constexpr double SUMMARY_MASS_ACCURACY = 0.9;
constexpr double MM_PER_METRE = 1000.0;
// The extremes start crossed over, the minimum high and the maximum low, so the first measured
// area replaces both. If no area is measured they are printed as they stand.
constexpr double AREA_START_MIN = 1e10, AREA_START_MAX = -1e10;

struct Summary_Counts {
    int solids = 0, sheets = 0, deleted = 0;
    double min_area = AREA_START_MIN, max_area = AREA_START_MAX;
};

// Falls back to 1 for a zero or negative factor, so the callers can divide by the result without a
// check.
double units()
{
    return units_factor > 0.0 ? units_factor : 1.0;
}

// Leaves the tiny mark at 0 when the box query fails, so such a body can still be discarded for
// its area but not for its size.
void find_box(PsBodySummary* s)
{
    PK_TOPOL_find_box_o_t options;
    options.o_t_version = 3;
    PK_BOX_t box;
    const int code = pk_call(PK_TOPOL_find_box_2, s->tag,
                             static_cast<const PK_TOPOL_find_box_o_t*>(&options), &box);
    if (code != 0) {
        print_debug_message("INFO : PK_TOPOL_find_box_2 returned error %d\n", code);
        return;
    }
    double c[6];
    // The coordinates are converted to model units for the printed lines; the size test below
    // multiplies the factor back in.
    for (int k = 0; k < 6; ++k) c[k] = box.coord[k] * scale_factor / units();
    print_debug_message("INFO : Bounding Box (XT brep) Lower Point X=%f Y=%f Z=%f\n", c[0], c[1],
                        c[2]);
    print_debug_message("INFO : Bounding Box (XT brep) Upper Point X=%f Y=%f Z=%f\n", c[3], c[4],
                        c[5]);
    const double diagonal =
        std::sqrt((c[3] - c[0]) * (c[3] - c[0]) + (c[4] - c[1]) * (c[4] - c[1]) +
                  (c[5] - c[2]) * (c[5] - c[2]));
    print_debug_message("INFO : Bounding Box (XT brep) diagonal =%f\n", diagonal);
    // The limit is in millimetres, so the unit factor is undone first. With scale_factor 1000 and
    // units_factor 25.4, a kernel diagonal of 0.00002 prints as about 0.0008 but compares as 0.02,
    // which is below 0.0254 and marks the body.
    if (diagonal * units() < TINY_DIAGONAL_MM) {
        s->tiny = 1;
        print_debug_message("INFO : Body : %d : marked as tiny\n", s->tag);
    }
}

// The surface area of a solid is its periphery, while for a sheet it is the amount itself, so the
// options and the value read back both depend on the type. The type must therefore be set before
// this is called. On failure the area and the extremes stay unchanged.
void find_area(PsBodySummary* s, Summary_Counts* counts)
{
    const bool solid = s->type == KI_body_solid;
    PK_TOPOL_eval_mass_props_o_t options;
    options.o_t_version = 7;
    options.mass = solid ? KI_mass_amount : KI_mass_periphery;
    options.periphery = solid ? KI_mass_periphery_yes : KI_mass_periphery_no;
    options.inertia = KI_mass_inertia_no;
    double amount = 0, mass = 0, centre[3] = {0, 0, 0}, inertia[9], periphery = 0;
    const int topol = s->tag;
    if (pk_call(PK_TOPOL_eval_mass_props, 1, &topol, SUMMARY_MASS_ACCURACY,
                static_cast<const PK_TOPOL_eval_mass_props_o_t*>(&options), &amount, &mass, centre,
                inertia, &periphery) != 0)
        return;
    // Square metres become square millimetres and then square model units, so both factors apply
    // twice: 0.01 with a units_factor of 25.4 gives 10000 / 645.16, about 15.5.
    s->area = (solid ? periphery : amount) * MM_PER_METRE * MM_PER_METRE / (units() * units());
    print_debug_message("INFO : Surface area = %10.10f\n", s->area);
    if (s->area < counts->min_area) counts->min_area = s->area;
    if (s->area > counts->max_area) counts->max_area = s->area;
}

void survey_body(PsBodySummary* s, int index, Summary_Counts* counts)
{
    int type = 0;
    // A body whose type cannot be read is counted neither as solid nor as sheet, which later shows
    // up as a mismatch in the totals.
    if (pk_call(PK_BODY_ask_type, s->tag, &type) != 0) return;
    s->type = type;
    if (type == KI_body_solid) {
        print_debug_message("INFO : Body %d : tag %d : Type : Solid Body \n", index, s->tag);
        ++counts->solids;
    } else {
        print_debug_message("INFO : Body %d : tag %d : Type : Sheet Body \n", index, s->tag);
        ++counts->sheets;
    }
    PK_FACE_t* faces = nullptr;
    // Only the face count is kept; the array belongs to the caller of the kernel and is released
    // at once.
    if (pk_call(PK_BODY_ask_faces, s->tag, &s->nfaces, &faces) == 0 && faces != nullptr)
        pk_call(PK_MEMORY_free, static_cast<void*>(faces));
    find_box(s);
    find_area(s, counts);
}

// Each discard moves one body from the solid or sheet count to the deleted count, so the sum of
// the three stays at the number of bodies whose type was read.
void judge_bodies(int n, PsBodySummary* s, Summary_Counts* c)
{
    for (int i = 0; i < n; ++i) {
        s[i].keep = 1;
        // Tiny bodies go whatever their area. If no area was measured the limit is -1e7, so only
        // tiny bodies are discarded.
        if (!s[i].tiny && s[i].area >= c->max_area * SUPERFLUOUS_AREA_FRACTION) continue;
        s[i].keep = 0;
        if (s[i].type == KI_body_solid)
            --c->solids;
        else
            --c->sheets;
        ++c->deleted;
    }
    print_debug_message("INFO : No. of solid bodies flagged for keeping = %d\n", c->solids);
    print_debug_message("INFO : No. of sheet bodies flagged for keeping = %d\n", c->sheets);
    if (c->solids != 1) print_info_message("INFO : A single solid has NOT been created??\n");
    // The sum differs from n when the type query failed for some body; the totals are then
    // repeated as information messages.
    if (c->solids + c->sheets + c->deleted == n) return;
    print_info_message("INFO : Mis-match in processed bodies\n");
    print_info_message("INFO : No. of solid bodies flagged for keeping = %d\n", c->solids);
    print_info_message("INFO : No. of sheet bodies flagged for keeping = %d\n", c->sheets);
    print_info_message("INFO : No. of bodies flagged for deleting = %d\n", c->deleted);
    print_info_message("INFO : Total No. of bodies = %d\n", n);
}

} // namespace

// Hands the caller a malloc'd array of n records, to be released with free. Returns -1 with a null
// array when the allocation fails, and otherwise 0, even if single kernel queries failed.
int summarise_ps_bodies(int n, const int* tags, PsBodySummary** summaries)
{
    *summaries = static_cast<PsBodySummary*>(std::malloc(sizeof(PsBodySummary) * (n > 0 ? n : 1)));
    if (*summaries == nullptr) {
        print_error_message("INFO : in malloc of body data\n");
        return -1;
    }
    PsBodySummary* s = *summaries;
    Summary_Counts counts;
    for (int i = 0; i < n; ++i) {
        // The record is filled before the survey because the survey may return early and leave
        // fields untouched.
        s[i] = PsBodySummary{tags[i], 0, 0, 0, 0.0, -1};
        survey_body(&s[i], i, &counts);
    }
    print_debug_message("INFO : No. of solid bodies created = %d\n", counts.solids);
    print_debug_message("INFO : No. of sheet bodies created = %d\n", counts.sheets);
    print_debug_message("INFO : Min - Max surface area of bodies = %f - %f\n", counts.min_area,
                        counts.max_area);
    judge_bodies(n, s, &counts);
    return 0;
}

// A nonzero ifail takes precedence: the state is explained only when the call itself succeeded.
void report_single_face_fault(int ifail, int state)
{
    if (ifail != 0) {
        print_info_message("INFO : A problem (%d) has been encountered when creating a single "
                           "face\n",
                           ifail);
        return;
    }
    print_info_message("INFO : A fault (%d) has been encountered when creating a single face :-\n",
                       state);
    switch (state) {
    case KI_face_ok:
        print_info_message("INFO : ... Indicates that either all selected checks passed, and any "
                           "attempted corrections were successful, or no checks were requested.\n");
        break;
    case KI_face_redundant:
        print_info_message("INFO : ... Face is redundant with respect to the supplied tolerances. "
                           "\n");
        print_info_message("INFO : ... This is because all the supplied curves were too short with "
                           "respect to 'etol' for the production of a valid face.\n");
        break;
    case KI_face_loops_senseless:
        print_info_message("INFO : ... Indicates that no sense could be made of the input loops of "
                           "curves. \n");
        print_info_message("INFO : ... This means that they did not follow round in the loop "
                           "direction as indicated earlier, \n");
        print_info_message("INFO : ... and there may be vertex tolerances computed as a result "
                           "which exceed 10 times 'etol'.\n");
        break;
    case KI_face_self_intersecting:
        print_info_message("INFO : ... Indicates that the resultant sheet is self-intersecting "
                           "because edges meet at a place other than a model vertex.\n");
        break;
    case KI_face_bad_loops:
        print_info_message("INFO : ... Indicates that the loop structure of the resulting sheet is "
                           "in some way invalid \n");
        print_info_message("INFO : ... (e.g. there is no peripheral loop on a planar surface), and "
                           "attempts to correct the problem failed.\n");
        break;
    case KI_face_bad_vertex_order:
        print_info_message("INFO : ... Indicates that the edges of the resulting sheet are "
                           "incorrectly ordered at at least one of its vertices.\n");
        break;
    default: print_info_message("INFO : ... unexpected state code\n");
    }
}

// Returns 1 with the tolerance set, or 0 with *tolerance untouched, so a caller can preset its own
// default. The value is passed on as stored, without unit conversion.
int get_sewing_tolerance_attribute(GCO_Block* block, int gco_id, double* tolerance)
{
    // The id is range-checked before it is used as an index into the slots.
    if (block == nullptr || gco_id < 0 || gco_id >= block->num_ents) return 0;
    GCO_Data* slots = block->gco_data;
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, &slots[gco_id].attributes) != 0) return 0;
    int row = 0, n = 1;
    double value = 0.0;
    if (find_attribute(slots, gco_id, PS_SEWING_TOLERANCE_ATTRIBUTE, &row) != 0) return 0;
    if (get_double_attribute_values(slots, gco_id, row, &n, &value) != 0 || n < 1) return 0;
    *tolerance = value;
    return 1;
}
