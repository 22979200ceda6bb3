// A sweep-along-a-guide primitive as NX solids, one per contour solid: free-form swept bodies or
// sweep along a guide features. When only sheets come out, they are deleted and the attempt is
// made once more on freshly written curves without the profile sketch.
#include <cstdlib>

#include "nx/write/features/sketches.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/features/sweeps/guide_sweep_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

// Everything the attempts need, made before the first pass. 0 or the failing step's status.
int prepare_guide_sweep(GCO_Data* slots, int* entity_count, int id,
                        const Csg_Operation_Record* record, int operand, Guide_Sweep& s)
{
    int status = start_guide_sweep(slots, entity_count, id, record, operand, &s);
    if (status == 0) status = mend_sweep_curves(s);
    if (status != 0) return status;
    place_profile_by_axis(s);
    constrain_primitive_sketches_ug(s.slots, *s.entity_count, s.id,
                                    static_cast<int>(s.trim_bodies.size()), s.trim_bodies.data());
    status = make_guide_string(s);
    if (status == 0) status = prepare_sweep_parameters(s);
    if (status == 0) collect_section_tags(s);
    return status;
}

void start_pass(Guide_Sweep& s)
{
    s.kept.clear();
    s.results.clear();
    s.made = 0;
    s.failures = 0;
    s.last_failure = 0;
    // The later solids' offsets named the expressions of a first feature now deleted.
    for (char*& text : s.later_offsets) {
        std::free(text);
        text = nullptr;
    }
}

// The solid results among the kept ones, when no call of the pass failed.
void walk_results(Guide_Sweep& s)
{
    if (s.failures > 0) fail_guide_sweep_write();
    if (s.made > 1) print_info_message("INFO : more than 1 Sweep along a Guide solid created\n");
    if (s.failures > 0) return;
    for (tag_t result : s.kept) {
        tag_t body = NULL_TAG;
        // A free-form result is itself the body.
        if (UF_MODL_ask_feat_body(result, &body) != 0 || body == NULL_TAG) body = result;
        int type = 0;
        if (report_uf_failure("Failure to ask feature body type",
                              UF_MODL_ask_body_type(body, &type)) != 0)
            fail_guide_sweep_write();
        else if (type == NX_BODY_TYPE_SOLID)
            s.results.push_back(result);
    }
}

// The kept results that are not among the solid ones go: a sheet left beside the solids.
void delete_other_results(const Guide_Sweep& s)
{
    for (tag_t result : s.kept) {
        bool solid = false;
        for (tag_t r : s.results) solid = solid || r == result;
        if (!solid) delete_sweep_result(result);
    }
}

// After a pass that kept no solid: true to go round again without the sketch.
bool retry_without_sketch(Guide_Sweep& s, int pass)
{
    print_error_message("ERROR : Sheet body created as Sweep Feature\n");
    for (tag_t result : s.kept) delete_sweep_result(result);
    fail_guide_sweep_write();
    if (pass + 1 >= GUIDE_SWEEP_PASSES) {
        print_error_message("ERROR : Failed to create Sweep Feature\n");
        return false;
    }
    print_info_message("INFO : Removing sketch and retrying\n");
    if (s.sketch != NULL_TAG)
        report_uf_failure("Failure to delete sketch for sweep feature",
                          UF_OBJ_delete_object(s.sketch));
    s.sketch = NULL_TAG;
    return true;
}

// The passes: 0 with the solid results, else a failure status.
int run_passes(Guide_Sweep& s)
{
    for (int pass = 0; pass < GUIDE_SWEEP_PASSES; ++pass) {
        if (write_section_curves(s, pass) != 0) return -1;
        start_pass(s);
        for (int j = 0; j < static_cast<int>(s.solids.size()); ++j)
            if (attempt_free_form(s, j) != 0) attempt_along_guide(s, j);
        walk_results(s);
        if (!s.results.empty()) {
            delete_other_results(s);
            return 0;
        }
        // Nothing made: what failed was reported, and another pass would fail the same way.
        if (s.kept.empty()) return s.last_failure != 0 ? s.last_failure : -1;
        if (!retry_without_sketch(s, pass)) return -1;
    }
    return -1;
}

int hand_over(const Guide_Sweep& s, int* count, tag_t** tags)
{
    const size_t n = s.results.size();
    *tags = static_cast<tag_t*>(std::malloc(n * sizeof(tag_t)));
    if (*tags == nullptr) {
        print_error_message("ERROR : no memory for the results of the sweep primitive\n");
        return -1;
    }
    for (size_t i = 0; i < n; ++i) (*tags)[i] = s.results[i];
    *count = static_cast<int>(n);
    return 0;
}

} // namespace

int create_sweep_feature_ug(GCO_Data* slots, int* entity_count, int id,
                            Csg_Operation_Record* record, int operand, int* count, tag_t** tags)
{
    if (count == nullptr || tags == nullptr) return -1;
    *count = 0;
    *tags = nullptr;
    Guide_Sweep s;
    int status = prepare_guide_sweep(slots, entity_count, id, record, operand, s);
    if (status == 0) status = run_passes(s);
    if (status == 0) status = hand_over(s, count, tags);
    release_guide_sweep(s);
    return status;
}
