// Bodies rebuilt or healed before they are read back: the texts of the kernel's problem states,
// healing with the consistency of the body reported before and after, and a body made again from
// a copy of its own topology graph.
#include <cstdio>
#include <set>
#include <vector>

#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/bodies/ps_bodies_internal.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_brep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int BREP_STATE_TEXT_FIRST = 209;
constexpr int BREP_STATE_TEXT_LAST = 229;
// The healing list names the states up to this code only.
constexpr int BREP_HEAL_STATE_TEXT_LAST = 225;
// The heal tolerance, in millimetres.
constexpr double BREP_HEAL_TOLERANCE_MM = 0.0095;

// Indexed by code - BREP_STATE_TEXT_FIRST; 226 has none.
constexpr const char* kStateTexts[] = {
    "Bad loop",
    "Dis-joint shell",
    "Non-manifold",
    "Topology error",
    "Unknown body fault",
    "Body inside out",
    "Self intersecting",
    "Degenerate geometry",
    "Invalid geometry",
    "Face-face inconsistency",
    "Uncategorisable face error",
    "Vertex not on curve (specify larger tol)",
    "Edge reversed",
    "Vertex not on surface (specify larger tol)",
    "Edge not on surface (specify larger tol)",
    "Loop inconsistent",
    "not G1 continuous",
    "",
    "required tolerance exceeds user request",
    "Inconsistent geometry",
    "Geometry does not pass checks",
};
static_assert(sizeof kStateTexts / sizeof kStateTexts[0] ==
              BREP_STATE_TEXT_LAST - BREP_STATE_TEXT_FIRST + 1);

// The consistency of the body, each fault reported with NX's message for its code.
void report_consistency(tag_t body, const char* title, const Ps_Read_Settings& s)
{
    int count = 0;
    tag_t* objects = nullptr;
    int* codes = nullptr;
    const int status = UF_MODL_ask_body_consistency(body, &count, &objects, &codes);
    if (status != 0) {
        report_uf_failure("UF_BREP_ask_body_consistency", status);
    } else if (count > 0) {
        if (s.debug) print_debug_message("%s\n", title);
        for (int i = 0; i < count; ++i) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype);
            char text[96];
            std::snprintf(text, sizeof text, "  Tag %d, type %d, stype %d",
                          static_cast<int>(objects[i]), type, subtype);
            report_uf_failure(text, codes[i]);
        }
    }
    UF_free(objects);
    UF_free(codes);
}

} // namespace

const char* brep_state_text(int code, Brep_State_List list)
{
    const int last = list == BREP_STATES_HEAL ? BREP_HEAL_STATE_TEXT_LAST : BREP_STATE_TEXT_LAST;
    if (code < BREP_STATE_TEXT_FIRST || code > last) return "";
    return kStateTexts[code - BREP_STATE_TEXT_FIRST];
}

void print_brep_states(int count, const UF_BREP_state_t* states, Brep_State_List list)
{
    for (int i = 0; i < count; ++i)
        print_info_message("INFO: state %d code %d (%s) is %s\n", i, states[i].code,
                           brep_state_text(states[i].code, list),
                           (states[i].flags & NX_HEAL_STATE_FIXED) != 0 ? "fixed" : "NOT fixed");
}

int heal_body_ug(tag_t body)
{
    const Ps_Read_Settings s = take_ps_read_settings();
    report_consistency(body, "INFO : consistency issues BEFORE healing", s);
    // A unit factor of 0 or below is no unit: the tolerance stays in millimetres.
    const double tolerance = BREP_HEAL_TOLERANCE_MM / (units_factor > 0 ? units_factor : 1.0);
    int count = 0;
    UF_BREP_state_t* states = nullptr;
    const int status = UF_BREP_heal_body(body, NX_HEAL_OPTION_ALL, tolerance, &count, &states);
    if (status == 0) {
        print_info_message("INFO : UF_BREP_heal_body returns %d problem states\n", count);
        print_brep_states(count, states, BREP_STATES_HEAL);
    } else {
        report_uf_failure("UF_BREP_heal_body", status);
    }
    UF_free(states);
    report_consistency(body, "INFO : consistency issues AFTER healing", s);
    return status;
}

namespace {

// Links a copy into its parent's child slot with the source slot's orientation.
void link_copy(const UF_BREP_topology_t* source_parent, int child_index,
               UF_BREP_topology_t* parent_copy, UF_BREP_topology_t* copy)
{
    if (source_parent == nullptr || parent_copy == nullptr || child_index < 0 ||
        child_index >= parent_copy->num_children || child_index >= source_parent->num_children)
        return;
    parent_copy->children[child_index].child = copy;
    parent_copy->children[child_index].orientation =
        source_parent->children[child_index].orientation;
}

bool carries_geometry(int kind)
{
    return kind == NX_BREP_KIND_FACE || kind == NX_BREP_KIND_EDGE || kind == NX_BREP_KIND_VERTEX;
}

// The source's geometry asked, attached to the copy and freed.
void copy_geometry(const UF_BREP_topology_t* source, UF_BREP_topology_t* copy)
{
    UF_BREP_geometry_t* geometry = nullptr;
    if (report_uf_failure("UF_BREP_ask_geometry", UF_BREP_ask_geometry(source, &geometry)) != 0)
        return;
    report_uf_failure("UF_BREP_attach_geometry", UF_BREP_attach_geometry(copy, geometry));
    report_uf_failure("UF_BREP_free_geometry_data", UF_BREP_free_geometry_data(geometry));
}

// Every distinct node from the root down, the root first.
std::vector<UF_BREP_topology_t*> nodes_below(UF_BREP_topology_t* root)
{
    std::vector<UF_BREP_topology_t*> nodes{root};
    std::set<UF_BREP_topology_t*> seen{root};
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (int k = 0; k < nodes[i]->num_children && nodes[i]->children != nullptr; ++k)
            if (UF_BREP_topology_t* c = nodes[i]->children[k].child; c && seen.insert(c).second)
                nodes.push_back(c);
    return nodes;
}

int count_faces(UF_BREP_topology_t* root)
{
    int faces = 0;
    for (const UF_BREP_topology_t* n : nodes_below(root)) faces += n->type == NX_BREP_KIND_FACE;
    return faces;
}

void free_copy(UF_BREP_topology_t* copy)
{
    for (UF_BREP_topology_t* n : nodes_below(copy)) free_brep_copy_node(n);
}

// Where making the body starts: a sheet at its first face by first children, so long as that
// face is the sheet's only one (from a face the body is that face alone, and a sheet of more
// faces would lose the rest); otherwise the root.
UF_BREP_topology_t* make_body_start(UF_BREP_topology_t* copy, bool sheet)
{
    if (!sheet || count_faces(copy) != 1) return copy;
    UF_BREP_topology_t* node = copy;
    while (node->type != NX_BREP_KIND_FACE && node->num_children > 0 && node->children != nullptr &&
           node->children[0].child != nullptr)
        node = node->children[0].child;
    return node->type == NX_BREP_KIND_FACE ? node : copy;
}

// UF_BREP_validate_topology's states written out.
void validate_graph(const UF_BREP_topology_t* topology)
{
    int count = 0;
    UF_BREP_state_t* states = nullptr;
    const int status = UF_BREP_validate_topology(topology, &count, &states);
    if (status == 0) {
        print_info_message("INFO : UF_BREP_validate_topology returns %d problem states\n", count);
        print_brep_states(count, states, BREP_STATES_VALIDATE);
    } else {
        report_uf_failure("UF_BREP_validate_topology", status);
    }
    UF_free(states);
}

// UF_BREP_make_body from the start: the new body, or NULL_TAG; its states written out.
tag_t make_body_from(const UF_BREP_topology_t* start)
{
    tag_t made = NULL_TAG;
    int count = 0;
    UF_BREP_state_t* states = nullptr;
    const int status = UF_BREP_make_body(start, &made, &count, &states);
    report_uf_failure("UF_BREP_make_body", status);
    if (count > 0) {
        print_info_message("INFO : UF_BREP_make_body returns %d problem states\n", count);
        print_brep_states(count, states, BREP_STATES_MAKE_BODY);
    }
    UF_free(states);
    return status == 0 ? made : NULL_TAG;
}

// Whether the object is a solid or sheet body (a failing request: none).
bool is_body_object(tag_t body)
{
    int type = 0, subtype = 0;
    return UF_OBJ_ask_type_and_subtype(body, &type, &subtype) == 0 && type == UF_solid_type &&
           subtype == UF_solid_body_subtype;
}

} // namespace

void free_brep_copy_node(UF_BREP_topology_t* node)
{
    delete[] node->children;
    delete node;
}

void copy_brep_topology_ug(const UF_BREP_topology_t* source_parent, UF_BREP_topology_t* source,
                           int child_index, UF_BREP_topology_t* parent_copy,
                           UF_BREP_topology_t** copy)
{
    *copy = nullptr;
    if (source == nullptr) return;
    if (source->user_data != nullptr) {
        *copy = static_cast<UF_BREP_topology_t*>(source->user_data);
        link_copy(source_parent, child_index, parent_copy, *copy);
        return;
    }
    auto* node = new UF_BREP_topology_t{};
    node->type = source->type;
    node->tag = NULL_TAG;
    const int children =
        source->children != nullptr && source->num_children > 0 ? source->num_children : 0;
    node->num_children = children;
    node->children = children > 0 ? new UF_BREP_oriented_child_t[children]{} : nullptr;
    node->user_data = source->user_data;
    if (carries_geometry(node->type)) copy_geometry(source, node);
    source->user_data = node;
    link_copy(source_parent, child_index, parent_copy, node);
    *copy = node;
    for (int k = 0; k < children; ++k) {
        UF_BREP_topology_t* child = nullptr;
        copy_brep_topology_ug(source, source->children[k].child, k, node, &child);
    }
}

int regenerate_brep_ug(tag_t body, tag_t* new_body)
{
    if (new_body != nullptr) *new_body = NULL_TAG;
    if (!take_ps_read_settings().regenerate || !is_body_object(body)) return 0;
    int body_type = 0;
    report_uf_failure("UF_MODL_ask_body_type", UF_MODL_ask_body_type(body, &body_type));
    UF_BREP_topology_t* topology = nullptr;
    if (const int status = UF_BREP_ask_topology(body, &topology); status != 0) {
        print_info_message("INFO : Can't regenerate brep (Tag %d) toplogy processing error\n",
                           static_cast<int>(body));
        return status;
    }
    validate_graph(topology);
    UF_BREP_topology_t* copy = nullptr;
    copy_brep_topology_ug(nullptr, topology, 0, nullptr, &copy);
    const tag_t made = copy == nullptr
                           ? NULL_TAG
                           : make_body_from(make_body_start(copy, body_type == NX_BODY_TYPE_SHEET));
    report_uf_failure("UF_BREP_release_topology 1", UF_BREP_release_topology(topology, nullptr));
    // The copy is our own memory: when NX will not release it, it is freed here.
    if (copy != nullptr &&
        report_uf_failure("UF_BREP_release_topology 2",
                          UF_BREP_release_topology(copy, free_brep_copy_node)) != 0)
        free_copy(copy);
    if (made == NULL_TAG) {
        print_info_message("INFO : Error making brep from topology, reverting to original body\n");
        return 1;
    }
    print_info_message("INFO : Regenerated brep from topology OK\n");
    if (new_body != nullptr) *new_body = made;
    return 0;
}
