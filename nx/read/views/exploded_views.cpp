#include "nx/read/views/exploded_views.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/messages.h"

namespace {

constexpr int E_ROWS = 4;
constexpr int PLACED_ROWS = 3; // rows 0 to 2: the rotation and the translation
constexpr int TRANSFORM_NUMBERS = 12;

using E_Matrix = double[E_ROWS][E_ROWS];

int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// The slot of the id when it lies in the block and holds a record of the type; else null.
const GCO_Data* typed_slot(const GCO_Block* block, int id, int type)
{
    if (id < 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    return s.header != nullptr && s.header->entity_type == type && s.entity != nullptr ? &s
                                                                                       : nullptr;
}

const char* view_name(const GCO_Block* block, int view_id)
{
    const GCO_Data* s = typed_slot(block, view_id, GCO_VIEW_3D);
    const char* name = s == nullptr ? nullptr : static_cast<const GCO_View3d*>(s->entity)->name;
    return name == nullptr ? "" : name;
}

// A ditto's component: with unique_occ its he_id is the part occurrence and its tg_id the
// negated instance; without, the other way round.
struct Ditto_Tags {
    tag_t instance = NULL_TAG;
    tag_t part_occ = NULL_TAG;
};

Ditto_Tags ditto_tags(const GCO_Data& slot)
{
    const tag_t he = static_cast<tag_t>(slot.he_id);
    const tag_t tg = static_cast<tag_t>(std::llabs(static_cast<long long>(slot.tg_id)));
    if (addin_options.assembly.unique_occ != 0) return {tg, he};
    return {he, tg};
}

Exploded_Ditto* table_entry(Exploded_Ditto_Table* table, int ditto_id)
{
    for (Exploded_Ditto& d : *table)
        if (d.gco_id == ditto_id) return &d;
    return nullptr;
}

Exploded_Ditto_Table build_ditto_table(const GCO_Block* block)
{
    Exploded_Ditto_Table table;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data* s = typed_slot(block, id, GCO_DITTO);
        if (s == nullptr || s->he_id <= 0) continue;
        Exploded_Ditto d;
        d.gco_id = id;
        if (char* name = dup_tag_attribute(block->gco_data, id); name != nullptr) {
            d.named = true;
            d.name = name;
            std::free(name);
        }
        table.push_back(d);
    }
    return table;
}

// The member ids of the ditto's detail that are dittos.
std::vector<int> child_dittos(const GCO_Block* block, int ditto_id)
{
    std::vector<int> children;
    const GCO_Data* ditto = typed_slot(block, ditto_id, GCO_DITTO);
    if (ditto == nullptr) return children;
    const int detail_id = static_cast<const GCO_Ditto*>(ditto->entity)->detail_id;
    const GCO_Data* detail = typed_slot(block, detail_id, GCO_DETAIL);
    if (detail == nullptr) return children;
    const auto* d = static_cast<const GCO_Detail*>(detail->entity);
    for (int i = 0; d->ents != nullptr && i < d->num_ents; ++i)
        if (typed_slot(block, d->ents[i], GCO_DITTO) != nullptr) children.push_back(d->ents[i]);
    return children;
}

int detail_of(const GCO_Block* block, int ditto_id)
{
    return static_cast<const GCO_Ditto*>(block->gco_data[ditto_id].entity)->detail_id;
}

bool erased_in_view(const GCO_Block* block, int view_id, int ditto_id)
{
    return is_ent_erased_in_view(block->gco_data[view_id].attributes, ditto_id) != 0;
}

// An instance to walk: not 0 and alive; its type asked as NX readers do before listing it.
bool instance_to_walk(tag_t instance)
{
    if (instance == NULL_TAG || UF_OBJ_ask_status(instance) != UF_OBJ_ALIVE) return false;
    int type = 0, subtype = 0;
    report_uf_failure("UF_OBJ_ask_type_and_subtype",
                      UF_OBJ_ask_type_and_subtype(instance, &type, &subtype));
    return true;
}

// Whether the occurrence NX lists for the instance is the ditto's own, alive part occurrence of
// that instance; the line of the one passed over otherwise.
bool occurrence_matches(tag_t occ, const Ditto_Tags& d)
{
    if (occ != d.part_occ) {
        print_debug_message("INFO : part occ %d (of inst %d) does not match gco (%d)\n",
                            tag_int(occ), tag_int(d.instance), tag_int(d.part_occ));
        return false;
    }
    if (UF_OBJ_ask_status(occ) != UF_OBJ_ALIVE) {
        print_debug_message("INFO : part occ %d (of inst %d) is NOT alive\n", tag_int(occ),
                            tag_int(d.instance));
        return false;
    }
    int type = 0, subtype = 0;
    report_uf_failure("UF_OBJ_ask_type_and_subtype",
                      UF_OBJ_ask_type_and_subtype(occ, &type, &subtype));
    if (type != UF_component_type && subtype != UF_part_occurrence_subtype) {
        print_debug_message("INFO :  part occ %d is type, stype (%d, %d)\n", tag_int(occ), type,
                            subtype);
        return false;
    }
    const tag_t inst = UF_ASSEM_ask_inst_of_part_occ(occ);
    if (inst != d.instance) {
        print_debug_message("INFO :  part occ %d has inst %d (%d)\n", tag_int(occ), tag_int(inst),
                            tag_int(d.instance));
        return false;
    }
    return true;
}

// The ditto's part occurrence among those NX lists for its instance below the parent (NULL_TAG:
// in every tree); NULL_TAG when none matches. The list is given back.
tag_t matching_occurrence(const Ditto_Tags& d, tag_t parent)
{
    tag_t* occs = nullptr;
    const int count = UF_ASSEM_ask_part_occs_of_inst(parent, d.instance, &occs);
    tag_t found = NULL_TAG;
    for (int i = 0; i < count && occs != nullptr && found == NULL_TAG; ++i)
        if (occurrence_matches(occs[i], d)) found = occs[i];
    if (occs != nullptr) UF_free(occs);
    return found;
}

// A fragment of a trace line: the first starts the line on the debug channel, the others go on.
void trace_piece(bool* started, const char* format, const char* text)
{
    if (*started)
        print_message_continuation(format, text);
    else
        print_debug_message(format, text);
    *started = true;
}

// Rows 0 to 2 of the matrix, then the 12 numbers: columns 0 to 2 of rows 0 to 2, then the
// translation (column 3).
void print_transform(const E_Matrix& e, double tra[TRANSFORM_NUMBERS])
{
    for (int r = 0; r < PLACED_ROWS; ++r)
        print_message_continuation("  %f  %f  %f  %f\n", e[r][0], e[r][1], e[r][2], e[r][3]);
    for (int c = 0; c < E_ROWS; ++c)
        for (int r = 0; r < PLACED_ROWS; ++r) tra[c * PLACED_ROWS + r] = e[r][c];
    print_debug_message("INFO : tra[12] :-\n");
    for (int line = 0; line < E_ROWS; ++line)
        print_message_continuation("%f %f %f\n", tra[line * 3], tra[line * 3 + 1],
                                   tra[line * 3 + 2]);
}

int ask_position(tag_t explosion, tag_t part_occ, E_Matrix& e)
{
    return report_uf_failure("UF_ASSEM_ask_comp_position",
                             UF_ASSEM_ask_comp_position(explosion, part_occ, e));
}

// Steps of a child ditto without children of its own: its part occurrence found as NX lists
// them, then its row from the matrix as NX gives it.
int childless_child_row(GCO_Block* block, int view_id, int ditto_id, tag_t explosion,
                        Exploded_Ditto* entry)
{
    const Ditto_Tags d = ditto_tags(block->gco_data[ditto_id]);
    if (!instance_to_walk(d.instance)) return 0;
    const tag_t occ = matching_occurrence(d, NULL_TAG);
    if (occ == NULL_TAG) return 0;
    bool started = false;
    if (entry->named) trace_piece(&started, " '%s'", entry->name.c_str());
    if (entry->done != 0 || erased_in_view(block, view_id, ditto_id)) return 0;
    E_Matrix e = {};
    if (const int status = ask_position(explosion, occ, e); status != 0) return status;
    print_debug_message("Exploded (Abs) transform matrix (inst %d, part_occ %d",
                        tag_int(d.instance), tag_int(occ));
    if (entry->named) print_message_continuation(" '%s'", entry->name.c_str());
    print_message_continuation(" =\n");
    double tra[TRANSFORM_NUMBERS];
    print_transform(e, tra);
    entry->done = 1;
    add_exploded_attribute(block->gco_data, ditto_id, tra, view_name(block, view_id));
    print_debug_message("INFO : Exploded attr added on ditto id %d ", ditto_id);
    return 0;
}

// The dittos whose details are being walked, outermost first.
using Ditto_Path = std::vector<int>;

// A child ditto and its own children, depth first. A ditto already on the path (a detail that
// places itself) would walk forever: it is passed over.
int child_explosion(GCO_Block* block, int view_id, int ditto_id, tag_t explosion,
                    Exploded_Ditto_Table* table, Ditto_Path* path)
{
    if (std::find(path->begin(), path->end(), ditto_id) != path->end()) {
        print_error_message("ERROR: ditto %d places a detail that holds it - not exploded\n",
                            ditto_id);
        return 0;
    }
    int status = 0;
    const std::vector<int> children = child_dittos(block, ditto_id);
    path->push_back(ditto_id);
    for (int child : children)
        if (const int s = child_explosion(block, view_id, child, explosion, table, path); s != 0)
            status = s;
    path->pop_back();
    if (!children.empty()) {
        print_debug_message("WARN : DETAIL WITH ZID ID %d HAS %d CHILD DITTOS\n",
                            detail_of(block, ditto_id), static_cast<int>(children.size()));
        return status;
    }
    Exploded_Ditto* entry = table_entry(table, ditto_id);
    if (entry == nullptr) return status;
    return childless_child_row(block, view_id, ditto_id, explosion, entry);
}

// Steps i to iv of a top-level ditto whose part occurrence matched: its children, then its own
// row (a ditto with children only when its occurrence is moved). The last query's status.
int matched_ditto_rows(GCO_Block* block, int view_id, Exploded_Ditto* entry, tag_t explosion,
                       tag_t occ, Exploded_Ditto_Table* table)
{
    bool started = false;
    if (entry->named) trace_piece(&started, " '%s'", entry->name.c_str());
    trace_piece(&started, " in view '%s'\n", view_name(block, view_id));
    int status = 0;
    const std::vector<int> children = child_dittos(block, entry->gco_id);
    Ditto_Path path = {entry->gco_id};
    for (int child : children)
        if (const int s = child_explosion(block, view_id, child, explosion, table, &path); s != 0)
            status = s;
    const char* name = entry->named ? entry->name.c_str() : nullptr;
    const bool erased = erased_in_view(block, view_id, entry->gco_id);
    if (!children.empty()) {
        print_debug_message("WARN : AND HAS %d CHILD DITTOS\n", static_cast<int>(children.size()));
    } else if (entry->done == 0 && !erased) {
        status = add_exploded_ditto_transform(block, view_id, entry->gco_id, explosion, name, occ);
        if (status == 0) entry->done = 1;
    }
    const bool moved = is_moved_in_explosion(explosion, occ) == 1;
    if (moved && entry->done == 0 && !erased) {
        status = add_exploded_ditto_transform(block, view_id, entry->gco_id, explosion, name, occ);
        if (status == 0) entry->done = 1;
    }
    return status;
}

// The root part occurrence of the explosion's assembly; NULL_TAG when NX cannot say.
tag_t explosion_root(tag_t explosion)
{
    tag_t part = NULL_TAG;
    if (report_uf_failure("UF_OBJ_ask_owning_part", UF_OBJ_ask_owning_part(explosion, &part)) != 0)
        return NULL_TAG;
    return UF_ASSEM_ask_root_part_occ(part);
}

// One exploded view: its "VIEW_TYPE" row, then each ditto of the table as NX lists its
// instance's part occurrences. A top-level ditto is matched among the occurrences right below
// the assembly's root, so that a child ditto is reached through its parent's detail alone (and
// takes NX's matrix as given) whatever the order of their slots.
int explode_view(GCO_Block* block, int view_id, tag_t explosion, Exploded_Ditto_Table* table)
{
    const tag_t root = explosion_root(explosion);
    print_debug_message("INFO : View (tag %d) '%s' gco id %d is exploded\n",
                        block->gco_data[view_id].he_id, view_name(block, view_id), view_id);
    add_named_text_attribute(block->gco_data, view_id, NX_ATTR_VIEW_TYPE_CODE,
                             NX_ATTR_VIEW_TYPE_NAME, NX_VIEW_TYPE_EXPLODED);
    int status = 0;
    for (size_t i = 0; i < table->size(); ++i) {
        // A child step may reach entries of the table: take the entry afresh each time.
        const Ditto_Tags d = ditto_tags(block->gco_data[(*table)[i].gco_id]);
        if (!instance_to_walk(d.instance)) continue;
        const tag_t occ = matching_occurrence(d, root);
        if (occ == NULL_TAG) continue;
        if (const int s = matched_ditto_rows(block, view_id, &(*table)[i], explosion, occ, table);
            s != 0)
            status = s;
    }
    for (Exploded_Ditto& d : *table) d.done = 0;
    return status;
}

} // namespace

int process_exploded_views(GCO_Block* block, int first_view)
{
    if (block == nullptr || block->gco_data == nullptr) return 0;
    Exploded_Ditto_Table table;
    try {
        table = build_ditto_table(block);
    } catch (const std::bad_alloc&) {
        print_error_message("Error: no memory for the ditto table of the exploded views\n");
        return -1;
    }
    if (table.empty()) return 0;
    print_debug_message("INFO : there are %d dittos\n", static_cast<int>(table.size()));
    int status = 0;
    for (int id = first_view < 0 ? 0 : first_view; id < block->num_ents; ++id) {
        const GCO_Data* view = typed_slot(block, id, GCO_VIEW_3D);
        if (view == nullptr) continue;
        tag_t explosion = NULL_TAG;
        status = report_uf_failure(
            "UF_ASSEM_ask_view_explosion",
            UF_ASSEM_ask_view_explosion(static_cast<tag_t>(view->he_id), &explosion));
        if (status != 0 || explosion == NULL_TAG) continue;
        if (const int s = explode_view(block, id, explosion, &table); s != 0) status = s;
    }
    return status;
}

int process_child_ditto_explosion(GCO_Block* block, int view_id, int ditto_id, tag_t explosion,
                                  Exploded_Ditto_Table* table)
{
    if (block == nullptr || table == nullptr || typed_slot(block, ditto_id, GCO_DITTO) == nullptr)
        return 0;
    Ditto_Path path;
    return child_explosion(block, view_id, ditto_id, explosion, table, &path);
}

int add_exploded_ditto_transform(GCO_Block* block, int view_id, int ditto_id, tag_t explosion,
                                 const char* name, tag_t part_occ)
{
    E_Matrix e = {};
    if (const int status = ask_position(explosion, part_occ, e); status != 0) return status;
    print_debug_message("Exploded (Abs) transform matrix (part_occ %d", tag_int(part_occ));
    if (name != nullptr) print_message_continuation(" '%s'", name);
    print_message_continuation(" =\n");
    if (e[3][3] != 1) {
        // No scale to take out of a zero: nothing sound to record.
        if (e[3][3] == 0) {
            print_error_message("ERROR: e_pos[3][3] is 0 for part_occ %d - no exploded attr\n",
                                tag_int(part_occ));
            return -1;
        }
        const double factor = 1 / e[3][3];
        print_debug_message("INFO : Values in e_pos matrix returned from "
                            "UF_ASSEM_ask_comp_position to be multiplied by %f \n",
                            factor);
        for (int r = 0; r < PLACED_ROWS; ++r)
            for (int c = 0; c < E_ROWS; ++c) e[r][c] *= factor;
    }
    double tra[TRANSFORM_NUMBERS];
    print_transform(e, tra);
    add_exploded_attribute(block->gco_data, ditto_id, tra, view_name(block, view_id));
    print_debug_message("INFO : Exploded attr added on ditto id %d \n", ditto_id);
    return 0;
}

int is_moved_in_explosion(tag_t explosion, tag_t part_occ)
{
    E_Matrix e = {};
    if (ask_position(explosion, part_occ, e) != 0) return 0;
    for (int r = 0; r < PLACED_ROWS; ++r) {
        for (int c = 0; c < PLACED_ROWS; ++c)
            if (e[r][c] != (r == c ? 1.0 : 0.0)) return 1;
        if (e[r][3] != 0) return 1;
    }
    return 0;
}
