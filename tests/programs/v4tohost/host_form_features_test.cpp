// Form features and instances written as a CSG solid's NX history, end to end: a plate
// 100 x 100 x 20 with a through hole of diameter 10 at (80, 50), the hole instanced 6 times at
// 60 degrees about the plate's centre line, and a blend of radius 2 on the plate's front top
// edge. The part is saved and reopened in another process: the features in order, and one solid
// of 200000 - 6 (25 pi 20) - 2^2 (1 - pi/4) 100 mm3. The same plate built as a V4 smart solid
// goes through v4tohost smart as far as a V4 history carries it: the hole and the fillet, no
// instance set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/nx/nx_uf_modl.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_csg_models.h"
#include "tests/programs/v4tohost/host_form_models.h"
#include "tests/programs/v4tohost/host_part_lines.h"

using host_form_models::PLATE_VOLUME;
using host_form_models::Written;
using program_test::Scratch;

namespace {

constexpr const char* child_part = "QUILLON_HOST_FORM_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_FORM_CHILD_OUT";

} // namespace

// The child: "feature <kind>" and "solid <mm3>" lines of the reopened part.
TEST(FormFeaturesChild, WritesThePartsFeaturesAndSolids)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by FormFeatures only";
    host_part_lines::describe_part(part_file, out_file);
}

// The history written as features, reopened elsewhere: block, hole, the instance set with its six
// members, the blend, in that order; one solid of the hand-computed volume.
TEST(FormFeatures, APlateWithAHoleInstancedSixTimesAndABlendReopensWithItsFeaturesInOrder)
{
    Scratch s("host_form_features");
    const std::string part = s.path("plate.prt");
    const Written w = host_form_models::write_plate_part(part);
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_EQ(w.count, 1) << w.log;
    EXPECT_EQ(w.log.find("Operation has failed"), std::string::npos) << w.log;
    const std::string lines = child_suite::run_child_suite("FormFeaturesChild", child_part, part,
                                                          child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    std::vector<std::string> kinds;
    for (const std::string& f : host_part_lines::lines_starting(lines, "feature")) {
        const std::string kind = f.substr(8);
        if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{NX_FEATURE_BLOCK, NX_FEATURE_SIMPLE_HOLE,
                                               NX_FEATURE_CIRCULAR_ISET, NX_FEATURE_INSTANCE,
                                               NX_FEATURE_BLEND}))
        << lines;
    const std::vector<std::string> solids = host_part_lines::lines_starting(lines, "solid");
    ASSERT_EQ(solids.size(), 1u) << lines;
    EXPECT_NEAR(std::stod(solids[0].substr(6)), PLATE_VOLUME, 1e-5 * PLATE_VOLUME) << lines;
}

// The plate as a V4 model through v4tohost smart, reopened in another process. A V4 history has
// no instance operation, so the hole stays one: the block, less a cylinder limited by the top and
// bottom faces (an "until", which the write turns into a through hole), with the fillet on the
// front top edge. The cases: the cylinder ending on the faces (the hole sits on the top face);
// reaching 5 mm past both (the hole sits on a datum plane at the cylinder's end, 5 mm above the
// plate, and still ends on the bottom face); and a solid without its ring of local solids, whose
// fillet finds no faces to search for its edge: the reader drops the whole solid and says so,
// and the part holds no solid. The features in order, and the solid's hand-computed volume:
// 200000 - 500 pi - (1 - pi/4) 2^2 100.
TEST(FormFeatures, TheV4PlateThroughV4tohostSmart)
{
    using host_csg_models::Plate;
    struct Case {
        const char* name;
        Plate plate;
        const char* said; // a line the log holds
        bool datum_plane, solid;
    };
    Plate beyond, unringed;
    beyond.hole_top[2] = 25;
    beyond.hole_bottom[2] = -5;
    unringed.local_solids = false;
    const Case cases[] = {
        {"on the faces", host_csg_models::plate, "INFO : FILLET Operation successful - 1 bodies",
         false, true},
        {"past the faces", beyond, "INFO : FILLET Operation successful - 1 bodies", true, true},
        {"no local solids", unringed, "ERROR  : Verify that solid is smart and updated\n", false,
         false},
    };
    const std::vector<std::string> features = {std::string("feature ") + NX_FEATURE_BLOCK,
                                               std::string("feature ") + NX_FEATURE_SIMPLE_HOLE,
                                               std::string("feature ") + NX_FEATURE_BLEND};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s("host_form_v4_plate");
        const std::string model = host_csg_models::write_plate_model(s, "plate.model", c.plate);
        const auto written =
            program_test::run_program(s, {model, s.path("out.prt"), "smart"}, "", V4TOHOST_PATH);
        const std::string log = quillon_test::read_file(s.path("prog.log"));
        // The solid dropped is a read error the screen names; the completion code is left open.
        if (c.solid) {
            ASSERT_EQ(written.code, 0) << written.screen << log;
        }
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_EQ(log.find("INFO : HOLE FEATURE Operation successful - 1 bodies") !=
                      std::string::npos,
                  c.solid)
            << log;
        EXPECT_EQ(log.find("WARNING : Face for hole feature") != std::string::npos, c.datum_plane)
            << log;
        EXPECT_EQ(log.find("Operation has failed"), std::string::npos) << log;
        EXPECT_EQ(written.screen.find("read errors in translation") != std::string::npos, !c.solid)
            << written.screen;
        const std::string lines = child_suite::run_child_suite(
            "FormFeaturesChild", child_part, s.path("out.prt"), child_out, s.path("child.txt"));
        EXPECT_EQ(host_part_lines::lines_starting(lines, "feature"),
                  c.solid ? features : std::vector<std::string>{})
            << lines << log;
        const std::vector<std::string> solids = host_part_lines::lines_starting(lines, "solid");
        ASSERT_EQ(solids.size(), c.solid ? 1u : 0u) << lines << log;
        if (c.solid) {
            EXPECT_NEAR(std::stod(solids[0].substr(6)), host_csg_models::PLATE_VOLUME,
                        1e-5 * host_csg_models::PLATE_VOLUME)
                << lines << log;
        }
    }
}
