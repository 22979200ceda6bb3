// Faces of face-pick features (drafts, thicknesses, shells, untils) read
// into the block and listed in the feature's psol; thickness and shell psols.
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/model/queries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/face_elements.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "catia4/read/solids/csg/feature_readers.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/solids/csg/pick_resolution.h"
#include "catia4/read/solids/csg/thickness_values.h"
#include "catia4/read/walk/element_walk.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/stack_store.h"

namespace {

// Reads the faces that a feature's picks name into the entity block and appends each one to the
// face list of that feature's psol. The thickness and shell readers first build and place their
// psol, then hand its slot id to read_feature_faces_cat, which resolves the picks and sends each
// element through read_one_face. The psol has to exist before its faces are read, because the
// faces are appended to it by id. A thickness also carries offsets, which are refitted once its
// faces are known. Failures in the face reading are kept apart from the status of these two
// readers.
constexpr int FACES_LOW_WATER = 500, FACES_GROWTH = 2500;
constexpr int NO_FACES = -10;

void print_faces(const std::vector<int>& faces)
{
    print_info_message("<FEAT> : Found %d faces ", static_cast<int>(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i) {
        print_message_continuation("%d ", faces[i]);
        if (i % 8 == 7) print_message_continuation("\n");
    }
    print_info_message("\n");
    print_info_message("\n");
}

// One face or surface element read and appended; false ends the reading
// (whole = true) or this pick's faces.
bool read_one_face(const Feature_Read& r, int element, int psol_id, double* accumulator,
                   bool* whole, int* status)
{
    GCO_Block* block = r.block;
    int ptype = 0, stype = 0, lmat = 0, layer = 0, show = 0, colour = 0, coldef = 0;
    const int info =
        entity_info(r.model, element, &ptype, &stype, &lmat, &layer, &show, &colour, &coldef);
    if (info < 0) {
        print_error_message("ERROR  : whilst reading info for face %d \n", element);
        *status = info;
        *whole = true;
        return false;
    }
    // Room is checked before each element, since the face reader can fill many slots for a single
    // face. With 9600 of 10000 slots in use, 10100 exceeds the limit, and room for 2500 more is
    // requested.
    if (block->num_ents + FACES_LOW_WATER > block->max_ents &&
        !brep_room(block, block->num_ents, FACES_GROWTH)) {
        print_error_message("ERROR  : unable to extend storage - no memory\n");
        *status = -1;
        *whole = true;
        return false;
    }
    const int F = block->num_ents;
    int next = F, entry = -1;
    if (ptype == CSG_TYPE_FACE) {
        *status =
            RD_face_CATIA(r.model, element, lmat, layer, 0, r.gco_ids, block, &next, accumulator);
        // A failed face may keep slots (its base surface and curves stay as
        // standalone entities): the block takes the face reader's count either way.
        block->num_ents = next;
        // For a face only a negative status is a failure, so positive values still lead to a
        // listed face. The surface branch below treats every non-zero status as a failure.
        if (*status < 0) {
            print_error_message("ERROR  : whilst reading face %d\n", element);
            return false;
        }
        // The face reader may fill slots with surfaces and curves as well, so the first new slot
        // of type GCO_FACE is the one listed.
        for (int id = F; id < next && entry < 0; ++id)
            if (brep_slot_type(block, id) == GCO_FACE) entry = id;
    } else {
        int n = element;
        *status = util_face_srf(r.model, &n, layer, r.gco_ids, block, &next);
        block->num_ents = next;
        if (*status != 0) {
            print_error_message("ERROR  : whilst reading surface %d\n", element);
            return false;
        }
        // For a plain surface the last slot filled is the one listed.
        entry = next - 1;
    }
    // A face read that made no face entity has nothing to list.
    if (entry >= 0) append_feature_face(block, psol_id, entry);
    return true;
}

} // namespace

void read_feature_faces_cat(const Feature_Read& r, int mode, int psol_id, int* status)
{
    int count = 0;
    std::vector<Feature_Pick> picks = get_face_picks_v4(r.primitive, &count, status);
    if (*status != 0 || picks.empty()) return;
    double accumulator[FACE_ACCUMULATOR_SIZE];
    // Started once, before the first pick, because the same accumulator is passed on through all
    // faces of the feature.
    start_face_accumulator(accumulator);
    for (const Feature_Pick& pick : picks) {
        std::vector<int> faces;
        // An until feature takes just the first face its pick names and does no search; the other
        // modes let find_pick_faces_gco resolve the pick to its faces.
        if (mode == FEATURE_STYPE_UNTIL) {
            if (!pick.face1.faces.empty()) faces.push_back(pick.face1.faces[0]);
        } else {
            int found = 0;
            faces = find_pick_faces_gco(r.model, mode, pick, r.gco_ids, r.block, &found, status);
            if (!faces.empty() && debug_level == CSG_DEBUG_FEATURES) print_faces(faces);
        }
        if (faces.empty()) {
            *status = NO_FACES;
            continue;
        }
        bool whole = false;
        // A face that cannot be read ends only its own pick, and the next pick is still tried. An
        // element info or storage failure sets whole and stops the reading altogether.
        for (int f : faces)
            if (!read_one_face(r, f, psol_id, accumulator, &whole, status)) break;
        if (whole) return;
    }
}

namespace {

constexpr int THICKNESS_BOUND = 1 << 20;

void delete_stacks(const std::vector<int>& stacks, int* status)
{
    for (int s : stacks)
        if (s > 0) *status = stack_delete(s);
}

// The thickness psol with its constraint offsets; its face list left empty
// for the face reading.
int make_thickness(const Feature_Read& r, const std::vector<double>& offsets)
{
    const int n = static_cast<int>(offsets.size());
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    if (!fi) return -1;
    fi->num_faces = n;
    // The zeroed face ids are placeholders: create_pthck gets the offsets without a count, and
    // num_faces gives it. The extra element keeps the allocation from having size zero when there
    // are no offsets.
    fi->face_ids = static_cast<int32_t*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(int32_t)));
    fi->face_flags =
        static_cast<int32_t*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(int32_t)));
    std::vector<std::string> texts;
    std::vector<const char*> text_ptrs;
    for (double o : offsets) texts.push_back(feature_text("%.16g", o));
    // A separate loop, because the c_str pointers hold only while the strings stay where they are;
    // taking them while texts still grows would leave some dangling.
    for (const std::string& t : texts) text_ptrs.push_back(t.c_str());
    GCO_Pthck* t = create_pthck(GCO_FEATURE_FULL, fi, offsets.data(), text_ptrs.data());
    free_feature_info(&fi);
    if (!t) return -1;
    const int id = place_feature_psol(r.block, PSOL_THICK, t, r.primitive, 'n');
    if (id < 0) return -1;
    GCO_Feature_Info* own = t->feature_info;
    // The placeholder faces are removed here so that the face reading appends from an empty list.
    // Their count is saved first, because refit_thickness_offsets needs it after num_faces has
    // gone to zero.
    const int before = own ? own->num_faces : 0;
    if (own) {
        own->num_faces = 0;
        std::free(own->face_ids);
        std::free(own->face_flags);
        own->face_ids = own->face_flags = nullptr;
    }
    refit_thickness_offsets(t, before, offsets);
    return id;
}

} // namespace

void read_thickness_feature_cat(const Feature_Read& r, int* gco_id, int* status)
{
    *gco_id = r.block->num_ents;
    const int setting = 0;
    int n = 0;
    girsec(&setting, &r.primitive, &n, status);
    // n comes from the model and sizes the vectors below, so a negative count or one above 1048576
    // is refused before anything is allocated. The status 1 is positive and is therefore traced at
    // the end.
    if (*status == 0 && (n < 0 || n > THICKNESS_BOUND)) *status = 1;
    std::vector<int> stacks;
    if (*status != 0) {
        print_error_message("ERROR  : %d (girsec) - reading thickness %d\n", *status, r.primitive);
    } else {
        if (debug_level == CSG_DEBUG_FEATURES)
            print_debug_message("<FEAT> : Thickness %d nbcst = %d \n", r.primitive, n);
        std::vector<double> offsets(static_cast<size_t>(n), 0.0);
        // Filled with -1 because delete_stacks hands back only positive numbers; entries that
        // receive no stack are thus skipped.
        stacks.assign(static_cast<size_t>(n) + 1, -1);
        int propagation = 0;
        girseg(&setting, &r.primitive, &n, &propagation, offsets.data(), stacks.data(), status);
        if (*status != 0) {
            print_error_message("ERROR  : %d (girseg) - reading thickness constraints\n", *status);
        } else {
            if (debug_level == CSG_DEBUG_FEATURES) {
                print_debug_message("<FEAT> : Thickness %d : propag %d : Offsets : ", r.primitive,
                                    propagation);
                for (double o : offsets) print_message_continuation("%f ", o);
                print_message_continuation("\n");
                print_debug_message("<FEAT> :                            Stacks  : ");
                for (int i = 0; i < n; ++i) print_message_continuation("%d ", stacks[i]);
                print_message_continuation("\n");
            }
            const int id = make_thickness(r, offsets);
            if (id >= 0) {
                // Has its own status, so a thickness whose faces cannot be read keeps its psol and
                // is not reported as failed for that reason.
                int faces_status = 0;
                read_feature_faces_cat(r, FEATURE_STYPE_THICKNESS, id, &faces_status);
                // Looked up by id after the face reading, which can grow the block. The offsets
                // are fitted again because the number of faces is known only now.
                GCO_Psol* p = slot_psol(r.block, id);
                if (p && p->prim.pthck && p->prim.pthck->feature_info)
                    refit_thickness_offsets(p->prim.pthck, p->prim.pthck->feature_info->num_faces,
                                            offsets);
            } else {
                *status = -1;
            }
        }
    }
    if (*status > 0) trace_cat_error(status);
    delete_stacks(stacks, status);
}

void read_shell_feature_cat(const Feature_Read& r, int* gco_id, int* status)
{
    *gco_id = r.block->num_ents;
    double offset = 1.0, offset2 = 0.0;
    int stack = 0, unused = 0;
    get_shell_values_v4(&r.model, &r.primitive, &unused, &offset, &offset2, &unused, &stack,
                        &unused, &unused, status);
    if (*status != 0) {
        print_error_message("Error %d - reading shell %d\n", *status, r.primitive);
        return;
    }
    // Only a warning: the second offset is still written into the psol below.
    if (!(offset2 == 0))
        print_warn_message("WARNING : shell %d unsupported non-zero offset2 (%f)\n", r.primitive,
                           offset2);
    if (stack > 0) *status = stack_delete(stack);
    // Both strings are kept in named variables, so their c_str pointers stay valid during the
    // create_pshll call.
    const std::string t1 = feature_text("%.16g", offset), t2 = feature_text("%.16g", offset2);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Pshll* s =
        create_pshll(GCO_FEATURE_FULL, fi, {offset, t1.c_str()}, {offset2, t2.c_str()}, 0, nullptr);
    free_feature_info(&fi);
    // A record that could not be created and one that could not be placed both end up as -1, so a
    // single test covers them.
    const int id = s ? place_feature_psol(r.block, PSOL_SHELL, s, r.solid, 'n') : -1;
    if (id < 0) {
        *status = -1;
        return;
    }
    int faces_status = 0;
    read_feature_faces_cat(r, FEATURE_STYPE_SHELL, id, &faces_status);
}
