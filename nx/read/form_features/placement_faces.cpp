// The placement entries of pads, pockets, slots, grooves and holes: the n-th reference of a
// parent type read while the feature is suppressed, so that the faces it consumed are alive, and
// the DATUM_PLANE parent of a feature whose placement face cannot be read.
#include "nx/read/form_features/placement_faces.h"

#include <algorithm>

#include "nx/read/features/blend_reading.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/reference_edges.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/datum_planes.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// Slot positions of its end faces.
constexpr int SLOT_FIRST_END = 1;
constexpr int SLOT_SECOND_END = 2;
// A through hole's entries: its placement and the face it runs through.
constexpr int THROUGH_HOLE_ENTRIES = 2;

// The references of the feature, else of its tool feature (an instance's master).
bool ask_references(const Placed_Read& r, Blend_References* refs)
{
    if (ask_blend_references(r.feature, refs) != 0) return false;
    FEAT_TRACE("<FEAT> - num_ref_parents = %d\n", refs->tags.count);
    if (refs->tags.count > 0) return true;
    tag_t tool = NULL_TAG;
    tag_t* tags = nullptr;
    char** names = nullptr;
    int count = 0;
    if (get_tool_feature_relatives(r.feature, r.feats, r.idx, &tool, &tags, &names, &count) != 1)
        return true;
    // The feature's own (empty) arrays go back first; the holder gives the tool's back.
    UF_free(refs->tags.data);
    UF_free_string_array(refs->names.count, refs->names.data);
    refs->tags.data = tags;
    refs->names.data = names;
    refs->tags.count = tags != nullptr && count > 0 ? count : 0;
    refs->names.count = names != nullptr ? refs->tags.count : 0;
    FEAT_TRACE("<FEAT> - num_ref_parents for inst tag %d = %d\n", as_int(tool), refs->tags.count);
    return true;
}

// The ordinal-th reference of the type into position pos; true when it was read.
bool look_up(const Placed_Read& r, const Blend_References& refs, int type, int ordinal, int pos,
             Placement_Entries* e)
{
    const int count = std::min(refs.tags.count, refs.names.count);
    int id = -1, found = 0;
    // One slot stays for the primitive.
    const int status =
        get_ref_face_gco_id(r.slots, r.num_ents, r.capacity - 1, count, refs.names.data,
                            refs.tags.data, type, ordinal, &e->num_faces, &id, &found);
    if (status != 0 || found != 1) return false;
    e->ids[pos] = id;
    e->found[pos] = 1;
    return true;
}

// Entry 0 from the feature's DATUM_PLANE parent; what it counts against the feature.
void datum_plane_fallback(const Placed_Read& r, int through, Placement_Entries* e)
{
    if (r.reader == Placed_Reader::pad || r.reader == Placed_Reader::pocket) {
        int id = -1;
        const int before = e->num_faces;
        get_datum_plane_parent_gco_id(r.slots, r.capacity - 1, r.num_ents, r.layer, &e->num_faces,
                                      &id, r.feats, r.idx);
        if (e->num_faces > before) e->ids[0] = id, e->found[0] = 1;
        return;
    }
    int id = -1;
    const int outcome =
        find_datum_plane_parent(r.slots, r.capacity - 1, r.num_ents, r.layer, &id, r.feats, r.idx);
    if (outcome == DATUM_PLANE_PARENT_FOUND) {
        e->ids[0] = id;
        e->found[0] = 1;
        ++e->num_faces;
    } else if (outcome == DATUM_PLANE_PARENT_UNREADABLE || r.reader == Placed_Reader::slot ||
               !through) {
        // A hole running through a face still has that face to stand for it.
        ++e->face_errors;
    }
}

// Step by step as each reader asks: its placement, the plane in its place, its through faces.
void look_up_entries(const Placed_Read& r, const Blend_References& refs, int through,
                     Placement_Entries* e)
{
    const int placement = r.reader == Placed_Reader::groove ? PLACEMENT_FACE : PLANAR_FACE;
    look_up(r, refs, placement, 1, 0, e);
    if (e->found[0] != 1 && r.reader != Placed_Reader::groove) datum_plane_fallback(r, through, e);
    if (!through) return;
    if (r.reader == Placed_Reader::slot) {
        look_up(r, refs, TRIM_FACE, 1, SLOT_FIRST_END, e);
        look_up(r, refs, TRIM_FACE, 2, SLOT_SECOND_END, e);
    } else if (r.reader == Placed_Reader::hole) {
        e->through_found = look_up(r, refs, TRIM_FACE, 1, e->num_faces, e);
    }
}

void trace_counts(const Placed_Read& r, const Placement_Entries& e)
{
    FEAT_TRACE("<FEAT> -   num_parent_faces = %d\n", e.num_faces);
    if (r.reader == Placed_Reader::pad) FEAT_TRACE("<FEAT> -   num_pad_face_errors = %d\n", 0);
    if (r.reader == Placed_Reader::slot)
        FEAT_TRACE("<FEAT> -   num_slot_face_errors = %d\n", e.face_errors);
    if (r.reader == Placed_Reader::hole)
        FEAT_TRACE("<FEAT> -   num_hole_face_errors = %d\n", e.face_errors);
}

// The entries found when nothing counted against the feature.
void trace_entries(const Placed_Read& r, int through, const Placement_Entries& e)
{
    if (e.face_errors != 0 || r.reader == Placed_Reader::groove) return;
    if (r.reader == Placed_Reader::pocket && e.num_faces == 0) {
        print_debug_message("\n");
        print_debug_message("<FEAT> - Warning - unable to get face details for pocket\n");
        return;
    }
    int last = 0;
    if (r.reader == Placed_Reader::slot) last = 2 * through;
    if (r.reader == Placed_Reader::hole) last = through;
    const char* line = r.reader == Placed_Reader::hole
                           ? "<FEAT> -   ZID face id (parent_face_id) = %d\n"
                           : "<FEAT> -   SURface type (parent_face_id) = %d\n";
    for (int k = 0; k <= last && k < static_cast<int>(e.ids.size()); ++k)
        FEAT_TRACE(line, e.ids[k]);
}

} // namespace

int Placement_Entries::extent() const
{
    for (int k = static_cast<int>(found.size()); k > 0; --k)
        if (found[k - 1] == 1) return k;
    return 0;
}

void find_placement_entries(const Placed_Read& r, int through, Placement_Entries* e)
{
    e->wanted = 1;
    if (through && r.reader == Placed_Reader::slot) e->wanted = PLACEMENT_POSITIONS;
    if (through && r.reader == Placed_Reader::hole) e->wanted = THROUGH_HOLE_ENTRIES;
    uf_list_p_t list = nullptr;
    suppress_feature_for_parents(r.feats, r.idx, &list);
    Blend_References refs;
    if (ask_references(r, &refs)) {
        // Room for every position written, however few references there are.
        const int size = std::max(refs.tags.count, PLACEMENT_POSITIONS);
        e->ids.assign(static_cast<size_t>(size), -1);
        e->found.assign(static_cast<size_t>(size), 0);
        look_up_entries(r, refs, through, e);
    }
    trace_counts(r, *e);
    e->status = unsuppress_feature_after_read(r.feats, r.idx, &list);
    trace_entries(r, through, *e);
}
