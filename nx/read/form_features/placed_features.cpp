// Bosses, pads, pockets, slots, grooves and holes into feature primitives: the kind and its
// parameters (values with their expression texts), the location and directions the driver read,
// and the faces or datum plane the feature sits on.
#include "nx/read/form_features/placed_features.h"

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/body_reading.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/placed_parameters.h"
#include "nx/read/form_features/placement_faces.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

using R = Placed_Reader;

// -1: the feature's NX type is none of the reader's.
constexpr int PLACED_TYPE_UNKNOWN = -1;

// What the readers tell apart in their lines and primitives.
struct Reader_Row {
    Placed_Reader reader;
    int psol;
    const char* word;   // "unrecognised pad type", "creating pad prim"
    const char* upper;  // "Error obtaining PAD parameters"
    bool type_in_error; // the parameter failure names the type
};

constexpr Reader_Row reader_rows[] = {
    {R::boss, PSOL_BOSS, "boss", "BOSS", false},
    {R::pad, PSOL_PAD, "pad", "PAD", false},
    {R::pocket, PSOL_POCKET, "pocket", "POCKET", false},
    {R::slot, PSOL_SLOT, "slot", "SLOT", false},
    {R::groove, PSOL_GROOVE, "groove", "GROOVE", true},
    {R::hole, PSOL_HOLE, "hole", "HOLE", true},
};

const Reader_Row& row_of(Placed_Reader reader)
{
    for (const Reader_Row& row : reader_rows)
        if (row.reader == reader) return row;
    return reader_rows[0];
}

// The driver's directions and location, as the primitive keeps them.
struct Placed_Frame {
    const double* x_dir;
    const double* y_dir; // null: the kind keeps none
    const double* location;
};

// A feature that makes nothing: alone or without children skipped, else the body's history
// given up.
int skipped(const Placed_Read& r)
{
    if (r.alone || r.rec == nullptr || r.rec->child_tags.empty()) return FEATURE_READ_FAILED;
    return FEATURE_HISTORY_ABANDON;
}

// The call's situation; false (the error written) when its slots, count or record are missing.
bool start_read(Placed_Reader reader, tag_t feature, int layer, int idx, Feat_struc* feat,
                int count, GCO_Data* slots, int capacity, int* num_ents, Placed_Read* r)
{
    r->reader = reader;
    return init_feature_read(r, row_of(reader).word, feature, layer, idx, feat, count, slots,
                             capacity, num_ents);
}

// Step 1: the reader's kind of the feature's NX type, or null (the error written).
const Placed_Kind* classify(const Placed_Read& r)
{
    char* type = nullptr;
    report_uf_failure("Failure to ask feature type", UF_MODL_ask_feat_type(r.feature, &type));
    const Placed_Kind* kind = placed_kind(r.reader, type);
    if (kind == nullptr)
        print_debug_message("<FEAT> - ERROR - unrecognised %s type '%s'\n", row_of(r.reader).word,
                            type != nullptr ? type : "");
    UF_free(type);
    return kind;
}

// Steps 2-3: the parameters; false (the error written) when NX cannot give them.
bool read_parameters(const Placed_Read& r, const Placed_Kind& kind, Placed_Parameters* p)
{
    if (ask_placed_parameters(r.feature, kind, p) == 0) return true;
    const Reader_Row& row = row_of(r.reader);
    if (row.type_in_error)
        print_debug_message("<FEAT> - Error obtaining %s (type '%s') parameters for entity %d\n",
                            row.upper, kind.type, as_int(r.feature));
    else
        print_debug_message("<FEAT> - Error obtaining %s parameters for entity %d\n", row.upper,
                            as_int(r.feature));
    return false;
}

// Step 6: whether the entries found are enough for a primitive.
bool enough_placement(const Placed_Read& r, int through, const Placement_Entries& e)
{
    if (r.alone) return true;
    switch (r.reader) {
    case R::pad:
    case R::groove: return e.num_faces >= 1;
    case R::slot: return e.num_faces >= 1 && e.face_errors == 0;
    case R::hole: return !through || e.through_found;
    default: return true;
    }
}

void trace_groove_entries(const Placed_Read& r, const Placement_Entries& e)
{
    if (r.reader != R::groove || r.alone) return;
    for (int k = 0; k < e.extent(); ++k)
        FEAT_TRACE("<FEAT> -   parent_face_id (gco id) = %d\n", e.ids[static_cast<size_t>(k)]);
}

Vec3 vec_of(const double* v)
{
    return v != nullptr ? Vec3{v[0], v[1], v[2]} : Vec3{0, 0, 0};
}

// The kind's record from the parameters, holding a copy of the feature information.
void* make_record(const Placed_Parameters& p, const GCO_Feature_Info* info)
{
    const auto v = [&p](int i) { return Feature_Value{p.values[i], p.texts[i]}; };
    const int code = p.kind->code;
    constexpr int M = GCO_FEATURE_FULL;
    switch (p.kind->reader) {
    case R::boss: return create_pboss(M, info, v(BOSS_DIAMETER), v(BOSS_HEIGHT), v(BOSS_TAPER));
    case R::pad:
        return create_ppad(M, info, code, v(PAD_LENGTH), v(PAD_WIDTH), v(PAD_HEIGHT), v(PAD_CORNER),
                           v(PAD_TAPER));
    case R::pocket:
        return create_ppock(M, info, code, v(POCKET_DIAMETER), v(POCKET_LENGTH), v(POCKET_WIDTH),
                            v(POCKET_DEPTH), v(POCKET_FLOOR), v(POCKET_CORNER), v(POCKET_TAPER));
    case R::slot:
        return create_pslot(M, info, code, v(SLOT_WIDTH), v(SLOT_DEPTH), v(SLOT_DISTANCE),
                            p.through, v(SLOT_BOTTOM_WIDTH), v(SLOT_BOTTOM_DEPTH), v(SLOT_RADIUS),
                            v(SLOT_ANGLE));
    case R::groove:
        return create_pgrve(M, info, code, v(GROOVE_DIAMETER), v(GROOVE_WIDTH), v(GROOVE_U_RADIUS));
    case R::hole:
        return create_phole(M, info, code, v(HOLE_DIAMETER), v(HOLE_DEPTH), v(HOLE_TIP_ANGLE),
                            p.through, v(HOLE_CSUNK_DIAMETER), v(HOLE_CBORE_DIAMETER),
                            v(HOLE_CBORE_DEPTH), v(HOLE_CSUNK_ANGLE));
    }
    return nullptr;
}

// The record with its feature information: location and directions, and the entries up to the
// last one filled (a slot's gaps marked by their flags). The entries are lent, never freed here.
void* record_with_info(const Placed_Read& r, const Placed_Parameters& p, const Placed_Frame& frame,
                       Placement_Entries& e)
{
    GCO_Feature_Info* info = create_feature_info(GCO_MODE_DEFAULT);
    if (info == nullptr) return nullptr;
    info->location = vec_of(frame.location);
    info->x_dir = vec_of(frame.x_dir);
    if (frame.y_dir != nullptr) info->y_dir = vec_of(frame.y_dir);
    const int n = r.reader == R::boss || r.alone ? 0 : e.extent();
    if (n > 0) {
        info->num_faces = n;
        info->face_ids = e.ids.data();
        info->face_flags = e.found.data();
    }
    void* record = make_record(p, info);
    info->num_faces = 0;
    info->face_ids = info->face_flags = nullptr;
    free_feature_info(&info);
    return record;
}

// Step 7: the psol at the next free gco id; false (nothing made) when memory runs out.
bool place_primitive(const Placed_Read& r, const Placed_Parameters& p, const Placed_Frame& frame,
                     Placement_Entries& e)
{
    const Reader_Row& row = row_of(r.reader);
    FEAT_TRACE("<FEAT> -    creating %s prim at gco id %d\n", row.word, *r.num_ents);
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, row.psol);
    void* record = psol != nullptr ? record_with_info(r, p, frame, e) : nullptr;
    if (psol != nullptr) psol->prim.record = record;
    GCO_Header* header =
        record == nullptr
            ? nullptr
            : create_entity_header(GCO_HEADER_FULL, GCO_PSOL, r.layer, GCO_REALM_MODEL, DRAFT_YES,
                                   DRAFT_YES, DRAFT_USAGE_SERVING);
    if (header == nullptr) {
        free_psol(&psol);
        print_error_message("<FEAT> - Error - the %s primitive of feature %d not made\n", row.word,
                            as_int(r.feature));
        return false;
    }
    if (r.rec != nullptr && r.reader != R::boss) r.rec->gco_id = *r.num_ents;
    GCO_Data& slot = r.slots[*r.num_ents];
    slot.entity = psol;
    slot.header = header;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = as_int(r.feature);
    ++*r.num_ents;
    return true;
}

// A primitive made answers made, in part when an entry it should have is missing or the feature
// could not be brought back; a pocket on nothing readable is made whole.
int made_result(const Placed_Read& r, const Placement_Entries& e)
{
    if (r.alone) return FEATURE_READ;
    if (e.status != 0) return FEATURE_READ_PARTLY;
    if (r.reader == R::pocket) return FEATURE_READ;
    return e.num_faces < e.wanted ? FEATURE_READ_PARTLY : FEATURE_READ;
}

// The steps every placed reader takes.
int read_placed(const Placed_Read& r, const Placed_Frame& frame)
{
    const Placed_Kind* kind = classify(r);
    if (kind == nullptr) return PLACED_TYPE_UNKNOWN;
    if (*r.num_ents < 0 || *r.num_ents >= r.capacity) {
        print_error_message("<FEAT> - Error - no room for the %s primitive of feature %d\n",
                            row_of(r.reader).word, as_int(r.feature));
        return skipped(r);
    }
    Placed_Parameters p;
    if (!read_parameters(r, *kind, &p)) return skipped(r);
    Placement_Entries e;
    if (!r.alone) find_placement_entries(r, p.through, &e);
    trace_groove_entries(r, e);
    if (!enough_placement(r, p.through, e)) {
        print_debug_message("\n");
        print_debug_message("<FEAT> - Error - unable to get face details for %s\n",
                            row_of(r.reader).word);
        return skipped(r);
    }
    if (!place_primitive(r, p, frame, e)) return skipped(r);
    return made_result(r, e);
}

int read_with(Placed_Reader reader, tag_t feature, int layer, int idx, Feat_struc* feat, int count,
              const Placed_Frame& frame, GCO_Data* slots, int capacity, int* num_ents)
{
    Placed_Read r;
    if (!start_read(reader, feature, layer, idx, feat, count, slots, capacity, num_ents, &r))
        return FEATURE_READ_FAILED;
    return read_placed(r, frame);
}

} // namespace

int read_boss_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      const double x_dir[3], const double location[3], GCO_Data* slots,
                      int capacity, int* num_ents)
{
    Placed_Read r;
    if (!start_read(R::boss, feature, layer, idx, feat, count, slots, capacity, num_ents, &r))
        return FEATURE_READ_FAILED;
    if (*num_ents < 0 || *num_ents >= capacity) {
        print_error_message("<FEAT> - Error - no room for the boss primitive of feature %d\n",
                            as_int(feature));
        return skipped(r);
    }
    // No classification: NX answers a feature of another kind with a failure.
    const Placed_Kind* kind = placed_kind(R::boss, NX_FEATURE_BOSS);
    Placed_Parameters p;
    if (ask_placed_parameters(feature, *kind, &p) != 0) {
        print_debug_message("<FEAT> - Error obtaining BOSS parameters for entity %d\n",
                            as_int(feature));
        return skipped(r);
    }
    Placement_Entries none;
    if (!place_primitive(r, p, {x_dir, nullptr, location}, none)) return skipped(r);
    return FEATURE_READ;
}

int read_pad_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                     const double x_dir[3], const double y_dir[3], const double location[3],
                     GCO_Data* slots, int capacity, int* num_ents)
{
    return read_with(R::pad, feature, layer, idx, feat, count, {x_dir, y_dir, location}, slots,
                     capacity, num_ents);
}

int read_pocket_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        const double x_dir[3], const double y_dir[3], const double location[3],
                        GCO_Data* slots, int capacity, int* num_ents)
{
    return read_with(R::pocket, feature, layer, idx, feat, count, {x_dir, y_dir, location}, slots,
                     capacity, num_ents);
}

int read_slot_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      const double x_dir[3], const double y_dir[3], const double location[3],
                      GCO_Data* slots, int capacity, int* num_ents)
{
    return read_with(R::slot, feature, layer, idx, feat, count, {x_dir, y_dir, location}, slots,
                     capacity, num_ents);
}

int read_groove_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        const double x_dir[3], const double location[3], GCO_Data* slots,
                        int capacity, int* num_ents)
{
    return read_with(R::groove, feature, layer, idx, feat, count, {x_dir, nullptr, location}, slots,
                     capacity, num_ents);
}

int read_hole_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      const double x_dir[3], const double location[3], GCO_Data* slots,
                      int capacity, int* num_ents)
{
    return read_with(R::hole, feature, layer, idx, feat, count, {x_dir, nullptr, location}, slots,
                     capacity, num_ents);
}
