// What the tests of the ordering, the domains and the connection of profile curves share: lines and
// arcs in the xy plane, the progress file captured, KWL_DEBUG and the unit factor set per test.
#pragma once

#include <gtest/gtest.h>

#include <expat.h>

#include <functional>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/read/reader_environment.h"
#include "nx/read/wireframe.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace curve_list_test {

inline bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The text as the body of an XML progress file, parsed by a real XML parser.
inline bool parses_as_progress_body(const std::string& text)
{
    const std::string document =
        "<?xml version=\"1.0\" ?>\n<kw_progress>\n" + text + "</kw_progress>\n";
    XML_Parser p = XML_ParserCreate(nullptr);
    const bool ok =
        XML_Parse(p, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    return ok;
}

class Curve_List_Test : public testing::Test {
protected:
    void SetUp() override
    {
        saved_units_ = units_factor;
        units_factor = 1.0;
        nx_reader_environment = Nx_Reader_Environment{};
    }
    void TearDown() override
    {
        units_factor = saved_units_;
        nx_reader_environment = Nx_Reader_Environment{};
    }

    int line(double x0, double y0, double x1, double y1)
    {
        const double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
        void* record = nullptr;
        EXPECT_EQ(dr_ug_line(a, b, &record), 0);
        return m_.add(GCO_STRING, record);
    }
    // An arc about the z axis through the centre, from angle a0 to a1.
    int arc(double cx, double cy, double r, double a0, double a1)
    {
        const double centre[3] = {cx, cy, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        void* record = nullptr;
        EXPECT_EQ(dr_ug_arc(a0, a1, centre, r, identity, &record), 0);
        return m_.add(GCO_CONIC, record);
    }
    // The square of side s with its lower left corner at (x, y), anticlockwise from the corner.
    std::vector<int> square(double x, double y, double s)
    {
        return {line(x, y, x + s, y), line(x + s, y, x + s, y + s), line(x + s, y + s, x, y + s),
                line(x, y + s, x, y)};
    }

    std::string written(const std::function<void()>& call) { return capture_.written(call); }

    quillon_test::Progress_Capture capture_;
    quillon_test::Model m_{32};
    double saved_units_ = 1.0;
};

} // namespace curve_list_test
