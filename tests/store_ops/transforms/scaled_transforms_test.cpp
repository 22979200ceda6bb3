// The three entity dispatchers over one entity of every kind: the points each kind holds are
// carried like any point, and the kinds a dispatcher leaves alone stay as they were.
#include "store_ops/transforms/scaled_transforms.h"

#include <gtest/gtest.h>

#include <set>

#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/matrix_transforms.h"
#include "store_ops/transforms/model_scaling.h"
#include "tests/support/store/kind_catalogue.h"

using namespace transform_test;

namespace {

const Transform4x3 kMove = rows({0, 2, 0, -2, 0, 0, 0, 0, 2}, {1, 0, 5}); // turn, scale 2, offset

enum class Dispatcher { entity, scaled, ditto };

// Runs one dispatcher on one entity of each kind; the kinds listed in left_alone must keep
// their probe point, every other kind must carry it through kMove.
void run_catalogue(Dispatcher which, const std::set<int>& left_alone)
{
    for (const Kind_Case& k : kind_catalogue()) {
        Block blk(1);
        blk.put(0, k.type, k.make());
        const Vec3 before = k.probe(blk[0].entity);
        int result = -9;
        Transform_Parts p;
        ASSERT_EQ(split_transform(kMove, &p), 0);
        switch (which) {
        case Dispatcher::entity: result = transform_entity(&blk[0], kMove); break;
        case Dispatcher::scaled:
            result = transform_entity_scaled(&blk.b, 0, kMove, p.unit, p.scale, p.det);
            break;
        case Dispatcher::ditto: result = transform_dditto(&blk.b, 0, 1, kMove); break;
        }
        EXPECT_EQ(result, 0) << k.name;
        const Vec3 want = left_alone.count(k.type) ? before : apply(kMove, before);
        EXPECT_LT(gap(k.probe(blk[0].entity), want), 1e-12) << k.name;
    }
}

} // namespace

TEST(EntityDispatchers, EveryKindCarriesItsPoints)
{
    run_catalogue(Dispatcher::entity, {});
    run_catalogue(Dispatcher::scaled, {});
    // A drawing ditto's contents: surfaces other than psurfaces and planes, parametric kinds
    // and espaces are not its business.
    run_catalogue(Dispatcher::ditto, {GCO_TCYLINDER, GCO_SREVOLUTION, GCO_RSURFACE, GCO_CYLINDER,
                                      GCO_SPHERE, GCO_TORUS, GCO_CST, GCO_SKETCH, GCO_ESPACE});
}

TEST(EntityDispatchers, ScaledLengthsAndTheFacettedSolidSwitch)
{
    Block blk(6);
    blk.put(0, GCO_TORUS, torus(3, 1));
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
    blk.put(1, GCO_DITTO, create_ditto(2710, 0, 1.5, placement));
    blk.put(2, GCO_FSOL, fsol_of({1, 0, 0, 0, 1, 0, 0, 0, 1}, {3, 0, 1, 2}, 1));
    blk.put(3, GCO_FSOL2, create_fsol2(2861, 3, 1));
    blk.rec<GCO_Fsol2>(3)->points[0] = 1;
    blk.rec<GCO_Fsol2>(3)->facets[0].nloops = 1;
    blk.rec<GCO_Fsol2>(3)->facets[0].loops = ints({3, 0, 1, 2});
    blk.put(4, GCO_EXPRESSION, create_expression(0));
    Transform_Parts p;
    const Transform4x3 m = rows({-2, 0, 0, 0, 2, 0, 0, 0, 2}); // a mirror with a scale of 2
    ASSERT_EQ(split_transform(m, &p), 0);
    scale_fsol = 1;
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(transform_entity_scaled(&blk.b, id, m, p.unit, p.scale, p.det), 0) << id;
    scale_fsol = 0;
    EXPECT_EQ(blk.rec<GCO_Torus>(0)->major_radius, 6.0);
    EXPECT_EQ(blk.rec<GCO_Torus>(0)->minor_radius, 2.0);
    EXPECT_EQ(blk.rec<GCO_Ditto>(1)->scale, 3.0);
    EXPECT_EQ(blk.rec<GCO_Ditto>(1)->offset.x, -2.0);
    // Under KW_SCALE_FSOL the points take the scale once more; a plain fsol's loops turn round.
    EXPECT_EQ(blk.rec<GCO_Fsol>(2)->points[0], -4.0);
    EXPECT_EQ(blk.rec<GCO_Fsol>(2)->facets[0].loops[1], 2);
    EXPECT_EQ(blk.rec<GCO_Fsol2>(3)->points[0], -4.0);
    EXPECT_EQ(blk.rec<GCO_Fsol2>(3)->facets[0].loops[1], 2);
}

TEST(EntityDispatchers, APrimitiveTakesTheEntitiesItNames)
{
    Block blk(6);
    blk.put(1, GCO_STRING, line_string(1, 0, 0, 2, 0, 0));
    GCO_Ppipe* pipe = zeroed<GCO_Ppipe>();
    pipe->num_curves = 2;
    pipe->curve_ids = ints({1, 0}); // the pipe itself among its curves is not followed
    pipe->outer_radius = 1;
    GCO_Psol* psol = create_psol(0);
    psol->prim_type = PSOL_PIPE;
    psol->prim.ppipe = pipe;
    blk.put(0, GCO_PSOL, psol);
    blk.put(2, GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                return std::vector<double>{double(j), double(i), 0};
            }));
    GCO_Pclos* close = zeroed<GCO_Pclos>();
    close->ref_id = 2;
    GCO_Psol* closing = create_psol(0);
    closing->prim_type = PSOL_CLOSE;
    closing->prim.pclos = close;
    blk.put(3, GCO_PSOL, closing);
    const Transform4x3 m = translation(0, 0, 4);
    EXPECT_EQ(transform_entity_with_scale(&blk.b, 0, m), 0);
    EXPECT_EQ(blk.rec<GCO_String>(1)->sections[0].points[2], 4.0);
    EXPECT_EQ(transform_entity_with_scale(&blk.b, 3, m), 0);
    EXPECT_EQ(blk.rec<GCO_Psurface>(2)->rows[1][6], 4.0);
}

TEST(EntityDispatchers, ADittoRunSkipsKindsItDoesNotMoveAndMirrorsSolids)
{
    Block blk(5);
    blk.put(0, GCO_FSOL, fsol_of({1, 0, 0, 0, 1, 0, 0, 0, 1}, {3, 0, 1, 2}, 1));
    const Csg_Operation ops[1] = {{CSG_SPLIT_POSITIVE, 0, 0}};
    const int32_t values[1] = {0};
    blk.put(1, GCO_CSOL, create_csol(GCO_CSOL_FULL, 1, ops, values));
    blk.put(2, GCO_FACE, make_face(0, {0}, {}));
    blk.put(3, GCO_XHATCH, create_xhatch(0));
    EXPECT_EQ(transform_dditto(&blk.b, -5, 99, mirror_x()), 0);
    EXPECT_EQ(blk.rec<GCO_Fsol>(0)->facets[0].loops[1], 2);
    EXPECT_EQ(blk.rec<GCO_Csol>(1)->ops[0].code, CSG_SPLIT_NEGATIVE);
    EXPECT_EQ(blk.rec<GCO_Face>(2)->dirn, -1);
}
