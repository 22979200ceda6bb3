/*
 * Takes child dittos out of details that also hold geometry and places them one level up, so that
 * their positions stay what they were. The walk goes from the top down: process_geometry_nodes
 * collects the child dittos of the detail a ditto places, settles the grandparent, has
 * lift_children rewrite the lists, then goes into the dittos the detail still holds. Slots are
 * named by index into the block's array, which grows when other instances need copies, so slots
 * are looked up again after a growth instead of being held by pointer. A slot's usage and the
 * member list holding it are changed together.
 */
#include "nx/write/driver/leaf_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/driver/subparts.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "runtime/messages.h"

// The scale is measured on the first row alone, so the split is exact only when the three rows of
// m are equally long. With m twice the identity and x = 3, T has 6 on its diagonal, s is 6, R is
// the identity and the determinant is 216. A negative x leaves its sign in s, not in R, because
// dividing by s cancels it.
void split_ditto_transform(const double m[12], double x, Transform4x3* t, double* s, Mat3* r,
                           double* determinant)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t->m[i][j] = m[3 * i + j] * x;
    // The offset is taken as it stands: x scales the rows only.
    for (int j = 0; j < 3; ++j) t->m[3][j] = m[9 + j];
    *s = x * std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    // A zero scale gives a zero R instead of a division by zero.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r->m[i][j] = *s != 0.0 ? m[3 * i + j] * x / *s : 0.0;
    triple_product(transform_mat3(*t), determinant);
}

int transform_object_ditto(GCO_Ditto** ditto, const Transform4x3& t, const Mat3& r, double s)
{
    return transform_ditto(ditto, t, r, s);
}

namespace {

// The most slots one block can hold.
constexpr long GCO_MAX_SLOTS = 0x7fffffffL;

// The test that must pass before an entity pointer is cast to its record type. The index is
// checked before the slot is read, and the header before its type.
bool holds(const GCO_Data* slots, int count, int id, int type)
{
    return id >= 0 && id < count && slots[id].he_id >= 0 && slots[id].header != nullptr &&
           slots[id].header->entity_type == type && slots[id].entity != nullptr;
}

// Gives null for an id that is not a usable detail, -1 included, so callers may pass the result of
// a failed search straight in.
GCO_Detail* detail_at(GCO_Data* slots, int count, int id)
{
    return holds(slots, count, id, GCO_DETAIL) ? static_cast<GCO_Detail*>(slots[id].entity)
                                               : nullptr;
}

GCO_Ditto* ditto_at(GCO_Data* slots, int count, int id)
{
    return holds(slots, count, id, GCO_DITTO) ? static_cast<GCO_Ditto*>(slots[id].entity) : nullptr;
}

// Dittos and details fall to the default, so a detail holding nothing but other instances does not
// count as having geometry.
bool is_geometry_type(int type)
{
    switch (type) {
    case GCO_POINT:
    case GCO_CONIC:
    case GCO_STRING:
    case GCO_PCURVE:
    case GCO_PSURFACE:
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION:
    case GCO_PLANE:
    case GCO_FACE:
    case GCO_BREP:
    case GCO_OPEN_SOLID:
    case GCO_FSOL:
    case GCO_PSOL:
    case GCO_CSOL: return true;
    default: return false;
    }
}

// Returns a copy of the list, so a caller can replace or free the detail's record while it is
// still looping over the old members. A null detail or an empty list gives an empty vector.
std::vector<int> members_of(const GCO_Detail* d)
{
    if (d == nullptr || d->ents == nullptr || d->num_ents <= 0) return {};
    return std::vector<int>(d->ents, d->ents + d->num_ents);
}

} // namespace

int detail_has_geometry(GCO_Data* slots, int count, int detail_id)
{
    for (int m : members_of(detail_at(slots, count, detail_id))) {
        if (m < 0 || m >= count || slots[m].header == nullptr) continue;
        if (!is_geometry_type(slots[m].header->entity_type)) continue;
        if (nx_write_environment.debug)
            print_debug_message("   <DIAGS> - detail %d has attached geometry\n", detail_id);
        return 1;
    }
    return 0;
}

// Searches the whole block and copies each detail's member list on the way, so the cost grows with
// the size of the block. If several details hold the id, the lowest slot wins.
int find_detail_of_member(GCO_Data* slots, int count, int gco_id)
{
    for (int i = 0; slots != nullptr && i < count; ++i)
        for (int m : members_of(detail_at(slots, count, i)))
            if (m == gco_id) return i;
    return -1;
}

int find_ditto_of_detail(GCO_Data* slots, int count, int detail_id)
{
    for (int i = 0; slots != nullptr && i < count; ++i) {
        const GCO_Ditto* d = ditto_at(slots, count, i);
        if (d != nullptr && d->detail_id == detail_id) return i;
    }
    return -1;
}

namespace {

// The detail's member list replaced by the ids (its allocated-size row kept true).
int set_members(GCO_Data* slots, int id, const std::vector<int>& ids)
{
    // The new record is made before the old one is freed, so a failed creation leaves the detail
    // as it was. After success, pointers to the old record are dead.
    GCO_Detail* fresh = create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(ids.size()), ids.data());
    if (fresh == nullptr) return -1;
    GCO_Detail* old = static_cast<GCO_Detail*>(slots[id].entity);
    free_detail(&old);
    slots[id].entity = fresh;
    int allocated = 0;
    get_num_alloc_attribute(slots, id, &allocated);
    // The row is rewritten only where the detail already has one with a positive size; a detail
    // without it does not gain one.
    if (allocated > 0) set_num_alloc_attribute(slots, id, fresh->num_ents);
    return 0;
}

// The slot must already be known to hold a detail, since the cast is not checked here. Both
// callers make sure of it, one through find_detail_of_member and one through detail_at. An id
// already in the list would be added a second time.
int append_member(GCO_Data* slots, int detail_id, int member)
{
    std::vector<int> ids = members_of(static_cast<const GCO_Detail*>(slots[detail_id].entity));
    ids.push_back(member);
    return set_members(slots, detail_id, ids);
}

// A ditto's placement as 12 values and its scale.
struct Placement {
    double m[12];
    double scale;
};

// Lays the matrix row by row into places 0 to 8 and the offset into 9 to 11, the order
// split_ditto_transform reads. Being a copy, it stays valid when the array grows or the ditto
// itself is moved.
Placement placement_of(const GCO_Ditto& d)
{
    Placement p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p.m[3 * i + j] = d.matrix.m[i][j];
    p.m[9] = d.offset.x;
    p.m[10] = d.offset.y;
    p.m[11] = d.offset.z;
    p.scale = d.scale;
    return p;
}

// Applies placement p on top of the one the ditto already has, so calling it twice moves the ditto
// twice. A failure is reported but does not stop the walk.
void move_ditto(GCO_Data* slots, int id, const Placement& p)
{
    Transform4x3 t;
    Mat3 r;
    double s = 1.0, determinant = 0.0;
    split_ditto_transform(p.m, p.scale, &t, &s, &r, &determinant);
    GCO_Ditto* d = static_cast<GCO_Ditto*>(slots[id].entity);
    const int status = transform_object_ditto(&d, t, r, s);
    if (status != 0) print_error_message("Error %d from transform_object_ditto\n", status);
}

// An unset, non-numeric, zero or negative setting gives 1. Larger values are cut to INT_MAX so
// that the cast to int keeps them.
int alloc_factor()
{
    const Nx_Env_Text& v = nx_write_environment.alloc_factor;
    if (!v.set) return 1;
    const long f = std::strtol(v.c_str(), nullptr, 10);
    return f < 1 ? 1 : static_cast<int>(std::min<long>(f, INT_MAX));
}

// Room for k more slots before the copies of one instance: 0, or -1 when the block cannot grow
// (a factor so large that the room asked passes the most slots a block holds among them).
int make_room(GCO_Block* block, int k, int factor)
{
    // With factor 4, 3 children, 100 slots used and 105 allocated, 112 are wanted and the block
    // grows by 7. A factor above 1 leaves spare room for the instances that follow, which saves
    // growing again for each.
    const long wanted = static_cast<long>(factor) * k + block->num_ents;
    if (block->max_ents >= wanted) return 0;
    print_warn_message("<WARNING> - attempting memory allocation for extra dittos\n");
    print_info_message("   No of allocated entities = %d\n", block->max_ents);
    print_info_message("   No of actual    entities = %d\n", block->num_ents);
    print_info_message("   No of dittos = %d\n", k);
    if (factor > 1) print_info_message("   User supplied allocation factor = %d\n", factor);
    const long more = wanted - block->max_ents;
    if (more > GCO_MAX_SLOTS || expand_gco_block(block, static_cast<int>(more)) != 0) {
        print_error_message("Fatal Error - Failure to allocate memory to copy dittos\n");
        print_screen_message("Fatal Error - Failure to allocate memory to copy dittos\n");
        return -1;
    }
    print_info_message("Success - memory allocation completed\n");
    return 0;
}

// A new slot copying the child ditto (ids, header, relations, attributes, record): its id, or -1.
int copy_child(GCO_Block* block, int child)
{
    // These references into the array hold only because nothing here grows the block.
    const GCO_Data& c = block->gco_data[child];
    GCO_Ditto* source = static_cast<GCO_Ditto*>(c.entity);
    GCO_Ditto* record = copy_ditto(&source);
    GCO_Header* header = copy_entity_header(&c.header);
    // Both copies are checked before a slot is taken, so a failure here leaves num_ents unchanged.
    if (record == nullptr || header == nullptr) {
        free_ditto(&record);
        free_entity_header(&header);
        return -1;
    }
    // There is no capacity check at this point: make_room must have run for the whole set of
    // children first.
    const int id = block->num_ents++;
    GCO_Data& s = block->gco_data[id];
    s.he_id = c.he_id;
    s.tg_id = c.tg_id;
    s.header = header;
    s.relations = c.relations != nullptr ? copy_relations(&c.relations) : nullptr;
    s.attributes = c.attributes != nullptr ? copy_attributes(&c.attributes) : nullptr;
    s.entity = record;
    return id;
}

// Step 3.3 for one other instance j of the detail: 0, or -1 when the block cannot grow.
int copy_children_for(GCO_Block* block, int j, const std::vector<int>& children, int factor)
{
    if (make_room(block, static_cast<int>(children.size()), factor) != 0) return -1;
    // Read after make_room, because growing the block can change the array.
    const Placement p = placement_of(*static_cast<const GCO_Ditto*>(block->gco_data[j].entity));
    const char usage_j = block->gco_data[j].header->usage;
    // A normal instance stands at top level and so do its copies. For a generated one, the copies
    // must join the detail that holds it.
    const int holder = usage_j == GCO_USAGE_NORMAL
                           ? -1
                           : find_detail_of_member(block->gco_data, block->num_ents, j);
    if (usage_j != GCO_USAGE_NORMAL && holder < 0)
        print_warn_message("   <Warning> - ditto %d is not referenced by any detail\n", j);
    for (int child : children) {
        const int copy = copy_child(block, child);
        if (copy < 0) return -1;
        move_ditto(block->gco_data, copy, p);
        GCO_Header* h = block->gco_data[copy].header;
        // The usage has to agree with the list: a copy held by a detail is generated, and
        // process_entity passes it over. If it could not be added, it is marked normal and stands
        // at top level.
        if (holder >= 0 && append_member(block->gco_data, holder, copy) == 0)
            h->usage = GCO_USAGE_GENERATOR;
        else
            h->usage = GCO_USAGE_NORMAL;
    }
    return 0;
}

// One level of the walk, kept as ids so that it survives a growth of the block. The slot count is
// frozen at entry to tell the original slots from copies appended later.
struct Node_Walk {
    GCO_Block* block;
    int grandparent;
    int parent;
    int detail;
    int n; // slot count at entry
};

// Step 2: the grandparent found through the detail holding a generated parent ditto.
int find_grandparent(const Node_Walk& w, int children)
{
    GCO_Data* slots = w.block->gco_data;
    // The search is needed only for a generated parent with children to lift and no grandparent
    // given; otherwise the value passed in stands.
    if (w.grandparent != -1 || slots[w.parent].header->usage != GCO_USAGE_GENERATOR ||
        children == 0)
        return w.grandparent;
    const int holder = find_detail_of_member(slots, w.n, w.parent);
    if (holder < 0) return -1;
    // Any ditto placing the holder would serve, since lift_children uses the grandparent only to
    // reach the detail it places.
    const int g = find_ditto_of_detail(slots, w.n, holder);
    if (nx_write_environment.debug) {
        print_debug_message("   <DIAGS> - detail (%d) has ditto (%d)\n", holder, g);
        print_debug_message("   <DIAGS> - gdit (%d) found for pdit (%d)\n", g, w.parent);
    }
    return g;
}

// Reads the block as it is now, so a call made after a lift sees the shortened list.
std::vector<int> child_dittos(const Node_Walk& w)
{
    std::vector<int> children;
    for (int m : members_of(detail_at(w.block->gco_data, w.block->num_ents, w.detail)))
        if (ditto_at(w.block->gco_data, w.block->num_ents, m) != nullptr) children.push_back(m);
    return children;
}

bool contains(const std::vector<int>& ids, int id)
{
    for (int i : ids)
        if (i == id) return true;
    return false;
}

// Step 3: the children taken up a level. 0, or -1 when the block cannot grow.
int lift_children(const Node_Walk& w, const std::vector<int>& children)
{
    GCO_Block* b = w.block;
    // Set before any change is made, so it stays set even if the lift fails part way.
    nx_write_run.leaf_geom_modified = 1;
    if (nx_write_environment.debug) {
        char* name = dup_tag_attribute(b->gco_data, w.detail);
        print_debug_message("\n   >>>> - Detail %s, id %d has geometry and children \n",
                            name != nullptr ? name : "", w.detail);
        gco_free(name);
        print_debug_message("             ndittos = %d\n", static_cast<int>(children.size()));
    }
    // What is left keeps its order. The child slots themselves stay in the block and serve the
    // parent instance; only other instances need copies. With 3 instances and 2 children, the 2
    // originals are moved and 4 copies are made.
    std::vector<int> rest;
    for (int m : members_of(detail_at(b->gco_data, b->num_ents, w.detail)))
        if (!contains(children, m)) rest.push_back(m);
    if (set_members(b->gco_data, w.detail, rest) != 0) return -1;
    const int factor = alloc_factor();
    // The bound is the count at entry, so copies appended by this loop are not taken for further
    // instances. A child that itself places this detail is passed over as well.
    for (int j = w.parent + 1; j < w.n; ++j) {
        const GCO_Ditto* d = ditto_at(b->gco_data, b->num_ents, j);
        if (d == nullptr || d->detail_id != w.detail || contains(children, j)) continue;
        if (copy_children_for(b, j, children, factor) != 0) return -1;
    }
    // The originals are moved only now, after the copies were taken from them. Moved earlier, they
    // would hand the parent's placement on to every copy, on top of the copy's own.
    const Placement p = placement_of(*static_cast<const GCO_Ditto*>(b->gco_data[w.parent].entity));
    for (int child : children) move_ditto(b->gco_data, child, p);
    if (b->gco_data[w.parent].header->usage == GCO_USAGE_NORMAL) {
        for (int child : children) b->gco_data[child].header->usage = GCO_USAGE_NORMAL;
        return 0;
    }
    // Entered with a generated parent only when its grandparent is known.
    const GCO_Ditto* g = ditto_at(b->gco_data, b->num_ents, w.grandparent);
    const int above = g != nullptr ? g->detail_id : -1;
    for (int child : children) {
        if (detail_at(b->gco_data, b->num_ents, above) != nullptr &&
            append_member(b->gco_data, above, child) == 0)
            continue;
        // No detail to take it: the child stands at top level rather than nowhere.
        print_warn_message("   <Warning> - ditto %d is not referenced by any detail\n", child);
        b->gco_data[child].header->usage = GCO_USAGE_NORMAL;
    }
    return 0;
}

} // namespace

namespace {

// The details the walk is inside: a detail reached again through its own dittos is not walked
// again, or the walk would never end.
std::vector<int>& details_on_walk()
{
    static std::vector<int> path;
    return path;
}

// The destructor takes the detail off the path on every way out, errors included. Copying is
// barred because a second destructor would take off an entry belonging to an outer level.
struct On_Walk {
    explicit On_Walk(int detail) { details_on_walk().push_back(detail); }
    ~On_Walk() { details_on_walk().pop_back(); }
    On_Walk(const On_Walk&) = delete;
    On_Walk& operator=(const On_Walk&) = delete;
};

} // namespace

// Gives 0 when there is nothing to do as well as on success, and -1 when a lift failed. The lift
// comes before the descent.
int process_geometry_nodes(int grandparent_ditto, int parent_ditto, GCO_Block* block)
{
    if (block == nullptr || block->gco_data == nullptr) return 0;
    const GCO_Ditto* pd = ditto_at(block->gco_data, block->num_ents, parent_ditto);
    if (pd == nullptr || detail_at(block->gco_data, block->num_ents, pd->detail_id) == nullptr)
        return 0;
    // If detail 5 holds ditto 9 and ditto 9 places detail 5, the call for ditto 9 finds 5 already
    // on the path and ends here with a warning.
    if (contains(details_on_walk(), pd->detail_id)) {
        print_warn_message("   <Warning> - detail %d is placed inside itself by ditto %d\n",
                           pd->detail_id, parent_ditto);
        return 0;
    }
    const On_Walk on_walk(pd->detail_id);
    Node_Walk w{block, grandparent_ditto, parent_ditto, pd->detail_id, block->num_ents};
    const std::vector<int> children = child_dittos(w);
    const int k = static_cast<int>(children.size());
    w.grandparent = find_grandparent(w, k);
    // A generated parent whose grandparent is unknown is left alone, since there is no detail
    // above to take its children.
    const bool placed =
        w.grandparent != -1 || block->gco_data[parent_ditto].header->usage == GCO_USAGE_NORMAL;
    const GCO_Detail* d = detail_at(block->gco_data, block->num_ents, w.detail);
    if (placed && d->num_ents > 0 && k > 0 &&
        detail_has_geometry(block->gco_data, block->num_ents, w.detail) == 1) {
        if (lift_children(w, children) != 0) return -1;
    }
    int result = 0;
    // The list is read again because a lift has just emptied it of the children. Each ditto found
    // is walked with this parent as its grandparent, and the first failure ends the loop.
    for (int m : child_dittos(w)) {
        result = process_geometry_nodes(parent_ditto, m, block);
        if (result != 0) {
            print_error_message("Error processing geometry nodes \n");
            break;
        }
    }
    return result;
}
