// A body occurrence read back: moved into the assembly's coordinates only with the structure
// exploded and reference-set mode 1, its solid tagged with the occurrence, and a failed move
// leaving no slot that claims the body.
#include "tests/nx/read/bodies/ps_bodies_test_support.h"

#include <cmath>

#include "gco/store/topology_records.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

using namespace ps_bodies_test;

namespace {

// a.prt holds b.prt's 10 mm block at (100, 20, 0), turned a quarter about z.
class Ps_Occurrence_Test : public Ps_Bodies_Test {
protected:
    void SetUp() override
    {
        Ps_Bodies_Test::SetUp();
        const std::string solid = nx_test::block_solid_record(path("shape.prt"));
        ASSERT_FALSE(solid.empty());
        nx_test::write_text(path("b.prt"), nx_test::part_file("b", 2, {solid}));
        nx_test::write_text(path("a.prt"),
                            nx_test::part_file("a", 2,
                                               {nx_test::component(1, "b.prt", "", "B", "100,20,0",
                                                                   "0,1,0,-1,0,0,0,0,1")}));
        tag_t a = NULL_TAG;
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &status), 0) << nx_last_load_error();
        for (const tag_t t : nx_test::objects_of_type(a, UF_solid_type))
            if (UF_ASSEM_is_occurrence(t)) occurrence_ = t;
        ASSERT_NE(occurrence_, NULL_TAG);
        const nx_test::Component_Data d =
            nx_test::component_data(UF_ASSEM_ask_part_occurrence(occurrence_));
        ASSERT_EQ(d.status, 0);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) t_[i][j] = d.transform[i][j];
    }

    // The vertices of the slots from first on, each rounded to 1e-6.
    std::set<std::vector<double>> vertices(int first) const
    {
        std::set<std::vector<double>> out;
        for (const int id : ids_of(GCO_VERTEX, first)) {
            const Vec3& p = static_cast<GCO_Vertex*>(block_.gco_data[id].entity)->org;
            out.insert({std::round(p.x * 1e6) / 1e6, std::round(p.y * 1e6) / 1e6,
                        std::round(p.z * 1e6) / 1e6});
        }
        return out;
    }
    // The block's corners, each through T (p' = R p + t) when moved.
    std::set<std::vector<double>> corners(bool moved) const
    {
        std::set<std::vector<double>> out;
        for (int c = 0; c < 8; ++c) {
            const double p[3] = {c & 1 ? 10.0 : 0.0, c & 2 ? 10.0 : 0.0, c & 4 ? 10.0 : 0.0};
            std::vector<double> q(3);
            for (int k = 0; k < 3; ++k) {
                q[k] =
                    moved ? t_[k][0] * p[0] + t_[k][1] * p[1] + t_[k][2] * p[2] + t_[k][3] : p[k];
                q[k] = std::round(q[k] * 1e6) / 1e6 + 0.0;
            }
            out.insert(q);
        }
        return out;
    }

    tag_t occurrence_ = NULL_TAG;
    double t_[4][4] = {};
};

TEST_F(Ps_Occurrence_Test, TheTransformIsAQuarterTurnAndAnOffset)
{
    // The fixture's T as the component gives it: a turn (not its own transpose) and (100, 20, 0).
    EXPECT_DOUBLE_EQ(t_[0][3], 100);
    EXPECT_DOUBLE_EQ(t_[1][3], 20);
    EXPECT_NE(t_[0][1], t_[1][0]);
}

TEST_F(Ps_Occurrence_Test, ExplodedWithReferenceSetModeOneTheSolidMovesElseNot)
{
    struct Case {
        int ditto, ref_set;
        bool moved;
    } const cases[] = {{0, 1, true}, {1, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        ditto = c.ditto;
        addin_options.assembly.ref_set = c.ref_set;
        const int first = block_.num_ents;
        ASSERT_EQ(read(occurrence_), 0) << c.ditto << c.ref_set;
        EXPECT_EQ(vertices(first), corners(c.moved)) << c.ditto << c.ref_set;
        const std::vector<int> solids = ids_of(GCO_BREP, first);
        ASSERT_EQ(solids.size(), 1u);
        EXPECT_EQ(slot(solids[0]).he_id, static_cast<int>(occurrence_)); // not the prototype's
        // The faces are the prototype's own NX faces.
        const std::vector<tag_t> faces =
            nx_bodies_test::faces_of(UF_ASSEM_ask_prototype_of_occ(occurrence_));
        EXPECT_EQ(he_ids_of(GCO_FACE, first), std::set<int>(faces.begin(), faces.end()));
    }
}

TEST_F(Ps_Occurrence_Test, AFailedTransformRequestRetiresEverySlotTheReadAdded)
{
    ditto = 0;
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_transform_of_occ=ifail:947002@1"), 0);
    const int first = block_.num_ents;
    std::string log;
    EXPECT_EQ(read(occurrence_, 0, 0, &log), -1);
    EXPECT_TRUE(has(log, "Error obtaining occurrence transform following PS read")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    ASSERT_GT(block_.num_ents, first);
    // No slot keeps a kernel tag that could pass for an NX tag.
    for (int id = first; id < block_.num_ents; ++id) EXPECT_EQ(slot(id).he_id, -1) << id;
}

} // namespace
