#include "nx/write/gdt/nx_gdt_pass.h"

#include <cstring>

#include "gco/drafting/gdt_builders.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/settings/nx_write_environment.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The values the pass hands NX for its tolerancing standard and edge selection.
constexpr int GDT_TOLERANCING_STANDARD = 2;
constexpr int GDT_NON_FEATURE_EDGE_SELECTION = 3;
// Symbol codes of size tolerances; 5023 is one too, but a linear or radial annotation does not
// take it.
constexpr int GDT_SIZE_LINEAR_LAST = 5022;

// The id list: grown by a chunk when it is nearly full.
struct Gdt_List {
    int* ids = nullptr;
    int count = 0, capacity = 0;

    ~Gdt_List() { gco_free(ids); }
    bool grow()
    {
        auto* more =
            static_cast<int*>(gco_realloc(ids, (capacity + NX_GDT_LIST_CHUNK) * sizeof(int)));
        if (more == nullptr) return false;
        ids = more;
        capacity += NX_GDT_LIST_CHUNK;
        return true;
    }
    void remove(int at)
    {
        std::memmove(ids + at, ids + at + 1, (count - at - 1) * sizeof(int));
        --count;
    }
};

int memory_failure()
{
    print_error_message("Error - Memory Allocation error in wr_true_GDT_UG\n");
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

GCO_Dimension2* candidate(GCO_Data* slots, int id)
{
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.he_id < 0 || s.header->entity_type != GCO_DIMENSION2 ||
        s.entity == nullptr)
        return nullptr;
    auto* dim = static_cast<GCO_Dimension2*>(s.entity);
    return dim->sub_type != DIM2_SUB_RENDERED ? dim : nullptr;
}

bool listed_kind(const GCO_Dimension2* dim)
{
    switch (dim->dim_type) {
    case DIM2_LINEAR:
    case DIM2_RADIAL:
    case DIM2_GDT:
    case DIM2_DATUM_FEATURE:
    case DIM2_DATUM_TARGET: return true;
    default: return false;
    }
}

bool has_relations(const GCO_Data& s)
{
    return s.relations != nullptr && s.relations->count > 0 && s.relations->entries != nullptr;
}

bool non_associative()
{
    const Nx_Env_Text& v = nx_write_environment.create_non_assoc;
    return v.set && (v.value == "ON" || v.value == "GDT");
}

void prepare_candidates(GCO_Data* slots, int n)
{
    const bool plain = non_associative();
    for (int id = 0; plain && id < n; ++id) {
        const GCO_Dimension2* dim = candidate(slots, id);
        if (dim != nullptr && listed_kind(dim) && has_relations(slots[id]))
            convert_gdt_relations_to_datums(slots, n, id);
    }
    for (int id = 0; id < n; ++id) {
        if (candidate(slots, id) == nullptr) continue;
        prepare_gdt_distance_dim2(slots, n, id);
        place_datum_feature_text(slots, n, id);
    }
}

// The listed annotations into the list, the others with relations made plain. False when the
// list cannot grow.
bool collect(GCO_Data* slots, int n, Gdt_List* list)
{
    for (int id = 0; id < n; ++id) {
        const GCO_Dimension2* dim = candidate(slots, id);
        if (dim == nullptr || !has_relations(slots[id])) continue;
        if (!listed_kind(dim)) {
            convert_gdt_relations_to_datums(slots, n, id);
            continue;
        }
        if (list->count >= list->capacity - 1 && !list->grow()) return false;
        GCO_Relations& rel = *slots[id].relations;
        if (rel.entries[rel.count - 1].code == REL_NEXT_FRAME) --rel.count;
        list->ids[list->count++] = id;
    }
    return true;
}

bool size_symbol(int code, int last)
{
    return code >= GDT_SIZE_DIAMETER && code <= last;
}

bool characteristic(int code)
{
    return code >= GDT_FIRST_CHARACTERISTIC && code <= GDT_LAST_CHARACTERISTIC;
}

// Whether some text line of the annotation is a frame or a size line: the other lines are then
// texts the frame carries (appended above or below it), not frames.
bool has_frame_or_size_line(GCO_Data* slots, int id, int lines)
{
    for (int j = 1; j <= lines; ++j) {
        const int code = get_gdt_symbol_code(slots, id, j);
        if (characteristic(code) || size_symbol(code, GDT_SIZE_LAST)) return true;
    }
    return false;
}

// The texts of a "gdt" annotation: its frames and its size tolerance. False when a frame failed
// and the annotation left the list.
bool write_gdt_texts(GCO_Data* slots, int n, Gdt_List* list, int at)
{
    const int id = list->ids[at];
    const auto* dim = static_cast<const GCO_Dimension2*>(slots[id].entity);
    const bool framed = has_frame_or_size_line(slots, id, dim->ntext);
    bool size = false;
    // Frame rows are the size and frame lines in order (a composite frame moves the row and the
    // line to its last line), each frame read at its own line: a row held back would give every
    // later frame the datums and value of the first, and a size line first would hide every
    // frame. Lines of other text ride on the frame as its appended texts; only an annotation
    // without any frame or size line goes to the frame writer as it is, which makes it plain.
    int row = 0;
    for (int j = 1; j <= dim->ntext; ++j) {
        const int code = get_gdt_symbol_code(slots, id, j);
        if (size_symbol(code, GDT_SIZE_LAST)) {
            size = true;
            ++row;
            continue;
        }
        if (framed && !characteristic(code)) continue;
        ++row;
        if (create_fcf_ug(slots, n, list->ids, at, &row, &j) < 0) {
            list->remove(at);
            return false;
        }
    }
    if (size) create_size_tolerance_ug(slots, n, list->ids, at);
    return true;
}

void write_listed(GCO_Data* slots, int n, Gdt_List* list)
{
    for (int at = 0; at < list->count;) {
        const int id = list->ids[at];
        const auto* dim = static_cast<const GCO_Dimension2*>(slots[id].entity);
        if (dim->dim_type == DIM2_GDT) {
            if (!write_gdt_texts(slots, n, list, at)) continue;
        } else if (dim->dim_type == DIM2_LINEAR || dim->dim_type == DIM2_RADIAL) {
            if (size_symbol(get_gdt_symbol_code(slots, id, 1), GDT_SIZE_LINEAR_LAST))
                create_size_tolerance_ug(slots, n, list->ids, at);
            else
                convert_gdt_relations_to_datums(slots, n, id);
        }
        ++at;
    }
    for (int at = 0; at < list->count; ++at) {
        const int id = list->ids[at];
        const auto* dim = static_cast<const GCO_Dimension2*>(slots[id].entity);
        if (dim->dim_type == DIM2_DATUM_FEATURE && slots[id].tg_id < 0)
            create_datum_identifier_ug(slots, n, id);
    }
}

} // namespace

int wr_true_GDT_UG(GCO_Data* slots, int num_slots, tag_t)
{
    UF_GDT_set_tolerancing_standard(GDT_TOLERANCING_STANDARD);
    UF_GDT_set_non_feature_edge_selection(GDT_NON_FEATURE_EDGE_SELECTION);
    Gdt_List list;
    if (!list.grow()) return memory_failure();
    if (slots == nullptr || num_slots <= 0) return 0;
    prepare_candidates(slots, num_slots);
    if (!collect(slots, num_slots, &list)) return memory_failure();
    if (list.count == 0) return 0;
    write_listed(slots, num_slots, &list);
    return 0;
}
