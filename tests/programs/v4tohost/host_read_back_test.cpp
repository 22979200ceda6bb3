// End to end through the NX reader: a V4 model of a point, a line, a quarter circle, a half
// ellipse and a cubic curve, each on a layer and in a colour of its own, written into an NX part
// by v4tohost, reopened in this process (not the writer's) and read flat (noditto) by
// read_ug_part; what it reads is compared with what v4toneutral reads from the model: the same
// number of each neutral type, on the same layers, each with the same ends (1e-9) and the same
// colour as built, and each NX object's name read as its TAG. Solids the same way: the cube, and
// the block and the cylinder with their stored mass properties, read back with mprops as B-rep
// solids with the faces, edges and mass properties v4toneutral reads, and with create facets
// each also as a facetted solid tied to its B-rep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/driver/read_driver.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_solid_models.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

using host_models::Converter_Environment;
using host_models::write_cube_model;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

constexpr double PI = 3.141592653589793;

Catia4Entry shown(int type, int layer, int colour)
{
    Catia4Entry e = catia4_typed_entry(type);
    e.flags = 0x84; // shown, with its own attributes
    e.layer = layer;
    e.colour = colour;
    return e;
}

// The point (1, 2, 3) on layer 11; the line (0, 0, 0) - (10, 0, 0) on layer 15; a quarter circle
// of radius 5 about (1, 2, 0) on layer 12 and a half ellipse (a 5, eccentricity 0.6, so b 4)
// about (20, 0, 0) on layer 16, both on a hidden support plane z = 0; the cubic x = 30t,
// y = 30t^2, z = 10t^3 over [0, 1] on layer 13. Colour bytes 2, 3 and 4 name the model's fixed
// green, blue and yellow.
std::string write_model(const Scratch& s)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    catia4_add_element(b, shown(1, 11, 3), {{2, model_doubles({1, 2, 3}, f)}});
    catia4_add_element(b, shown(2, 15, 4),
                       {{3, model_doubles({0, 1}, f)}, {2, model_doubles({10, 0, 0, 0, 0, 0}, f)}});
    const uint32_t plane = catia4_add_element(b, catia4_typed_entry(4),
                                              {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, f)}});
    Catia4Entry arc = shown(3, 12, 4);
    arc.links = {0, 0, 0, 0, catia4_entry_of(b, plane)}; // link 14: the support plane
    catia4_add_element(b, arc,
                       {{2, model_doubles({0, 1, 2, 5, 0, 0, PI / 2}, f)}, {3, Bytes(24, 0)}});
    Catia4Entry ellipse = shown(3, 16, 2);
    ellipse.links = {0, 0, 0, 0, catia4_entry_of(b, plane)};
    catia4_add_element(b, ellipse,
                       {{2, model_doubles({0.6, 20, 0, 5, 0, 0, PI}, f)}, {3, Bytes(24, 0)}});
    catia4_add_element(
        b, shown(3, 13, 2),
        {{3, catia4_curve_limits(1, 1, 0.0, 1.0, f)},
         {2, catia4_curve_segments({{{0, 30, 0, 0}, {0, 0, 30, 0}, {0, 0, 0, 10}}}, f)}});
    const std::string path = s.path("wire.model");
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// One geometric entity as both reads give it: neutral type, layer, ends (a point twice) and the
// colour's RGB value (-1 when it has none).
struct Read_Entity {
    int type = 0, layer = 0;
    double ends[6] = {};
    int rgb = -1;
    std::string name;
};

std::vector<Read_Entity> geometry_of(GCO_Block& block)
{
    std::vector<Read_Entity> out;
    for (int id = 0; id < block.num_ents; ++id) {
        GCO_Data& slot = block.gco_data[id];
        if (slot.header == nullptr || slot.entity == nullptr) continue;
        const int type = slot.header->entity_type;
        if (type != GCO_POINT && type != GCO_CONIC && type != GCO_STRING && type != GCO_PCURVE)
            continue;
        Read_Entity e;
        e.type = type;
        e.layer = slot.header->layer_number;
        if (type == GCO_POINT) {
            const GCO_Point* p = static_cast<const GCO_Point*>(slot.entity);
            const double xyz[3] = {p->x, p->y, p->z};
            std::copy(xyz, xyz + 3, e.ends);
            std::copy(xyz, xyz + 3, e.ends + 3);
        } else {
            EXPECT_EQ(curve_end_points(block.gco_data, id, e.ends), 0) << id;
        }
        int first = 0, rgb = 0;
        if (get_colour_attribute(block.gco_data, id, &first, &rgb) == 0) e.rgb = rgb;
        int row = -1;
        if (find_attribute(block.gco_data, id, GCO_ATTR_TAG_CODE, &row) == 0)
            e.name = slot.attributes->rows[row].values[0].t;
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(),
              [](const Read_Entity& a, const Read_Entity& b) { return a.layer < b.layer; });
    return out;
}

void reset_reader()
{
    reset_addin_options();
    reset_catia4_driver_settings();
    reset_readback_settings();
    units_factor = 1.0;
    run_status = Run_Status{0, 0};
    read_nx_reader_environment();
    reset_nx_reader_state();
    reset_next_entity_cycle();
}

class V4tohostReadBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_reader();
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        ASSERT_EQ(nx_start(&options), 0);
    }
    void TearDown() override
    {
        free_gco_block(&nx_block_);
        free_gco_block(&v4_block_);
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        ditto = 1;
        reset_reader();
    }
    GCO_Block nx_block_{}, v4_block_{};
};

} // namespace

TEST_F(V4tohostReadBack, TheWrittenPartReadsBackAsTheModelReads)
{
    Scratch s("host_read_back");
    const std::string model = write_model(s);
    const auto written = run_program(s, {model, s.path("out.prt")}, "", V4TOHOST_PATH);
    ASSERT_EQ(written.code, 0) << written.screen << read_file(s.path("prog.log"));
    const auto neutral = run_program(s, {model, s.path("wire.kvn")}, s.path("neutral.log"));
    ASSERT_EQ(neutral.code, 0) << neutral.screen << read_file(s.path("neutral.log"));
    v4_block_.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    ASSERT_GT(get_gco(s.path("wire.kvn").c_str(), &v4_block_), 0);

    ditto = 0; // flat
    const int read = read_ug_part(s.path("out.prt").c_str(), &nx_block_, "out");
    ASSERT_GT(read, 0);
    EXPECT_EQ(run_status.read_status, 0);

    const std::vector<Read_Entity> from_v4 = geometry_of(v4_block_);
    const std::vector<Read_Entity> from_nx = geometry_of(nx_block_);
    // As built, by layer: blue 255, yellow 0xffff00, green 0x00ff00; the hidden plane not read.
    struct Expected {
        int layer, type;
        double ends[6];
        int rgb;
    };
    const Expected expected[] = {
        {11, GCO_POINT, {1, 2, 3, 1, 2, 3}, 0x0000ff},
        {12, GCO_CONIC, {6, 2, 0, 1, 7, 0}, 0xffff00},
        {13, GCO_PCURVE, {0, 0, 0, 30, 30, 10}, 0x00ff00},
        {15, GCO_STRING, {0, 0, 0, 10, 0, 0}, 0xffff00},
        {16, GCO_CONIC, {25, 0, 0, 15, 0, 0}, 0x00ff00},
    };
    ASSERT_EQ(from_v4.size(), std::size(expected));
    ASSERT_EQ(from_nx.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& x = expected[i];
        SCOPED_TRACE("layer " + std::to_string(x.layer));
        for (const Read_Entity* e : {&from_v4[i], &from_nx[i]}) {
            EXPECT_EQ(e->layer, x.layer);
            EXPECT_EQ(e->type, x.type);
            for (int k = 0; k < 6; ++k) EXPECT_NEAR(e->ends[k], x.ends[k], 1e-9) << k;
            EXPECT_EQ(e->rgb, x.rgb);
        }
        // V4 elements carry no name; the writer names each NX object "ENT<its tag>" and the
        // reader takes that name.
        EXPECT_EQ(from_v4[i].name, "");
        const std::string& name = from_nx[i].name;
        EXPECT_TRUE(name.size() > 3 && name.rfind("ENT", 0) == 0 &&
                    name.find_first_not_of("0123456789", 3) == std::string::npos)
            << name;
    }
}

// A solid through the same round: the V4 cube of side 10 written by v4tohost (its B-rep through
// the outside converter's double), read flat with mprops by read_ug_part in this process: one brep
// solid of six faces tagged with NX face tags, its MPROPS (volume, area, centre) as the cube's
// (1e-9 relative), the same on the design, and read status 0.
TEST_F(V4tohostReadBack, AWrittenSolidReadsBackAsOneBrepWithTheCubesMassProperties)
{
    Scratch s("host_read_back_solid");
    const Converter_Environment environment(s);
    const auto written =
        run_program(s, {write_cube_model(s, "cube.model"), s.path("out.prt")}, "", V4TOHOST_PATH);
    ASSERT_EQ(written.code, 0) << written.screen << read_file(s.path("prog.log"));

    ditto = 0; // flat
    mprops = MPROPS_ON;
    const int read = read_ug_part(s.path("out.prt").c_str(), &nx_block_, "out");
    ASSERT_GT(read, 0);
    EXPECT_EQ(run_status.read_status, 0);
    std::vector<int> breps;
    int faces = 0;
    for (int id = 0; id < nx_block_.num_ents; ++id) {
        const GCO_Data& slot = nx_block_.gco_data[id];
        if (slot.header == nullptr) continue;
        if (slot.header->entity_type == GCO_BREP) breps.push_back(id);
        if (slot.header->entity_type == GCO_FACE && slot.he_id > 0) ++faces;
    }
    ASSERT_EQ(breps.size(), 1u);
    EXPECT_GT(nx_block_.gco_data[breps[0]].he_id, 0); // the body's NX tag
    EXPECT_EQ(faces, 6);
    const double cube[5] = {1000, 600, 5, 5, 5};
    for (const int id : {breps[0], 0}) {
        SCOPED_TRACE("gco id " + std::to_string(id));
        int row = -1;
        ASSERT_EQ(find_attribute(nx_block_.gco_data, id, 80001, &row), 0);
        const GCO_Attribute& r = nx_block_.gco_data[id].attributes->rows[row];
        ASSERT_GE(r.nvalues, 5);
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(r.values[k].d, cube[k], 1e-9 * cube[k]) << k;
    }
}

namespace {

// The gco ids of the read's B-rep solids and facetted solids, in order.
struct Solid_Slots {
    std::vector<int> breps, fsols;
};

Solid_Slots solid_slots(const GCO_Block& block)
{
    Solid_Slots out;
    for (int id = 0; id < block.num_ents; ++id) {
        const GCO_Data& slot = block.gco_data[id];
        if (slot.header == nullptr || slot.entity == nullptr) continue;
        if (slot.header->entity_type == GCO_BREP) out.breps.push_back(id);
        if (slot.header->entity_type == GCO_FSOL) out.fsols.push_back(id);
    }
    return out;
}

// The summed area of a facetted solid's facets (their outer loops, fanned from the first vertex).
double facet_area(const GCO_Fsol& fsol)
{
    double area = 0;
    for (int f = 0; f < fsol.nfac; ++f) {
        const Fsol_Facet& facet = fsol.facets[f];
        if (facet.nloops == 0) continue;
        const int n = facet.loops[0];
        const double* a = &fsol.points[3 * facet.loops[1]];
        for (int k = 2; k < n; ++k) {
            const double* b = &fsol.points[3 * facet.loops[k]];
            const double* c = &fsol.points[3 * facet.loops[k + 1]];
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                 u[0] * v[1] - u[1] * v[0]};
            area += 0.5 * std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        }
    }
    return area;
}

} // namespace

// With create facets on, neither body of the block and the cylinder has a facet model in the
// part: the reader makes one for each and reads it as a facetted solid beside its B-rep (kept, as
// facet_solid_read asks), each naming the other's NX tag (the B-rep its model's, the facetted
// solid its body's). The block's facets cover its 600 mm^2; the cylinder's, inscribed in its
// curved side, a little less than its 150 pi.
TEST_F(V4tohostReadBack, WithCreateFacetEachSolidAlsoReadsAsAFacettedSolidTiedToItsBrepBothWays)
{
    Scratch s("host_read_back_facets");
    const Converter_Environment environment(s);
    const std::string model = host_models::write_block_and_cylinder_model(s, "two.model");
    const auto written = run_program(s, {model, s.path("out.prt")}, "", V4TOHOST_PATH);
    ASSERT_EQ(written.code, 0) << written.screen << read_file(s.path("prog.log"));

    ditto = 0;
    addin_options.body.create_facet = CREATE_FACET_ALL;
    addin_options.body.facet_solid_read = 1; // the B-rep kept beside its facetted solid
    ASSERT_GT(read_ug_part(s.path("out.prt").c_str(), &nx_block_, "out"), 0);
    EXPECT_EQ(run_status.read_status, 0);
    const Solid_Slots solids = solid_slots(nx_block_);
    ASSERT_EQ(solids.breps.size(), 2u);
    ASSERT_EQ(solids.fsols.size(), 2u);
    std::vector<double> areas;
    std::set<int> partners;
    for (const int id : solids.breps) {
        const GCO_Data& brep = nx_block_.gco_data[id];
        EXPECT_GT(brep.he_id, 0);
        int model_tag = 0, body = 0;
        ASSERT_EQ(get_body_facet_association(nx_block_.gco_data, id, &model_tag), 1);
        int fsol = -1;
        for (const int f : solids.fsols)
            if (nx_block_.gco_data[f].he_id == model_tag) fsol = f;
        ASSERT_GE(fsol, 0) << "no facetted solid of model " << model_tag;
        partners.insert(fsol);
        ASSERT_EQ(get_fsol_solid_tag(nx_block_.gco_data, fsol, &body), 1);
        EXPECT_EQ(body, brep.he_id);
        areas.push_back(facet_area(*static_cast<const GCO_Fsol*>(nx_block_.gco_data[fsol].entity)));
    }
    EXPECT_EQ(partners.size(), 2u); // a facetted solid each
    std::sort(areas.begin(), areas.end());
    const double side_and_ends = 150 * host_models::cylinder_pi;
    EXPECT_LT(areas[0], side_and_ends);
    EXPECT_GT(areas[0], 0.98 * side_and_ends);
    EXPECT_NEAR(areas[1], 600, 600e-9);
}

namespace {

// What a read holds of its one B-rep solid: its faces and edges, its MPROPS (volume, area,
// centre; empty when it has none).
struct Brep_Read {
    int breps = 0, faces = 0, edges = 0;
    std::vector<double> mprops;
};

Brep_Read brep_read(const GCO_Block& block)
{
    Brep_Read r;
    for (int id = 0; id < block.num_ents; ++id) {
        const GCO_Data& slot = block.gco_data[id];
        if (slot.header == nullptr || slot.entity == nullptr) continue;
        const int type = slot.header->entity_type;
        r.faces += type == GCO_FACE;
        r.edges += type == GCO_EDGE;
        if (type != GCO_BREP) continue;
        ++r.breps;
        int row = -1;
        if (find_attribute(block.gco_data, id, GCO_ATTR_MPROPS_CODE, &row) != 0) continue;
        const GCO_Attribute& a = slot.attributes->rows[row];
        for (int k = 0; k < a.nvalues; ++k) r.mprops.push_back(a.values[k].d);
    }
    return r;
}

} // namespace

// The block with its mass properties stored in the model: v4toneutral (mprops) reads it as one
// B-rep of six faces and twelve edges carrying the stored MPROPS; v4tohost writes it, and the part
// read back flat with mprops in this process holds the same: one B-rep, as many faces and edges,
// and MPROPS computed from the NX body equal to the model's (1e-9 relative).
TEST_F(V4tohostReadBack, AWrittenBlockReadsBackAsV4toneutralReadsTheModel)
{
    Scratch s("host_read_back_block");
    const Converter_Environment environment(s);
    const std::string model = host_models::write_block_model(s, "block.model");
    const auto neutral =
        run_program(s, {model, s.path("block.kvn"), "mprops"}, s.path("neutral.log"));
    ASSERT_EQ(neutral.code, 0) << neutral.screen << read_file(s.path("neutral.log"));
    v4_block_.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    ASSERT_GT(get_gco(s.path("block.kvn").c_str(), &v4_block_), 0);
    const auto written = run_program(s, {model, s.path("out.prt")}, "", V4TOHOST_PATH);
    ASSERT_EQ(written.code, 0) << written.screen << read_file(s.path("prog.log"));

    ditto = 0;
    mprops = MPROPS_ON;
    ASSERT_GT(read_ug_part(s.path("out.prt").c_str(), &nx_block_, "out"), 0);
    EXPECT_EQ(run_status.read_status, 0);
    const Brep_Read v4 = brep_read(v4_block_), nx = brep_read(nx_block_);
    const host_models::Stored_Mass& m = host_models::cube_mass;
    const double stored[5] = {m.volume, m.area, m.centre[0], m.centre[1], m.centre[2]};
    for (const Brep_Read* r : {&v4, &nx}) {
        SCOPED_TRACE(r == &v4 ? "v4toneutral" : "NX reader");
        EXPECT_EQ(r->breps, 1);
        EXPECT_EQ(r->faces, 6);
        EXPECT_EQ(r->edges, 12);
        ASSERT_GE(r->mprops.size(), 5u);
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(r->mprops[k], stored[k], 1e-9 * stored[k]) << k;
    }
}

namespace {

// A body of a read: its B-rep's faces, the distinct edges of their loops and the distinct
// vertices of those edges, and its MPROPS (volume, area, centre); of a CSG solid its MPROPS alone.
struct Read_Body {
    int type = 0, faces = 0, edges = 0, vertices = 0;
    std::vector<double> mprops;
};

std::vector<double> mprops_of(const GCO_Block& block, int id)
{
    std::vector<double> values;
    int row = -1;
    if (find_attribute(block.gco_data, id, GCO_ATTR_MPROPS_CODE, &row) != 0) return values;
    const GCO_Attribute& a = block.gco_data[id].attributes->rows[row];
    for (int k = 0; k < a.nvalues; ++k) values.push_back(a.values[k].d);
    return values;
}

template <typename T>
const T* record_at(const GCO_Block& block, int id, int type)
{
    if (id <= 0 || id >= block.num_ents) return nullptr;
    const GCO_Data& slot = block.gco_data[id];
    return slot.header != nullptr && slot.header->entity_type == type
               ? static_cast<const T*>(slot.entity)
               : nullptr;
}

void count_topology(const GCO_Block& block, const GCO_Brep& brep, Read_Body* body)
{
    std::set<int> edges, vertices;
    const size_t faces = brep_face_count(&brep);
    body->faces = static_cast<int>(faces);
    for (size_t f = 0; f < faces; ++f) {
        const GCO_Face* face = record_at<GCO_Face>(block, brep.faceid[f], GCO_FACE);
        if (face == nullptr) continue;
        for (size_t k = 0; k < face_entry_count(face); ++k)
            if (face->edgeptr[k] > 0) edges.insert(face->edgeptr[k]);
    }
    for (const int e : edges)
        if (const GCO_Edge* edge = record_at<GCO_Edge>(block, e, GCO_EDGE))
            vertices.insert({edge->vertid[0], edge->vertid[1]});
    body->edges = static_cast<int>(edges.size());
    body->vertices = static_cast<int>(vertices.size());
}

// The read's B-reps and CSG solids, by volume (their MPROPS' first value), smallest first.
std::vector<Read_Body> read_bodies(const GCO_Block& block)
{
    std::vector<Read_Body> bodies;
    for (int id = 0; id < block.num_ents; ++id) {
        const GCO_Data& slot = block.gco_data[id];
        if (slot.header == nullptr || slot.entity == nullptr) continue;
        const int type = slot.header->entity_type;
        if (type != GCO_BREP && type != GCO_CSOL) continue;
        Read_Body body;
        body.type = type;
        body.mprops = mprops_of(block, id);
        if (type == GCO_BREP)
            count_topology(block, *static_cast<const GCO_Brep*>(slot.entity), &body);
        bodies.push_back(body);
    }
    std::sort(bodies.begin(), bodies.end(), [](const Read_Body& a, const Read_Body& b) {
        return (a.mprops.empty() ? 0 : a.mprops[0]) < (b.mprops.empty() ? 0 : b.mprops[0]);
    });
    return bodies;
}

} // namespace

// The block and the cylinder with their mass properties stored in the model. v4toneutral (mprops,
// smart) reads the block as a B-rep of six faces and twelve edges and the cylinder as the CSG
// solid of its prism, each carrying its stored MPROPS. v4tohost writes both as NX bodies (the
// block's B-rep and the prism through the outside converter), and the part read back flat with
// mprops in this process holds a B-rep solid each: the block's with the faces and edges of
// v4toneutral's B-rep, each closed (vertices - edges + faces = 2), the cylinder's with its two
// planar ends and its side, and each with MPROPS computed from its NX body equal to the model's
// to 1e-9 relative (the cylinder's 250 pi, 150 pi, centre (30, 0, 5): its side stays the true
// cylinder of the arcs). The writer's run logs no colour refused.
TEST_F(V4tohostReadBack, TheBlockAndTheCylinderReadBackAsV4toneutralReadsTheModel)
{
    Scratch s("host_read_back_two");
    const Converter_Environment environment(s);
    const std::string model = host_models::write_block_and_cylinder_model(s, "two.model");
    const auto neutral =
        run_program(s, {model, s.path("two.kvn"), "mprops", "smart"}, s.path("neutral.log"));
    ASSERT_EQ(neutral.code, 0) << neutral.screen << read_file(s.path("neutral.log"));
    v4_block_.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    ASSERT_GT(get_gco(s.path("two.kvn").c_str(), &v4_block_), 0);
    const auto written = run_program(s, {model, s.path("out.prt")}, "", V4TOHOST_PATH);
    ASSERT_EQ(written.code, 0) << written.screen << read_file(s.path("prog.log"));
    // The CSG solid's colour reaches its body as an NX colour, refused by none.
    EXPECT_EQ(read_file(s.path("prog.log")).find("UF_OBJ_set_color"), std::string::npos)
        << read_file(s.path("prog.log"));

    ditto = 0;
    mprops = MPROPS_ON;
    ASSERT_GT(read_ug_part(s.path("out.prt").c_str(), &nx_block_, "out"), 0);
    EXPECT_EQ(run_status.read_status, 0);
    const std::vector<Read_Body> v4 = read_bodies(v4_block_), nx = read_bodies(nx_block_);
    ASSERT_EQ(v4.size(), 2u);
    ASSERT_EQ(nx.size(), 2u);
    // By volume: the cylinder (785.4) before the block (1000).
    EXPECT_EQ(v4[0].type, GCO_CSOL);
    EXPECT_EQ(v4[1].type, GCO_BREP);
    EXPECT_EQ(v4[1].faces, 6);
    EXPECT_EQ(v4[1].edges, 12);
    const host_models::Stored_Mass* stored[2] = {&host_models::cylinder_mass,
                                                 &host_models::cube_mass};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "cylinder" : "block");
        EXPECT_EQ(nx[i].type, GCO_BREP);
        EXPECT_EQ(nx[i].vertices - nx[i].edges + nx[i].faces, 2);
        const host_models::Stored_Mass& m = *stored[i];
        const double expected[5] = {m.volume, m.area, m.centre[0], m.centre[1], m.centre[2]};
        for (const Read_Body* b : {&v4[i], &nx[i]}) {
            ASSERT_GE(b->mprops.size(), 5u);
            const double relative = 1e-9;
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(b->mprops[k], expected[k],
                            relative * std::max(std::fabs(expected[k]), 1.0))
                    << (b == &v4[i] ? "v4toneutral " : "NX ") << k;
        }
    }
    EXPECT_GE(nx[0].faces, 3); // two planar ends and the side
    EXPECT_EQ(nx[1].faces, v4[1].faces);
    EXPECT_EQ(nx[1].edges, v4[1].edges);
    EXPECT_EQ(nx[1].vertices, 8);
}
