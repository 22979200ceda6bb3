/*
 * Fills the member counts of an annotation by running one query for each kind of member that its
 * type can have. annotation_counts_v4 turns the entity number into a position, reads the type and
 * hands the matching list of queries to count_all. geometric_component_count_v4 is one of those
 * queries and itself adds up four smaller counts. The outputs point straight into the caller's
 * struct, and nothing is kept between calls.
 */
#include "catia4/read/dimension2/member_counts.h"

#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/dim_text_query.h"

namespace {

// The step that failed, in the count's status.
enum { GEO_SCORES = -10, GEO_SEPARATOR = -20, GEO_ARC = -30, GEO_STACKED = -40 };

} // namespace

// Writes count once all four queries have succeeded; on a failure it keeps the caller's value,
// which is 0 when annotation_counts_v4 asks.
int geometric_component_count_v4(int position, int* count)
{
    int scores = 0, stacked = 0, arc = 0;
    Arc_Component_V4 separator;
    if (frame_geometric_component_count_v4(position, &scores) != 0) return GEO_SCORES;
    if (extension_arc_component_v4(position, &separator) != 0) return GEO_SEPARATOR;
    if (length_arc_component_v4(position, &arc) != 0) return GEO_ARC;
    if (text_geometric_component_count_v4(position, &stacked) != 0) return GEO_STACKED;
    *count = scores + separator.present + arc + stacked;
    return ANN_OK;
}

namespace {

using Count_Query = int (*)(int, int*);

// The queries in order until the first failure.
bool count_all(int position, const Count_Query* queries, int* const* outputs, int n)
{
    for (int i = 0; i < n; ++i)
        if (queries[i](position, outputs[i]) != 0) return false;
    return true;
}

} // namespace

void annotation_counts_v4(int entity, Annotation_Counts_V4* c, int* status)
{
    *c = Annotation_Counts_V4{};
    *status = ANN_OK;
    // Entity numbers start at 1 and positions step by 8: entity 3 is at 16.
    const int position = (entity - 1) * 8;
    int type = 0, sub_type = 0;
    bool ok = annotation_type_v4(position, &type, &sub_type) == 0;
    if (ok && type == ANN_SIMPLE_TEXT) {
        ok = leader_text_count_v4(position, &c->texts) == 0;
    } else if (ok && type == ANN_TEXT_WITH_LEADER) {
        const Count_Query q[] = {leader_text_count_v4, extension_line_count_v4,
                                 dimension_line_count_v4, annotation_symbol_count_v4};
        int* const out[] = {&c->texts, &c->extension_lines, &c->dimension_lines, &c->symbols};
        ok = count_all(position, q, out, 4);
    } else if (ok) {
        // The two arrays run in parallel: an entry added to one needs its partner at the same
        // index in the other, and the length in the call has to follow.
        const Count_Query q[] = {annotation_text_count_v4,  extension_line_count_v4,
                                 dimension_line_count_v4,   annotation_symbol_count_v4,
                                 annotation_frame_count_v4, geometric_component_count_v4,
                                 annotation_mask_count_v4};
        int* const out[] = {&c->texts,   &c->extension_lines, &c->dimension_lines,
                            &c->symbols, &c->frames,          &c->components,
                            &c->masks};
        ok = count_all(position, q, out, 7);
    }
    if (!ok) *status = ANN_FAILED;
}
