/*
 * Holds the objects and parts of a session in one store, keyed by tag, and keeps the links between
 * them consistent. Ordinary objects are listed in their part's objects in creation order; members,
 * frame matrices and a part's own coordinate system are in the store only, reached through their
 * owner. Deleting an object here mostly means changing its status, while remove_part erases the
 * entries themselves. attach_part gives a part its kernel partition and remove_part gives it back,
 * so both need a running kernel.
 */
#include "platform/nx/core/store.h"

#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_types.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace nx {
namespace {

// Tags start at a value of the process, so that a part reopened in another process does not
// get the tags it had by chance: tags never survive a session.
constexpr tag_t tag_spacing = 4096;
constexpr tag_t tag_starts = 1u << 16;

// Process 5000 starts at 1 + 5000 * 4096 = 20480001. The remainder keeps the highest start at
// 268431361, and the added 1 keeps the lowest above 0.
tag_t first_tag()
{
    const auto pid = static_cast<tag_t>(getpid());
    return 1 + (pid % tag_starts) * tag_spacing;
}

// 0 means no tag was given yet. It is not reset with a session, so a later session in the same
// process goes on from here.
tag_t next_free_tag = 0;

} // namespace

tag_t new_tag()
{
    if (next_free_tag == 0) next_free_tag = first_tag();
    // The highest value is never given out: the counter stops there, and each later call returns
    // NULL_TAG instead of wrapping round to tags in use.
    if (next_free_tag == std::numeric_limits<tag_t>::max()) return NULL_TAG;
    return next_free_tag++;
}

// Finds deleted and consumed objects too, as their entries stay in the store; use alive_object
// where those must not be seen.
Object* find_object(Store& store, tag_t tag)
{
    const auto it = store.objects.find(tag);
    return it == store.objects.end() ? nullptr : &it->second;
}

Object* alive_object(Store& store, tag_t tag)
{
    Object* object = find_object(store, tag);
    return object != nullptr && object->status == UF_OBJ_ALIVE ? object : nullptr;
}

// The matrix is not put into part.objects. Only owner.frame_matrix leads to it, and remove_part
// erases it through that tag.
Object* add_frame_matrix(Store& store, Object& owner, const double values[9])
{
    const tag_t tag = new_tag();
    if (tag == NULL_TAG) return nullptr;
    Object* m = &store.objects[tag];
    m->tag = tag;
    m->type = NX_matrix_type;
    m->subtype = NX_subtype_none;
    m->part = owner.part;
    // Drafting objects and datum planes share the frame matrices' id range: ids are unique in a
    // part.
    m->id = datum_plane_matrix_id(owner.id);
    m->order = SIZE_MAX; // in no creation order: never a cycle's start
    m->status = UF_OBJ_ALIVE;
    m->values.assign(values, values + 9);
    owner.frame_matrix = tag;
    return m;
}

// The pointer is into the list of parts, so it holds only until a part is added or removed.
Part* find_part(Store& store, tag_t tag)
{
    for (Part& part : store.parts)
        if (part.tag == tag && tag != NULL_TAG) return &part;
    return nullptr;
}

Part* find_part_by_name(Store& store, const std::string& file_name)
{
    for (Part& part : store.parts)
        if (part.file_name == file_name) return &part;
    // Full names are compared only after no part matched as written, so the plain spelling wins
    // and needs no look at the current folder.
    const std::string full = full_file_name(file_name);
    for (Part& part : store.parts)
        if (full_file_name(part.file_name) == full) return &part;
    return nullptr;
}

// Works on the text alone: "/a/b/../c.prt" becomes "/a/c.prt", the file need not exist and
// symbolic links are not followed. A relative name depends on the current folder at the time of
// the call.
std::string full_file_name(const std::string& name)
{
    // Joined to the current folder, an empty name would turn into that folder's path.
    if (name.empty()) return name;
    std::error_code error;
    std::filesystem::path path(name);
    if (path.is_relative()) {
        const std::filesystem::path here = std::filesystem::current_path(error);
        // Without a current folder the name comes back unchanged, still relative.
        if (error) return name;
        path = here / path;
    }
    return path.lexically_normal().string();
}

Part* find_part_by_identity(Store& store, const std::string& file_id)
{
    for (Part& part : store.parts)
        if (part.file_id == file_id) return &part;
    return nullptr;
}

namespace {

// A new object of the part with its tag and id; null when tags or ids run out.
Object* new_part_object(Store& store, Part& part, int type, int subtype)
{
    // Tested before a tag is taken, so a part out of ids uses up no tags and next_id cannot
    // overflow.
    if (part.next_id == std::numeric_limits<int>::max()) return nullptr;
    const tag_t tag = new_tag();
    if (tag == NULL_TAG) return nullptr;
    Object& object = store.objects[tag];
    object.tag = tag;
    object.type = type;
    object.subtype = subtype;
    object.part = part.tag;
    object.id = part.next_id++;
    return &object;
}

} // namespace

// Makes an ordinary object: listed in the part, and given the part's work layer and creation
// defaults for colour, font and width.
Object* add_object(Store& store, Part& part, int type, int subtype)
{
    Object* made = new_part_object(store, part, type, subtype);
    if (made == nullptr) return nullptr;
    Object& object = *made;
    const tag_t tag = object.tag;
    // The order is the object's index in part.objects, so it must be read before the push: with 3
    // objects there, the new one gets 3.
    object.order = part.objects.size();
    const Creation_Defaults& c = part.settings.creation;
    object.display.layer = part.settings.work_layer;
    object.display.color = c.color;
    object.display.font = c.font;
    object.display.width = creation_width(part, type, subtype);
    part.objects.push_back(tag);
    part.modified = true;
    // Counted before the stamp is taken, so the object carries the change it made. At count 7 a
    // new solid makes it 8 and is stamped 8; a view added next is stamped 8 as well.
    if (changes_the_model(type)) ++part.model_changes;
    object.model_stamp = part.model_changes;
    return &object;
}

// Makes an object that belongs to another one. It is left out of part.objects, gets no display
// defaults and does not raise model_changes.
Object* add_member_object(Store& store, Part& part, Object& owner, int type, int subtype)
{
    Object* made = new_part_object(store, part, type, subtype);
    if (made == nullptr) return nullptr;
    Object& object = *made;
    const tag_t tag = object.tag;
    object.order = SIZE_MAX; // in no creation order: never a cycle's start
    object.status = UF_OBJ_ALIVE;
    // The link back to the owner. keep_as_members takes an object with this set as already owned.
    object.table.note = owner.tag;
    owner.table.members.push_back(tag);
    part.modified = true;
    return &object;
}

namespace {

// Carries what the steps of building a table share. Once a member cannot be made, failed stays
// true and the loops below end.
struct Maker {
    Store& store;
    Part& part;
    Object* note;
    bool failed = false;

    Object* member(int subtype)
    {
        Object* o = add_member_object(store, part, *note, UF_tabular_note_type, subtype);
        failed = failed || o == nullptr;
        return o;
    }
};

void add_rows(Maker& m, const Nx_Tabular_Note_Spec& s)
{
    const Creation_Defaults& d = m.part.settings.creation;
    const UF_TABNOT_cfw_t default_cfw{d.color, d.font, d.width};
    // Places run on from the header rows into the body rows: with 1 header row and 3 body rows
    // they are 0, then 1, 2, 3. Columns count from 0 on their own.
    int place = 0;
    for (std::size_t i = 0; i < s.header_cells.size() && !m.failed; ++i)
        if (Object* r = m.member(UF_tabular_note_row_subtype)) {
            r->table.place = place++;
            // An empty list means the builder's height for every header row; otherwise it must
            // hold one height per header row. The lists of head settings work the same way.
            r->table.size =
                s.header_row_heights.empty() ? s.builder_row_height : s.header_row_heights[i];
            r->table.head_cfw = s.header_head_cfws.empty() ? default_cfw : s.header_head_cfws[i];
            m.note->table.header_rows.push_back(r->tag);
        }
    for (std::size_t i = 0; i < s.row_heights.size() && !m.failed; ++i)
        if (Object* r = m.member(UF_tabular_note_row_subtype)) {
            r->table.place = place++;
            r->table.size = s.row_heights[i];
            r->table.head_cfw = s.row_head_cfws.empty() ? default_cfw : s.row_head_cfws[i];
            m.note->table.rows.push_back(r->tag);
        }
    for (std::size_t j = 0; j < s.column_widths.size() && !m.failed; ++j)
        if (Object* k = m.member(UF_tabular_note_column_subtype)) {
            k->table.place = static_cast<int>(j);
            k->table.size = s.column_widths[j];
            m.note->table.columns.push_back(k->tag);
        }
}

// Turns the merge's indices into tags. They count body rows without the header, and must lie
// within the note's rows and columns, as nothing is checked here.
void merge_cell(const Tabular_Kept& note, const Nx_Tabular_Merge_Spec& g, Tabular_Kept* cell)
{
    cell->merge_row = note.rows[static_cast<std::size_t>(g.row)];
    cell->merge_column = note.columns[static_cast<std::size_t>(g.column)];
    cell->merge_end_row = note.rows[static_cast<std::size_t>(g.end_row)];
    cell->merge_end_column = note.columns[static_cast<std::size_t>(g.end_column)];
}

// The end row and end column belong to the merge: rows 1 to 2 cover two rows.
bool covers(const Nx_Tabular_Merge_Spec& m, int row, int column)
{
    return row >= m.row && row <= m.end_row && column >= m.column && column <= m.end_column;
}

// Makes the cells row by row, header first. The rows and columns must be there already, because
// each cell keeps their tags.
void add_cells(Maker& m, const Nx_Tabular_Note_Spec& s)
{
    const Tabular_Kept& t = m.note->table;
    const std::size_t header = t.header_rows.size();
    for (std::size_t r = 0; r < header + t.rows.size() && !m.failed; ++r)
        for (std::size_t j = 0; j < t.columns.size() && !m.failed; ++j) {
            // r counts all rows, while s.cells starts at the first body row: with 1 header row, r
            // = 2 reads s.cells[1]. Each row of the spec needs a cell for every column.
            const Nx_Tabular_Cell_Spec& spec =
                r < header ? s.header_cells[r][j] : s.cells[r - header][j];
            Object* cell = m.member(UF_tabular_note_cell_subtype);
            if (cell == nullptr) break;
            Tabular_Kept& k = cell->table;
            k.row = r < header ? t.header_rows[r] : t.rows[r - header];
            k.column = t.columns[j];
            k.text = spec.text;
            k.evaluated = spec.evaluated.empty() ? spec.text : spec.evaluated;
            k.cell_prefs = spec.prefs;
            // Header cells are never merged. Where two merges cover the same cell, the later one
            // in the list is kept.
            for (const Nx_Tabular_Merge_Spec& g : s.merges)
                if (r >= header && covers(g, static_cast<int>(r - header), static_cast<int>(j)))
                    merge_cell(t, g, &k);
            m.note->table.cells.push_back(cell->tag);
        }
}

} // namespace

// On false the members made so far stay with the note; delete_members can mark them deleted.
bool add_tabular_members(Store& store, Part& part, Object& note, const Nx_Tabular_Note_Spec& spec)
{
    Maker m{store, part, &note};
    add_rows(m, spec);
    if (!m.failed) add_cells(m, spec);
    return !m.failed;
}

// Only the status changes. The entries and the member list stay, so remove_part still finds and
// erases them.
void delete_members(Store& store, Object& owner)
{
    for (tag_t t : owner.table.members)
        if (Object* o = find_object(store, t)) o->status = NX_OBJ_DELETED;
}

// The component comes first, then for a sketch its reference, members and constraints. Objects
// that are not alive are left out, and none is listed twice.
std::vector<tag_t> component_family(Store& store, const Object& component)
{
    std::vector<tag_t> family = {component.tag};
    if (component.type != UF_sketch_type) return family;
    const auto take = [&](tag_t t) {
        if (alive_object(store, t) != nullptr &&
            std::find(family.begin(), family.end(), t) == family.end())
            family.push_back(t);
    };
    take(component.reference);
    for (tag_t t : component.sketch.members) take(t);
    for (tag_t t : component.sketch.constraints) take(t);
    return family;
}

void keep_as_members(Store& store, Part& part, Object& owner, const std::vector<tag_t>& objects)
{
    for (tag_t t : objects) {
        Object* o = find_object(store, t);
        // Objects already owned are skipped, so each has one owner and a tag given twice is added
        // once.
        if (o == nullptr || o->table.note != NULL_TAG) continue;
        o->table.note = owner.tag;
        o->order = SIZE_MAX; // in no creation order: never a cycle's start
        owner.table.members.push_back(t);
        std::erase(part.objects, t);
    }
    // Taking objects out shifts the ones behind them, and order must equal the index again: with
    // index 1 of 4 removed, the former 2 and 3 become 1 and 2.
    for (std::size_t i = 0; i < part.objects.size(); ++i)
        if (Object* o = find_object(store, part.objects[i])) o->order = i;
    part.type_index = Type_Index{};
    part.modified = true;
}

// Lets add_object give the copy its place in the part, overwrites everything with the source's
// values, then puts the new identity back. Layer and colour are therefore the source's, not the
// part's defaults.
Object* copy_into_part(Store& store, Part& part, const Object& source)
{
    const Object kept = source; // the source may move as the store grows
    Object* made = add_object(store, part, kept.type, kept.subtype);
    if (made == nullptr) return nullptr;
    const tag_t tag = made->tag;
    const int id = made->id;
    const std::size_t order = made->order;
    const unsigned long stamp = made->model_stamp;
    *made = kept;
    made->tag = tag;
    made->id = id;
    made->order = order;
    made->model_stamp = stamp;
    made->part = part.tag;
    made->status = UF_OBJ_ALIVE;
    // These tags name objects that belong to the source. If the copy kept them, removing its part
    // would erase them from under the source. Other tags, such as links and reference, are still
    // the source's afterwards.
    made->table = Tabular_Kept{};
    made->frame_matrix = NULL_TAG;
    made->scale_point = NULL_TAG;
    made->sheet_view = NULL_TAG;
    return made;
}

// The definition and its attributes all become members of the instance, so they go when it goes;
// the definition lists its attributes in the order given. On false, what was made so far stays.
bool add_product_definition(Store& store, Part& part, Object& instance,
                            const Product_Definition_Kept& definition,
                            const std::vector<Nx_Pd_Attribute_Spec>& attributes)
{
    Object* pd = add_member_object(store, part, instance, NX_product_definition_type, 0);
    if (pd == nullptr) return false;
    instance.gdt.product.product_definition = pd->tag;
    Product_Definition_Kept& kept = pd->gdt.product;
    kept.has_record = definition.has_record;
    kept.record = definition.record;
    kept.references = definition.references;
    for (const Nx_Pd_Attribute_Spec& a : attributes) {
        Object* attribute = add_member_object(store, part, instance, NX_product_attribute_type, 0);
        if (attribute == nullptr) return false;
        attribute->gdt.product.attribute = a;
        kept.attributes.push_back(attribute->tag);
    }
    return true;
}

// The most exact entry wins: type with subtype, then the type with NX_ANY_SUBTYPE, then the part's
// general width.
int creation_width(const Part& part, int type, int subtype)
{
    const auto& widths = part.settings.creation.widths;
    auto it = widths.find({type, subtype});
    if (it == widths.end()) it = widths.find({type, NX_ANY_SUBTYPE});
    return it == widths.end() ? part.settings.creation.width : it->second;
}

namespace {

// An object of the part kept out of its creation order: never cycled, saved or deleted. Its
// id below 0 is the same in every session, so its handle survives a reopen.
Object* add_own_object(Store& store, const Part& part, int type, int subtype, int id)
{
    const tag_t tag = new_tag();
    if (tag == NULL_TAG) return nullptr;
    Object& object = store.objects[tag];
    object.tag = tag;
    object.type = type;
    object.subtype = subtype;
    object.part = part.tag;
    object.id = id;
    return &object;
}

// Erasing a tag that is not in the store does nothing, so this also clears up when only the matrix
// was made.
void drop_own_objects(Store& store, Part& part)
{
    store.objects.erase(part.own_csys);
    store.objects.erase(part.own_matrix);
    part.own_csys = part.own_matrix = part.wcs = NULL_TAG;
}

} // namespace

// Gives the part its own matrix and coordinate system and a kernel partition, which is made
// current. Without a partition the two objects are dropped again.
int attach_part(Store& store, Part& part)
{
    Object* matrix = add_own_object(store, part, NX_matrix_type, NX_subtype_none, own_matrix_id);
    Object* csys = matrix == nullptr ? nullptr
                                     : add_own_object(store, part, UF_coordinate_system_type,
                                                      NX_csys_wcs_subtype, own_csys_id);
    // Noted before the coordinate system is checked, so that drop_own_objects can find the matrix
    // if the second object failed.
    if (matrix != nullptr) part.own_matrix = matrix->tag;
    if (csys == nullptr) return drop_own_objects(store, part), NX_status_tags_exhausted;
    matrix->values = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    csys->values = {0, 0, 0};
    csys->reference = matrix->tag;
    part.own_csys = csys->tag;
    // A WCS the part already has is left as it is.
    if (part.wcs == NULL_TAG) part.wcs = csys->tag;
    int partition = 0;
    if (kernel_create_partition(&partition) != 0 || kernel_set_current_partition(partition) != 0) {
        drop_own_objects(store, part);
        return NX_status_bad_partition;
    }
    part.partitions.push_back(partition);
    return 0;
}

Part* work_part(Store& store)
{
    return find_part(store, store.work_part);
}

// Raises the part's count but leaves the object's own model_stamp alone. An object whose part is
// not in the store is ignored.
void mark_modified(Store& store, const Object& object)
{
    Part* part = find_part(store, object.part);
    if (part == nullptr) return;
    part->modified = true;
    if (changes_the_model(object.type)) ++part->model_changes;
}

// Drawings, views, layouts and groups only arrange or show the model, so adding or changing them
// leaves model_changes as it was.
bool changes_the_model(int type)
{
    return type != UF_drawing_type && type != UF_view_type && type != NX_layout_type &&
           type != UF_group_type;
}

bool is_topology(const Object& object)
{
    return object.type == UF_solid_type &&
           (object.subtype == UF_solid_face_subtype || object.subtype == UF_solid_edge_subtype);
}

// Unlike alive_object, this also accepts a consumed face or edge.
Object* topology_as_made(Store& store, tag_t tag)
{
    Object* o = find_object(store, tag);
    const bool standing =
        o != nullptr && (o->status == UF_OBJ_ALIVE || o->status == NX_OBJ_CONSUMED);
    return standing && is_topology(*o) ? o : nullptr;
}

void delete_body_topology(Store& store, Object& body)
{
    for (tag_t t : body.links) {
        Object* o = find_object(store, t);
        // A body's links may hold other objects, or faces and edges that now belong to another
        // body; those keep their status.
        if (o == nullptr || !is_topology(*o) || o->body != body.tag) continue;
        o->status = NX_OBJ_DELETED;
        // With the status and the entity cleared, cached_object_of_entity no longer returns this
        // object for its old entity.
        o->kernel_entity = 0;
    }
    body.links.clear();
}

// An entry is a hint, checked at each lookup: the object must be alive and still stand for this
// entity. A body is matched by kernel_body, a face or edge by kernel_entity.
Object* cached_object_of_entity(Store& store, int entity)
{
    const auto it = store.entity_objects.find(entity);
    if (it == store.entity_objects.end()) return nullptr;
    Object* o = alive_object(store, it->second);
    const bool body = o != nullptr && o->type == UF_solid_type &&
                      o->subtype == UF_solid_body_subtype && o->kernel_body == entity;
    if (body || (o != nullptr && is_topology(*o) && o->kernel_entity == entity)) return o;
    // A stale entry is dropped at once, so the next lookup ends at the search above.
    store.entity_objects.erase(it);
    return nullptr;
}

void cache_object_of_entity(Store& store, int entity, tag_t object)
{
    store.entity_objects[entity] = object;
}

// Erases a part with everything reached through it, then its kernel partitions, then the part
// itself. An unknown tag does nothing.
void remove_part(Store& store, tag_t tag)
{
    Part* part = find_part(store, tag);
    if (part == nullptr) return;
    // The objects outside part.objects are found only through tags their owner holds, so each
    // owner is erased after them.
    for (tag_t t : part->objects) {
        if (const Object* o = find_object(store, t); o != nullptr && o->sheet_view != NULL_TAG)
            store.objects.erase(o->sheet_view); // never in its objects (never cycled)
        if (const Object* o = find_object(store, t); o != nullptr && o->frame_matrix != NULL_TAG)
            store.objects.erase(o->frame_matrix); // likewise
        if (const Object* o = find_object(store, t); o != nullptr && o->scale_point != NULL_TAG)
            store.objects.erase(o->scale_point); // likewise
        if (const Object* o = find_object(store, t); o != nullptr)
            for (tag_t m : std::vector<tag_t>(o->table.members)) {
                if (const Object* member = find_object(store, m);
                    member != nullptr && member->frame_matrix != NULL_TAG)
                    store.objects.erase(member->frame_matrix); // a component's, likewise
                store.objects.erase(m);
            }
        store.objects.erase(t);
    }
    store.objects.erase(part->root_occurrence); // never in its objects (never cycled)
    drop_own_objects(store, *part);
    // The kernel drops no current partition: the session's first becomes current again.
    int current = 0;
    // The current partition must be known before the deletions, since it may be one of this
    // part's.
    kernel_ask_current_partition(&current);
    for (int p : part->partitions)
        if (p == current) kernel_set_current_partition(store.base_partition);
    for (int p : part->partitions) kernel_delete_partition(p);
    store.objects.erase(tag);
    if (store.display_part == tag) store.display_part = NULL_TAG;
    if (store.work_part == tag) store.work_part = NULL_TAG;
    // Comes last because it ends the use of part: the index is worked out from the pointer, and
    // the parts behind it move up one place.
    store.parts.erase(store.parts.begin() + (part - store.parts.data()));
}

} // namespace nx
