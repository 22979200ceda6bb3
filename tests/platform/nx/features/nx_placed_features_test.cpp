// Placed features of the stand-in on a real body: holes, slots, grooves, pockets, bosses and pads
// of hand-computed volume, their refusals, replay after an expression edit, save and reopen, the
// tool of a placed feature moved by a transform, and fixed datum planes.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/core/session.h"
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_forms.h"
#include "tests/platform/nx/features/nx_face_lookup.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

double volume(tag_t body)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.999};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return -1;
    return props[NX_MASS_VOLUME] * 1e9; // mm3
}

char* text(const char* t)
{
    return const_cast<char*>(t);
}

int feature_count(tag_t part)
{
    int n = 0;
    tag_t f = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) ++n;
    return n;
}

// Each feature of the part in order: kind and its body's volume (mm3, to 0.01).
std::string describe(tag_t part)
{
    std::ostringstream out;
    tag_t f = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) {
        char* kind = nullptr;
        tag_t body = NULL_TAG;
        nx_feature_kind(f, &kind);
        UF_MODL_ask_feat_body(f, &body);
        char v[64];
        std::snprintf(v, sizeof v, "%.2f", body == NULL_TAG ? 0.0 : volume(body));
        out << (kind == nullptr ? "?" : kind) << " " << v << "\n";
        UF_free(kind);
    }
    return out.str();
}

class NxPlacedFeatures : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("placed.prt");
    }

    // The plate 100 x 100 x 20 from the origin: the body the placed features change.
    tag_t plate()
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("100"), text("20")};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(f, &body), 0);
        return body;
    }

    tag_t part_ = NULL_TAG;
};

// Holes: (25 x 25 pi) mm2 of a 10 mm hole over its depth, a tip cone of height 5 / tan(half
// the tip angle), a countersink frustum, a counterbore ring.
TEST_F(NxPlacedFeatures, HolesCutTheirHandComputedVolumes)
{
    const double tip118 = 25 * pi * 5 / std::tan(59 * pi / 180) / 3;
    struct Case {
        const char* name;
        std::function<int(tag_t top, tag_t bottom, tag_t* f)> make;
        double removed;
    };
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1};
    const Case cases[] = {
        {"through",
         [&](tag_t top, tag_t bottom, tag_t* f) {
             return UF_MODL_create_simple_hole(at, down, text("10"), text("50"), text("0"), top,
                                               bottom, f);
         },
         500 * pi},
        {"blind with a tip",
         [&](tag_t top, tag_t, tag_t* f) {
             return UF_MODL_create_simple_hole(at, down, text("10"), text("10"), text("118"), top,
                                               NULL_TAG, f);
         },
         250 * pi + tip118},
        // Countersink 20 at 90: a frustum 10 to 20 over 5 mm, 875/3 pi, less the hole's 125 pi.
        {"countersunk",
         [&](tag_t top, tag_t, tag_t* f) {
             return UF_MODL_create_c_sunk_hole(at, down, text("10"), text("10"), text("20"),
                                               text("90"), text("0"), top, NULL_TAG, f);
         },
         250 * pi + (875.0 / 3 - 125) * pi},
        // Counterbore 20 deep 5 on a hole 15 deep.
        {"counterbored",
         [&](tag_t top, tag_t, tag_t* f) {
             return UF_MODL_create_c_bore_hole(at, down, text("10"), text("15"), text("20"),
                                               text("5"), text("0"), top, NULL_TAG, f);
         },
         375 * pi + 375 * pi},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        new_part((std::string(k.name) + ".prt").c_str());
        const tag_t body = plate();
        const tag_t top = nx_test::face_at_z(body, 20), bottom = nx_test::face_at_z(body, 0);
        tag_t f = NULL_TAG;
        ASSERT_EQ(k.make(top, bottom, &f), 0);
        tag_t changed = NULL_TAG;
        ASSERT_EQ(UF_MODL_ask_feat_body(f, &changed), 0);
        EXPECT_EQ(changed, body);
        EXPECT_NEAR(200000 - volume(body), k.removed, 1e-3 * k.removed);
    }
}

// Slots 40 long across the top: their cross-sections by hand, times 40.
TEST_F(NxPlacedFeatures, SlotsCutTheirCrossSectionAlongTheLength)
{
    struct Case {
        const char* name;
        std::function<int(tag_t top, tag_t* f)> make;
        double removed;
    };
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1}, along[3] = {1, 0, 0};
    const Case cases[] = {
        {"rect",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_rect_slot(at, down, along, text("10"), text("5"), text("40"),
                                             top, NULL_TAG, NULL_TAG, f);
         },
         10 * 5 * 40},
        // A 10 x 5 block and the lower half of a radius 5 cylinder.
        {"ball",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_ball_slot(at, down, along, text("10"), text("10"), text("40"),
                                             top, NULL_TAG, NULL_TAG, f);
         },
         10 * 5 * 40 + 12.5 * pi * 40},
        // 10 x 10 less two corners of (1 - pi/4) 2^2.
        {"u",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_u_slot(at, down, along, text("10"), text("10"), text("2"),
                                          text("40"), top, NULL_TAG, NULL_TAG, f);
         },
         (100 - 8 * (1 - pi / 4)) * 40},
        // Neck 10 x 5, bottom 20 x 5.
        {"t",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_t_slot(at, down, along, text("20"), text("5"), text("10"),
                                          text("5"), text("40"), top, NULL_TAG, NULL_TAG, f);
         },
         (50 + 100) * 40},
        // 10 wide at the face, 45 degrees over 5 deep: 20 wide at the floor.
        {"dove tail",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_dove_tail_slot(at, down, along, text("10"), text("5"),
                                                  text("45"), text("40"), top, NULL_TAG, NULL_TAG,
                                                  f);
         },
         (10 + 20) / 2.0 * 5 * 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        new_part((std::string(k.name) + ".prt").c_str());
        const tag_t body = plate();
        tag_t f = NULL_TAG;
        ASSERT_EQ(k.make(nx_test::face_at_z(body, 20), &f), 0);
        EXPECT_NEAR(200000 - volume(body), k.removed, 1e-3 * k.removed);
    }
}

// End faces replace the length: the slot runs from x = 0 to x = 100, whatever its 40.
TEST_F(NxPlacedFeatures, ASlotBetweenEndFacesRunsTheirWholeSpan)
{
    const tag_t body = plate();
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    for (tag_t face : nx_bodies_test::faces_of(body)) {
        double box[6];
        ASSERT_EQ(UF_MODL_ask_bounding_box(face, box), 0);
        if (box[0] == box[3]) ends[box[0] == 0 ? 0 : 1] = face;
    }
    ASSERT_NE(ends[0], NULL_TAG);
    ASSERT_NE(ends[1], NULL_TAG);
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1}, along[3] = {1, 0, 0};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_rect_slot(at, down, along, text("10"), text("5"), text("40"),
                                       nx_test::face_at_z(body, 20), ends[0], ends[1], &f),
              0);
    EXPECT_NEAR(200000 - volume(body), 5000, 5);
}

// Pockets cut, a boss and a pad add; a tapered boss is a frustum; corner radii take (1 - pi/4)
// r^2 at each of four corners over the height.
TEST_F(NxPlacedFeatures, PocketsBossesAndPadsChangeTheirHandComputedVolumes)
{
    struct Case {
        const char* name;
        std::function<int(tag_t top, tag_t* f)> make;
        double change;
    };
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1}, up[3] = {0, 0, 1}, along[3] = {1, 0, 0};
    char* sizes[3] = {text("30"), text("20"), text("5")};
    char* pad[3] = {text("30"), text("20"), text("10")};
    const double top10 = 5 - 10 * std::tan(10 * pi / 180);
    const Case cases[] = {
        {"rect pocket",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_rect_pocket(at, down, along, sizes, text("0"), text("0"),
                                               text("0"), top, f);
         },
         -3000},
        {"rounded rect pocket",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_rect_pocket(at, down, along, sizes, text("5"), text("0"),
                                               text("0"), top, f);
         },
         -(3000 - 4 * 25 * (1 - pi / 4) * 5)},
        {"cyl pocket",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_cyl_pocket(at, down, text("10"), text("5"), text("0"), text("0"),
                                              top, f);
         },
         -125 * pi},
        {"boss",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_boss(at, up, text("10"), text("10"), text("0"), top, f);
         },
         250 * pi},
        {"tapered boss",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_boss(at, up, text("10"), text("10"), text("10"), top, f);
         },
         pi * 10 / 3 * (25 + 5 * top10 + top10 * top10)},
        {"pad",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_rect_pad(at, up, along, pad, text("0"), text("0"), top, f);
         },
         6000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        new_part((std::string(k.name) + ".prt").c_str());
        const tag_t body = plate();
        tag_t f = NULL_TAG;
        ASSERT_EQ(k.make(nx_test::face_at_z(body, 20), &f), 0);
        EXPECT_NEAR(volume(body) - 200000, k.change, 1e-3 * std::fabs(k.change));
    }
}

// A boss placed on a datum plane 2 mm into the plate stands on the plane, whatever height the
// location gave: 10 of its 12 mm stand out of the top.
TEST_F(NxPlacedFeatures, ABossOnADatumPlaneSitsOnThePlane)
{
    const tag_t body = plate();
    double point[3] = {0, 0, 18}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_dplane(point, normal, &plane), 0);
    double at[3] = {50, 50, 20}, up[3] = {0, 0, 1};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_boss(at, up, text("10"), text("12"), text("0"), plane, &f), 0);
    EXPECT_NEAR(volume(body) - 200000, 250 * pi, 0.5);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    EXPECT_NEAR(box[5], 30, 1e-6);
}

// A groove of diameter 30, 4 wide, round a cylinder of diameter 40: a ring of pi (20^2 - 15^2) 4.
TEST_F(NxPlacedFeatures, AGrooveCutsARingIntoACylinder)
{
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    tag_t cyl = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, text("50"), text("40"), up, &cyl), 0);
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_feat_body(cyl, &body), 0);
    tag_t side = NULL_TAG;
    for (tag_t face : nx_bodies_test::faces_of(body)) {
        double box[6];
        ASSERT_EQ(UF_MODL_ask_bounding_box(face, box), 0);
        if (box[5] - box[2] > 1) side = face;
    }
    ASSERT_NE(side, NULL_TAG);
    const double before = volume(body);
    double at[3] = {0, 0, 25};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_rect_groove(at, up, text("30"), text("4"), side, &f), 0);
    EXPECT_NEAR(before - volume(body), 700 * pi, 0.5);
    // A planar face is no groove face; a groove diameter beyond the face cuts nothing.
    const double after = volume(body);
    const tag_t top = nx_test::face_at_z(body, 50);
    EXPECT_EQ(UF_MODL_create_rect_groove(at, up, text("30"), text("4"), top, &f),
              NX_status_wrong_type);
    EXPECT_EQ(f, NULL_TAG);
    EXPECT_EQ(UF_MODL_create_u_groove(at, up, text("30"), text("4"), text("3"), side, &f),
              NX_status_bad_value); // a corner radius over half the width
    EXPECT_EQ(f, NULL_TAG);
    double higher[3] = {0, 0, 40};
    EXPECT_EQ(UF_MODL_create_rect_groove(higher, up, text("100"), text("4"), side, &f),
              NX_status_bad_value);
    EXPECT_EQ(f, NULL_TAG);
    EXPECT_NEAR(volume(body), after, 1e-6);
}

// Grooves of each kind round a cylinder of diameter 40 (outside: from the groove diameter out)
// and inside a bore of diameter 20 through a cylinder of diameter 60 (from the axis out to the
// groove diameter). A rounded corner of radius r leaves (1 - pi/4) r^2 of the section; the ring's
// section at mean radius R sweeps 2 pi R times its area (Pappus).
TEST_F(NxPlacedFeatures, GroovesOfEachKindCutTheirRingInsideOrOut)
{
    // The spandrel a rounded corner of radius r keeps: (1 - pi/4) r^2, its centroid
    // r (10 - 3 pi) / (3 (4 - pi)) from the sharp corner along each side.
    const double spandrel_offset = (10 - 3 * pi) / (3 * (4 - pi));
    struct Case {
        const char* name;
        bool inside;
        std::function<int(double at[3], double up[3], tag_t face, tag_t* f)> make;
        double removed;
    };
    const double ring = pi * (400 - 225) * 4;
    // A ball of 4 at radius 15: the half disc of radius 2 (centroid 8/(3 pi) inside the rim at
    // 17) and the 4 x 3 rectangle from 17 to 20.
    const double half_disc = pi * 4 / 2 * 2 * pi * (17 - 8 / (3 * pi));
    const double outer_block = pi * (400 - 289) * 4;
    const Case cases[] = {
        {"rect outside", false,
         [](double at[3], double up[3], tag_t face, tag_t* f) {
             return UF_MODL_create_rect_groove(at, up, text("30"), text("4"), face, f);
         },
         ring},
        {"ball outside", false,
         [](double at[3], double up[3], tag_t face, tag_t* f) {
             return UF_MODL_create_ball_groove(at, up, text("30"), text("4"), face, f);
         },
         half_disc + outer_block},
        {"u outside", false,
         [](double at[3], double up[3], tag_t face, tag_t* f) {
             return UF_MODL_create_u_groove(at, up, text("30"), text("4"), text("1"), face, f);
         },
         ring - 2 * (1 - pi / 4) * 2 * pi * (15 + spandrel_offset)},
        // Inside the bore of 20: cut out to 30, a section 5 x 4 (radii 10 to 15).
        {"rect inside", true,
         [](double at[3], double up[3], tag_t face, tag_t* f) {
             return UF_MODL_create_rect_groove(at, up, text("30"), text("4"), face, f);
         },
         pi * (225 - 100) * 4},
        // Its outer corners at radius 15 rounded: the spandrels kept lie inside radius 15.
        {"ball inside", true,
         [](double at[3], double up[3], tag_t face, tag_t* f) {
             return UF_MODL_create_ball_groove(at, up, text("30"), text("4"), face, f);
         },
         pi * (225 - 100) * 4 - 2 * (1 - pi / 4) * 4 * 2 * pi * (15 - 2 * spandrel_offset)},
        {"u inside", true,
         [](double at[3], double up[3], tag_t face, tag_t* f) {
             return UF_MODL_create_u_groove(at, up, text("30"), text("4"), text("1"), face, f);
         },
         pi * (225 - 100) * 4 - 2 * (1 - pi / 4) * 2 * pi * (15 - spandrel_offset)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        new_part((std::string(k.name) + ".prt").c_str());
        double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1}, at[3] = {0, 0, 25};
        tag_t cyl = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, text("50"), text(k.inside ? "60" : "40"),
                                      up, &cyl),
                  0);
        if (k.inside) {
            double below[3] = {0, 0, -5};
            ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, below, text("60"), text("20"), up, &cyl), 0);
        }
        tag_t body = NULL_TAG;
        ASSERT_EQ(UF_MODL_ask_feat_body(cyl, &body), 0);
        // The cylindrical face of the radius the groove cuts into.
        tag_t side = NULL_TAG;
        for (tag_t face : nx_bodies_test::faces_of(body)) {
            double box[6];
            ASSERT_EQ(UF_MODL_ask_bounding_box(face, box), 0);
            const double width = box[3] - box[0];
            if (box[5] - box[2] > 1 && std::fabs(width - (k.inside ? 20 : 40)) < 1e-3) side = face;
        }
        ASSERT_NE(side, NULL_TAG);
        const double before = volume(body);
        tag_t f = NULL_TAG;
        ASSERT_EQ(k.make(at, up, side, &f), 0);
        EXPECT_NEAR(before - volume(body), k.removed, 2e-3 * k.removed);
    }
}

// Floor radii, tapers and corner radii of pockets and pads. A floor radius r round a w x l
// floor of a pocket d deep leaves (1 - pi/4) r^2 along its perimeter, less the corners' share;
// tapers are checked against the frustum of a square: h/3 (A1 + A2 + sqrt(A1 A2)).
TEST_F(NxPlacedFeatures, TaperedAndRoundedPocketsAndPadsKeepTheirShapes)
{
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1}, up[3] = {0, 0, 1}, along[3] = {1, 0, 0};
    const double t10 = std::tan(10 * pi / 180);
    // A 20 x 20 pocket 5 deep narrowing 5 tan 10 on each side.
    const double bottom = 20 - 2 * 5 * t10;
    const double frustum = 5.0 / 3 * (400 + bottom * bottom + 20 * bottom);
    // A cylindrical pocket of radius 5, 5 deep, its floor rim rounded by 2: the spandrel kept,
    // (1 - pi/4) 4 with its centroid 2 (10 - 3 pi) / (3 (4 - pi)) in from the rim, swept round.
    const double rim = (1 - pi / 4) * 4 * 2 * pi * (5 - 2 * (10 - 3 * pi) / (3 * (4 - pi)));
    struct Case {
        const char* name;
        std::function<int(tag_t top, tag_t* f)> make;
        double change;
    };
    char* square[3] = {text("20"), text("20"), text("5")};
    char* pad[3] = {text("20"), text("20"), text("5")};
    const Case cases[] = {
        {"tapered rect pocket",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_rect_pocket(at, down, along, square, text("0"), text("0"),
                                               text("10"), top, f);
         },
         -frustum},
        {"tapered pad",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_rect_pad(at, up, along, pad, text("0"), text("10"), top, f);
         },
         frustum},
        {"cyl pocket with a floor radius",
         [&](tag_t top, tag_t* f) {
             return UF_MODL_create_cyl_pocket(at, down, text("10"), text("5"), text("2"), text("0"),
                                              top, f);
         },
         -(125 * pi - rim)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        new_part((std::string(k.name) + ".prt").c_str());
        const tag_t body = plate();
        tag_t f = NULL_TAG;
        ASSERT_EQ(k.make(nx_test::face_at_z(body, 20), &f), 0);
        EXPECT_NEAR(volume(body) - 200000, k.change, 2e-3 * std::fabs(k.change));
    }
    // A rect pocket with a floor radius: less than the plain 2000, more than 2000 less the
    // rounded edges' full length (80) of (1 - pi/4) 4.
    new_part("floor.prt");
    const tag_t body = plate();
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_rect_pocket(at, down, along, square, text("0"), text("2"), text("0"),
                                         nx_test::face_at_z(body, 20), &f),
              0);
    const double removed = 200000 - volume(body);
    EXPECT_LT(removed, 2000 - 72 * (1 - pi / 4) * 4);
    EXPECT_GT(removed, 2000 - 80 * (1 - pi / 4) * 4);
}

// The active body takes the hole, not the body made last.
TEST_F(NxPlacedFeatures, TheActiveBodyTakesTheFeature)
{
    const tag_t first = plate();
    double corner[3] = {200, 0, 0};
    char* lengths[3] = {text("10"), text("10"), text("10")};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
    ASSERT_EQ(UF_MODL_active_part(first, NX_ACTIVE_PART_BODY), 0);
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1};
    ASSERT_EQ(UF_MODL_create_simple_hole(at, down, text("10"), text("10"), text("0"),
                                         nx_test::face_at_z(first, 20), NULL_TAG, &f),
              0);
    EXPECT_NEAR(200000 - volume(first), 250 * pi, 0.5);
}

// Refusals make nothing: no feature, the body as it was.
TEST_F(NxPlacedFeatures, RefusedPlacementsAndMissingToolsMakeNothing)
{
    const tag_t body = plate();
    const tag_t top = nx_test::face_at_z(body, 20);
    const int features = feature_count(part_);
    double at[3] = {50, 50, 20}, away[3] = {500, 500, 20}, down[3] = {0, 0, -1},
           zero[3] = {0, 0, 0};
    struct Case {
        const char* name;
        std::function<int(tag_t*)> make;
        int status;
    };
    const Case cases[] = {
        {"no placement",
         [&](tag_t* f) {
             return UF_MODL_create_simple_hole(at, down, text("10"), text("5"), text("0"), NULL_TAG,
                                               NULL_TAG, f);
         },
         NX_status_bad_value},
        {"tool misses the body",
         [&](tag_t* f) {
             return UF_MODL_create_simple_hole(away, down, text("10"), text("5"), text("0"), top,
                                               NULL_TAG, f);
         },
         NX_status_form_failed},
        {"zero direction",
         [&](tag_t* f) {
             return UF_MODL_create_simple_hole(at, zero, text("10"), text("5"), text("0"), top,
                                               NULL_TAG, f);
         },
         NX_status_bad_value},
        {"zero diameter",
         [&](tag_t* f) {
             return UF_MODL_create_simple_hole(at, down, text("0"), text("5"), text("0"), top,
                                               NULL_TAG, f);
         },
         NX_status_bad_value},
        {"countersink narrower than the hole",
         [&](tag_t* f) {
             return UF_MODL_create_c_sunk_hole(at, down, text("10"), text("5"), text("8"),
                                               text("90"), text("0"), top, NULL_TAG, f);
         },
         NX_status_bad_value},
        {"null text",
         [&](tag_t* f) {
             return UF_MODL_create_simple_hole(at, down, nullptr, text("5"), text("0"), top,
                                               NULL_TAG, f);
         },
         NX_status_null_argument},
        {"slot length along the direction",
         [&](tag_t* f) {
             return UF_MODL_create_rect_slot(at, down, down, text("10"), text("5"), text("40"), top,
                                             NULL_TAG, NULL_TAG, f);
         },
         NX_status_bad_value},
        {"the body as placement",
         [&](tag_t* f) {
             return UF_MODL_create_boss(at, down, text("10"), text("5"), text("0"), body, f);
         },
         NX_status_wrong_type},
        {"a named text that exists",
         [&](tag_t* f) {
             tag_t exp = NULL_TAG;
             UF_MODL_create_exp_tag("taken=3", &exp);
             return UF_MODL_create_simple_hole(at, down, text("taken=10"), text("5"), text("0"),
                                               top, NULL_TAG, f);
         },
         NX_status_bad_value},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tag_t f = 7;
        EXPECT_EQ(k.make(&f), k.status);
        EXPECT_EQ(f, NULL_TAG);
        EXPECT_EQ(feature_count(part_), features);
        EXPECT_NEAR(volume(body), 200000, 1e-6);
    }
}

// Sizes a kind cannot hold, places that do not reach, faces that are no faces of the body, and
// kernel refusals: each refused, nothing made.
TEST_F(NxPlacedFeatures, ToolsOfImpossibleShapeOrPlaceAreRefused)
{
    const tag_t body = plate();
    const tag_t top = nx_test::face_at_z(body, 20);
    const int features = feature_count(part_);
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1}, up[3] = {0, 0, 1}, along[3] = {1, 0, 0},
           nan_at[3] = {NAN, 0, 0};
    char* sizes[3] = {text("30"), text("20"), text("5")};
    char* bad_sizes[3] = {text("30"), text("-20"), text("5")};
    double side_normal[3] = {1, 0, 0};
    tag_t side_plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_dplane(at, side_normal, &side_plane), 0);
    const tag_t edge = nx_bodies_test::edges_of(body).front();
    // A second body, whose face is none of the active body's.
    double corner[3] = {200, 0, 0};
    char* cube[3] = {text("10"), text("10"), text("10")};
    tag_t other = NULL_TAG, other_body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, cube, &other), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(other, &other_body), 0);
    const tag_t other_face = nx_bodies_test::faces_of(other_body).front();
    ASSERT_EQ(UF_MODL_active_part(body, NX_ACTIVE_PART_BODY), 0);
    const auto hole = [&](const char* d, const char* depth, const char* tip, tag_t place,
                          tag_t through) {
        return [=, &at, &down](tag_t* f) {
            return UF_MODL_create_simple_hole(at, down, text(d), text(depth), text(tip), place,
                                              through, f);
        };
    };
    struct Case {
        const char* name;
        std::function<int(tag_t*)> make;
        int status;
    };
    const Case cases[] = {
        {"tip of 180", hole("10", "5", "180", top, NULL_TAG), NX_status_bad_value},
        {"a diameter of no number", hole("1/0", "5", "0", top, NULL_TAG), NX_status_bad_value},
        {"a through face behind the hole", hole("10", "5", "0", nx_test::face_at_z(body, 20), top),
         NX_status_bad_value},
        {"an edge as through face", hole("10", "5", "0", top, edge), NX_status_wrong_type},
        {"an edge as placement", hole("10", "5", "0", edge, NULL_TAG), NX_status_wrong_type},
        {"another body's face as through face", hole("10", "5", "0", top, other_face),
         NX_status_wrong_type},
        {"another body's face as placement", hole("10", "5", "0", other_face, NULL_TAG),
         NX_status_wrong_type},
        {"a dead placement", hole("10", "5", "0", static_cast<tag_t>(999999), NULL_TAG),
         NX_status_bad_tag},
        {"a datum plane along the direction", hole("10", "5", "0", side_plane, NULL_TAG),
         NX_status_bad_value},
        {"an unfinite location",
         [&](tag_t* f) {
             return UF_MODL_create_simple_hole(nan_at, down, text("10"), text("5"), text("0"), top,
                                               NULL_TAG, f);
         },
         NX_status_bad_value},
        {"counterbore no wider than the hole",
         [&](tag_t* f) {
             return UF_MODL_create_c_bore_hole(at, down, text("10"), text("15"), text("10"),
                                               text("5"), text("0"), top, NULL_TAG, f);
         },
         NX_status_bad_value},
        {"countersink angle 180",
         [&](tag_t* f) {
             return UF_MODL_create_c_sunk_hole(at, down, text("10"), text("5"), text("20"),
                                               text("180"), text("0"), top, NULL_TAG, f);
         },
         NX_status_bad_value},
        {"ball slot shallower than its radius",
         [&](tag_t* f) {
             return UF_MODL_create_ball_slot(at, down, along, text("10"), text("5"), text("40"),
                                             top, NULL_TAG, NULL_TAG, f);
         },
         NX_status_bad_value},
        {"u slot corner of half the width",
         [&](tag_t* f) {
             return UF_MODL_create_u_slot(at, down, along, text("10"), text("10"), text("5"),
                                          text("40"), top, NULL_TAG, NULL_TAG, f);
         },
         NX_status_bad_value},
        {"t slot neck as wide as the bottom",
         [&](tag_t* f) {
             return UF_MODL_create_t_slot(at, down, along, text("10"), text("5"), text("10"),
                                          text("5"), text("40"), top, NULL_TAG, NULL_TAG, f);
         },
         NX_status_bad_value},
        {"dove tail over 90",
         [&](tag_t* f) {
             return UF_MODL_create_dove_tail_slot(at, down, along, text("10"), text("5"),
                                                  text("100"), text("40"), top, NULL_TAG, NULL_TAG,
                                                  f);
         },
         NX_status_bad_value},
        {"negative pocket width",
         [&](tag_t* f) {
             return UF_MODL_create_rect_pocket(at, down, along, bad_sizes, text("0"), text("0"),
                                               text("0"), top, f);
         },
         NX_status_bad_value},
        {"pocket corner of half the width",
         [&](tag_t* f) {
             return UF_MODL_create_rect_pocket(at, down, along, sizes, text("10"), text("0"),
                                               text("0"), top, f);
         },
         NX_status_bad_value},
        {"null pocket sizes",
         [&](tag_t* f) {
             return UF_MODL_create_rect_pocket(at, down, along, nullptr, text("0"), text("0"),
                                               text("0"), top, f);
         },
         NX_status_null_argument},
        {"null pad sizes",
         [&](tag_t* f) {
             return UF_MODL_create_rect_pad(at, up, along, nullptr, text("0"), text("0"), top, f);
         },
         NX_status_null_argument},
        {"boss tapered to a point",
         [&](tag_t* f) {
             return UF_MODL_create_boss(at, up, text("10"), text("10"), text("45"), top, f);
         },
         NX_status_bad_value},
        {"a kernel blend refused",
         [&](tag_t* f) {
             EXPECT_EQ(kernel_inject_faults("kernel_blend_edges=ifail:1@1"), 0);
             return UF_MODL_create_u_slot(at, down, along, text("10"), text("10"), text("2"),
                                          text("40"), top, NULL_TAG, NULL_TAG, f);
         },
         NX_status_form_failed},
        {"a kernel draft refused",
         [&](tag_t* f) {
             EXPECT_EQ(kernel_inject_faults("kernel_draft_faces=ifail:1@1"), 0);
             return UF_MODL_create_rect_pocket(at, down, along, sizes, text("0"), text("0"),
                                               text("5"), top, f);
         },
         NX_status_form_failed},
        {"a tip cone the kernel refuses",
         [&](tag_t* f) {
             EXPECT_EQ(kernel_inject_faults("kernel_make_cone=ifail:1@2"), 0);
             return UF_MODL_create_simple_hole(at, down, text("10"), text("5"), text("118"), top,
                                               NULL_TAG, f);
         },
         NX_status_form_failed},
        {"a countersink the kernel cannot unite",
         [&](tag_t* f) {
             EXPECT_EQ(kernel_inject_faults("UNIBYS=ifail:1@1"), 0);
             return UF_MODL_create_c_sunk_hole(at, down, text("10"), text("5"), text("20"),
                                               text("90"), text("0"), top, NULL_TAG, f);
         },
         NX_status_form_failed},
        {"a pocket floor radius of the radius",
         [&](tag_t* f) {
             return UF_MODL_create_cyl_pocket(at, down, text("10"), text("8"), text("5"), text("0"),
                                              top, f);
         },
         NX_status_bad_value},
        {"an injected failure",
         [&](tag_t* f) {
             EXPECT_EQ(nx_inject_faults("UF_MODL_create_boss=ifail:947048@1"), 0);
             return UF_MODL_create_boss(at, up, text("10"), text("10"), text("0"), top, f);
         },
         NX_status_form_failed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tag_t f = 7;
        EXPECT_EQ(k.make(&f), k.status);
        EXPECT_EQ(f, NULL_TAG);
        EXPECT_EQ(feature_count(part_), features + 1); // the second block's alone
        EXPECT_NEAR(volume(body), 200000, 1e-6);
    }
}

// A dove tail of 90 degrees is a rectangular slot; a slot with one end face runs past it from
// the face's far side to its near side (x = 0 here, whole face).
TEST_F(NxPlacedFeatures, ADoveTailOfNinetyIsSquareAndOneEndFaceBoundsASlot)
{
    const tag_t body = plate();
    const tag_t top = nx_test::face_at_z(body, 20);
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1}, along[3] = {1, 0, 0};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_dove_tail_slot(at, down, along, text("10"), text("5"), text("90"),
                                            text("40"), top, NULL_TAG, NULL_TAG, &f),
              0);
    EXPECT_NEAR(200000 - volume(body), 2000, 1);
    new_part("one end.prt");
    const tag_t plate2 = plate();
    tag_t end = NULL_TAG;
    for (tag_t face : nx_bodies_test::faces_of(plate2)) {
        double box[6];
        ASSERT_EQ(UF_MODL_ask_bounding_box(face, box), 0);
        if (box[0] == 0 && box[3] == 0) end = face;
    }
    ASSERT_NE(end, NULL_TAG);
    // The face spans x = 0 only: the slot from -10 to 10 along x, 10 of it in the plate.
    ASSERT_EQ(UF_MODL_create_rect_slot(at, down, along, text("10"), text("5"), text("40"),
                                       nx_test::face_at_z(plate2, 20), end, NULL_TAG, &f),
              0);
    EXPECT_NEAR(200000 - volume(plate2), 10 * 5 * 10, 1);
}

// The body of a cylinder subtracted with a sign, made again 30 along x.
TEST_F(NxPlacedFeatures, TheToolOfASignedPrimitiveIsItsBodyMoved)
{
    plate();
    double origin[3] = {50, 50, 10}, up[3] = {0, 0, 1};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, text("10"), text("10"), up, &f), 0);
    nx::Store& store = nx::session()->store;
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 30, 0, 0};
    int tool = 0, sign = 0;
    ASSERT_EQ(nx::feature_tool_body(*nx::work_part(store), *nx::find_object(store, f), move, &tool,
                                    &sign),
              0);
    EXPECT_EQ(sign, UF_NEGATIVE);
    const tag_t moved = nx_bodies_test::body_object(tool);
    EXPECT_NEAR(volume(moved), 250 * pi, 0.5);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(moved, box), 0);
    EXPECT_NEAR((box[0] + box[3]) / 2, 80, 1e-6);
    EXPECT_EQ(nx::feature_tool_body(*nx::work_part(store), *nx::find_object(store, f), move,
                                    nullptr, &sign),
              NX_status_null_argument);
    const double shear[12] = {1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(nx::feature_tool_body(*nx::work_part(store), *nx::find_object(store, f), shear, &tool,
                                    &sign),
              NX_status_bad_value);
    EXPECT_EQ(tool, 0);
}

// Without a work part, or without a body to change, nothing is placed.
TEST_F(NxPlacedFeatures, WithoutABodyNothingIsPlaced)
{
    double at[3] = {0, 0, 0}, down[3] = {0, 0, -1}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_dplane(at, normal, &plane), 0);
    tag_t f = 7;
    EXPECT_EQ(
        UF_MODL_create_simple_hole(at, down, text("10"), text("5"), text("0"), plane, NULL_TAG, &f),
        NX_status_not_found);
    EXPECT_EQ(f, NULL_TAG);
    EXPECT_EQ(feature_count(part_), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(
        UF_MODL_create_simple_hole(at, down, text("10"), text("5"), text("0"), plane, NULL_TAG, &f),
        NX_status_no_work_part);
    EXPECT_EQ(UF_MODL_create_fixed_dplane(at, normal, &plane), NX_status_no_work_part);
    EXPECT_EQ(plane, NULL_TAG);
}

// An edited diameter replays the hole: Ø10 to Ø20 through the plate, 500 pi to 2000 pi.
TEST_F(NxPlacedFeatures, AnEditedHoleDiameterReplays)
{
    const tag_t body = plate();
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at, down, text("hole_d=10"), text("30"), text("0"),
                                         nx_test::face_at_z(body, 20), nx_test::face_at_z(body, 0),
                                         &f),
              0);
    EXPECT_NEAR(200000 - volume(body), 500 * pi, 0.5);
    // The through hole made one face, its cylinder.
    uf_list_p_t made = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_faces(f, &made), 0);
    const std::vector<tag_t> faces = nx_bodies_test::take_items(made);
    ASSERT_EQ(faces.size(), 1u);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_face_type(faces[0], &type), 0);
    EXPECT_EQ(type, UF_MODL_CYLINDRICAL_FACE);
    ASSERT_EQ(UF_MODL_edit_exp(text("hole_d=20")), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(200000 - volume(body), 2000 * pi, 1);
}

TEST(NxPlacedFeaturesChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxPlacedFeatures", describe);
}

// Saved and reopened in another process: the same features and volumes.
TEST_F(NxPlacedFeatures, PlacedFeaturesReopenInAnotherProcessAsMade)
{
    const tag_t body = plate();
    const tag_t top = nx_test::face_at_z(body, 20);
    double at[3] = {50, 50, 20}, slot_at[3] = {50, 20, 20}, down[3] = {0, 0, -1}, up[3] = {0, 0, 1},
           along[3] = {1, 0, 0}, boss_at[3] = {20, 80, 20};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at, down, text("hd=10"), text("30"), text("0"), top,
                                         nx_test::face_at_z(body, 0), &f),
              0);
    ASSERT_EQ(UF_MODL_create_rect_slot(slot_at, down, along, text("10"), text("5"), text("40"), top,
                                       NULL_TAG, NULL_TAG, &f),
              0);
    ASSERT_EQ(UF_MODL_create_boss(boss_at, up, text("10"), text("10"), text("0"), top, &f), 0);
    const std::string expected = describe(part_);
    char v[3][64];
    std::snprintf(v[0], sizeof v[0], "%.2f", 200000 - 500 * pi);
    std::snprintf(v[1], sizeof v[1], "%.2f", 200000 - 500 * pi - 2000);
    std::snprintf(v[2], sizeof v[2], "%.2f", 200000 - 500 * pi - 2000 + 250 * pi);
    const std::string last = v[2];
    EXPECT_EQ(expected, "BLOCK " + last + "\nSIMPLE HOLE " + last + "\nRECT_SLOT " + last +
                            "\nBOSS " + last + "\n");
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxPlacedFeaturesChild", path("placed.prt"), path("child.txt")),
        expected);
}

// A placed feature's record refused for what its kind cannot hold: the first placed
// feature_model line (the hole's) damaged.
TEST_F(NxPlacedFeatures, DamagedPlacedRecordsRefuseTheFileNamingTheirLine)
{
    const tag_t body = plate();
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at, down, text("hd=10"), text("10"), text("0"),
                                         nx_test::face_at_z(body, 20), NULL_TAG, &f),
              0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    const std::string good = quillon_test::read_all(path("placed.prt"));
    const size_t at_record = good.find("feature_model of=@21 kind=\"SIMPLE HOLE\"");
    ASSERT_NE(at_record, std::string::npos) << good;
    const int line = static_cast<int>(std::count(good.begin(), good.begin() + at_record, '\n')) + 1;
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t p = t.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        return p == std::string::npos ? t : t.replace(p, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {with("kind=\"SIMPLE HOLE\" sign=2", "kind=\"SIMPLE HOLE\" sign=1"),
         "other texts or sign than its kind's"},
        {with("texts=\"hd=10\\n10\\n0\"", "texts=\"hd=10\\n10\""),
         "other texts or sign than its kind's"},
        {with("parameters=50,50,20,0,0,-1,1,0,0", "parameters=50,50,20,0,0,-2,1,0,0"),
         "without its frame"},
        {with("parameters=50,50,20,0,0,-1,1,0,0", "parameters=50,50,20,0,0,-1,0,0,1"),
         "without its frame"},
        {with("parameters=50,50,20,0,0,-1,1,0,0", "parameters=50,50,20,0,0,-1"),
         "without its frame"},
        {with("kind=\"SIMPLE HOLE\" inputs=2", "kind=\"SIMPLE HOLE\" inputs=3"),
         "without its body"},
    };
    for (const Case& k : cases) {
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.reason;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << k.reason << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
    }
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
}

// The part-file fuzz seed of a placed hole loads with its feature; its twin with a length
// direction along the hole's is refused at the feature_model line.
TEST_F(NxPlacedFeatures, ThePlacedFuzzSeedsLoadOrAreRefused)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(seeds + "placed.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    char v[64];
    std::snprintf(v, sizeof v, "%.2f", 200000 - 250 * pi);
    EXPECT_EQ(describe(part), std::string("BLOCK ") + v + "\nSIMPLE HOLE " + v + "\n");
    const std::string damaged = quillon_test::read_all(seeds + "placed_bad_frame.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    EXPECT_NE(message.find("bad.prt: line 44: a placed feature without its frame"),
              std::string::npos)
        << message;
}

// The tool of a blind hole 10 deep (250 pi), made again and moved 30 along x.
TEST_F(NxPlacedFeatures, TheToolOfAHoleIsMadeAgainWhereATransformPutsIt)
{
    const tag_t body = plate();
    double at[3] = {50, 50, 20}, down[3] = {0, 0, -1};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at, down, text("10"), text("10"), text("0"),
                                         nx_test::face_at_z(body, 20), NULL_TAG, &f),
              0);
    nx::Store& store = nx::session()->store;
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 30, 0, 0};
    int tool = 0, sign = 0;
    ASSERT_EQ(nx::feature_tool_body(*nx::work_part(store), *nx::find_object(store, f), move, &tool,
                                    &sign),
              0);
    EXPECT_EQ(sign, UF_NEGATIVE);
    const tag_t moved = nx_bodies_test::body_object(tool);
    EXPECT_NEAR(volume(moved), 250 * pi, 0.5);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(moved, box), 0);
    EXPECT_NEAR((box[0] + box[3]) / 2, 80, 1e-6);
    EXPECT_NEAR(box[2], 10, 1e-6);
    EXPECT_NEAR(box[5], 20, 1e-6);
    // A shear places nothing.
    const double shear[12] = {1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    tool = 7;
    EXPECT_EQ(nx::feature_tool_body(*nx::work_part(store), *nx::find_object(store, f), shear, &tool,
                                    &sign),
              NX_status_bad_value);
    EXPECT_EQ(tool, 0);
    // A feature without a tool.
    tag_t block = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_object_feat(body, &block), 0);
    EXPECT_EQ(nx::feature_tool_body(*nx::work_part(store), *nx::find_object(store, block), nullptr,
                                    &tool, &sign),
              NX_status_wrong_type);
    EXPECT_EQ(tool, 0);
}

TEST_F(NxPlacedFeatures, FixedDatumPlaneIsADatumPlaneOfTheWorkPartThroughThePoint)
{
    double point[3] = {1, 2, 3}, normal[3] = {0, 0, -4};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_dplane(point, normal, &plane), 0);
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(plane, &type, &subtype), 0);
    EXPECT_EQ(type, UF_datum_plane_type);
    EXPECT_EQ(subtype, NX_fixed_datum_plane_subtype);
    auto* read = dynamic_cast<NXOpen::DatumPlane*>(NXOpen::NXObjectManager::Get(plane));
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->Origin().Y, 2);
    EXPECT_DOUBLE_EQ(read->Normal().Z, -1);
    NXOpen::Point3d c1, c2, c3, c4;
    read->GetCornerPoints(&c1, &c2, &c3, &c4);
    EXPECT_DOUBLE_EQ(std::fabs(c1.X - 1), NX_FIXED_DPLANE_DISPLAY_SIZE);
    tag_t feature = 7;
    EXPECT_EQ(UF_MODL_ask_object_feat(plane, &feature), 0);
    EXPECT_EQ(feature, NULL_TAG);

    double zero[3] = {0, 0, 0};
    plane = 7;
    EXPECT_EQ(UF_MODL_create_fixed_dplane(point, zero, &plane), NX_status_bad_value);
    EXPECT_EQ(plane, NULL_TAG);
    EXPECT_EQ(UF_MODL_create_fixed_dplane(nullptr, normal, &plane), NX_status_null_argument);
}

} // namespace
