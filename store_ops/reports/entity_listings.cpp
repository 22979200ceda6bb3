/*
 * Breaks summary rows down into finer counts and writes them between box lines to the screen and
 * the list channel. Each public list function walks the ids gathered in Listing_Input, keeps those
 * of its own type and reads their records again from the block. The ids inside records are looked
 * up through record_of and type_of, which turn an unusable id into null or -1 so that a damaged
 * reference changes a count instead of stopping the listing. Solids are followed from shells to
 * faces, edges and vertices, while dittos are grouped by the detail they refer to and that
 * detail's members are counted by kind.
 */
#include "store_ops/reports/entity_listings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

namespace {

const char* const box_line = "      +----------------------------------+\n";

// Every listing line goes to the screen and to the entity-list channel.
void out(const char* format, ...) QUILLON_PRINTF(1, 2);
void out(const char* format, ...)
{
    // The text is formatted once and then sent twice, because a va_list cannot be read a second
    // time without being restarted. A line longer than the buffer is cut by vsnprintf, which still
    // ends it with a null.
    char text[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text is passed as an argument, not as the format, so a percent sign in a detail
    // name is printed as it is.
    print_screen_message("%s", text);
    print_list_message("%s", text);
}

void count_line(const char* name, int n)
{
    out("                       %-14s%-8d\n", name, n);
}

// Gives the record of a slot, or null when the block is null, the id lies outside 0 to num_ents -
// 1, the slot has no header or its type differs. The type test is what justifies the cast of the
// untyped entity pointer, so T and type must belong together. The entity pointer itself may also
// be null, which is why callers test the result.
template <class T>
const T* record_of(GCO_Block* block, int id, int type)
{
    if (block == nullptr || id < 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<const T*>(s.entity);
}

// Returns -1 for an id that leads to no entity. Callers need no separate test, since -1 matches no
// case and ends in their catch-all count, such as Other Surfs for a face whose surface cannot be
// found.
int type_of(GCO_Block* block, int id)
{
    if (block == nullptr || id < 0 || id >= block->num_ents) return -1;
    const GCO_Data& s = block->gco_data[id];
    return s.header != nullptr ? s.header->entity_type : -1;
}

// Within one solid, planes, surfaces and others add up to faces. The curve counts need not add up
// to edges, because lines counts string sections and one edge may bring several.
struct Solid_Counts {
    int faces = 0, planes = 0, surfaces = 0, others = 0, edges = 0, curves = 0, lines = 0, arcs = 0,
        conics = 0, vertices = 0;
    void add(const Solid_Counts& o)
    {
        faces += o.faces, planes += o.planes, surfaces += o.surfaces, others += o.others;
        edges += o.edges, curves += o.curves, lines += o.lines, arcs += o.arcs;
        conics += o.conics, vertices += o.vertices;
    }
};

// Counts an edge, its curve and its end vertices once per solid, however many faces use them. For
// a cube, 6 faces with 4 edges each make 24 calls, but the two sets reduce them to 12 edges and 8
// vertices. The sets must therefore live as long as the walk over one solid and start empty for
// the next.
void count_solid_edge(GCO_Block* block, int edge_id, Solid_Counts* c, std::set<int>* edges,
                      std::set<int>* vertices, int model_vertices)
{
    if (!edges->insert(edge_id).second) return;
    c->edges += 1;
    const GCO_Edge* e = record_of<GCO_Edge>(block, edge_id, GCO_EDGE);
    // An edge whose record cannot be read has been counted as an edge by now, but adds no curve
    // and no vertices.
    if (e == nullptr) return;
    const int curve_type = type_of(block, e->curvid);
    if (curve_type == GCO_CONIC) {
        const GCO_Conic* k = record_of<GCO_Conic>(block, e->curvid, GCO_CONIC);
        (k != nullptr && k->type == 'a' ? c->arcs : c->conics) += 1;
    } else if (curve_type == GCO_STRING) {
        const GCO_String* s = record_of<GCO_String>(block, e->curvid, GCO_STRING);
        // A string adds one line per section, so an edge on a string of 3 sections adds 1 to edges
        // and 3 to lines.
        c->lines += s != nullptr ? s->nsections : 0;
    } else {
        // Besides other curve types this takes in an edge whose curve id leads to no entity.
        c->curves += 1;
    }
    // Without vertex entities in the model the count stays 0, and print_solid_counts then leaves
    // the Vertices line out.
    if (model_vertices <= 0) return;
    for (int end = 0; end < 2; ++end)
        if (vertices->insert(e->vertid[end]).second) c->vertices += 1;
}

// Takes the slot without the checks of record_of, because the same GCO_Brep layout is read for
// both closed and open solids. The id must therefore be a valid slot of one of these two types, as
// the type filter in list_solid_details ensures. A null record gives all zeros.
Solid_Counts count_solid(GCO_Block* block, int id, int model_vertices)
{
    Solid_Counts c;
    std::set<int> edges, vertices;
    const GCO_Data& s = block->gco_data[id];
    const GCO_Brep* b = static_cast<const GCO_Brep*>(s.entity);
    // faceid is one flat list over all shells, so this index runs on from shell to shell. With
    // nfaces of 6 and 2, the second shell starts at faceid[6]. It advances in the loop header, so
    // a face skipped by continue still uses up its place.
    int at = 0;
    for (int shell = 0; b != nullptr && shell < b->nshells; ++shell)
        for (int k = 0; k < b->nfaces[shell]; ++k, ++at) {
            const GCO_Face* f = record_of<GCO_Face>(block, b->faceid[at], GCO_FACE);
            if (f == nullptr) continue;
            c.faces += 1;
            const int surface = type_of(block, f->surfid);
            (surface == GCO_PLANE      ? c.planes
             : surface == GCO_PSURFACE ? c.surfaces
                                       : c.others) += 1;
            // edgeptr is flat over the domains in the same way: with nedges of 4 and 1, the second
            // domain's edge is edgeptr[4]. Entries of zero or less are passed over but still take
            // a position.
            for (int d = 0, e = 0; d < f->ndom; ++d)
                for (int n = 0; n < f->nedges[d]; ++n, ++e)
                    if (f->edgeptr[e] > 0)
                        count_solid_edge(block, f->edgeptr[e], &c, &edges, &vertices,
                                         model_vertices);
        }
    return c;
}

// Faces and Edges are printed even when zero, so an unreadable solid still shows a block; the
// other lines appear when there is something to count.
void print_solid_counts(const Solid_Counts& c)
{
    count_line("Faces", c.faces);
    if (c.planes > 0) count_line("Planes", c.planes);
    if (c.surfaces > 0) count_line("Surfaces", c.surfaces);
    if (c.others > 0) count_line("Other Surfs", c.others);
    count_line("Edges", c.edges);
    if (c.curves > 0) count_line("Curves", c.curves);
    if (c.lines > 0) count_line("Lines", c.lines);
    if (c.arcs > 0) count_line("Arcs", c.arcs);
    if (c.conics > 0) count_line("Conics", c.conics);
    if (c.vertices > 0) count_line("Vertices", c.vertices);
}

} // namespace

// The numbers in the headings follow the order of in.solids and are not gco ids. Each solid is
// counted with its own sets, so an edge or vertex shared by two solids counts in both and twice in
// the level 1 total.
void list_solid_details(GCO_Block* block, const Listing_Input& in, int type, int level)
{
    const bool open = type == GCO_OPEN_SOLID;
    out("%s", box_line);
    Solid_Counts total;
    int i = 0;
    for (const auto& [t, id] : in.solids) {
        if (t != type) continue;
        const Solid_Counts c = count_solid(block, id, in.vertices);
        ++i;
        if (level >= 2) {
            out(open ? "    Open solid (%d)   \n" : "        Bsolid (%d)   \n", i);
            print_solid_counts(c);
        }
        total.add(c);
    }
    if (level == 1) {
        if (i < 2)
            out("%s", open ? "    Open solid   \n" : "        Bsolid   \n");
        else
            out("%s", open ? "    Open solids  \n" : "        Bsolids  \n");
        print_solid_counts(total);
    }
    out("%s", box_line);
    out("\n");
}

void list_fsol_details(GCO_Block* block, const Listing_Input& in, int type, int level)
{
    // The two facet solids have different record types, so the flag must pick the matching type
    // for the lookup as well as the headings.
    const bool normals = type == GCO_FSOL2;
    out("%s", box_line);
    long long points = 0, facets = 0;
    int i = 0;
    for (const auto& [t, id] : in.solids) {
        if (t != type) continue;
        int np = 0, nf = 0;
        if (normals) {
            const GCO_Fsol2* f = record_of<GCO_Fsol2>(block, id, GCO_FSOL2);
            if (f) np = f->npts, nf = f->nfac;
        } else {
            const GCO_Fsol* f = record_of<GCO_Fsol>(block, id, GCO_FSOL);
            if (f) np = f->npts, nf = f->nfac;
        }
        // A solid whose record is missing still gets a number and a block, with zero vertices and
        // facets.
        ++i;
        if (level >= 2) {
            out(normals ? "        Fsolid2 (%d)   \n" : "        Fsolid (%d)   \n", i);
            count_line("Vertices", np);
            count_line("Facets", nf);
        }
        points += np, facets += nf;
    }
    if (level == 1) {
        out("%s", normals ? "        Fsolids2  \n" : "        Fsolids  \n");
        count_line("Vertices", static_cast<int>(points));
        count_line("Facets", static_cast<int>(facets));
    }
    out("%s", box_line);
    out("\n");
}

void list_primitive_details(GCO_Block* block, const Listing_Input& in)
{
    // Indexed by prim_type - 1, with the unknown name last; the order must follow the prim_type
    // codes, and KINDS must stay one less than the number of names.
    static const char* const names[] = {
        "Sphere",  "Ppiped", "Cylinder", "Cone",
        "Torus",   "Vase",   "Pipe",     "Prism",
        "Pyramid", "Plane",  "Close",    "Offset",
        "Project", "Volume", "Isol",     "<unknown primitive type>"};
    constexpr int KINDS = 15;
    int counts[KINDS + 1] = {};
    for (const auto& [t, id] : in.solids) {
        if (t != GCO_PSOL) continue;
        const GCO_Psol* p = record_of<GCO_Psol>(block, id, GCO_PSOL);
        const int kind = p != nullptr ? p->prim_type : 0;
        // Types 1 to 15 go to index 0 to 14 and everything else to 15: type 3 adds to counts[2],
        // Cylinder, while 0, 16 or a missing record adds to counts[15].
        counts[kind >= 1 && kind <= KINDS ? kind - 1 : KINDS] += 1;
    }
    out("%s", box_line);
    for (int k = 0; k <= KINDS; ++k)
        if (counts[k] > 0) out("        %-7d Primitives  -  Type '%s'\n", counts[k], names[k]);
    out("%s", box_line);
    out("\n");
}

void list_csg_details(GCO_Block* block, const Listing_Input& in, int level)
{
    std::vector<std::pair<int, int>> by_count; // operations, solids; in order of first appearance
    int solids = 0, operations = 0;
    for (const auto& [t, id] : in.solids) {
        if (t != GCO_CSOL) continue;
        const GCO_Csol* c = record_of<GCO_Csol>(block, id, GCO_CSOL);
        const int ops = c != nullptr ? c->num_ops : 0;
        ++solids, operations += ops;
        bool found = false;
        for (auto& e : by_count)
            if (e.first == ops) e.second += 1, found = true;
        if (!found) by_count.push_back({ops, 1});
    }
    if (level == 1) {
        out("        %-7d CSGsols  -  %-3d operations in total\n", solids, operations);
    } else {
        out("%s", box_line);
        // The groups are printed in reverse of their first appearance. Solids with 3, 5 and 3
        // operations, in list order, form the groups 3 (two solids) and 5 (one solid), and the 5
        // is printed first.
        for (auto it = by_count.rbegin(); it != by_count.rend(); ++it)
            out("        %-7d CSGsols  -  %-3d operations each\n", it->second, it->first);
    }
    out("%s", box_line);
    out("\n");
}

namespace {

// subordinate is a part of dittos, not an addition to it.
struct Detail_Entry {
    int detail_id;
    std::string name;
    int dittos = 0, subordinate = 0;
};

// Counts of a detail's members by kind, in print order.
enum Report_Kind {
    R_POINTS,
    R_ARCS,
    R_CONICS,
    R_CURVES,
    R_LINES,
    R_STRINGS,
    R_TEXTS,
    R_SURFACES,
    R_TCYLS,
    R_SREVS,
    R_RSURFS,
    R_DIMENSIONS,
    R_DRAWINGS,
    R_VIEWS,
    R_AXES,
    R_PLANES,
    R_VERTICES,
    R_EDGES,
    R_FACES,
    R_BSOLIDS,
    R_OPEN_SOLIDS,
    R_FSOLIDS,
    R_PRIMITIVES,
    R_CSG,
    R_CYLINDERS,
    R_CONES,
    R_SPHERES,
    R_TORI,
    R_DITTOS,
    R_SYMBOLS,
    R_XHATCH,
    R_KINDS
};
// Indexed by Report_Kind, so a new kind needs its name at the same position here.
const char* const report_names[R_KINDS] = {
    "Points",   "Arcs",       "Conics",   "Curves",    "Lines",      "Strings",  "Texts",
    "Surfaces", "Tcyls",      "Srevs",    "Rsurfs",    "Dimensions", "Drawings", "Views",
    "Axis",     "Planes",     "Vertices", "Edges",     "Faces",      "Bsolids",  "Open solids",
    "Fsolids",  "Primitives", "CSG",      "Cylinders", "Cones",      "Spheres",  "Torus",
    "Dittos",   "Symbols",    "X hatch"};

struct Entity_Report {
    int counts[R_KINDS] = {};
    std::vector<int> dittos;
};

// Types whose count follows from the entity type alone. Those that need a look at the record, or
// more than one count, are handled after this table in add_entity_to_report and must stay out of
// it, because a match here ends the search.
const std::pair<int, Report_Kind> plain_kinds[] = {
    {GCO_POINT, R_POINTS},
    {GCO_PCURVE, R_CURVES},
    {GCO_TEXT, R_TEXTS},
    {GCO_PSURFACE, R_SURFACES},
    {GCO_TCYLINDER, R_TCYLS},
    {GCO_SREVOLUTION, R_SREVS},
    {GCO_RSURFACE, R_RSURFS},
    {GCO_DIMENSION, R_DIMENSIONS},
    {GCO_DRAWING, R_DRAWINGS},
    {GCO_VIEW, R_VIEWS},
    {GCO_ESPACE, R_AXES},
    {GCO_PLANE, R_PLANES},
    {GCO_VERTEX, R_VERTICES},
    {GCO_EDGE, R_EDGES},
    {GCO_FACE, R_FACES},
    {GCO_BREP, R_BSOLIDS},
    {GCO_OPEN_SOLID, R_OPEN_SOLIDS},
    {GCO_FSOL, R_FSOLIDS},
    {GCO_PSOL, R_PRIMITIVES},
    {GCO_CSOL, R_CSG},
    {GCO_CYLINDER, R_CYLINDERS},
    {GCO_CONE, R_CONES},
    {GCO_SPHERE, R_SPHERES},
    {GCO_TORUS, R_TORI},
    {GCO_XHATCH, R_XHATCH},
};

void add_entity_to_report(GCO_Block* block, int id, Entity_Report* r)
{
    const int type = type_of(block, id);
    for (const auto& [t, kind] : plain_kinds)
        if (t == type) {
            r->counts[kind] += 1;
            return;
        }
    if (type == GCO_CONIC) {
        const GCO_Conic* c = record_of<GCO_Conic>(block, id, GCO_CONIC);
        r->counts[c != nullptr && c->type == 'a' ? R_ARCS : R_CONICS] += 1;
        // A conic counts twice, as an arc or conic and again as a curve, so the printed counts can
        // add up to more than the detail has members.
        r->counts[R_CURVES] += 1;
    } else if (type == GCO_STRING) {
        const GCO_String* s = record_of<GCO_String>(block, id, GCO_STRING);
        // A string of a single section with two points is a straight line; the section pointer is
        // tested before the section is read.
        const bool line = s && s->nsections == 1 && s->sections && s->sections[0].npts == 2;
        r->counts[line ? R_LINES : R_STRINGS] += 1;
    } else if (type == GCO_DITTO) {
        r->counts[R_DITTOS] += 1;
        r->dittos.push_back(id);
    } else if (type == GCO_DIMENSION2) {
        const GCO_Dimension2* d = record_of<GCO_Dimension2>(block, id, GCO_DIMENSION2);
        // Kinds 0 to 8 and 16 are dimensions, 9 and 10 texts. The -1 of a missing record falls
        // through to the symbols.
        const int k = d != nullptr ? d->dim_type : -1;
        r->counts[(k >= 0 && k <= 8) || k == 16 ? R_DIMENSIONS
                  : k == 9 || k == 10           ? R_TEXTS
                                                : R_SYMBOLS] += 1;
    }
}

// A detail id outside the block, or a slot that is no detail, has no members.
void add_group_members_to_report(GCO_Block* block, int detail_id, Entity_Report* r)
{
    // A member that is itself a ditto adds one to Dittos; the detail it refers to is not entered,
    // so nested details cannot lead to endless recursion.
    const GCO_Detail* d = record_of<GCO_Detail>(block, detail_id, GCO_DETAIL);
    for (int k = 0; d != nullptr && d->ents != nullptr && k < d->num_ents; ++k)
        add_entity_to_report(block, d->ents[k], r);
}

// The tag is an allocated copy owned by this function, so it is moved into a string and freed
// before returning. An id that is no detail, or a detail without a tag, gives a message and the
// name BLANK.
std::string detail_name(GCO_Block* block, int detail_id)
{
    char* tag = record_of<GCO_Detail>(block, detail_id, GCO_DETAIL) != nullptr
                    ? dup_tag_attribute(block->gco_data, detail_id)
                    : nullptr;
    if (tag == nullptr) {
        print_screen_message("Error getting gco detail name for gco id %d\n", detail_id);
        return "BLANK";
    }
    std::string name = tag;
    std::free(tag);
    return name;
}

} // namespace

void list_ditto_details(GCO_Block* block, const Listing_Input& in, int level)
{
    std::vector<Detail_Entry> entries; // the newest first
    bool any_subordinate = false;
    for (int id : in.dittos) {
        const GCO_Ditto* d = record_of<GCO_Ditto>(block, id, GCO_DITTO);
        if (d == nullptr) continue;
        // The header can be read without a test, because record_of has just succeeded for this id.
        const bool sub = block->gco_data[id].header->usage == 'g';
        any_subordinate = any_subordinate || sub;
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Detail_Entry& e) { return e.detail_id == d->detail_id; });
        if (it == entries.end()) {
            // New details go to the front, so dittos of details 7, 4 and 7 give the order 4, 7
            // with counts 1 and 2. The insertion invalidates the iterator, hence the new one taken
            // below. The name is looked up once per detail.
            entries.insert(entries.begin(),
                           Detail_Entry{d->detail_id, detail_name(block, d->detail_id)});
            it = entries.begin();
        }
        it->dittos += 1;
        it->subordinate += sub ? 1 : 0;
    }
    out("%s", box_line);
    for (const Detail_Entry& e : entries) {
        // One subordinate ditto anywhere switches the whole list to the wider form; rows without
        // any then get blanks in place of the bracketed count so that the names stay in line.
        if (!any_subordinate)
            out("        %-7d Dittos  -  Detail '%s'\n", e.dittos, e.name.c_str());
        else if (e.subordinate > 0)
            out("        %-7d (%-3d sub) Dittos  -  Detail '%s'\n", e.dittos, e.subordinate,
                e.name.c_str());
        else
            out("        %-7d           Dittos  -  Detail '%s'\n", e.dittos, e.name.c_str());
    }
    // Below level 2 the loop runs over an empty list, so the members are not listed.
    for (const Detail_Entry& e : level >= 2 ? entries : std::vector<Detail_Entry>{}) {
        out("\n          Detail '%s' -\n", e.name.c_str());
        Entity_Report r;
        add_group_members_to_report(block, e.detail_id, &r);
        for (int k = 0; k < R_KINDS; ++k)
            if (r.counts[k] > 0) out("            %-14s%-8d\n", report_names[k], r.counts[k]);
    }
    out("%s", box_line);
}
