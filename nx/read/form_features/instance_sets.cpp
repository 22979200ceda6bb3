// Circular and linear instance sets into instance primitives: the pattern's texts as NX gives
// them (a missing one "0.0", value 0), counts truncated from their values, and the set's master
// feature into the record's tool_ref, from which the set's members take their references.
#include <cmath>
#include <limits>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/instance_sets.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"

namespace {

constexpr const char* NO_TEXT = "0.0";
constexpr const char* EMPTY_TEXT = "";

// NX's texts (its allocations), given back when the reader is done.
template <int N>
struct Set_Texts {
    // All entries start null, so a text NX did not set can be told from one it gave, and the
    // destructor never meets an unset pointer.
    char* t[N] = {};
    Set_Texts() = default;
    // A copy would free the same texts a second time.
    Set_Texts(const Set_Texts&) = delete;
    Set_Texts& operator=(const Set_Texts&) = delete;
    ~Set_Texts()
    {
        for (char* s : t) UF_free(s);
    }
};

// For traces only, where a null must not reach a %s. Texts bound for the record go through
// record_text, which puts "0.0" in place of a null.
const char* shown(const char* text)
{
    return text != nullptr ? text : "";
}

// A text the record takes: NX's, or "0.0" where NX gave none.
const char* record_text(const char* text)
{
    return text != nullptr ? text : NO_TEXT;
}

// The value truncated to an int; a text standing for no number in the int range gives 0 or the
// nearest end rather than a conversion the language leaves undefined.
int truncated_count(double value)
{
    // This test has to come first: a NaN compares false with both limits and would fall through to
    // the cast.
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Compared as doubles before the cast, because converting a double outside the int range is
    // undefined. A value of 1e12 gives the largest int.
    if (value <= low) return std::numeric_limits<int>::min();
    if (value >= high) return std::numeric_limits<int>::max();
    // The cast cuts toward zero and does not round: 3.9 gives 3 and -2.7 gives -2.
    return static_cast<int>(value);
}

// Reads three numbers when v is given. A null pointer gives the zero vector, so a missing
// direction ends up with no length.
Vec3 vec3_of(const double* v)
{
    return v != nullptr ? Vec3{v[0], v[1], v[2]} : Vec3{0, 0, 0};
}

// What one set's primitive is made of.
struct Set_Call {
    tag_t feature;
    int layer;
    GCO_Data* slots;
    int capacity;
    // Points at the caller's own counter, which place_instance moves on when it places a
    // primitive.
    int* num_ents;
};

// The instance primitive at *num_ents (he_id the set's tag); the feature's gco_id is left as it
// is. False when the block is full or memory runs out (nothing placed).
bool place_instance(const Set_Call& s, GCO_Feature_Info* info, int kind, const Pinst_Counts& counts,
                    const Feature_Value (&values)[4])
{
    FEAT_TRACE("<FEAT> -    creating pinst prim at gco id %d\n", *s.num_ents);
    // Tested before anything is created, so this return has nothing to free. With capacity 10, a
    // counter of 9 still fits and a counter of 10 is refused.
    if (*s.num_ents >= s.capacity) {
        print_error_message("<FEAT> - Error - no room for the instance primitive of %d\n",
                            as_int(s.feature));
        return false;
    }
    // A null info, left by a caller that ran out of memory, gives a null pinst here and so ends in
    // the same failure branch as the other allocations.
    GCO_Pinst* pinst = info != nullptr ? create_pinst(GCO_FEATURE_FULL, info, kind, &counts,
                                                      values[0], values[1], values[2], values[3])
                                       : nullptr;
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_INSTANCE);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PSOL, s.layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    // All three parts are made first and tested together, so one branch can free whichever of them
    // exist and the slot is never half filled.
    if (pinst == nullptr || psol == nullptr || header == nullptr) {
        free_pinst(&pinst);
        free_psol(&psol);
        free_entity_header(&header);
        print_error_message("<FEAT> - Error - no memory for the instance primitive of %d\n",
                            as_int(s.feature));
        return false;
    }
    // The psol takes over pinst only once nothing more can fail. Joined earlier, the failure
    // branch would have two ways to reach the same record.
    psol->prim.pinst = pinst;
    // The slot is the old value of the counter, and the counter then names the next free one: from
    // 7, slot 7 is filled and *num_ents becomes 8. The slot now owns the header and the psol.
    s.slots[(*s.num_ents)++] = GCO_Data{as_int(s.feature), 0, header, nullptr, nullptr, psol};
    return true;
}

// The set's master into its record's tool_ref (a set whose master cannot be found leaves it).
void record_master(tag_t feature, int idx, Feat_struc* feat, int count)
{
    // In single_feature_mode no record is touched. Otherwise idx has to lie in 0 to count - 1
    // before feat is indexed.
    if (nx_reader_state.single_feature_mode != 0 || feat == nullptr || idx < 0 || idx >= count)
        return;
    tag_t master = NULL_TAG;
    if (ask_instance_master(feature, &master) == 0) feat[idx].tool_ref = as_int(master);
}

bool usable(const Set_Call& s)
{
    // Capacity is not looked at here, since place_instance compares it with the counter. This test
    // only makes sure that the counter can be read and is not a negative index.
    return s.slots != nullptr && s.num_ents != nullptr && *s.num_ents >= 0;
}

} // namespace

// Goes from the set to its list of instances, takes the first one and asks NX for that instance's
// master. Gives 0 when found, or 1 when one of the steps it depends on fails.
int ask_instance_master(tag_t set, tag_t* master)
{
    uf_list_p_t list = nullptr;
    if (report_uf_failure("Error calling UF_MODL_ask_instance", UF_MODL_ask_instance(set, &list)) !=
        0)
        return 1;
    int n = 0;
    // The count serves the trace alone, so a failure here is reported but does not end the search.
    if (report_uf_failure("Error calling UF_MODL_ask_list_count",
                          UF_MODL_ask_list_count(list, &n)) == 0) {
        FEAT_TRACE("\n");
        FEAT_TRACE("\n");
        FEAT_TRACE("<FEAT> - %d Items in instance list\n", n);
    }
    tag_t first = NULL_TAG;
    // The status is kept instead of being acted on at once, so that the list is deleted before
    // either way out.
    const int item = report_uf_failure("Error calling UF_MODL_ask_list_item",
                                       UF_MODL_ask_list_item(list, 0, &first));
    UF_MODL_delete_list(&list);
    if (item != 0) return 1;
    // The answer goes into a local first, so *master changes only when every needed step has
    // succeeded.
    tag_t found = NULL_TAG;
    if (report_uf_failure("Error calling UF_MODL_ask_master", UF_MODL_ask_master(first, &found)) !=
        0)
        return 1;
    // master may be null for a caller that wants only the status.
    if (master != nullptr) *master = found;
    return 0;
}

// The second direction is part of the signature but has no name, as nothing here uses it: a
// circular set takes only x_dir and location.
int read_circular_iset_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                               const double x_dir[3], const double[3], const double location[3],
                               GCO_Data* slots, int capacity, int* num_ents)
{
    const Set_Call s{feature, layer, slots, capacity, num_ents};
    Set_Texts<3> p; // radius, number, angle
    bool made = false;
    // Comes before the NX call and before place_instance, which reads *num_ents without a test of
    // its own.
    if (!usable(s)) {
        print_error_message("<FEAT> - Error - CIRCULAR_ISET %d read without its block\n",
                            as_int(feature));
    } else if (UF_MODL_ask_circular_iset_parms(feature, NX_PARMS_EDIT, &p.t[0], &p.t[1], &p.t[2]) !=
               0) {
        print_debug_message("<FEAT> - Error obtaining CIRC_ISET parameters for entity %d\n",
                            as_int(feature));
    } else {
        // Replaced before it is evaluated, so a missing radius is evaluated from "0.0" and its
        // text and value agree.
        const char* radius = record_text(p.t[0]);
        const int number = truncated_count(evaluate_parameter_expression(p.t[1]));
        const double r = evaluate_parameter_expression(radius);
        const double angle = evaluate_parameter_expression(p.t[2]);
        FEAT_TRACE("<FEAT> -   No of instances = %s Value %d\n", shown(p.t[1]), number);
        if (p.t[0] != nullptr) FEAT_TRACE("<FEAT> -   Circ iset radius = %s Value %f\n", radius, r);
        if (p.t[2] != nullptr)
            FEAT_TRACE("<FEAT> -   Circ iset angle = %s Value %f\n", p.t[2], angle);
        // A null info is not reported here: it is handed on, and place_instance writes the error
        // for it.
        GCO_Feature_Info* info = create_feature_info(GCO_MODE_DEFAULT);
        if (info != nullptr) {
            info->location = vec3_of(location);
            info->x_dir = vec3_of(x_dir);
        }
        // Three pairs of count and text: the number around the circle, then the X and the Y count.
        // The last two belong to linear sets and are 0 here.
        const Pinst_Counts counts{number, record_text(p.t[1]), 0, NO_TEXT, 0, NO_TEXT};
        // The order is fixed by create_pinst: radius, angle, X offset, Y offset. The linear reader
        // fills the same four places, so the two must stay in step.
        const Feature_Value values[4] = {
            {r, radius}, {angle, record_text(p.t[2])}, {0.0, NO_TEXT}, {0.0, NO_TEXT}};
        made = place_instance(s, info, PINST_CIRCULAR, counts, values);
        // info stays this function's own and is freed whether or not the primitive was placed,
        // since place_instance does not free it.
        free_feature_info(&info);
    }
    // Done even when no primitive was made, because the members of the set take their references
    // from tool_ref and not from the primitive.
    record_master(feature, idx, feat, count);
    return made ? FEATURE_READ : FEATURE_READ_FAILED;
}

int read_linear_iset_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                             const double x_dir[3], const double y_dir[3], const double location[3],
                             GCO_Data* slots, int capacity, int* num_ents)
{
    const Set_Call s{feature, layer, slots, capacity, num_ents};
    Set_Texts<4> p; // X count, Y count, X offset, Y offset
    bool made = false;
    if (!usable(s)) {
        print_error_message("<FEAT> - Error - LINEAR_ISET %d read without its block\n",
                            as_int(feature));
    } else if (UF_MODL_ask_linear_iset_parms(feature, NX_PARMS_EDIT, &p.t[0], &p.t[1], &p.t[2],
                                             &p.t[3]) != 0) {
        print_debug_message("<FEAT> - Error obtaining LINEAR_ISET parameters for entity %d\n",
                            as_int(feature));
    } else {
        // The texts come from NX as X count, Y count, X offset, Y offset. The counts are cut to
        // whole numbers, while the offsets below stay doubles.
        const int nx_count = truncated_count(evaluate_parameter_expression(p.t[0]));
        const int ny_count = truncated_count(evaluate_parameter_expression(p.t[1]));
        const double dx = evaluate_parameter_expression(p.t[2]);
        const double dy = evaluate_parameter_expression(p.t[3]);
        FEAT_TRACE("<FEAT> -   No of X instances = %s Value %d\n", shown(p.t[0]), nx_count);
        FEAT_TRACE("<FEAT> -   No of Y instances = %s Value %d\n", shown(p.t[1]), ny_count);
        FEAT_TRACE("<FEAT> -   X offset dist = %s Value %f\n", shown(p.t[2]), dx);
        FEAT_TRACE("<FEAT> -   Y offset dist = %s Value %f\n", shown(p.t[3]), dy);
        GCO_Feature_Info* info = create_feature_info(GCO_MODE_DEFAULT);
        if (info != nullptr) {
            info->location = vec3_of(location);
            info->x_dir = vec3_of(x_dir);
            // Unlike a circular set, a linear one needs the second direction too, since its Y
            // instances run along it.
            info->y_dir = vec3_of(y_dir);
        }
        // The mirror of the circular case: the first pair is unused, and a 4 by 3 pattern puts 4
        // in the second pair and 3 in the third.
        const Pinst_Counts counts{0,        EMPTY_TEXT,         nx_count, record_text(p.t[0]),
                                  ny_count, record_text(p.t[1])};
        // Radius and angle have no meaning for a linear set and stand as 0. The offsets take the
        // last two places, X before Y.
        const Feature_Value values[4] = {{0.0, EMPTY_TEXT},
                                         {0.0, EMPTY_TEXT},
                                         {dx, record_text(p.t[2])},
                                         {dy, record_text(p.t[3])}};
        made = place_instance(s, info, PINST_LINEAR, counts, values);
        free_feature_info(&info);
    }
    // As with a circular set, the master is recorded whatever became of the primitive, and it does
    // not affect the result.
    record_master(feature, idx, feat, count);
    return made ? FEATURE_READ : FEATURE_READ_FAILED;
}
