// The first circle of the suite, each step its own process: a CATIA V4 sample (points, a line, an
// arc, a spline, a B-rep cube, names, colours, layers and a ditto) written as an NX part by
// v4tohost, read back and written as CATIA V4 by hosttov4, and both models read by v4toneutral.
// The two neutral models are paired by kind and content (ids and order free): the same counts per
// kind, wireframe within 1e-9, the cube's faces, edges, vertices and volume, names, colours,
// layers and attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_kinds.h"
#include "gco/store/structure_records.h"
#include "gco/store/topology_records.h"
#include "parasolid/bodies/brep_body.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_solid_models.h"
#include "tests/support/catia4/catia4_solid_test_support.h"
#include "tools/kvn_compare/kvn_compare.h"

using host_models::Converter_Environment;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

constexpr double QUARTER_TURN = 1.5707963267948966;
constexpr double WIRE_TOLERANCE = 1e-9;
constexpr double SIDE = 10;

Catia4Entry shown(int type, int layer, int colour)
{
    Catia4Entry e = catia4_typed_entry(type);
    e.flags = 0x84; // shown, with its own attributes
    e.layer = layer;
    e.colour = colour;
    return e;
}

// Two named points, a line, a quarter circle on a hidden support plane, a cubic spline, each on a
// layer and in a colour of its own; a cube of side 10 at the origin; a ditto of a detail holding a
// point, moved by (100, 0, 0).
std::string write_sample(const Scratch& s, bool with_ditto)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    catia4_add_element(b, shown(1, 11, 3),
                       {{1, catia4_text("CORNER", f)}, {2, model_doubles({1, 2, 3}, f)}});
    catia4_add_element(b, shown(1, 12, 4),
                       {{1, catia4_text("TIP", f)}, {2, model_doubles({-4.5, 0.25, 7}, f)}});
    catia4_add_element(b, shown(2, 13, 2),
                       {{3, model_doubles({0, 10}, f)}, {2, model_doubles({1, 0, 0, 0, 5, 0}, f)}});
    const uint32_t plane = catia4_add_element(b, catia4_typed_entry(4),
                                              {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, f)}});
    Catia4Entry conic = shown(3, 14, 3);
    conic.links = {0, 0, 0, 0, catia4_entry_of(b, plane)}; // link 14: the support plane
    catia4_add_element(
        b, conic, {{2, model_doubles({0, 1, 2, 5, 0, 0, QUARTER_TURN}, f)}, {3, Bytes(24, 0)}});
    catia4_add_element(
        b, shown(3, 15, 4),
        {{3, catia4_curve_limits(1, 1, 0.0, 1.0, f)},
         {2, catia4_curve_segments({{{0, 30, 0, 0}, {0, 0, 30, 0}, {0, 0, 0, 10}}}, f)}});
    Brep_Model m(b);
    const std::vector<uint32_t> faces = cube_faces(m, SIDE);
    constexpr int VOLUME = 7;
    catia4_add_owner(b, VOLUME, 0, faces,
                     {{59, catia4_volume_faces({static_cast<int>(faces.size())},
                                               std::vector<int>(faces.size(), 1))}});
    if (with_ditto) {
        Catia4Ring detail = catia4_add_workspace(b);
        catia4_add_element_to(b, detail, shown(1, 16, 2), {{2, model_doubles({7, 8, 9}, f)}});
        catia4_add_ditto(b, nullptr, detail.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0});
    }
    const std::string path = s.path("sample.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b, "ROUND TRIP")}));
    return path;
}

struct Model {
    GCO_Block block{};
    bool read = false;
    explicit Model(const std::string& kvn) { read = get_gco(kvn.c_str(), &block) > 0; }
    ~Model() { free_gco_block(&block); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

int kind_of(const GCO_Data& d)
{
    return d.header != nullptr && d.entity != nullptr ? static_cast<int>(d.header->entity_type)
                                                      : static_cast<int>(GCO_EMPTY);
}

// The numbers of a wireframe record, in model units; empty for the other kinds.
std::vector<double> wire_numbers(const GCO_Data& d)
{
    std::vector<double> v;
    switch (kind_of(d)) {
    case GCO_POINT: {
        const auto* p = static_cast<const GCO_Point*>(d.entity);
        return {p->x, p->y, p->z};
    }
    case GCO_CONIC: {
        const auto* c = static_cast<const GCO_Conic*>(d.entity);
        v = {c->vertex.x, c->vertex.y, c->vertex.z,    c->theta,
             c->hmajor,   c->hminor,   c->start_angle, c->end_angle};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) v.push_back(c->orient.m[r][k]);
        return v;
    }
    case GCO_STRING: {
        const auto* s = static_cast<const GCO_String*>(d.entity);
        for (int i = 0; i < s->nsections; ++i)
            v.insert(v.end(), s->sections[i].points,
                     s->sections[i].points + 3 * s->sections[i].npts);
        return v;
    }
    case GCO_PCURVE: {
        // Poles (x, y, z, w) relative to the curve's origin: in model coordinates here.
        const auto* p = static_cast<const GCO_Pcurve*>(d.entity);
        v = {static_cast<double>(p->degree), static_cast<double>(p->npoints)};
        for (int k = 0; k < p->npoints; ++k) {
            const double* pole = p->points + 4 * k;
            v.insert(v.end(), {pole[0] + p->origin.x, pole[1] + p->origin.y, pole[2] + p->origin.z,
                               pole[3]});
        }
        return v;
    }
    case GCO_DITTO: {
        // The placement: scale, matrix by rows, offset.
        const auto* t = static_cast<const GCO_Ditto*>(d.entity);
        v = {t->scale};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) v.push_back(t->matrix.m[r][k]);
        v.insert(v.end(), {t->offset.x, t->offset.y, t->offset.z});
        return v;
    }
    default: return v;
    }
}

bool close(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > WIRE_TOLERANCE) return false;
    return true;
}

// An attribute row as text (code, name, values), for comparison.
std::string row_text(const GCO_Attribute& r)
{
    std::ostringstream o;
    o << r.code << " " << (r.name ? r.name : "") << " " << r.value_type << ":";
    for (int k = 0; k < r.nvalues; ++k) switch (r.value_type) {
        case 'd': o << " " << r.values[k].d; break;
        case 'f': o << " " << r.values[k].f; break;
        case 'i': o << " " << r.values[k].i; break;
        case 's': o << " " << r.values[k].s; break;
        case 'c': o << " " << static_cast<int>(r.values[k].c); break;
        case 't': o << " " << (r.values[k].t ? r.values[k].t : ""); break;
        default: o << " ?"; break;
        }
    return o.str();
}

// The rows of a slot's attributes, sorted. A TAG that is an identifier the CATIA V4 writer
// generated ("*FAC1") is what a write and a read add of their own, and is left out.
std::vector<std::string> rows_of(const GCO_Data& d)
{
    std::vector<std::string> rows;
    if (d.attributes != nullptr)
        for (int k = 0; k < d.attributes->count; ++k) {
            const GCO_Attribute& r = d.attributes->rows[k];
            const bool generated = r.code == GCO_ATTR_TAG_CODE && r.value_type == 't' &&
                                   r.nvalues == 1 && r.values[0].t != nullptr &&
                                   generated_identifier(r.values[0].t);
            if (!generated) rows.push_back(row_text(r));
        }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string join(const std::vector<std::string>& rows)
{
    std::string out;
    for (const std::string& r : rows) out += "[" + r + "] ";
    return out;
}

bool subordinate(const GCO_Data& d)
{
    return d.header != nullptr && d.header->usage == 'g';
}

// A line (a string of two points) and a pcurve that runs between the same ends, either way.
bool same_ends(const GCO_Data& line, const GCO_Data& curve)
{
    const std::vector<double> l = wire_numbers(line), c = wire_numbers(curve);
    if (l.size() != 6 || c.size() < 10) return false;
    const size_t last = c.size() - 4;
    const std::vector<double> ends = {c[2], c[3], c[4], c[last], c[last + 1], c[last + 2]};
    const std::vector<double> reversed = {ends[3], ends[4], ends[5], ends[0], ends[1], ends[2]};
    return close(l, ends) || close(l, reversed);
}

// Each slot of the first model paired with an unpaired slot of the second of the same kind whose
// wireframe numbers agree (the first such slot for the kinds without any); -1 for none. An edge's
// line may come back as a pcurve between the same ends: paired with it, and listed.
std::vector<int> pair_by_kind_and_content(const GCO_Block& a, const GCO_Block& b,
                                          std::vector<int>* lines_as_curves)
{
    std::vector<int> pair(static_cast<size_t>(a.num_ents), -1);
    std::vector<bool> used(static_cast<size_t>(b.num_ents), false);
    for (int i = 0; i < a.num_ents; ++i) {
        const int kind = kind_of(a.gco_data[i]);
        if (kind == GCO_EMPTY) continue;
        const std::vector<double> numbers = wire_numbers(a.gco_data[i]);
        for (int j = 0; j < b.num_ents && pair[i] < 0; ++j)
            if (!used[j] && kind_of(b.gco_data[j]) == kind &&
                close(numbers, wire_numbers(b.gco_data[j]))) {
                pair[i] = j;
                used[j] = true;
            }
    }
    for (int i = 0; i < a.num_ents; ++i) {
        if (pair[i] >= 0 || kind_of(a.gco_data[i]) != GCO_STRING || !subordinate(a.gco_data[i]))
            continue;
        for (int j = 0; j < b.num_ents && pair[i] < 0; ++j)
            if (!used[j] && kind_of(b.gco_data[j]) == GCO_PCURVE &&
                same_ends(a.gco_data[i], b.gco_data[j])) {
                pair[i] = j;
                used[j] = true;
                lines_as_curves->push_back(i);
            }
    }
    return pair;
}

// "kind count" per kind of the standalone (or the subordinate) slots.
std::string counts_per_kind(const GCO_Block& m, bool of_subordinates)
{
    std::map<std::string, int> counts;
    for (int i = 0; i < m.num_ents; ++i)
        if (kind_of(m.gco_data[i]) != GCO_EMPTY && subordinate(m.gco_data[i]) == of_subordinates)
            ++counts[gco_entity_type_name(kind_of(m.gco_data[i]))];
    std::string out;
    for (const auto& [kind, n] : counts) out += kind + " " + std::to_string(n) + ", ";
    return out;
}

// The differences of the paired slots: no partner, layer, visibility, attributes (the design
// entity's are the file's own: its name, size and times).
std::vector<std::string> slot_differences(const GCO_Block& a, const GCO_Block& b,
                                          const std::vector<int>& pair)
{
    std::vector<std::string> out;
    for (int i = 0; i < a.num_ents; ++i) {
        const GCO_Data& x = a.gco_data[i];
        const int kind = kind_of(x);
        if (kind == GCO_EMPTY) continue;
        const std::string what = std::string(subordinate(x) ? "subordinate " : "") +
                                 gco_entity_type_name(kind) + " " + std::to_string(i);
        if (pair[i] < 0) {
            out.push_back(what + ": no slot of its kind and content");
            continue;
        }
        const GCO_Data& y = b.gco_data[pair[i]];
        if (x.header->layer_number != y.header->layer_number)
            out.push_back(what + ": layer " + std::to_string(x.header->layer_number) + " became " +
                          std::to_string(y.header->layer_number));
        if (x.header->visible != y.header->visible) out.push_back(what + ": visibility changed");
        const std::vector<std::string> ra = rows_of(x), rb = rows_of(y);
        if (kind != GCO_DESIGN && ra != rb)
            out.push_back(what + ": attributes " + join(ra) + "became " + join(rb));
    }
    return out;
}

// The differences this round trip still has, each with what removes it; any other fails.
struct Known_Difference {
    const char* pattern; // the text a difference begins with and holds
    const char* reason;
};
const Known_Difference known_differences[] = {
    // NX has no layer 0: v4tohost puts the cube's topology on NX layer 256, which hosttov4 writes
    // as the last V4 layer.
    {"subordinate", "layer 0 became 254"},
    {"brep", "layer 0 became 254"},
    // The edge curves the read-back makes are marked as made by a CATIA read.
    {"subordinate string", "became [12407 CREATED t: CATIA READ]"},
    // The read leg gives the solid its visibility row.
    {"brep", "[2 ENT VIS ATTR i: -1 0 0 0 0 1 -1 -1]"},
    // The NX reader names an object without a name ENT<tag>, and use_tag writes it.
    {"", "[1001 TAG t: ENT"},
};

bool known(const std::string& difference)
{
    for (const Known_Difference& k : known_differences)
        if (difference.rfind(k.pattern, 0) == 0 && difference.find(k.reason) != std::string::npos)
            return true;
    return false;
}

// The volume of the model's B-rep solid, built by the brep builder here; -1 without one.
double brep_volume(GCO_Block* model)
{
    int body = 0;
    for (int id = 0; id < model->num_ents && body == 0; ++id)
        if (kind_of(model->gco_data[id]) == GCO_BREP) brep_solid_to_ps_body(model, id, &body);
    if (body == 0) return -1;
    const int option = KI_mass_centre;
    const double accuracy = 0.99;
    int amount = 0, mass = 0, centre = 0, inertia = 0, periphery = 0, ifail = 0, n = 1;
    MASSPR(&n, &body, &option, &accuracy, &amount, &mass, &centre, &inertia, &periphery, &ifail);
    double volume = -1;
    const int first = 1, one = 1;
    if (ifail == 0) GTRLLI(&amount, &first, &one, &volume, &ifail);
    for (int list : {amount, mass, centre, inertia, periphery, body})
        if (list != 0) DELENT(&list, &ifail);
    return volume;
}

struct Chain {
    int v4tohost = -1, hosttov4 = -1, first_read = -1, second_read = -1;
    std::string log;
};

Chain run_chain(const Scratch& s, bool with_ditto)
{
    Chain c;
    const std::string sample = write_sample(s, with_ditto);
    c.first_read = run_program(s, {sample, s.path("sample.kvn"), "ascii"}, s.path("p1.log")).code;
    {
        const Converter_Environment environment(s);
        c.v4tohost =
            run_program(s, {sample, s.path("sample.prt")}, s.path("p2.log"), V4TOHOST_PATH).code;
    }
    c.hosttov4 = run_program(s, {s.path("sample.prt"), s.path("back.model"), "ROUND TRIP"},
                             s.path("p3.log"), HOSTTOV4_PATH)
                     .code;
    c.second_read =
        run_program(s, {s.path("back.model"), s.path("back.kvn"), "ascii"}, s.path("p4.log")).code;
    for (const char* log : {"p1.log", "p2.log", "p3.log", "p4.log"})
        c.log += std::string("---- ") + log + "\n" + read_file(s.path(log));
    return c;
}

} // namespace

class RoundTrip : public testing::Test {
protected:
    void SetUp() override
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        ASSERT_EQ(nx_start(&options), 0);
    }
    void TearDown() override
    {
        if (nx_started()) nx_stop();
    }
};

TEST_F(RoundTrip, TheSampleComesBackThroughAnNxPart)
{
    Scratch s("hosttov4_round_trip");
    const Chain c = run_chain(s, false);
    ASSERT_EQ(c.first_read, 0) << c.log;
    ASSERT_EQ(c.v4tohost, 0) << c.log;
    ASSERT_EQ(c.hosttov4, 0) << c.log;
    ASSERT_EQ(c.second_read, 0) << c.log;
    Model first(s.path("sample.kvn")), back(s.path("back.kvn"));
    ASSERT_TRUE(first.read && back.read);
    EXPECT_EQ(counts_per_kind(back.block, false), counts_per_kind(first.block, false));
    EXPECT_EQ(counts_per_kind(first.block, false),
              "brep 1, conic 1, design 1, pcurve 1, point 2, string 1, ");
    // The cube: its faces, planes, edges and vertices; its 12 edge lines come back as pcurves.
    EXPECT_EQ(counts_per_kind(first.block, true),
              "edge 12, face 6, plane 6, string 12, vertex 8, ");
    EXPECT_EQ(counts_per_kind(back.block, true), "edge 12, face 6, pcurve 12, plane 6, vertex 8, ");
    const double volume = brep_volume(&first.block);
    EXPECT_NEAR(volume, SIDE * SIDE * SIDE * 1e-9, 1e-12) << "the kernel works in metres";
    EXPECT_NEAR(brep_volume(&back.block), volume, 1e-12);
    // Paired by kind and content: wireframe within 1e-9, names, colours, layers, attributes.
    std::vector<int> lines_as_curves;
    const std::vector<int> pair =
        pair_by_kind_and_content(first.block, back.block, &lines_as_curves);
    // The read-back gives a solid's edge curves as B-spline pcurves: the cube's 12 edge lines
    // come back as pcurves between the same corners.
    EXPECT_EQ(lines_as_curves.size(), 12u);
    std::string unknown, left;
    for (const std::string& d : slot_differences(first.block, back.block, pair))
        (known(d) ? left : unknown) += d + "\n";
    RecordProperty("differences_left", left);
    EXPECT_EQ(unknown, "");
}

// The ditto goes out as a component of a part of its own and comes back as a ditto of a detail
// holding the point, placed by (100, 0, 0).
TEST_F(RoundTrip, ADittoComesBackAsADittoOfItsDetail)
{
    Scratch s("hosttov4_round_trip_ditto");
    const Chain c = run_chain(s, true);
    ASSERT_EQ(c.first_read, 0) << c.log;
    ASSERT_EQ(c.v4tohost, 0) << c.log;
    ASSERT_EQ(c.hosttov4, 0) << c.log;
    ASSERT_EQ(c.second_read, 0) << c.log;
    Model first(s.path("sample.kvn")), back(s.path("back.kvn"));
    ASSERT_TRUE(first.read && back.read);
    EXPECT_EQ(counts_per_kind(back.block, false), counts_per_kind(first.block, false)) << c.log;
    const std::vector<double> placed = {1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
    std::vector<int> details;
    for (int i = 0; i < back.block.num_ents; ++i)
        if (kind_of(back.block.gco_data[i]) == GCO_DITTO) {
            EXPECT_TRUE(close(wire_numbers(back.block.gco_data[i]), placed));
            details.push_back(static_cast<const GCO_Ditto*>(back.block.gco_data[i].entity)->detail_id);
        }
    ASSERT_EQ(details.size(), 1u) << c.log;
    ASSERT_GE(details[0], 0);
    ASSERT_LT(details[0], back.block.num_ents);
    ASSERT_EQ(kind_of(back.block.gco_data[details[0]]), GCO_DETAIL);
    const auto* detail = static_cast<const GCO_Detail*>(back.block.gco_data[details[0]].entity);
    std::vector<double> members;
    for (int k = 0; k < detail->num_ents; ++k) {
        const int id = detail->ents[k];
        if (id >= 0 && id < back.block.num_ents && kind_of(back.block.gco_data[id]) == GCO_POINT) {
            const std::vector<double> p = wire_numbers(back.block.gco_data[id]);
            members.insert(members.end(), p.begin(), p.end());
        }
    }
    EXPECT_TRUE(close(members, {7, 8, 9})) << c.log;
}
