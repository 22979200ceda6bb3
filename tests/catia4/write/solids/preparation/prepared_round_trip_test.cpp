// A box with a cylindrical hole through it (a rectangle with a circle swept along z), prepared
// by the whole sequence, written as a solid and read back with the CATIA V4 reader: the same
// faces come back, and the hole's faces lie on the cylinder of its radius.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/face_refit.h"
#include "catia4/write/solids/bodies/solid_writer.h"
#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/convert/linear_sweep.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"

namespace {

using namespace face_test;

// Builds a box with a round hole as a contour sweep, converts it to a B-rep, prepares it, writes
// it to a CATIA V4 model and reads that model back. Holed_Box makes the profile and the sweep and
// owns two slot arrays: the model the sweep is read from and the one the conversion returns. The
// test wraps the second array in a block for the preparation and the writer, and takes the array
// pointer back after each of them. The faces read back are sorted by kind_of, then counted, and
// the hole's faces are sampled against the cylinder.
constexpr double BOX_X = 40.0, BOX_Y = 30.0, HEIGHT = 10.0;
// The hole spans x 14 to 26 and y 9 to 21, well clear of the box's sides; kind_of relies on this
// to tell hole faces from side faces.
constexpr double HOLE_R = 6.0, HOLE_X = 20.0, HOLE_Y = 15.0;

// The profile in slots of its own and the sweep: a rectangle around a circle of four rational
// quarter arcs.
struct Holed_Box {
    GCO_Block model{};
    int prim = -1;
    // The converted solid's slots, filled in by convert() and freed by the destructor. Whoever
    // lets the array grow must store the new pointer here.
    GCO_Data* slots = nullptr;
    int count = 0;
    ~Holed_Box()
    {
        free_gco_block(&model);
        // Only the pointer and count are kept for the result, so a block is put around them just
        // to free it.
        GCO_Block block{slots, count, count, 0};
        free_gco_block(&block);
    }
    int add(int type, void* record)
    {
        // The array is grown before the slot reference is taken, because growing may move it and
        // leave an earlier reference dangling.
        if (model.num_ents >= model.max_ents) expand_gco_block(&model, 16);
        const int id = model.num_ents++;
        GCO_Data& s = model.gco_data[id];
        s.header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        s.entity = record;
        s.he_id = id;
        return id;
    }
    std::vector<int> rectangle()
    {
        const double c[4][2] = {{0, 0}, {BOX_X, 0}, {BOX_X, BOX_Y}, {0, BOX_Y}};
        std::vector<int> ids;
        for (int i = 0; i < 4; ++i) {
            // The modulo closes the loop: the last segment runs from (0, 30) back to (0, 0).
            const double* a = c[i];
            const double* b = c[(i + 1) % 4];
            const double seg[6] = {a[0], a[1], 0, b[0], b[1], 0};
            ids.push_back(
                add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END)));
        }
        return ids;
    }
    // Clockwise seen from +z, as a hole in a counter-clockwise outer loop.
    std::vector<int> circle()
    {
        // The corner poles carry the weight cos 45 degrees, which makes each quadratic span an
        // exact quarter circle. The first runs from (26, 15) by the corner (26, 9) to (20, 9); its
        // middle lies 4.2426 from the centre in x and in y, which is 6 from the centre.
        const double w = std::sqrt(0.5), r = HOLE_R;
        const double xy[9][3] = {{r, 0, 1},  {r, -r, w}, {0, -r, 1}, {-r, -r, w}, {-r, 0, 1},
                                 {-r, r, w}, {0, r, 1},  {r, r, w},  {r, 0, 1}};
        std::vector<double> poles;
        for (const auto& p : xy)
            poles.insert(poles.end(), {HOLE_X + p[0], HOLE_Y + p[1], 0.0, p[2]});
        // Each doubled knot is a joint between two quarters. Ten knots serve nine poles of degree
        // 2, as the extra knot at either end of the usual twelve is left out.
        const double knots[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, origin[3] = {0, 0, 0},
                     ext[2] = {0, 4};
        return {add(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 2, 9, poles.data(), knots, origin,
                                              0, ext, 0, 1, 0, 0, 0))};
    }
    // The sweep converted: the solid in slot 0 of the array.
    bool convert()
    {
        const std::vector<int> outer = rectangle(), hole = circle();
        const Plane_Frame plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        GCO_Cont_Dom* doms[2];
        // The outer loop comes first and the hole second. The hole is one curve, so its arrays
        // have one entry where the rectangle's have four.
        const std::vector<int>* loops[2] = {&outer, &hole};
        for (int d = 0; d < 2; ++d) {
            std::vector<double> values(loops[d]->size(), 0.0);
            std::vector<const char*> texts(loops[d]->size(), "0.0");
            doms[d] = create_cont_dom(GCO_FEATURE_FULL, static_cast<int>(loops[d]->size()),
                                      loops[d]->data(), values.data(), texts.data());
        }
        GCO_Cont_Sol* sol = create_cont_sol(GCO_FEATURE_FULL, 2, doms, 1);
        GCO_Plswp* r = create_plswp(GCO_MODE_EMPTY);
        r->contour = create_cont_def(GCO_FEATURE_FULL, 1, &sol, &plane);
        for (GCO_Cont_Dom*& d : doms) free_cont_dom(&d);
        free_cont_sol(&sol);
        r->direction = Vec3{0, 0, 1};
        r->parallel_limits = 1;
        // The end distance and the origin of the end plane state the same height and must change
        // together.
        r->end_dist = HEIGHT;
        r->start_plane = plane;
        r->end_plane = Plane_Frame{{0, 0, HEIGHT}, {1, 0, 0}, {0, 1, 0}};
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
        psol->prim.plswp = r;
        prim = add(GCO_PSOL, psol);
        return linear_sweep_to_brep(&model.gco_data[prim], model.gco_data, model.num_ents, &slots,
                                    &count) == 0 &&
               slots != nullptr;
    }
};

enum Face_Kind { CAP, SIDE, HOLE };

// Where the face lies: its surface at the middle of its (u,v) box.
Face_Kind kind_of(const GCO_Block& b, const GCO_Face* f, double* point)
{
    // The middle of the box need not lie inside the trimmed face: a cap's may fall in the hole. It
    // is still on the cap's plane, which is all the sorting needs.
    UvBox box{};
    EXPECT_EQ(face_uv_box(f, &box), 0);
    const double uv[2] = {0.5 * (box.umin + box.umax), 0.5 * (box.vmin + box.vmax)};
    EXPECT_EQ(eval_surface_pts(b.gco_data, f->surfid, 1, uv, point), 0);
    // Caps are tested first, by z alone, so a cap point that also has x or y on the box's border
    // is not taken for a side.
    if (std::fabs(point[2]) < 1e-6 || std::fabs(point[2] - HEIGHT) < 1e-6) return CAP;
    const double x = point[0], y = point[1];
    if (std::fabs(x) < 1e-6 || std::fabs(x - BOX_X) < 1e-6 || std::fabs(y) < 1e-6 ||
        std::fabs(y - BOX_Y) < 1e-6)
        return SIDE;
    // This is what remains, not a proof of roundness; the test measures the radius itself.
    return HOLE;
}

class PreparedRoundTrip : public FaceTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        // The reader, its settings and the driver are reset before the base class tears down, so
        // that one read does not influence the next test.
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        FaceTest::TearDown();
    }
};

TEST_P(PreparedRoundTrip, ABoxWithAHoleComesBackWithItsFacesAndTheHoleOnItsCylinder)
{
    Holed_Box box;
    ASSERT_TRUE(box.convert());
    GCO_Block block{box.slots, box.count, box.count, 0};
    int failures = 0;
    ASSERT_EQ(prepare_brep_for_catia(&block, &failures, {}), BREP_PREP_DONE);
    // The owner takes over the current array and count; with the old pointer the destructor would
    // free an array that is no longer the solid's.
    box.slots = block.gco_data; // grown for the writers
    box.count = block.num_ents;
    EXPECT_EQ(failures, 0);
    const size_t faces = brep_face_count(static_cast<GCO_Brep*>(block.gco_data[0].entity));
    // Counting before the write separates a face lost in conversion or preparation from one lost
    // in writing or reading.
    ASSERT_EQ(faces, 10u) << "two caps, four sides, four quarters of the hole";
    open(GetParam());
    int32_t element = 0;
    ASSERT_EQ(WR_solide_CATIA(0, &block, 0, &element), 0) << log_text();
    // The writer works on the same block and may have moved the array too, so the pointer is taken
    // back before anything can leave the test.
    box.slots = block.gco_data;
    ASSERT_EQ(close_model("HOLED BOX"), 0);
    ReadBack r;
    ASSERT_EQ(r.read(model_path), 0) << log_text();
    int counts[3] = {0, 0, 0}, solids = 0;
    const double tol = small_patch_tolerance_catia(10000.0, 1.0);
    for (int i = 0; i < r.block.num_ents; ++i) {
        const GCO_Data& s = r.block.gco_data[i];
        if (!s.header || !s.entity) continue;
        if (s.header->entity_type == GCO_BREP) ++solids;
        if (s.header->entity_type != GCO_FACE) continue;
        const GCO_Face* f = static_cast<const GCO_Face*>(s.entity);
        double point[3];
        const Face_Kind kind = kind_of(r.block, f, point);
        // The enum's values index the counts: CAP 0, SIDE 1, HOLE 2.
        ++counts[kind];
        if (kind != HOLE) continue;
        // Samples over the face's (u,v) box lie on the hole's cylinder.
        UvBox uvb{};
        ASSERT_EQ(face_uv_box(f, &uvb), 0);
        for (int a = 0; a <= 4; ++a)
            for (int c = 0; c <= 4; ++c) {
                // A grid of five by five points with the borders included, so the ends of the
                // quarter and of its height are measured as well as the middle.
                const double uv[2] = {uvb.umin + (uvb.umax - uvb.umin) * a / 4.0,
                                      uvb.vmin + (uvb.vmax - uvb.vmin) * c / 4.0};
                double P[3];
                ASSERT_EQ(eval_surface_pts(r.block.gco_data, f->surfid, 1, uv, P), 0);
                EXPECT_NEAR(std::hypot(P[0] - HOLE_X, P[1] - HOLE_Y), HOLE_R, tol);
                EXPECT_GE(P[2], -tol);
                EXPECT_LE(P[2], HEIGHT + tol);
            }
    }
    EXPECT_EQ(solids, 1);
    EXPECT_EQ(counts[CAP], 2);
    EXPECT_EQ(counts[SIDE], 4);
    EXPECT_EQ(counts[HOLE], 4);
}

// Runs the test once with false and once with true, the value handed to open().
INSTANTIATE_TEST_SUITE_P(Flavours, PreparedRoundTrip, ::testing::Bool());

} // namespace
