// The faces and datum planes that bound a sweep whose limits are not plain distances: each
// TRIM_FACE reference of the feature read through the kernel, and a datum plane the kernel read
// cannot give found among the planes read before or read from its DATUM_PLANE feature.
#include <cstdarg>
#include <cstdio>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/reference_edges.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/datum_planes.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"

namespace {

constexpr int NO_ENTRY = -1;
// The kind of a reference that is a datum plane; the kinds the record gives the single bounding
// reference, and a start and an end one.
constexpr int DATUM_PLANE_KIND = 1;
constexpr int SINGLE_LIMIT_KIND = 8;
constexpr int START_LIMIT_KIND = 5;
constexpr int END_LIMIT_KIND = 8;

// A line on the reader's channel: its traces only with KWL_DEBUG, its always lines whatever it
// says; the extrude feature's go straight into the progress file.
void limit_line(Check_Channel channel, bool always, const char* format, ...) QUILLON_PRINTF(3, 4);
void limit_line(Check_Channel channel, bool always, const char* format, ...)
{
    if (!always && !nx_reader_environment.debug) return;
    char text[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    if (channel == Check_Channel::progress_file)
        write_raw_trace("%s", text);
    else
        print_debug_message("%s", text);
}

// What one read of the references works on.
struct Limit_Read {
    Sweep_Work* w;
    Check_Channel channel;
    Limit_References* refs;
    int room; // one slot stays for the primitive
};

// The reference's NX type, its trace written; false when NX cannot give it.
bool ask_reference_type(const Limit_Read& r, tag_t tag, int* type)
{
    int subtype = 0;
    if (report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(tag, type, &subtype)) != 0)
        return false;
    limit_line(r.channel, false, "<FEAT> - ref_parent %d is of type %d, subtype %d\n", as_int(tag),
               *type, subtype);
    return true;
}

// A plane slot in use whose he_id is the datum plane's tag, or -1. Looked for afresh for each
// reference: an earlier one may have added it.
int plane_slot_of(const Sweep_Work& w, tag_t plane)
{
    for (int id = 0; id < *w.read.num_ents; ++id) {
        const GCO_Data& s = w.read.slots[id];
        if (s.header != nullptr && s.header->entity_type == GCO_PLANE && s.he_id == as_int(plane))
            return id;
    }
    return -1;
}

// The datum plane's feature read into a new plane slot at the next gco id: blanked, serving the
// sweep, he_id the feature. Its gco id, or -1 (the slot left empty).
int read_plane_of_feature(const Limit_Read& r, tag_t plane)
{
    tag_t feature = NULL_TAG;
    if (report_uf_failure("UF_MODL_ask_object_feat for datum plane",
                          UF_MODL_ask_object_feat(plane, &feature)) != 0 ||
        feature == NULL_TAG)
        return -1;
    const Feature_Read& f = r.w->read;
    const int id = *f.num_ents;
    limit_line(r.channel, true, "<FEAT> -     processing plane_id (%d) into gco id %d\n",
               as_int(plane), id);
    if (id >= r.room) {
        print_error_message("<FEAT> - Error - no room for datum plane %d of feature %d\n",
                            as_int(plane), as_int(f.feature));
        return -1;
    }
    GCO_Data read{};
    if (read_datum_plane_feature(feature, &read) != 0) return -1;
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PLANE, f.layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_NO, DRAFT_USAGE_SERVING);
    if (header == nullptr) {
        auto* record = static_cast<GCO_Plane*>(read.entity);
        free_plane(&record);
        return -1;
    }
    f.slots[id] = GCO_Data{as_int(feature), 0, header, nullptr, nullptr, read.entity};
    ++*f.num_ents;
    return id;
}

// A datum plane the kernel read could not give, into the entry: found read before, or read
// from its feature.
void take_datum_plane(const Limit_Read& r, tag_t plane, int entry)
{
    int id = plane_slot_of(*r.w, plane);
    if (id >= 0)
        limit_line(r.channel, true, "<FEAT> -     plane_id (%d) already read (gco id = %d)\n",
                   as_int(plane), id);
    else
        id = read_plane_of_feature(r, plane);
    if (id < 0) return;
    r.refs->ids[entry] = id;
    r.refs->kinds[entry] = DATUM_PLANE_KIND;
}

// The ordinal-th TRIM_FACE reference (at k) into the next free entry.
void read_trim_reference(const Limit_Read& r, Nx_Array<tag_t>& tags, const Nx_Texts& names, int k,
                         int ordinal, int type, bool type_known)
{
    const Feature_Read& f = r.w->read;
    const int entry = r.refs->found;
    int counter = 0;
    const int status = get_ref_face_gco_id(f.slots, f.num_ents, r.room, tags.count, names.data,
                                           tags.data, TRIM_FACE, ordinal, &counter,
                                           &r.refs->ids[entry], &r.refs->kinds[entry]);
    if (status != 0) {
        if (!type_known) type_known = ask_reference_type(r, tags.data[k], &type);
        if (type_known && type == UF_datum_plane_type) take_datum_plane(r, tags.data[k], entry);
    }
    // An entry left unset (-1, or the 0 a failed read leaves) is filled by the next reference.
    if (r.refs->ids[entry] != NO_ENTRY && r.refs->ids[entry] != 0) ++r.refs->found;
}

} // namespace

int read_limit_references(Sweep_Work* w, const Limit_Reference_Options& options,
                          Limit_References* refs)
{
    if (refs == nullptr) return -1;
    *refs = Limit_References{};
    if (w == nullptr || w->read.slots == nullptr || w->read.num_ents == nullptr) return -1;
    Nx_Array<tag_t> tags;
    Nx_Texts names;
    const int status = UF_MODL_ask_references_of_features(&w->read.feature, 1, &tags.data,
                                                          &names.data, &tags.count);
    names.count = names.data != nullptr ? tags.count : 0;
    if (report_uf_failure("Failure to ask references_of_features", status) != 0) return status;
    if (tags.data == nullptr || names.data == nullptr || tags.count < 1) return 0;
    refs->ids.assign(static_cast<size_t>(tags.count), NO_ENTRY);
    refs->kinds.assign(static_cast<size_t>(tags.count), NO_ENTRY);
    const Limit_Read r{w, options.channel, refs, w->read.capacity - 1};
    int ordinal = 0;
    for (int k = 0; k < tags.count; ++k) {
        int type = 0;
        const bool type_known = options.trace_every_reference && nx_reader_environment.debug &&
                                ask_reference_type(r, tags.data[k], &type);
        if (get_parent_type_from_string(names.at(k)) != TRIM_FACE) continue;
        read_trim_reference(r, tags, names, k, ++ordinal, type, type_known);
    }
    return 0;
}

int fill_limit_feature_info(const Limit_References& refs, GCO_Feature_Info* fi)
{
    if (fi == nullptr) return -1;
    const size_t held = refs.ids.size() < refs.kinds.size() ? refs.ids.size() : refs.kinds.size();
    const int n = refs.found < 0 ? 0
                                 : (static_cast<size_t>(refs.found) > held ? static_cast<int>(held)
                                                                           : refs.found);
    gco_free(fi->face_ids);
    gco_free(fi->face_flags);
    fi->num_faces = 0;
    fi->face_ids = fi->face_flags = nullptr;
    if (n == 0) return 0;
    auto* ids = static_cast<int32_t*>(gco_calloc(static_cast<size_t>(n), sizeof(int32_t)));
    auto* kinds = static_cast<int32_t*>(gco_calloc(static_cast<size_t>(n), sizeof(int32_t)));
    if (ids == nullptr || kinds == nullptr) {
        gco_free(ids);
        gco_free(kinds);
        return -1;
    }
    for (int k = 0; k < n; ++k) {
        ids[k] = refs.ids[static_cast<size_t>(k)];
        kinds[k] = refs.kinds[static_cast<size_t>(k)];
    }
    if (n == 1) kinds[0] = SINGLE_LIMIT_KIND;
    if (n == 2) {
        kinds[0] = START_LIMIT_KIND;
        kinds[1] = END_LIMIT_KIND;
    }
    fi->num_faces = n;
    fi->face_ids = ids;
    fi->face_flags = kinds;
    return 0;
}
