// RD_GDT_stroke_info_UG: a GD&T object as NX draws it. Each tolerance type's display instances
// are rendered into dimension2 entities (read_gdt_display_instances), those lying in one plane
// merged into the first, and the conics the render carries made entities of their own.
#include "nx/read/pmi/gdt/gdt_stroke.h"

#include <cmath>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// What the merged texts are joined with in PMI_POLYLINE_UNICODE.
constexpr const char* MERGED_UNICODE_JOIN = "\\x";

// The entity counter may stand at the capacity once the block is full, so an id taken from it is
// tested here before its slot is touched.
bool in_block(int id)
{
    return id >= 0 && id < nx_reader_state.initial_capacity;
}

// Null also covers a slot whose header names another entity type, so loops over a range can step
// over such slots without looking at the header themselves.
GCO_Dimension2* dimension2_at(GCO_Data* slots, int id)
{
    if (!in_block(id)) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(s.entity);
}

const Gco_char_block2* first_text(const GCO_Dimension2* d)
{
    return d->ntext > 0 && d->text != nullptr ? d->text[0] : nullptr;
}

// ---- the object and its types

void log_object(tag_t tag)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    print_debug_message("INFO : Tag %d, type %d, stype %d ", static_cast<int>(tag), type, subtype);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(tag, name) == 0 && name[0] != '\0') print_debug_message("Name '%s'", name);
    print_debug_message("\n");
}

// An object whose types NX cannot give: what it is and how many instances show it, logged.
void log_unreadable(tag_t tag, int status)
{
    const bool debug = nx_read_debugging();
    if (debug) report_uf_failure("UF_GDT_ask_tolerance_types", status);
    int type = 0, subtype = 0;
    const int asked = UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    if (debug) report_uf_failure("UF_OBJ_ask_type_and_subtype", asked);
    print_debug_message("INFO : Tag %d, type %d, stype %d\n", static_cast<int>(tag), type, subtype);
    int count = 0;
    tag_t* instances = nullptr;
    const int counted = UF_GDT_ask_tol_feat_instance(tag, &count, &instances);
    if (debug) report_uf_failure("UF_GDT_ask_tol_feat_instance", counted);
    if (counted == 0)
        print_debug_message("UF_GDT_ask_tol_feat_instance returns %d instances\n", count);
    UF_free(instances);
}

// A datum identifier already read as a rendered entity of the object (slots 1 on).
bool datum_already_rendered(GCO_Data* slots, int end, tag_t tag)
{
    for (int id = 1; id < end && in_block(id); ++id) {
        const GCO_Dimension2* d = dimension2_at(slots, id);
        if (d != nullptr && slots[id].he_id == static_cast<int32_t>(tag) &&
            d->dim_type == DIM2_KIND_RENDERED_TEXT)
            return true;
    }
    return false;
}

// A record the instance reader left in the current slot without an entity (it does not render
// outside PMI read mode 1) is freed, so that no later reader takes the slot for a stored one.
void free_temporary_record(GCO_Data* slots, int id)
{
    // With a full block the counter points one past the last slot, and there is no record to look
    // at.
    if (!in_block(id)) return;
    GCO_Data& s = slots[id];
    // A header marks a stored entity, which must stay. Only an entity pointer without a header is
    // the temporary record.
    if (s.header != nullptr || s.entity == nullptr) return;
    free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
    s.entity = nullptr;
}

// Each type's display instances, in the order of the types.
void read_type_instances(tag_t tag, const int* types, int count, GCO_Data* slots, int* gco_id)
{
    // Both requirements come from the whole list before the loop, because the subtype chosen for
    // one type depends on which other types the object has.
    const int size_req = gdt_stroke_size_requirement(types, count);
    const int area_req = gdt_stroke_target_area_requirement(types, count);
    for (int k = 0; k < count; ++k) {
        const int subtype = gdt_stroke_instance_subtype(types[k], size_req, area_req);
        if (subtype == GDT_INSTANCE_NONE) {
            print_debug_message("INFO : Tolerance Feature (%d) type %d, datum_target_area_req = "
                                "%d, size_dim_req = %d\n",
                                k, types[k], area_req, size_req);
            continue;
        }
        // The search covers the slots before the counter, including those filled by earlier
        // objects and by earlier types of this one, so a datum is not rendered twice.
        if (subtype == GDT_INSTANCE_DATUM && datum_already_rendered(slots, *gco_id, tag)) continue;
        read_gdt_display_instances(tag, slots, gco_id, subtype);
        // The reader leaves the counter unchanged when it does not render, so a temporary record
        // can only stand at the current index. It must go before the next type is read into the
        // same slot.
        free_temporary_record(slots, *gco_id);
    }
}

// ---- merging

enum Plane_Check { SAME_PLANE, OTHER_PLANE, PARALLEL_PLANE };

// The plane is that of the first text block. Orientation is compared first, since the two origin
// depths can only be compared along the same axis. A record without text has no plane to compare
// and counts as lying in another one.
Plane_Check compare_planes(const GCO_Dimension2* a, const GCO_Dimension2* b)
{
    const Gco_char_block2 *ta = first_text(a), *tb = first_text(b);
    if (ta == nullptr || tb == nullptr) return OTHER_PLANE;
    if (orient_matrices_differ(&ta->orient.m[0][0], &tb->orient.m[0][0])) return OTHER_PLANE;
    if (std::fabs(ta->origin.z - tb->origin.z) > GDT_PLANE_Z_TOL) return PARALLEL_PLANE;
    return SAME_PLANE;
}

// True when every later dimension2 lies in slot first's plane; else the finding's info line.
bool all_in_one_plane(GCO_Data* slots, int first, int end)
{
    // Each later record is compared with the first, not with its neighbour, so small differences
    // cannot add up along the list. One record off the plane stops the merge for the whole object.
    const GCO_Dimension2* a = dimension2_at(slots, first);
    for (int id = first + 1; id < end; ++id) {
        const GCO_Dimension2* b = dimension2_at(slots, id);
        if (b == nullptr) continue;
        switch (compare_planes(a, b)) {
        case SAME_PLANE: break;
        case OTHER_PLANE:
            print_info_message("INFO : GDT multiple instances on different planes - no merging "
                               "of instances done\n");
            return false;
        case PARALLEL_PLANE:
            print_info_message("INFO : GDT multiple instances on different (parallel) planes - "
                               "no merging of instances done\n");
            return false;
        }
    }
    return true;
}

void merge_unicode_text(GCO_Data* slots, int first, int id)
{
    char* text = nullptr;
    if (get_pmi_polyline_unicode_attribute(slots, id, &text) != 0 || text == nullptr) return;
    // The join goes in before the text, so that "A" in the first record and "B" in this one become
    // "A\xB". The polyline attributes are renewed only after both appends.
    append_pmi_unicode_attribute(slots, first, MERGED_UNICODE_JOIN);
    print_info_message("INFO : Merging dim (%d) unicode attr str '%s' to dim (%d)\n", id, text,
                       first);
    append_pmi_unicode_attribute(slots, first, text);
    add_pmi_polyline_attributes(0, slots, first);
    gco_free(text);
}

// Slots from the first past the last one still holding something, and those given back
// marked unused, as new slots are.
void give_back_slots(GCO_Data* slots, int first, int* gco_id)
{
    // The counter can only fall back over empty slots at the end. With first 10 and counter 13,
    // emptied slots 11 and 12 bring it to 11; if slot 12 still holds something it stays 13, and
    // slot 11 remains a gap.
    int last = first;
    for (int id = first + 1; id < *gco_id; ++id)
        if (slots[id].entity != nullptr || slots[id].header != nullptr) last = id;
    for (int id = last + 1; id < *gco_id; ++id) slots[id].he_id = slots[id].tg_id = GCO_ID_NONE;
    *gco_id = last + 1;
}

// ---- render conics

// The entry k taken out of the record, the symbols' graphics indices after it moved down.
void drop_graphic(GCO_Dimension2* d, int k)
{
    // The entry is freed before its neighbours move down over it, since its pointer is lost with
    // the first move. Symbols refer to graphics by index and must follow: after entry 2 is
    // dropped, index 3 becomes 2, index 1 stays, and index 2 becomes -1 for no graphic.
    free_dim2_graphics(&d->graphics[k]);
    for (int i = k + 1; i < d->ngraphics; ++i) d->graphics[i - 1] = d->graphics[i];
    --d->ngraphics;
    for (int i = 0; d->term_symbols != nullptr && i < d->nsymbols; ++i) {
        GCO_Dim2_Term_Symbol* s = d->term_symbols[i];
        if (s == nullptr) continue;
        if (s->assoc_graphics == k)
            s->assoc_graphics = -1;
        else if (s->assoc_graphics > k)
            --s->assoc_graphics;
    }
}

// The conic as an entity at the next gco id; its gco id, or -1 (the conic not taken) when the
// slot is past the block's capacity or taken, or its header cannot be made.
int make_conic_entity(tag_t tag, GCO_Data* slots, int* gco_id, GCO_Conic* conic)
{
    const int id = *gco_id;
    // A slot with either an entity or a header counts as taken; overwriting it would lose what it
    // holds.
    if (!in_block(id) || slots[id].entity != nullptr || slots[id].header != nullptr) {
        print_error_message("ERROR : no free gco id for conic of GDT tag %d - graphic dropped\n",
                            static_cast<int>(tag));
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_CONIC, 0, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (header == nullptr) {
        print_error_message("ERROR : no memory for conic of GDT tag %d - graphic dropped\n",
                            static_cast<int>(tag));
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    // The slot takes over the conic only here, after every check has passed. On the earlier
    // returns the conic still belongs to its graphics entry.
    slots[id] = GCO_Data{static_cast<int32_t>(tag), GCO_ID_NONE, header, nullptr, nullptr, conic};
    ++*gco_id;
    return id;
}

// The record's render conics as entities; false when one was dropped.
bool record_conics(tag_t tag, GCO_Data* slots, GCO_Dimension2* d, int* gco_id)
{
    bool whole = true;
    for (int k = 0; d->graphics != nullptr && k < d->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = d->graphics[k];
        GCO_Conic* conic = gdt_render_conic(g);
        if (conic == nullptr) continue;
        // The counter moves on with each conic made, so several conics of one record get
        // consecutive ids.
        const int id = make_conic_entity(tag, slots, gco_id, conic);
        if (id < 0) {
            // The next entry has moved down into place k, so k steps back to visit it.
            drop_graphic(d, k--); // its conic with it
            whole = false;
            continue;
        }
        // The pointer is cleared once the new entity owns the conic, so that it has one owner and
        // gdt_render_conic no longer finds it. From here on the entry names the conic by its gco
        // id.
        g->term_symbols = nullptr;
        g->dim_graphics.dim_conic = id;
    }
    return whole;
}

} // namespace

// A geometric tolerance anywhere in the list decides the answer, even after a size type was seen:
// size then geometric gives -1, size with directed dimension gives 1, and neither gives 0. For
// this reason the loop returns at once for the one but runs on for the other.
int gdt_stroke_size_requirement(const int* types, int count)
{
    int req = 0;
    for (int k = 0; types != nullptr && k < count; ++k) {
        if (types[k] == UF_GDT_GEOMETRIC_TOLERANCE_TYPE) return -1;
        if (types[k] == UF_GDT_SIZE_TOLERANCE_TYPE || types[k] == UF_GDT_DIRECTED_DIMENSION_TYPE)
            req = 1;
    }
    return req;
}

int gdt_stroke_target_area_requirement(const int* types, int count)
{
    for (int k = 0; types != nullptr && k < count; ++k)
        if (types[k] == UF_GDT_DATUM_TARGET_DIA_TYPE) return 1;
    return 0;
}

// The order of the tests is the rule. A datum identifier keeps its own subtype whatever else the
// object has, and a size requirement of 1 sends every other type to the frame instances. Only
// exactly 1 counts: with -1, a size type without a target area gets GDT_INSTANCE_NONE, and the
// geometric type alone brings in the frame.
int gdt_stroke_instance_subtype(int type, int size_req, int target_area_req)
{
    if (type == UF_GDT_DATUM_IDENTIFIER_TYPE) return GDT_INSTANCE_DATUM;
    if (type == UF_GDT_GEOMETRIC_TOLERANCE_TYPE || size_req == 1 ||
        type == GDT_TYPE_WALL_THICKNESS || type == GDT_TYPE_DEPTH_TOLERANCE)
        return GDT_INSTANCE_FCF;
    if (type == UF_GDT_DATUM_TARGET_DIA_TYPE || target_area_req == 1)
        return GDT_INSTANCE_CIRCLE_TARGET;
    switch (type) {
    case UF_GDT_DATUM_TARGET_RECT_TYPE: return GDT_INSTANCE_RECT_TARGET;
    case GDT_TYPE_CYLINDRICAL_TARGET: return GDT_INSTANCE_CYLINDER_TARGET;
    case UF_GDT_DATUM_TARGET_LINE_TYPE: return GDT_INSTANCE_LINE_TARGET;
    case UF_GDT_DATUM_TARGET_POINT_TYPE: return GDT_INSTANCE_POINT_TARGET;
    default: return GDT_INSTANCE_NONE;
    }
}

// The tolerance holds for each of the nine values separately, not for their sum.
int orient_matrices_differ(const double a[9], const double b[9])
{
    for (int k = 0; k < 9; ++k)
        if (std::fabs(a[k] - b[k]) > GDT_ORIENT_TOL) return 1;
    return 0;
}

// Moves b's graphics entries to the end of a's list. The entries themselves are not copied, only
// their pointers, so b must let go of them before it is removed.
void append_dim2_graphics(GCO_Dimension2* a, GCO_Dimension2* b)
{
    if (a == nullptr || b == nullptr || a == b || b->ngraphics <= 0 || b->graphics == nullptr)
        return;
    // The sum is formed in 64 bits, so that two large 32-bit counts cannot overflow before the
    // size is worked out.
    const long long total = static_cast<long long>(a->ngraphics) + b->ngraphics;
    auto* grown = static_cast<GCO_Dim2_Graphics**>(
        gco_realloc(a->graphics, static_cast<size_t>(total) * sizeof(GCO_Dim2_Graphics*)));
    // A failed realloc leaves the old array valid, so both records are still unchanged. The caller
    // sees this by b's count staying above zero.
    if (grown == nullptr) return;
    for (int k = 0; k < b->ngraphics; ++k) grown[a->ngraphics + k] = b->graphics[k];
    a->graphics = grown;
    a->ngraphics = static_cast<int32_t>(total);
    // Only the pointer array is freed, since its entries now belong to a. The zero count tells the
    // caller that the move is done.
    gco_free(b->graphics);
    b->graphics = nullptr;
    b->ngraphics = 0;
}

void gdt_stroke_merge_instances(GCO_Data* slots, int first, int* gco_id)
{
    // With fewer than two slots filled since first there is nothing to merge.
    if (slots == nullptr || gco_id == nullptr || first + 1 >= *gco_id) return;
    GCO_Dimension2* a = dimension2_at(slots, first);
    // Testing the last id here covers the whole range, so give_back_slots can index the slots up
    // to the counter without a test of its own. The planes are compared before anything moves, so
    // an object is never left half merged for lying in two planes.
    if (a == nullptr || !in_block(*gco_id - 1) || !all_in_one_plane(slots, first, *gco_id)) return;
    for (int id = first + 1; id < *gco_id; ++id) {
        GCO_Dimension2* b = dimension2_at(slots, id);
        if (b == nullptr) continue;
        append_dim2_graphics(a, b);
        // Graphics that could not be moved keep their entity.
        if (b->ngraphics > 0) continue;
        // The text must be taken over before the entity is removed, as it is read from the
        // attributes of that slot.
        if (addin_options.view.pmi_attr) merge_unicode_text(slots, first, id);
        remove_gco_entity(slots, id);
    }
    give_back_slots(slots, first, gco_id);
}

// While a conic waits for its own entity, its pointer is kept in the entry's term_symbols field.
// Role, sub type and a symbol count of 0 together tell it from a real symbol list; a changed count
// would hide the conic.
GCO_Conic* gdt_render_conic(const GCO_Dim2_Graphics* entry)
{
    if (entry == nullptr || entry->type != DIM2_ROLE_RENDER || entry->sub_type != DIM2_GEOM_CONIC ||
        entry->nsymbols != 0)
        return nullptr;
    return reinterpret_cast<GCO_Conic*>(entry->term_symbols);
}

// Writes exactly the marks that gdt_render_conic tests, so the two must be changed together. The
// entry owns the conic from here until record_conics hands it to a slot.
void gdt_hold_render_conic(GCO_Dim2_Graphics* entry, GCO_Conic* conic)
{
    entry->type = DIM2_ROLE_RENDER;
    entry->sub_type = DIM2_GEOM_CONIC;
    entry->nsymbols = 0;
    entry->term_symbols = reinterpret_cast<int32_t*>(conic);
}

int gdt_stroke_add_render_conics(tag_t tag, GCO_Data* slots, int first, int* gco_id)
{
    if (slots == nullptr || gco_id == nullptr) return -1;
    int result = 0;
    // The end is fixed before the loop because each conic made advances *gco_id; the new entities
    // need no visit. One dropped conic gives -1, but the remaining records are still worked
    // through.
    const int end = *gco_id;
    for (int id = first; id < end; ++id) {
        GCO_Dimension2* d = dimension2_at(slots, id);
        if (d != nullptr && !record_conics(tag, slots, d, gco_id)) result = -1;
    }
    return result;
}

// Returns 0 even when NX cannot give the types; that failure shows only in the read status.
int RD_GDT_stroke_info_UG(tag_t tag, int, GCO_Data* slots, int* gco_id)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin RD_GDT_stroke_info_UG\n");
    print_info_message("\nINFO : Processing GDT tag %d\n", static_cast<int>(tag));
    if (nx_read_debugging()) log_object(tag);
    int count = 0;
    int* types = nullptr;
    const int status = UF_GDT_ask_tolerance_types(tag, &count, &types);
    if (status != 0) {
        log_unreadable(tag, status);
        run_status.read_status = RUN_STATUS_FAILED; // the object is not read
    } else if (slots != nullptr && gco_id != nullptr) {
        print_debug_message("UF_GDT_ask_tolerance_types returns %d types\n", count);
        for (int k = 0; types != nullptr && k < count; ++k)
            print_debug_message("INFO : type %d = %d\n", k, types[k]);
        // The counter before reading marks where this object's entities begin, so merging leaves
        // those of earlier objects alone.
        const int first = *gco_id;
        read_type_instances(tag, types, types != nullptr ? count : 0, slots, gco_id);
        // Merging comes before the conics are made. It moves the waiting conics along with their
        // graphics into the first record and gives back the emptied slots at the end, so the conic
        // entities then follow directly after what is left.
        gdt_stroke_merge_instances(slots, first, gco_id);
        gdt_stroke_add_render_conics(tag, slots, first, gco_id);
    }
    UF_free(types);
    if (tracing) print_info_message("DEBG : End RD_GDT_stroke_info_UG [0]\n");
    return 0;
}
