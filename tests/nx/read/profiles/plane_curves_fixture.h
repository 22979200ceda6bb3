// What the tests of the contour planes and the region walk share: a block of curve slots (line
// strings, polylines and arcs), the reader's debug switch on, and the messages of a call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/tables/entity_types.h"
#include "nx/read/reader_environment.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace plane_curves_test {

class Plane_Curves_Test : public testing::Test {
protected:
    void SetUp() override
    {
        nx_reader_environment = Nx_Reader_Environment{};
        nx_reader_environment.debug = true;
        progress_log.debug_on = 1;
    }
    void TearDown() override { nx_reader_environment = Nx_Reader_Environment{}; }

    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    // A string through the points (x, y, z each), one section.
    int polyline(const std::vector<double>& xyz)
    {
        return model_.add(GCO_STRING, geom1_test::make_string({xyz}));
    }
    int line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        return polyline({x0, y0, z0, x1, y1, z1});
    }
    // A circular arc about the centre in the xy plane, angles in radians.
    int arc(double cx, double cy, double cz, double r, double a0, double a1)
    {
        const double centre[3] = {cx, cy, cz};
        return model_.add(GCO_CONIC, geom1_test::make_conic('a', r, r, a0, a1, centre));
    }

    quillon_test::Progress_Capture capture_;
    quillon_test::Model model_{64};
};

} // namespace plane_curves_test
