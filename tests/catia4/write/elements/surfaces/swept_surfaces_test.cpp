// Surfaces of revolution and tabulated cylinders: the generator written on
// its own, the axis and directrix checks with their messages, and the -1 of
// the swept encoders that are not provided.
#include <cmath>

#include "catia4/write/elements/surfaces/swept_surfaces.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

// An arc of radius 2 in the xy plane.
GCO_Conic arc()
{
    // The braces zero the fields that aren't set below, such as hminor and theta.
    GCO_Conic c{};
    c.record_type = 2;
    c.type = 'a';
    c.vertex = Vec3{0, 0, 0};
    c.hmajor = 2;
    c.start_angle = 0;
    c.end_angle = 1.5;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(&c.orient.m[0][0], identity, sizeof identity);
    return c;
}

class SweptSurfaces : public ElementTest {
protected:
    // Declaration order matters from here on: the sections take data() of the vectors, and the
    // strings and generators take addresses of earlier members. The vectors must not be resized
    // afterwards, or the sections point at freed memory.
    GCO_Conic conic = arc();
    std::vector<double> line_points = {0, 0, 0, 0, 0, 5};
    std::vector<double> more_points = {0, 0, 0, 0, 0, 5, 1, 1, 1};
    GCO_String_Section sections[2] = {{2, line_points.data()}, {3, more_points.data()}};
    GCO_String one_section{3, 1, sections};
    GCO_String two_sections{3, 2, sections};
    // Starting at the second section with a count of 1 gives a single section of three points,
    // which is refused as an axis but accepted as a generator.
    GCO_String three_points{3, 1, sections + 1};
    GCO_Generator generator{20, 2, &conic};
    GCO_Generator directrix{20, 3, &one_section};

    // The writer's status, element number and screen output.
    template <typename Write>
    int run(Write write, int32_t* element, std::string* screen)
    {
        // The messages reach standard output only while screen_on is set, so it is raised for the
        // call and lowered again before returning.
        progress_log.screen_on = 1;
        ::testing::internal::CaptureStdout();
        const int status = write(element);
        *screen = ::testing::internal::GetCapturedStdout();
        progress_log.screen_on = 0;
        return status;
    }
};

TEST_F(SweptSurfaces, ASurfaceOfRevolutionWritesItsGeneratorAndAnswersMinusOne)
{
    open();
    struct Case {
        const char* name;
        int generator_type;
        GCO_String* axis;
        int status;
        bool generator_written;
        const char* screen;
    };
    // A usable axis and generator end in -1, the answer of the missing encoder. An unsupported
    // definition ends in 0 with a message. The axis is judged after the generator is written, so a
    // bad axis still leaves the generator behind, while a bad generator type leaves nothing.
    const Case cases[] = {
        {"conic, two-point axis", 2, &one_section, -1, true, ""},
        {"two sections", 2, &two_sections, 0, true,
         "Srev unsupported axis definition nsegs 2 nlocs 2\n"},
        {"three points", 2, &three_points, 0, true,
         "Srev unsupported axis definition nsegs 1 nlocs 3\n"},
        {"no axis", 2, nullptr, 0, true, "Srev unsupported axis definition nsegs 0 nlocs 0\n"},
        {"generator of type 4", 4, &one_section, 0, false, "Srev unsupported generator type 4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The generator is shared by the whole fixture, so its type is set anew for each case.
        generator.curve_type = static_cast<char>(c.generator_type);
        GCO_Srev srev{9, c.axis, 0.0, std::atan(1.0) * 2, &generator, nullptr};
        const int32_t t3 = catia_output_model.t3_counter;
        // Starting from -7 shows that the 0 expected below was stored by the writer.
        int32_t element = -7;
        std::string screen;
        EXPECT_EQ(
            run([&](int32_t* e) { return wr_srev_element_catia(&srev, e); }, &element, &screen),
            c.status);
        EXPECT_EQ(element, 0);
        EXPECT_EQ(screen, c.screen);
        EXPECT_EQ(catia_output_model.t3_counter > t3, c.generator_written);
    }
}

TEST_F(SweptSurfaces, ATabulatedCylinderNeedsADirectrixOfSomeLength)
{
    open();
    struct Case {
        const char* name;
        std::vector<double> directrix_points;
        GCO_String* directrix_string;
        int status;
        const char* screen;
    };
    // The 5e-5 case goes the same way as the five-unit one, so a directrix that short still counts
    // as having a length.
    const Case cases[] = {
        {"five units long", {0, 0, 0, 0, 0, 5}, nullptr, -1, ""},
        {"5e-5 long", {1, 1, 1, 1, 1, 1 + 5e-5}, nullptr, -1, ""},
        {"two sections",
         {},
         &two_sections,
         0,
         "Tcyl unsupported directrix definition nsegs 2 nlocs 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the case is const and the section needs a writable pointer. It lives
        // until the end of the iteration, which covers the writer's call.
        std::vector<double> points = c.directrix_points;
        GCO_String_Section section{2, points.data()};
        GCO_String own{3, 1, &section};
        // The address of own is good for this iteration only. The last case puts the fixture's
        // two_sections here, so directrix can still be used after the loop.
        directrix.curve = c.directrix_string != nullptr ? c.directrix_string : &own;
        GCO_Tcyl tcyl{8, 0.0, 1.0, &directrix, &generator, nullptr};
        const int32_t t3 = catia_output_model.t3_counter;
        int32_t element = -7;
        std::string screen;
        EXPECT_EQ(
            run([&](int32_t* e) { return wr_tcyl_element_catia(&tcyl, e); }, &element, &screen),
            c.status);
        EXPECT_EQ(element, 0);
        EXPECT_EQ(screen, c.screen);
        EXPECT_GT(catia_output_model.t3_counter, t3); // the generator stays written
    }
    // The directrix still holds the refused two-section string, yet the message names the
    // generator alone: the generator type is checked first.
    GCO_Generator point{20, 1, &conic};
    GCO_Tcyl tcyl{8, 0.0, 1.0, &directrix, &point, nullptr};
    int32_t element = -7;
    std::string screen;
    EXPECT_EQ(run([&](int32_t* e) { return wr_tcyl_element_catia(&tcyl, e); }, &element, &screen),
              0);
    EXPECT_EQ(screen, "Tcyl unsupported generator type 1\n");
}

TEST_F(SweptSurfaces, StringAndPcurveGeneratorsAreWrittenAsCurves)
{
    open();
    // Four poles of (x, y, z, w) for a cubic.
    const double points[16] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1};
    GCO_Pcurve* pcurve = create_pcurve(701, 3, 4, points);
    GCO_Generator curve{20, 6, pcurve};
    GCO_Generator string{20, 3, &three_points};
    for (GCO_Generator* g : {&curve, &string}) {
        GCO_Srev srev{9, &one_section, 0.0, 1.0, g, nullptr};
        const int32_t t3 = catia_output_model.t3_counter;
        int32_t element = -7;
        std::string screen;
        EXPECT_EQ(
            run([&](int32_t* e) { return wr_srev_element_catia(&srev, e); }, &element, &screen),
            -1);
        // A header and a geometry part each: the generator's curves.
        EXPECT_GT(catia_output_model.t3_counter, t3);
        // t3 was taken before the write, so it is the address of the first record written for the
        // generator.
        EXPECT_EQ(entry_of(t3)[4], 3);
    }
    // The curve generator points at this pcurve, so it is freed after the loop has finished with
    // it.
    free_pcurve(&pcurve);
    int status = 0;
    int32_t element = 0;
    const double p[3] = {0, 0, 0};
    // The encoder is also called directly, with plain points and numbers instead of generator
    // records; status starts at 0, so this -1 is its own answer.
    put_srev_element_catia(1, p, p, 0, 90, &element, &status);
    EXPECT_EQ(status, -1);
    put_tcyl_element_catia(1, p, p, p, 0, 1, &element, &status);
    EXPECT_EQ(status, -1);
}

} // namespace
