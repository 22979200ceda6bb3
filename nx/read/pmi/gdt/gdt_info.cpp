// The semantic GD&T reader: a tolerance object's datum identifier, size tolerance, directed
// dimension and feature control frames as GD&T feature records (dim_type 10) with their values,
// datum references and faces, their graphics and texts merged from the display instance.
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "gco/drafting/gdt_builders.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/relations.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/gdt/gdt_display_merge.h"
#include "nx/read/pmi/gdt/gdt_info_names.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "nx/read/pmi/gdt/gdt_slots.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The summary of an object's type names stays below this many characters (its buffer holds 200).
constexpr std::size_t kSummaryLimit = 198;
constexpr int kGdtRecordLayer = 1;
// NX's size tolerance kind that is a diameter, and the directed dimension kind that is a distance.
constexpr int kDiameterSizeKind = 3;
constexpr int kDistanceDirectedKind = 0;

struct Gdt_Info_Read {
    tag_t tag = NULL_TAG;
    GCO_Data* slots = nullptr;
    int* gco_id = nullptr;
    int size_dim_req = 0; // -1 a geometric tolerance, 1 a size or directed dimension alone
    int dir_dim_req = 0;
    bool feature_read = false;
    int processed = 0;
    std::string summary;
};

// --- requirements and the summary

void set_requirements(Gdt_Info_Read& r, const int* types, int count)
{
    for (int k = 0; k < count; ++k) {
        if (types[k] == UF_GDT_SIZE_TOLERANCE_TYPE && r.size_dim_req == 0) r.size_dim_req = 1;
        if (types[k] == UF_GDT_DIRECTED_DIMENSION_TYPE && r.dir_dim_req == 0) {
            if (r.size_dim_req == 0) r.size_dim_req = 1;
            r.dir_dim_req = 1;
        }
        if (types[k] == UF_GDT_GEOMETRIC_TOLERANCE_TYPE) r.size_dim_req = -1;
    }
    print_debug_message("dir_dim_req=%d, size_dim_req=%d\n", r.dir_dim_req, r.size_dim_req);
}

void add_to_summary(Gdt_Info_Read& r, int k, int type)
{
    const std::string name = gdt_tolerance_type_name(type);
    if (r.summary.size() + name.size() < kSummaryLimit) r.summary += name;
    print_debug_message("Tolerance type %d %s\n", k, name.c_str());
}

// --- the datum identifier

// A datum feature read now for the object: a datum feature record, with a header when the
// identifier reader left it none.
void finish_datum_feature(GCO_Data& slot)
{
    if (slot.entity == nullptr) return;
    if (slot.header != nullptr && slot.header->entity_type != GCO_DIMENSION2) return;
    auto* d = static_cast<GCO_Dimension2*>(slot.entity);
    if (d->dim_type == -1) d->dim_type = DIM2_DATUM_FEATURE;
    if (slot.header == nullptr)
        slot.header =
            create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, kGdtRecordLayer, GCO_REALM_MODEL,
                                 DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
}

void read_datum_identifier(Gdt_Info_Read& r)
{
    if (gdt_find_datum_slot(r.slots, 1, *r.gco_id, r.tag, false) < 0) {
        const int c = *r.gco_id;
        RD_GDT_datum_UG(r.tag, r.slots, r.gco_id);
        if (c < nx_reader_state.initial_capacity) finish_datum_feature(r.slots[c]);
    }
    ++r.processed;
}

// --- the feature

struct Feature {
    std::vector<int> faces; // NX tags, as NX may sign them made positive
    int flag = 0;
    std::vector<tag_t> fcfs;
    UF_GDT_size_s* size = nullptr;
    UF_GDT_directed_s* directed = nullptr;
};

void release(Feature& f)
{
    UF_GDT_free(UF_GDT_SIZE_KIND, f.size);
    UF_GDT_free(UF_GDT_DIRECTED_KIND, f.directed);
    f.size = nullptr;
    f.directed = nullptr;
}

bool ask_feature(const Gdt_Info_Read& r, int k, Feature* f)
{
    UF_GDT_feature_s* parms = nullptr;
    if (report_uf_failure("UF_GDT_ask_feature_parms", UF_GDT_ask_feature_parms(r.tag, &parms)) !=
            0 ||
        parms == nullptr)
        return false;
    for (int i = 0; parms->faces != nullptr && i < parms->face_count; ++i)
        f->faces.push_back(std::abs(static_cast<int>(parms->faces[i])));
    f->flag = parms->option == UF_GDT_ALL_OVER_OPTION ? 1 : 0;
    print_debug_message("%s", gdt_feature_type_message(k, parms->feature_type).c_str());
    UF_GDT_free(UF_GDT_FEATURE_KIND, parms);
    return true;
}

bool ask_frames_and_size(const Gdt_Info_Read& r, Feature* f)
{
    int count = 0;
    tag_t* fcfs = nullptr;
    if (report_uf_failure("UF_GDT_ask_fcf_tags", UF_GDT_ask_fcf_tags(r.tag, &count, &fcfs)) != 0)
        return false;
    print_debug_message("UF_GDT_ask_fcf_tags  returns %d tags\n", count);
    if (fcfs != nullptr) f->fcfs.assign(fcfs, fcfs + count);
    UF_free(fcfs);
    return report_uf_failure("UF_GDT_ask_size_tolerance_parms",
                             UF_GDT_ask_size_tolerance_parms(r.tag, &f->size)) == 0;
}

// The directed dimension's faces are its own: they leave the feature's.
bool ask_directed(const Gdt_Info_Read& r, Feature* f)
{
    if (report_uf_failure("UF_GDT_ask_directed_dimension",
                          UF_GDT_ask_directed_dimension(r.tag, &f->directed)) != 0)
        return false;
    const int n = f->directed == nullptr ? 0 : f->directed->origin_count;
    print_debug_message("UF_GDT_ask_directed_dimension for %d returns %d faces (numface=%d)\n",
                        static_cast<int>(r.tag), n, static_cast<int>(f->faces.size()));
    for (int i = 0; i < n && f->directed->origins != nullptr; ++i) {
        const int face = std::abs(static_cast<int>(f->directed->origins[i]));
        std::erase(f->faces, face);
    }
    return true;
}

// --- records

// A GD&T feature record of n entries at the next gco id (never past the block's capacity): its
// gco id, or -1 with nothing stored.
int new_record(Gdt_Info_Read& r, const Feature& f, int n)
{
    if (!gdt_slot_in_block(*r.gco_id, "GDT feature", r.tag)) return -1;
    // A view of the slots that has room for this one: the builder never grows the block.
    GCO_Block view{r.slots, *r.gco_id, nx_reader_state.initial_capacity, 0, GCO_BLOCK_NX};
    const int id = create_gdt_dim2(&view, r.gco_id, f.faces.data(),
                                   static_cast<int>(f.faces.size()), n, f.flag);
    if (id < 0) {
        print_error_message("ERROR : GDT feature of tag %d not stored\n", static_cast<int>(r.tag));
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    r.slots[id].he_id = static_cast<int>(r.tag);
    return id;
}

// The size tolerance as the record's first entry: coded by the directed dimension when there is
// one, else by the size tolerance's kind.
void add_size(Gdt_Info_Read& r, const Feature& f, int id)
{
    const UF_GDT_size_s* size = f.size;
    int code =
        size != nullptr && size->type == kDiameterSizeKind ? GDT_SIZE_DIAMETER : GDT_SIZE_RADIUS;
    if (r.dir_dim_req == 1 && f.directed != nullptr) {
        code = f.directed->kind == kDistanceDirectedKind ? GDT_SIZE_DISTANCE : GDT_SIZE_LAST;
        std::vector<int> faces;
        for (int i = 0; f.directed->origins != nullptr && i < f.directed->origin_count; ++i)
            faces.push_back(std::abs(static_cast<int>(f.directed->origins[i])));
        add_gdt_directed_faces(r.slots, id, static_cast<int>(faces.size()), faces.data());
        if (size == nullptr) size = &f.directed->size;
    }
    if (size == nullptr) return;
    set_gdt_size_tolerance(r.slots, id, code, size->nominal, size->upper, size->lower);
}

// The display instance's temporary record merged into the record and freed.
void read_display(Gdt_Info_Read& r, int id, bool frame)
{
    read_gdt_display_instances(r.tag, r.slots, r.gco_id, GDT_INSTANCE_FCF);
    const int t = *r.gco_id;
    if (t >= nx_reader_state.initial_capacity || r.slots[t].header != nullptr) return;
    auto* temporary = static_cast<GCO_Dimension2*>(r.slots[t].entity);
    if (temporary == nullptr) return;
    gdt_merge_display_record(gdt_dimension2_at(r.slots, id), id, temporary, frame);
    free_dimension2(&temporary);
    r.slots[t].entity = nullptr;
}

// --- frames

// The gco id of a frame's datum reference: a datum feature or compound datum read before, else
// the datum read now; -1 for none.
int datum_reference(Gdt_Info_Read& r, const UF_GDT_datum_ref_s* ref)
{
    if (ref == nullptr || ref->datum == NULL_TAG) return -1;
    const int id = gdt_find_datum_slot(r.slots, 0, *r.gco_id, ref->datum, true);
    return id >= 0 ? id : RD_GDT_datum_UG(ref->datum, r.slots, r.gco_id);
}

void read_frame_tag(Gdt_Info_Read& r, const Feature& f, std::size_t j)
{
    UF_GDT_fcf_s* parms = nullptr;
    if (report_uf_failure("UF_GDT_ask_fcf_parms", UF_GDT_ask_fcf_parms(f.fcfs[j], &parms)) != 0 ||
        parms == nullptr) {
        run_status.read_status = RUN_STATUS_FAILED; // the frame is lost
        return;
    }
    const bool with_size = j == 0 && f.size != nullptr;
    const int frames = parms->frames == nullptr ? 0 : parms->frame_count;
    const int id = new_record(r, f, frames + (with_size ? 1 : 0));
    if (id >= 0) {
        int entry = 0;
        if (with_size) {
            add_size(r, f, id);
            entry = 1;
        }
        util_gdt_fcf_display_instance(f.fcfs[j], gdt_dimension2_at(r.slots, id));
        if (frames > 1) print_debug_message("Number of frames %d - ngco %d\n", frames, *r.gco_id);
        for (int i = 0; i < frames; ++i) {
            const UF_GDT_frame_s& frame = parms->frames[i];
            const int datums[3] = {datum_reference(r, frame.primary),
                                   datum_reference(r, frame.secondary),
                                   datum_reference(r, frame.tertiary)};
            const double value = frame.tolerance == nullptr ? 0.0 : frame.tolerance->value;
            add_fcf_frame_to_gdt(r.slots, id, ++entry, value, datums);
        }
        if (frames > 1)
            print_debug_message("Number of frames %d - ngco %d after processing\n", frames,
                                *r.gco_id);
    }
    UF_GDT_free(UF_GDT_FCF_KIND, parms);
    if (id >= 0) read_display(r, id, true);
}

// A size tolerance or directed dimension without a geometric tolerance: one record of one entry.
void read_size_only(Gdt_Info_Read& r, const Feature& f)
{
    const int id = new_record(r, f, 1);
    if (id < 0) return;
    add_size(r, f, id);
    read_display(r, id, false);
}

// The feature is read once for the object, whichever of its types asks first: each of its
// geometric tolerances (one per frame tag) and its size tolerance or directed dimension name the
// same feature, so that a read per type would give its records again.
void read_feature(Gdt_Info_Read& r, int k)
{
    ++r.processed;
    if (r.feature_read) return;
    r.feature_read = true;
    Feature f;
    if (!ask_feature(r, k, &f) || !ask_frames_and_size(r, &f) ||
        (r.dir_dim_req == 1 && !ask_directed(r, &f))) {
        release(f);
        run_status.read_status = RUN_STATUS_FAILED; // its records are lost
        return;
    }
    if (r.size_dim_req == 1)
        read_size_only(r, f);
    else
        for (std::size_t j = 0; j < f.fcfs.size(); ++j) read_frame_tag(r, f, j);
    release(f);
}

void read_types(Gdt_Info_Read& r, const int* types, int count)
{
    set_requirements(r, types, count);
    for (int k = 0; k < count; ++k) {
        add_to_summary(r, k, types[k]);
        if (types[k] == UF_GDT_DATUM_IDENTIFIER_TYPE)
            read_datum_identifier(r);
        else if (types[k] == UF_GDT_GEOMETRIC_TOLERANCE_TYPE || r.size_dim_req == 1)
            read_feature(r, k);
    }
}

// --- a frame's entry

// Entry k (from 1) is the record's next one: its value after those entered, the tolerance arrays
// grown to hold it (a record knows how many it holds, not the room it was given).
bool gdt_add_entry(GCO_Dimension2* d, int k, double value)
{
    if (k != d->nvals + 1) {
        print_error_message("Error - entry %d is not the next entry of a Feature Control Frame "
                            "of %d\n",
                            k, d->nvals);
        return false;
    }
    double** arrays[] = {&d->value, &d->lower_tol_value, &d->upper_tol_value,
                         &d->dual_lower_tol_value, &d->dual_upper_tol_value};
    for (std::size_t a = 0; a < std::size(arrays); ++a) {
        // The dual tolerances are held only by a record that has them.
        if (*arrays[a] == nullptr && a >= 3) continue;
        void* grown = gco_realloc(*arrays[a], static_cast<std::size_t>(k) * sizeof(double));
        if (grown == nullptr) return false;
        *arrays[a] = static_cast<double*>(grown);
        (*arrays[a])[k - 1] = 0.0;
    }
    d->value[k - 1] = value;
    d->nvals = k;
    return true;
}

void gdt_add_relation(GCO_Data* slot, int code, char kind, int value)
{
    GCO_Relations* one = create_relations(GCO_RELATIONS_TRIPLES, 1, code, kind, value);
    if (one == nullptr) return;
    if (slot->relations == nullptr) {
        slot->relations = one;
        return;
    }
    modify_relations(&slot->relations, GCO_RELATIONS_APPEND_LIST, &one);
    free_relations(&one);
}

} // namespace

int RD_GDT_info_UG(tag_t tag, int, GCO_Data* slots, int* counter)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin RD_GDT_info_UG\n");
    int count = 0;
    int* types = nullptr;
    if (report_uf_failure("UF_GDT_ask_tolerance_types",
                          UF_GDT_ask_tolerance_types(tag, &count, &types)) != 0) {
        count = 0;
        run_status.read_status = RUN_STATUS_FAILED; // the object is not read
    }
    if (types == nullptr) count = 0;
    print_debug_message("UF_GDT_ask_tolerance_types returns %d types\n", count);
    for (int k = 0; k < count; ++k) print_debug_message("INFO : type %d = %d\n", k, types[k]);
    Gdt_Info_Read r;
    r.tag = tag;
    r.slots = slots;
    r.gco_id = counter;
    if (slots != nullptr && counter != nullptr) read_types(r, types, count);
    UF_free(types);
    if (r.processed == 0 && !r.summary.empty())
        print_info_message("Unprocessed gdt tolerance type %s\n", r.summary.c_str());
    if (tracing) print_info_message("DEBG : End RD_GDT_info_UG [0]\n");
    return 0;
}

int add_fcf_frame_to_gdt(GCO_Data* slots, int gco_id, int k, double value, const int datums[3])
{
    GCO_Dimension2* d = gdt_dimension2_at(slots, gco_id);
    if (d == nullptr || d->dim_type != DIM2_GDT) {
        print_error_message("Error - ZID id %d is not a Feature Control Frame\n", gco_id);
        return -1;
    }
    if (!gdt_add_entry(d, k, value)) return -1;
    GCO_Data& slot = slots[gco_id];
    if (k > 1) gdt_add_relation(&slot, REL_NEXT_FRAME, ATTR_UNKNOWN, 1);
    for (int i = 0; datums != nullptr && i < 3; ++i)
        if (datums[i] >= 0) gdt_add_relation(&slot, REL_DATUM_REFERENCE, ATTR_KNOWN, datums[i]);
    return 0;
}
