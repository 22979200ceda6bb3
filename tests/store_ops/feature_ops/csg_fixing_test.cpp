// The CSG fixing pass: what is gathered for each kind of operand, the per-use write-back (an
// unknown primitive kind reported once per use, an offset written back from nothing gathered),
// and the squaring seen in the records afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_ops/feature_ops/csg_fixing.h"
#include "store_ops/feature_ops/primitive_normalise.h"
#include "gco/features/feature_slots.h"
#include "store_ops/operations/brep_builders.h"
#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "geometry/edge_curves/edge_curves.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;

// The record is stored through prim.record, while the tests read it back through prim.prot or
// prim.pofst according to the kind. It may be null for kinds whose record a test doesn't need,
// such as PSOL_BOSS.
GCO_Psol* psol_of(int kind, void* record)
{
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, kind);
    p->prim.record = record;
    return p;
}

// Radius and height are fixed values here, and the tests vary the axis through the two points
// alone.
GCO_Psol* cylinder(const Vec3& p1, const Vec3& p2)
{
    GCO_Feature_Info fi{};
    return psol_of(PSOL_CYLINDER,
                   create_prot(GCO_FEATURE_FULL, &fi, &p1, &p2, {0, "0.0"}, {1, "r"}, {10, "h"}));
}

// The solid of a 1 x 2 x 3 box at slots 0 to 44, then whatever a test appends.
struct Csg_Model {
    // The block starts zeroed, and everything in it is appended, so each id depends on the order
    // of the calls.
    GCO_Block b{};
    Csg_Model()
    {
        GCO_Feature_Info fi{};
        const Vec3 O{0, 0, 0}, X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
        const double lengths[3] = {1, 2, 3};
        const char* exps[3] = {"a", "b", "c"};
        GCO_Psol* box = psol_of(PSOL_BOX, create_ppipd(GCO_FEATURE_FULL, &fi, &O, &X, &Y, &Z,
                                                       lengths, exps, {0, "0.0"}));
        GCO_Header h{GCO_PSOL, 1, 'm', 0, 'y', 'y', 'n'};
        // This slot only feeds the conversion and is not part of the block. The same box record is
        // appended afterwards, so the block holds one box twice: as a brep from slot 0 and as a
        // primitive at box_id.
        GCO_Data slot{0, 0, &h, nullptr, nullptr, box};
        int count = 0;
        EXPECT_EQ(ppipd_to_brep_block(&slot, &b, &count), 0);
        box_id = add(GCO_PSOL, box);
    }
    ~Csg_Model() { free_gco_block(&b); }
    // Returns the id of the new slot, which the tests use as an operand of CSG operations or as a
    // reference from another record.
    int add(int type, void* record) { return append_feature_entity(&b, type, record, 1); }
    int box_id;
};

// The expected length of each gathered list, and the expected return value of the gathering.
struct Gather_Case {
    const char* name;
    int planes, points, axes, dirs, result;
};

TEST(GatherCsgOperand, EachKindOfOperandGathersItsPlanesAndDirections)
{
    Csg_Model m;
    const Vec3 O{0, 0, 0}, Z{0, 0, 1};
    GCO_Psol* volume = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
    // Names the brep in slot 0, so the six planes expected for this operand come from that solid
    // and not from the primitive itself.
    volume->prim.solid_id = 0;
    GCO_Feature_Info fi{};
    // The calls to add inside the list run in order, so all slots exist before the first operand
    // is gathered. The box primitive yields three directions besides its six planes, while the
    // brep of the same box yields planes alone. An edge or an id beyond the block gathers nothing
    // and still returns 0.
    const std::vector<std::pair<int, Gather_Case>> cases = {
        {0, {"brep", 6, 0, 0, 0, 0}},
        {1, {"plane entity", 1, 0, 0, 0, 0}},
        {m.box_id, {"box primitive", 6, 0, 0, 3, 0}},
        {m.add(GCO_PSOL, volume), {"volume: the brep it names", 6, 0, 0, 0, 0}},
        {m.add(GCO_PSOL, psol_of(PSOL_SPHERE, create_prot(GCO_FEATURE_FULL, &fi, &O, &Z, {2, "r"},
                                                          {0, "0"}, {0, "0"}))),
         {"sphere", 0, 1, 0, 0, 0}},
        {m.add(GCO_PSOL, cylinder(O, Vec3{0, 0, 5})), {"cylinder", 0, 0, 1, 0, 0}},
        {m.add(GCO_PSOL, psol_of(PSOL_CLOSE, nullptr)), {"close solid", 0, 0, 0, 0, 0}},
        {m.add(GCO_PSOL, psol_of(PSOL_BOSS, nullptr)), {"kind 20", 0, 0, 0, 0, 0}},
        {13, {"edge", 0, 0, 0, 0, 0}},
        {100000, {"outside the block", 0, 0, 0, 0, 0}},
    };
    for (const auto& [id, c] : cases) {
        SCOPED_TRACE(c.name);
        Csg_Operand_Geometry g[2] = {};
        // Gathers into index 1 of two records, so that a write to the wrong index would show up in
        // g[0].
        EXPECT_EQ(gather_csg_operand(&m.b, id, g, 1), c.result);
        EXPECT_EQ(g[1].n_planes, c.planes);
        EXPECT_EQ(g[1].n_points, c.points);
        EXPECT_EQ(g[1].n_axes, c.axes);
        EXPECT_EQ(g[1].n_dirs, c.dirs);
        EXPECT_EQ(g[0].n_planes, 0); // only the given index
        // The gathered lists belong to the record and are released for each case, before the next
        // one starts with a fresh pair.
        free_csg_operand_geometry(&g[1]);
    }
}

TEST(WriteBackCsgOperand, AKindOutsideTheFixedOnesIsReportedAndOthersWithoutAStepPass)
{
    Csg_Model m;
    const int boss = m.add(GCO_PSOL, psol_of(PSOL_BOSS, nullptr));
    const int pipe = m.add(GCO_PSOL, psol_of(PSOL_PIPE, nullptr));
    // Left zeroed on purpose: the write-back is called here without any gathering before it.
    Csg_Operand_Geometry g[1] = {};
    Log_Capture log;
    EXPECT_EQ(write_back_csg_operand(&m.b, boss, g, 0), 0);
    EXPECT_EQ(log.text(), "unknown type 20  " + std::to_string(boss) + "\n");
    EXPECT_EQ(write_back_csg_operand(&m.b, pipe, g, 0), 0);
    EXPECT_EQ(write_back_csg_operand(&m.b, 13, g, 0), 0);
    EXPECT_EQ(write_back_csg_operand(&m.b, -4, g, 0), 0);
    // The text is unchanged since the first call, so the pipe, the edge in slot 13 and the
    // negative id were passed over silently.
    EXPECT_EQ(log.text(), "unknown type 20  " + std::to_string(boss) + "\n");
}

TEST(FixCsgPrimitives, OperandsAreSquaredTogetherAndWrittenBackOncePerUse)
{
    Csg_Model m;
    // a cylinder whose axis is off z by 1e-13, used three times
    const int cyl = m.add(GCO_PSOL, cylinder(Vec3{0, 0, 0}, Vec3{1e-12, 0, 10}));
    const int boss = m.add(GCO_PSOL, psol_of(PSOL_BOSS, nullptr));
    // an offset solid on a face that covers its whole surface: written back from nothing
    const int surface =
        m.add(GCO_PSURFACE, surface_test::make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                  return std::vector<double>{(double)j, (double)i, 0};
              }));
    const int face = m.b.num_ents;
    // The face gets its slot by raising the count by hand, because add_face_entity writes at the
    // index in next and moves it on. The assertion below checks that exactly this one slot was
    // used.
    m.b.num_ents += 1;
    const int no_edges[4] = {0, 0, 0, 0}, senses[4] = {1, 1, 1, 1};
    int next = face;
    add_face_entity(&m.b, 0, surface, no_edges, senses, 0, 1, 0, 1, &next);
    ASSERT_EQ(next, face + 1);
    GCO_Feature_Info fi{};
    const int offset =
        m.add(GCO_PSOL, psol_of(PSOL_OFFSET,
                                create_pofst(GCO_FEATURE_FULL, &fi, face, {1, "o"}, {0, "0.0"})));
    // An operand of -1 stands for the result of operation 1. The cylinder is used by the first
    // three operations and the boss by the last two, which gives the number of reports expected
    // below.
    const Csg_Operation ops[4] = {{CSG_UNION, cyl, 1},
                                  {CSG_SUBTRACT, -1, cyl},
                                  {CSG_INTERSECT, cyl, boss},
                                  {CSG_UNION, offset, boss}};
    const int32_t values[4] = {0, 0, 0, 0}, breps[1] = {0};
    const int csol = m.add(GCO_CSOL, create_csol(GCO_CSOL_FULL, 4, ops, values, 1, breps));
    Log_Capture log;
    EXPECT_EQ(fix_csg_primitives(csol, &m.b, 0), 0);
    const std::string text = log.text();
    const std::string unknown = "unknown type 20  " + std::to_string(boss) + "\n";
    size_t banner = text.find("Second print\n");
    ASSERT_NE(banner, std::string::npos);
    // The third search starts after the second match and must fail, so the message occurs exactly
    // twice, for operations 3 and 4, and not during the gathering before the banner.
    size_t first = text.find(unknown), second = text.find(unknown, first + 1);
    EXPECT_GT(first, banner); // reported by the write-back only, once per use
    EXPECT_NE(second, std::string::npos);
    EXPECT_EQ(text.find(unknown, second + 1), std::string::npos);
    const GCO_Prot* r = static_cast<GCO_Psol*>(m.b.gco_data[cyl].entity)->prim.prot;
    // The axis was 1e-12 off over a length of 10. After the squaring it is exactly z, so x and y
    // are compared without tolerance, while the length may carry rounding. Three write-backs of
    // one cylinder must give the same result as one.
    EXPECT_EQ(r->point2.x, 0.0);
    EXPECT_EQ(r->point2.y, 0.0);
    EXPECT_NEAR(r->point2.z, 10.0, 1e-12);
    // The offset was created with the id of the face, and the write-back leaves it referring to
    // the surface under that face.
    EXPECT_EQ(static_cast<GCO_Psol*>(m.b.gco_data[offset].entity)->prim.pofst->ref_id, surface);
}

TEST(FixCsgPrimitives, ASlotWithoutACsgSolidIsRefused)
{
    Csg_Model m;
    // Slot 0 holds the brep, not a CSG solid. A negative id and a null block are refused with the
    // same result.
    EXPECT_EQ(fix_csg_primitives(0, &m.b, 0), -1);
    EXPECT_EQ(fix_csg_primitives(-1, &m.b, 0), -1);
    EXPECT_EQ(fix_csg_primitives(0, nullptr, 0), -1);
    const int empty = m.add(GCO_CSOL, create_csol(GCO_MODE_EMPTY));
    EXPECT_EQ(fix_csg_primitives(empty, &m.b, 0), 0); // no operations: the squaring's result
}

} // namespace
