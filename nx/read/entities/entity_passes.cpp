// The passes of read_ug_gco after its loop, over the slots this read added: GD&T relations made
// gco ids, bodies a facetted solid replaces retired, PMI names, the part's 3D views, and the
// entity table.
#include <cstdio>

#include "gco/attributes/named_attributes_more.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/entities/pending_view_passes.h"
#include "nx/read/pmi/pmi_readers.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

bool live_slot_of_type(const GCO_Data& slot, int type_a, int type_b)
{
    // The he_id test comes with the header test because a retired entity can still have a header;
    // callers may use slot.header once this is true.
    return slot.he_id >= 0 && slot.header != nullptr &&
           (slot.header->entity_type == type_a || slot.header->entity_type == type_b);
}

bool is_brep(const GCO_Data& slot)
{
    return slot.header != nullptr &&
           (slot.header->entity_type == GCO_BREP || slot.header->entity_type == GCO_OPEN_SOLID);
}

// The lowest gco id below the counter whose he_id is the tag, or -1.
int lowest_id_of_tag(const Nx_Entity_Read* read, int tag)
{
    // Starts at 0 and not at first_id, so a relation can also point to an entity that was in the
    // slots before this read.
    for (int id = 0; id < *read->counter; ++id)
        if (read->slots[id].he_id == tag) return id;
    return -1;
}

// Replaces NX tags by gco ids in place: a value of 5012 becomes 7 when slot 7 is the lowest with
// he_id 5012. It must run once per relation, since a second run would look up the gco id as if it
// were a tag.
void resolve_relations_of(Nx_Entity_Read* read, GCO_Relations* relations)
{
    for (int k = 0; k < relations->count; ++k) {
        GCO_Relation& r = relations->entries[k];
        if (r.code != REL_APPLIES_TO && r.code != REL_DIRECTED_FACE) continue;
        const int id = lowest_id_of_tag(read, r.value);
        if (id >= 0) {
            r.value = id;
            continue;
        }
        // The value keeps its NX tag, the read is marked failed, and the remaining relations are
        // still resolved.
        print_error_message("Error - Cannot find GD+T Relationship - NX tag %d\n", r.value);
        run_status.read_status = RUN_STATUS_FAILED;
    }
}

// The first B-rep from the first gco id of the read whose he_id is the tag, or -1.
int brep_of_body(const Nx_Entity_Read* read, int tag)
{
    // Unlike lowest_id_of_tag, this looks only at slots of the current read, so a body from an
    // earlier one is not retired. The type test passes over other entities with the same he_id.
    for (int id = read->first_id; id < *read->counter; ++id)
        if (read->slots[id].he_id == tag && is_brep(read->slots[id])) return id;
    return -1;
}

// Expects a slot with a header, which live_slot_of_type has checked in the caller. A facet model
// with no solid tag, or whose body is not found, is left unchanged.
void retire_brep_of(Nx_Entity_Read* read, int fsol_id)
{
    GCO_Data& fsol = read->slots[fsol_id];
    print_debug_message("INFO : Fsol (%d) usage = %d\n", fsol_id, fsol.header->usage);
    int tag = 0;
    if (get_fsol_solid_tag(read->slots, fsol_id, &tag) != 1) return;
    const int brep = brep_of_body(read, tag);
    if (brep < 0) return;
    print_info_message("INFO : invalidating solid (gco id %d) associated to Fsol %d\n", brep,
                       fsol_id);
    // Has to precede clear_brep_he_ids, as it reads the body's he_id: a body with he_id 340 gives
    // the facet model tg_id -340.
    if (read->settings.read_groups) fsol.tg_id = -read->slots[brep].he_id;
    clear_brep_he_ids(read->slots, brep, *read->counter);
    // With its body retired, the facet model no longer serves another entity and stands for
    // itself.
    if (fsol.header->usage == 'g') fsol.header->usage = 'n';
}

// A row line of the table (a title and a count).
constexpr int NX_TABLE_LINE_SIZE = 64;

struct Table_Line {
    int row;
    const char* format;
};
// The order here is the order printed. Each format must take exactly one int, and its text with
// the number must fit NX_TABLE_LINE_SIZE or it is cut.
const Table_Line TABLE_LINES[] = {
    {ROW_POINTS, "  Points       - %d\n"},         {ROW_LINES, "  Lines        - %d\n"},
    {ROW_CIRCLES, "  Circles      - %d\n"},        {ROW_CONICS, "  Conics       - %d\n"},
    {ROW_SPLINES, "  Splines      - %d\n"},        {ROW_BSURFACES, "  B-surfaces   - %d\n"},
    {ROW_PLANES, "  Planes       - %d\n"},         {ROW_SOLIDS, "  Solids       - %d\n"},
    {ROW_FSOLS, "  Fsols        - %d\n"},          {ROW_DRAFT, "  Draft        - %d\n"},
    {ROW_DIMENSIONS, "  Dimensions   - %d\n"},     {ROW_COMPONENTS, "  Components   - %d\n"},
    {ROW_GDT_FEATURES, "  GDT Features   - %d\n"}, {ROW_COORD_SYS, "  Coord Sys    - %d\n"},
    {ROW_OTHERS, "  Others       - %d\n"},
};

// One line of the table on the screen and the read channel.
void table_text(const char* text)
{
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    print_screen_message("%s", text);
    print_read_message("%s", text);
}

} // namespace

// Runs after the loop because a dimension can refer to an object that is read later than itself;
// only then are all the he_ids there to be searched.
void resolve_gdt_relations(Nx_Entity_Read* read)
{
    for (int id = read->first_id; id < *read->counter; ++id) {
        GCO_Data& slot = read->slots[id];
        if (slot.he_id < 0 || slot.header == nullptr ||
            slot.header->entity_type != GCO_DIMENSION2 || slot.relations == nullptr)
            continue;
        resolve_relations_of(read, slot.relations);
    }
}

void retire_facetted_bodies(Nx_Entity_Read* read)
{
    const Nx_Entity_Settings& s = read->settings;
    // The rows count listed objects before they are filtered, so they can only rule the pass out;
    // the loop below still checks each slot.
    if (read->rows[ROW_FSOLS] <= 0 || read->rows[ROW_SOLIDS] <= 0) return;
    if (s.create_facet == 0 && s.read_facet == 0) return;
    if (s.facet_solid_read) return;
    for (int id = read->first_id; id < *read->counter; ++id)
        if (live_slot_of_type(read->slots[id], GCO_FSOL, GCO_FSOL2)) retire_brep_of(read, id);
}

void name_pmi_objects(Nx_Entity_Read* read)
{
    const Nx_Entity_Settings& s = read->settings;
    if (s.pmi_mode <= 0 || !s.read_names) return;
    if (read->rows[ROW_DRAFT] + read->rows[ROW_DIMENSIONS] <= 0) return;
    // Sorted in place, so the order of read->unread_pmi changes for later users too.
    if (read->num_unread_pmi > 0) sort_ints(read->unread_pmi, read->num_unread_pmi);
    print_debug_message("INFO : calling 'get_pmi_instance_names' for part '%s'\n", read->part_name);
    show_part_for_pmi(read);
    get_pmi_instance_names(read->slots, *read->counter, read->unread_pmi, read->num_unread_pmi);
}

void read_part_3d_views(Nx_Entity_Read* read)
{
    const Nx_Entity_Settings& s = read->settings;
    if (s.read_views <= 0 || !(read->top_part || s.read_assy_pmi)) return;
    const tag_t part = entity_read_part_tag(read);
    // Kept before the calls below, which get the counter itself. If it goes from 40 to 43, slots
    // 40 to 42 are the ones handled after them.
    const int view_start = *read->counter;
    // Views asked for and not read leave the model without them: the read is not complete.
    const int views = read_3d_views(part, read->slots, read->counter);
    // Called even when the views failed, and from first_id, so it covers the entities of the whole
    // read and not just the views.
    const int linked = check_view_dependent_pmi(part, read->slots, read->first_id, read->counter);
    // Marks the read as failed but does not return: slots that were added are still processed
    // below.
    if (views != 0 || linked != 0) {
        print_error_message("Error - the 3D views of part '%s' could not be read\n",
                            read->part_name);
        run_status.read_status = RUN_STATUS_FAILED;
    }
    // The steps below are for parts other than the top one, and only when slots were added.
    if (*read->counter <= view_start || read->top_part) return;
    process_3d_view_dep_ents(read->slots, view_start, *read->counter);
    if (!s.print_vismask) return;
    for (int id = view_start; id < *read->counter; ++id)
        if (read->slots[id].header != nullptr && read->slots[id].header->entity_type == GCO_VIEW_3D)
            print_view_visibility_bits_ug(read->slots, id);
}

void print_entity_table(const Nx_Entity_Read* read)
{
    if (!read->settings.list_entities) return;
    char line[NX_TABLE_LINE_SIZE];
    table_text(" \n");
    // The part name goes straight to both channels and not through line, whose fixed size would
    // cut a long one.
    print_screen_message(" List of entities in NX part (%s):-\n", read->part_name);
    print_read_message(" List of entities in NX part (%s):-\n", read->part_name);
    table_text(" +--------------------------+\n");
    for (const Table_Line& row : TABLE_LINES) {
        // Rows with nothing counted are left out, so a part without entities prints only the
        // frame.
        if (read->rows[row.row] <= 0) continue;
        std::snprintf(line, sizeof line, row.format, read->rows[row.row]);
        table_text(line);
    }
    table_text(" +--------------------------+\n");
    table_text(" \n");
}
