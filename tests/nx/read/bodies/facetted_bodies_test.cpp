// NX facet models read into facetted solids: a tetrahedron's corners merged with their normals
// and the CGR flag, a polygon or the setting dropping both, normals keeping near vertices apart,
// the facet normal as the mean of its vertices', polygons beyond any fixed buffer, the unit scale;
// a block re-facetted and read face by face with its faces' gco ids or facet face ids, colours,
// and what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "nx/read/bodies/facetted_bodies.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/bridge_settings.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_facets.h"
#include "runtime/settings.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

using Corners = std::vector<std::vector<double>>; // x, y, z[, nx, ny, nz] per vertex

void reset_reader_side()
{
    reset_nx_reader_state();
    nx_reader_environment = Nx_Reader_Environment{};
    addin_options.body = Addin_Body_Options{};
    run_status = Run_Status{0, 0};
    units_factor = 1;
}

class FacettedBodies : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        reset_reader_side();
        ASSERT_EQ(UF_FACET_create_model(part_, &model_), 0);
    }
    void TearDown() override
    {
        Writer_Test::TearDown();
        reset_reader_side();
    }

    // A facet of the corners; normals when every corner has six values.
    void facet(const Corners& corners)
    {
        std::vector<double> v, n;
        for (const auto& c : corners) {
            v.insert(v.end(), c.begin(), c.begin() + 3);
            if (c.size() == 6) n.insert(n.end(), c.begin() + 3, c.end());
        }
        int id = 0;
        const auto* vp = reinterpret_cast<const double(*)[3]>(v.data());
        const auto* np = n.empty() ? nullptr : reinterpret_cast<const double(*)[3]>(n.data());
        ASSERT_EQ(UF_FACET_add_facet_to_model(model_, static_cast<int>(corners.size()), vp, np,
                                              nullptr, &id),
                  0);
    }

    // The tetrahedron on the origin and the unit points of the axes, each corner's normal the
    // unit direction from the centre (1/4, 1/4, 1/4) in every facet.
    void tetrahedron()
    {
        const double p[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        auto corner = [&](int i) {
            std::vector<double> c(p[i], p[i] + 3);
            double d[3], len = 0;
            for (int k = 0; k < 3; ++k) d[k] = p[i][k] - 0.25, len += d[k] * d[k];
            for (int k = 0; k < 3; ++k) c.push_back(d[k] / std::sqrt(len));
            return c;
        };
        facet({corner(0), corner(2), corner(1)});
        facet({corner(0), corner(1), corner(3)});
        facet({corner(0), corner(3), corner(2)});
        facet({corner(1), corner(2), corner(3)});
    }

    // Reads the model into a new slot: the result, the slot's id in *id. With allocations not
    // negative, the store's allocations run out after that many while the reader runs.
    int read(int* id, bool second_form = false, long allocations = -1)
    {
        *id = add(second_form ? GCO_FSOL2 : GCO_FSOL, nullptr);
        gco_allocations_left = allocations;
        const int result = second_form
                               ? read_facetted_body_ug(model_, 1, slots(), block_.max_ents, id)
                               : read_facet_model_ug(model_, 1, slots(), block_.max_ents, id);
        gco_allocations_left = -1;
        return result;
    }

    GCO_Fsol* fsol(int id) { return static_cast<GCO_Fsol*>(slot(id).entity); }
    GCO_Fsol2* fsol2(int id) { return static_cast<GCO_Fsol2*>(slot(id).entity); }

    tag_t model_ = NULL_TAG;
};

TEST_F(FacettedBodies, TetrahedronGivesFourPointsTheirNormalsAndTheCgrFlag)
{
    tetrahedron();
    int id = 0;
    ASSERT_EQ(read(&id), 0);
    const GCO_Fsol* f = fsol(id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->npts, 8);
    EXPECT_EQ(f->nfac, 4);
    EXPECT_EQ(get_cgr_texture_flag(&slot(id)), 1);
    // Each facet's corners, by position; each point's normal its corner's.
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int facets[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(f->facets[i].nloops, 1);
        ASSERT_EQ(f->facets[i].loops[0], 3);
        for (int k = 0; k < 3; ++k) {
            const int p = f->facets[i].loops[1 + k];
            ASSERT_GE(p, 0);
            ASSERT_LT(p, 4);
            const double* c = corners[facets[i][k]];
            for (int a = 0; a < 3; ++a) EXPECT_EQ(f->points[3 * p + a], c[a]) << i << k;
            const double len =
                std::sqrt((c[0] - 0.25) * (c[0] - 0.25) + (c[1] - 0.25) * (c[1] - 0.25) +
                          (c[2] - 0.25) * (c[2] - 0.25));
            EXPECT_NEAR(f->points[3 * (4 + p)], (c[0] - 0.25) / len, 1e-15);
        }
    }
    // The last facet's normal: the mean of its corners' normals, each of length
    // sqrt(0.6875) before scaling: (1/4, 1/4, 1/4) / sqrt(0.6875) / 3.
    const double mean = 0.25 / std::sqrt(0.6875) / 3;
    EXPECT_NEAR(f->facets[3].normal.x, mean, 1e-15);
    EXPECT_NEAR(f->facets[3].normal.z, mean, 1e-15);
    EXPECT_EQ(scale_factor, 1000);
}

TEST_F(FacettedBodies, AQuadrilateralOrTheSettingDropsNormalsAndFlag)
{
    const struct {
        const char* what;
        bool quad;
        int cgr;
    } cases[] = {{"one quadrilateral", true, 1}, {"no_fsol_cgr", false, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(UF_FACET_create_model(part_, &model_), 0);
        addin_options.body.fsol_cgr = c.cgr;
        tetrahedron();
        if (c.quad) facet({{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}});
        int id = 0;
        ASSERT_EQ(read(&id), 0) << c.what;
        EXPECT_EQ(fsol(id)->npts, c.quad ? 8 : 4) << c.what; // the square's corners are new
        EXPECT_EQ(get_cgr_texture_flag(&slot(id)), 0) << c.what;
        EXPECT_EQ(fsol(id)->facets[0].nloops, 1) << c.what;
        if (c.quad) {
            EXPECT_EQ(fsol(id)->facets[4].nloops, -2);
        }
    }
}

TEST_F(FacettedBodies, NearVerticesMergeUnlessTheirNormalsDiffer)
{
    // Two triangles sharing an edge, its second copy 5e-6 away; the second facet's normal at
    // that edge either the same or 0.001 off.
    const struct {
        double tilt;
        int cgr;
        int points;
    } cases[] = {{0, 1, 8}, {0.001, 1, 12}, {0.001, 0, 4}};
    for (const auto& c : cases) {
        ASSERT_EQ(UF_FACET_create_model(part_, &model_), 0);
        addin_options.body.fsol_cgr = c.cgr;
        const double e = 5e-6;
        facet({{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}});
        facet({{1 + e, 0, 0, 0, c.tilt, 1}, {1, 1, 0, 0, 0, 1}, {0, 1 + e, 0, 0, c.tilt, 1}});
        int id = 0;
        ASSERT_EQ(read(&id), 0);
        EXPECT_EQ(fsol(id)->npts, c.points) << c.tilt << " " << c.cgr;
    }
}

TEST_F(FacettedBodies, PolygonNormalIsTheMeanOverItsOwnVertices)
{
    // A 40-gon, more vertices than any fixed per-facet buffer, every normal (0, 0, 1).
    Corners ring;
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * M_PI * i / 40;
        ring.push_back({std::cos(a), std::sin(a), 0, 0, 0, 1});
    }
    facet(ring);
    int id = 0;
    ASSERT_EQ(read(&id), 0);
    const GCO_Fsol* f = fsol(id);
    EXPECT_EQ(f->npts, 40);
    EXPECT_EQ(f->facets[0].nloops, -2);
    EXPECT_EQ(f->facets[0].loops[0], 40);
    EXPECT_EQ(f->facets[0].loops[40], 39);
    EXPECT_NEAR(f->facets[0].normal.z, 1, 1e-15);
    EXPECT_NEAR(f->facets[0].normal.x, 0, 1e-15);
}

TEST_F(FacettedBodies, VerticesScaleBetweenMetricAndInchOnly)
{
    const struct {
        double part_units, units;
        double x;
    } cases[] = {{1, 25.4, 1}, {25.4, 1, 645.16}, {1, 1, 25.4}, {0, 25.4, 25.4}};
    for (const auto& c : cases) {
        ASSERT_EQ(UF_FACET_create_model(part_, &model_), 0);
        part_units_factor = c.part_units, units_factor = c.units;
        facet({{0, 0, 0}, {25.4, 0, 0}, {0, 25.4, 0}});
        int id = 0;
        ASSERT_EQ(read(&id), 0);
        EXPECT_NEAR(fsol(id)->points[3], c.x, 1e-12) << c.part_units << " " << c.units;
        EXPECT_NEAR(scale_factor, 1000 / c.units, 1e-12);
    }
}

TEST_F(FacettedBodies, EmptyModelIsIgnoredAndNoSolidFailsTheRead)
{
    int id = 0;
    std::string text = messages([&] { EXPECT_EQ(read(&id), -1); });
    EXPECT_TRUE(has(text, "INFO : No verts returned for facets - ignoring"));
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(slot(id).entity, nullptr);
    text = messages([&] { EXPECT_EQ(read(&id, true), -1); });
    EXPECT_TRUE(has(text, "No verts returned for facets"));
    EXPECT_TRUE(has(text, "has NO available solid"));
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(FacettedBodies, RunningOutOfMemoryFailsTheReadOrDropsTheNormalsWithTheFlag)
{
    // Every point at which the store's allocations may run out: the read either fails whole,
    // or keeps the fsol; a fsol that could not take its flag holds the merged points only.
    tetrahedron();
    bool succeeded = false, flag_refused = false;
    for (long left = 0; left < 200 && !succeeded; ++left) {
        run_status = Run_Status{0, 0};
        int id = 0;
        int result = 0;
        const std::string text = messages([&] { result = read(&id, false, left); });
        if (result != 0) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(has(text, "Memory allocation failure malloc'ing facet points")) << left;
            EXPECT_EQ(run_status.read_status, 1);
            EXPECT_EQ(slot(id).entity, nullptr);
            continue;
        }
        EXPECT_EQ(fsol(id)->npts, get_cgr_texture_flag(&slot(id)) == 1 ? 8 : 4) << left;
        succeeded = get_cgr_texture_flag(&slot(id)) == 1;
        flag_refused = flag_refused || !succeeded;
    }
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(flag_refused); // some point fell between the fsol and its flag
}

TEST_F(FacettedBodies, VertexDebugLinesNeedTheHigherDebugLevel)
{
    facet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    nx_reader_environment.debug_level = 1; // debugging, but not vertex by vertex
    int id = 0;
    std::string text = messages([&] { ASSERT_EQ(read(&id), 0); });
    EXPECT_FALSE(has(text, "Vertex 0"));
    nx_reader_environment.debug_level = 3; // any number above 1
    text = messages([&] { ASSERT_EQ(read(&id), 0); });
    EXPECT_TRUE(has(text, "INFO : Facet 0        Vertex 0: (0.000000 0.000000 0.000000)"));
    EXPECT_TRUE(has(text, "INFO :                Vertex 1: (1.000000 0.000000 0.000000)"));
    EXPECT_TRUE(has(text, "INFO :                Normal 2: (0.000000 0.000000 1.000000)"));
}

class FacettedBlock : public FacettedBodies {
protected:
    void SetUp() override
    {
        FacettedBodies::SetUp();
        const double c[3] = {0, 0, 0}, l[3] = {0.01, 0.02, 0.03};
        const double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
        int kernel = 0;
        ASSERT_EQ(kernel_make_block(c, ax, ay, l, &kernel), 0);
        ASSERT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body_), 0);
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_ask_body_faces(body_, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n; ++i) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &f);
            faces_.push_back(f);
        }
        UF_MODL_delete_list(&list);
        // The facetted body: the block faceted with the session's defaults (triangles).
        ASSERT_EQ(UF_FACET_facet_solid(body_, nullptr, &model_), 0);
    }

    static int colour_of(tag_t face)
    {
        int type = 0, subtype = 0, layer = 0, take = 0, colour = 0, font = 0, width = 0;
        ask_object_display_props_ug(face, &type, &subtype, &layer, &take, &colour, &font, &width);
        return ug_colour_to_rgb(colour);
    }

    int models_of_body()
    {
        int n = 0;
        tag_t* models = nullptr;
        EXPECT_EQ(UF_FACET_ask_models_of_solid(body_, &n, &models), 0);
        UF_free(models);
        return n;
    }

    tag_t body_ = NULL_TAG;
    std::vector<tag_t> faces_;
};

TEST_F(FacettedBlock, RefacetsAtThirtyEdgesWithFaceTagsAndReadsFaceByFace)
{
    ASSERT_EQ(UF_OBJ_set_color(faces_[2], 186), 0);
    int id = 0;
    ASSERT_EQ(read(&id, true), 0);
    EXPECT_EQ(models_of_body(), 2); // the new model stays in the part
    UF_FACET_parameters_s p;
    ASSERT_EQ(UF_FACET_ask_default_parameters(&p), 0);
    EXPECT_EQ(p.max_facet_edges, 30);
    EXPECT_EQ(p.store_face_tags, 1);
    const GCO_Fsol2* f = fsol2(id);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->nfaces, 6);
    int listed = 0;
    for (int i = 0; i < f->nfaces; ++i) {
        const Face_facets* ff = f->ffac[i];
        EXPECT_EQ(ff->face_id, i); // no solid read: the facet face ids
        for (int k = 0; k < ff->nfacets; ++k) {
            const Facet2& fc = f->facets[ff->facets[k]];
            EXPECT_EQ(fc.face_id, i);
            EXPECT_EQ(fc.nloops, 1);
            EXPECT_EQ(fc.facet_type, fc.loops[0] > 3 ? 3 : 2);
            EXPECT_EQ(fc.colour, colour_of(faces_[static_cast<size_t>(i)])) << i;
            for (int v = 1; v <= fc.loops[0]; ++v) {
                ASSERT_GE(fc.loops[v], 0);
                ASSERT_LT(fc.loops[v], f->npts);
            }
        }
        listed += ff->nfacets;
    }
    EXPECT_EQ(listed, f->nfac);
    // A corner lies on three faces with three normals: never merged across faces, so at least
    // 8 x 3 points.
    EXPECT_GE(f->npts, 24);
}

TEST_F(FacettedBlock, SolidReadBeforeGivesItsFacesGcoIds)
{
    const int brep = add(GCO_BREP, nullptr);
    slot(brep).he_id = static_cast<int32_t>(body_);
    std::vector<int> face_slots;
    for (tag_t face : faces_) {
        face_slots.push_back(add(GCO_FACE, nullptr));
        slot(face_slots.back()).he_id = static_cast<int32_t>(face);
    }
    int id = 0;
    const std::string text = messages([&] { ASSERT_EQ(read(&id, true), 0); });
    const GCO_Fsol2* f = fsol2(id);
    for (int i = 0; i < f->nfaces; ++i) {
        EXPECT_EQ(f->ffac[i]->face_id, face_slots[static_cast<size_t>(i)]);
        EXPECT_EQ(f->facets[f->ffac[i]->facets[0]].face_id, face_slots[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(has(text, "INFO : Facet face id (0), tag (" +
                              std::to_string(static_cast<int>(faces_[0])) + ") is gco id " +
                              std::to_string(face_slots[0])));
}

TEST_F(FacettedBlock, AFaceWhoseFacetsCannotBeCountedAbortsTheRead)
{
    ASSERT_EQ(nx_inject_faults("UF_FACET_ask_num_facets_in_face=ifail:1@1"), 0);
    int id = 0;
    const std::string text = messages([&] { EXPECT_EQ(read(&id, true), -1); });
    nx_clear_faults();
    EXPECT_TRUE(has(text, "ERROR: from UF_FACET_ask_num_facets_in_face"));
    EXPECT_TRUE(has(text, "facet (0) processing aborted"));
    EXPECT_EQ(slot(id).entity, nullptr);
}

TEST_F(FacettedBlock, RunningOutOfMemoryFailsTheWholeRead)
{
    bool succeeded = false;
    for (long left = 0; left < 400 && !succeeded; left += 7) {
        run_status = Run_Status{0, 0};
        int id = 0, result = 0;
        const std::string text = messages([&] { result = read(&id, true, left); });
        succeeded = result == 0;
        if (succeeded) break;
        EXPECT_TRUE(has(text, "Memory allocation failure malloc'ing facet points")) << left;
        EXPECT_EQ(run_status.read_status, 1);
        EXPECT_EQ(slot(id).entity, nullptr);
    }
    EXPECT_TRUE(succeeded);
}

TEST_F(FacettedBlock, OpenSolidMatchesAndNoFacesOrNoRoomFail)
{
    // An open solid read before counts as the solid read: its faces' slots give the ids.
    const int open = add(GCO_OPEN_SOLID, nullptr);
    slot(open).he_id = static_cast<int32_t>(body_);
    const int face = add(GCO_FACE, nullptr);
    slot(face).he_id = static_cast<int32_t>(faces_[1]);
    int id = 0;
    ASSERT_EQ(read(&id, true), 0);
    EXPECT_EQ(fsol2(id)->ffac[1]->face_id, face);
    EXPECT_EQ(fsol2(id)->ffac[0]->face_id, 0); // no slot of its own: the facet face id
    // NX cannot list the solid's faces: nothing is read.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_faces=ifail:1@1"), 0);
    const std::string text = messages([&] { EXPECT_EQ(read(&id, true), -1); });
    nx_clear_faults();
    EXPECT_TRUE(has(text, "No verts returned for facets"));
    // A slot count at the block's end has no slot to write.
    const int end = block_.max_ents;
    EXPECT_EQ(read_facetted_body_ug(model_, 1, slots(), block_.max_ents, &end), -1);
    EXPECT_EQ(read_facet_model_ug(model_, 1, slots(), block_.max_ents, &end), -1);
    EXPECT_EQ(read_facet_model_ug(model_, 1, nullptr, block_.max_ents, &id), -1);
}

} // namespace
