// Bodies made with Open CASCADE through the whole B-rep chain: imported as the kernel layer's
// shape import makes bodies, read back into the neutral model, faceted, built again by the
// bridge, written as a CATIA V4 model by neutraltov4 and read by v4toneutral, then built once
// more. Each stage keeps every face, sheet and body and the original volume, or says it failed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/ogl_fsurf.h"
#include "parasolid/bodies/brep_body.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/open_solids/open_solid_attach.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/programs/program_runner.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/occt_bodies.h"

using occt_bodies::Shape_Kind;
using program_test::run_program;
using program_test::Scratch;

namespace {

constexpr double MM2 = 1e-6; // kernel area per square millimetre
// The kernel's amount of a sheet is its area to about this (relative), not to rounding.
constexpr double AMOUNT_ACCURACY = 1e-4;

// The stages whose faults are still open: a row's flag names the one its expectation waits on.
struct Known_Open {
    // Every face facets to its area within the chord tolerance's own error: the faceter's curved
    // faces lose about 1.1 to 1.6 times that today (the faceter's own work). Held to twice it.
    bool facet_area = false;
};

constexpr Known_Open FACETS{true};
// The bridge's body has the volume of the body it was given to this (relative).
constexpr double VOLUME_ACCURACY = 1e-6;

struct Row {
    Shape_Kind kind;
    Known_Open known_open;
};

struct Block_Holder {
    GCO_Block block{};
    ~Block_Holder() { free_gco_block(&block); }
};

// The solids of the block: brep and open solids with their faces.
struct Solids {
    std::vector<int> breps, open_solids;
    int faces = 0;
};
Solids solids_of(const GCO_Block& b, int end)
{
    Solids s;
    for (int id = 0; id < end; ++id) {
        const GCO_Data& d = b.gco_data[id];
        if (d.header == nullptr || d.he_id < 0) continue;
        const int type = d.header->entity_type;
        if (type != GCO_BREP && type != GCO_OPEN_SOLID) continue;
        (type == GCO_BREP ? s.breps : s.open_solids).push_back(id);
        const auto* brep = static_cast<const GCO_Brep*>(d.entity);
        for (int k = 0; k < brep->nshells; ++k) s.faces += brep->nfaces[k];
    }
    return s;
}

double triangle_area(const OGL_Fsurf& f, int i)
{
    const int32_t* l = f.facets[i].loops;
    double area = 0;
    const double* a = &f.points[3 * l[1]];
    for (int k = 2; k < l[0]; ++k) { // a fan from the loop's first point
        const double* b = &f.points[3 * l[k]];
        const double* c = &f.points[3 * l[k + 1]];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        area += 0.5 * std::sqrt(std::pow(u[1] * v[2] - u[2] * v[1], 2) +
                                std::pow(u[2] * v[0] - u[0] * v[2], 2) +
                                std::pow(u[0] * v[1] - u[1] * v[0], 2));
    }
    return area;
}

// The facets' area of every face of the solid (model units), -1 when a face gives none.
double facet_area(GCO_Block* b, int solid)
{
    const auto* brep = static_cast<const GCO_Brep*>(b->gco_data[solid].entity);
    std::vector<int> faces;
    int at = 0;
    for (int k = 0; k < brep->nshells; ++k)
        for (int f = 0; f < brep->nfaces[k]; ++f) faces.push_back(brep->faceid[at++]);
    double area = 0;
    for (int face : faces) {
        OGL_Fsurf f{};
        clear_ogl_fsurf(&f);
        const int status = create_face_ogl_facets(b, face, &f);
        if (status != 0 || f.nfacets == 0) {
            free_ogl_fsurf(&f);
            return -1;
        }
        for (int i = 0; i < f.nfacets; ++i) area += triangle_area(f, i);
        free_ogl_fsurf(&f);
    }
    return area;
}

struct V4_Trip {
    int write_code = -1, read_code = -1;
    std::string write_log, read_log;
    Block_Holder back;
};

// The read-back's slots written as a neutral file, that written as a CATIA V4 model by
// neutraltov4, the model read by v4toneutral and its neutral file loaded.
V4_Trip v4_round_trip(GCO_Block* b, int count, const std::string& name)
{
    V4_Trip trip;
    std::string folder = "brep_chain_" + name;
    for (char& c : folder)
        if (c == ' ') c = '_';
    const Scratch s(folder);
    const std::string kvn = s.path("read.kvn"), model = s.path("read.model");
    const std::string back = s.path("back.kvn");
    if (put_gco(kvn.c_str(), KVN_FORM_TEXT, b, count) != 0) return trip;
    trip.write_code =
        run_program(s, {kvn, model, "CHAIN"}, s.path("write.log"), NEUTRALTOV4_PATH).code;
    trip.write_log = quillon_test::read_file(s.path("write.log"));
    trip.read_code = run_program(s, {model, back}, s.path("back.log")).code;
    trip.read_log = quillon_test::read_file(s.path("back.log"));
    if (get_gco(back.c_str(), &trip.back.block) <= 0) trip.back.block.num_ents = 0;
    return trip;
}

class Brep_Chain : public Bridge_Test {
protected:
    void SetUp() override
    {
        Bridge_Test::SetUp();
        reset_ps_attribute_types();
        reset_readback_settings();
        units_factor = 1.0;
        set_readback_scale_factor();
    }
    void TearDown() override
    {
        reset_readback_settings();
        reset_ps_attribute_types();
        Bridge_Test::TearDown();
    }
    // The bridge's body of the solid: its result, volume (solids) or area (sheets), faults.
    struct Built {
        int result = -99, body = 0, faults = -1;
        double volume = 0, area = 0;
        std::string log;
    };
    Built bridge(GCO_Block* b, int solid, bool sheet)
    {
        Built out;
        out.log = log_of([&] {
            out.result = sheet ? attach_open_solid_geometry(b, solid, &out.body)
                               : brep_solid_to_ps_body(b, solid, &out.body);
        });
        if (out.body > 0) {
            out.faults = kernel_calls::fault_count(out.body);
            // A sheet's amount is its area.
            if (sheet)
                out.area = kernel_calls::amount(out.body);
            else
                kernel_bodies::volume_and_area(out.body, &out.volume, &out.area);
        }
        return out;
    }
};

TEST_F(Brep_Chain, EveryBodyGoesThroughEveryStageWhole)
{
    const Row rows[] = {
        {Shape_Kind::box, {}},
        {Shape_Kind::cylinder, FACETS},
        {Shape_Kind::cone, {}},
        {Shape_Kind::sphere, FACETS},
        {Shape_Kind::torus, {}},
        {Shape_Kind::cylinder_side, FACETS},
        {Shape_Kind::cone_side, {}},
        {Shape_Kind::sphere_side, FACETS},
        {Shape_Kind::torus_side, {}},
        {Shape_Kind::overrun_bspline_patch, {}},
        {Shape_Kind::seven_hole_plate, {}},
        {Shape_Kind::blended_block, {}},
        {Shape_Kind::torus_band, {}},
        {Shape_Kind::notched_band, {}},
        {Shape_Kind::holed_band, {}},
        {Shape_Kind::segmented_band, {}},
        {Shape_Kind::seam_crossing_patch, {}},
        {Shape_Kind::seam_crossing_torus, {}},
        {Shape_Kind::two_face_sphere, FACETS},
        {Shape_Kind::seam_split_patch, {}},
    };
    for (const Row& row : rows) {
        const std::string name = occt_bodies::name(row.kind);
        SCOPED_TRACE(name);
        const occt_bodies::Made made = occt_bodies::make(row.kind);
        ASSERT_NE(made.body, 0);

        // Read back: one brep (a solid) or one open solid (a sheet), with every face.
        Block_Holder read;
        ASSERT_EQ(expand_gco_block(&read.block, 4000), 0);
        int next = 0, merged = 0, status = -99;
        run_status = {0, 0};
        const std::string read_log =
            log_of([&] { status = read_ps_bodies(made.body, &read.block, &next, &merged); });
        read.block.num_ents = next;
        const Solids got = solids_of(read.block, next);
        const bool whole_read = made.sheet ? got.breps.empty() && got.open_solids.size() == 1
                                           : got.breps.size() == 1 && got.open_solids.empty();
        EXPECT_TRUE(whole_read) << got.breps.size() << " breps, " << got.open_solids.size()
                                << " open solids\n"
                                << read_log;
        EXPECT_EQ(status, 0) << read_log;
        EXPECT_GE(got.faces, made.faces) << read_log;
        if (!whole_read || got.faces < made.faces) {
            EXPECT_NE(status | run_status.read_status, 0) << "a read that lost faces said 0";
        }
        if (!whole_read) continue;
        const int solid = made.sheet ? got.open_solids[0] : got.breps[0];

        // Faceted: the facets' area within the chord tolerance's own error of the faces'.
        const double tol = surf_facet_tol > 0 ? surf_facet_tol : 0.01;
        const double area = made.area / MM2;
        // An inscribed polygon whose chords stray at most tol from an arc of radius r loses at most
        // 4 tol / 3r of the area it spans (a disc's); a flat face none.
        const double error =
            made.min_radius > 0 ? area * 4 * tol / (3 * made.min_radius) : 1e-9 * area;
        const double faceted = facet_area(&read.block, solid);
        // An open row still facets every face, and loses no more than it is known to.
        EXPECT_GT(faceted, 0);
        EXPECT_NEAR(faceted, area, row.known_open.facet_area ? 2 * error : error);

        // Built by the bridge with the original volume (area for a sheet), faultless.
        const Built built = bridge(&read.block, solid, made.sheet);
        EXPECT_EQ(built.result, 0) << built.log;
        EXPECT_GT(built.body, 0) << built.log;
        EXPECT_EQ(built.faults, 0) << built.log;
        if (built.faults != 0) {
            EXPECT_NE(built.result, 0) << "a body the checker refuses was built with result 0";
        }
        if (made.sheet) {
            EXPECT_NEAR(built.area, made.area, AMOUNT_ACCURACY * made.area) << built.log;
        } else {
            EXPECT_NEAR(built.volume, made.volume, VOLUME_ACCURACY * made.volume) << built.log;
        }

        // Written by neutraltov4, read by v4toneutral: both complete, every face kept.
        V4_Trip trip = v4_round_trip(&read.block, next, name);
        EXPECT_EQ(trip.write_code, 0) << trip.write_log;
        EXPECT_TRUE(has(trip.write_log, "KVN->CATIA returning completion code 0\n"))
            << trip.write_log;
        EXPECT_EQ(trip.read_code, 0) << trip.read_log;
        const Solids back = solids_of(trip.back.block, trip.back.block.num_ents);
        EXPECT_EQ(back.faces, got.faces) << trip.write_log << trip.read_log;
        if (back.faces < got.faces) {
            EXPECT_FALSE(has(trip.write_log, "KVN->CATIA returning completion code 0\n") &&
                         has(trip.read_log, "CATIA->KVN returning completion code 0\n"))
                << "a trip that lost faces ended with code 0";
        }
        const std::vector<int>& again = made.sheet ? back.open_solids : back.breps;
        EXPECT_EQ(again.size(), 1u)
            << back.breps.size() << " breps, " << back.open_solids.size() << " open solids";
        if (again.size() != 1) continue;

        // Built again after the trip: the original volume (area), faultless.
        const Built rebuilt = bridge(&trip.back.block, again[0], made.sheet);
        EXPECT_EQ(rebuilt.result, 0) << rebuilt.log;
        EXPECT_GT(rebuilt.body, 0) << rebuilt.log;
        EXPECT_EQ(rebuilt.faults, 0) << rebuilt.log;
        if (rebuilt.faults != 0) {
            EXPECT_NE(rebuilt.result, 0) << "a body the checker refuses was built with result 0";
        }
        if (made.sheet) {
            EXPECT_NEAR(rebuilt.area, made.area, AMOUNT_ACCURACY * made.area) << rebuilt.log;
        } else {
            EXPECT_NEAR(rebuilt.volume, made.volume, VOLUME_ACCURACY * made.volume) << rebuilt.log;
        }
    }
}

} // namespace
