// The associative ordinate dimension: the quadrant and margin offset a record's drawing direction
// and value call for, the origins and margins shared between dimensions, and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gco/store/records.h"
#include "nx/write/dimensions/associative/ordinate_dimension.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using writer_test::has;

constexpr int ORDINATE = 8;
constexpr int HORIZONTAL = 0;
constexpr int VERTICAL = 1;
constexpr int ORIGIN_ONLY = 2;

const char* const ordinate_variables[] = {"KWL_ORD_OFFSET_FAC", "KWL_TEXT_ORIGIN",
                                          "KWL_ORD_NODISP_ORIGIN", "KWL_CREATE_NEW_ORD"};

class Ordinate_Dimension_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        for (const char* v : ordinate_variables) unsetenv(v);
        Writer_Test::SetUp();
        reset_ordinate_origins();
    }
    void TearDown() override
    {
        reset_ordinate_origins();
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : ordinate_variables) unsetenv(v);
        read_nx_write_environment();
    }
    void fresh()
    {
        TearDown();
        SetUp();
    }

    static tag_t nx_point(double x, double y)
    {
        const double at[3] = {x, y, 0};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        return tag;
    }

    // An ordinate dimension2 with three datums, its first graphic the line given and a leader.
    GCO_Dimension2* ordinate(int sub_type, double x0, double y0, double x1, double y1,
                             double value = -5)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = ORDINATE;
        d->sub_type = sub_type;
        d->nvals = 1;
        d->value = quillon_test::double_array({value});
        quillon_test::add_graphics(d, quillon_test::line_of(x0, y0, x1, y1));
        datums(d, 3);
        add(GCO_DIMENSION2, d);
        return d;
    }
    static void datums(GCO_Dimension2* d, int n)
    {
        d->ndatum = n;
        d->datum = quillon_test::zeroed_array<GCO_Dim2_Datum*>(n);
        for (int k = 0; k < n; ++k) d->datum[k] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
    }

    // The objects: the origin's point, the dimensioned point, none.
    void objects_on(tag_t origin_object, tag_t dimensioned)
    {
        for (UF_DRF_object_s& o : objects_) EXPECT_EQ(UF_DRF_init_object_structure(&o), 0);
        objects_[0].object_tag = origin_object;
        objects_[0].object_assoc_type = NX_DRF_ASSOC_END_POINT;
        objects_[0].object_assoc_modifier = NX_DRF_END_FIRST;
        objects_[1].object_tag = dimensioned;
        objects_[1].object_assoc_type = NX_DRF_ASSOC_END_POINT;
        objects_[1].object_assoc_modifier = NX_DRF_END_FIRST;
    }

    int write(GCO_Dimension2* d, tag_t* tag, std::string* log)
    {
        double origin[3] = {30, 40, 0};
        UF_DRF_text_s text;
        int result = 0;
        *log = messages(
            [&] { result = create_ordinate_dimension2_ug(d, 0, origin, &text, objects_, tag); });
        return result;
    }

    UF_DRF_object_s objects_[3];
};

// The quadrant code and offset factor follow the first graphic's drawing direction and the
// value's sign; the debug trace shows them before the origin is made.
TEST_F(Ordinate_Dimension_Test, QuadrantAndOffsetFactorFollowTheRecord)
{
    struct Case {
        const char* name;
        int sub_type;
        double x0, y0, x1, y1, value;
        const char* factor; // KWL_ORD_OFFSET_FAC, null unset
        int pos_quad;
        const char* off_fac;
    };
    const Case cases[] = {
        {"horizontal, upwards", HORIZONTAL, 5, 0, 5, 10, -5, nullptr, 1, "1.000000"},
        {"horizontal, downwards", HORIZONTAL, 5, 10, 5, 0, -5, nullptr, 4, "-1.000000"},
        {"horizontal, upwards, positive", HORIZONTAL, 5, 0, 5, 10, 5, nullptr, 5, "1.000000"},
        {"vertical, left to right", VERTICAL, 0, 5, 10, 5, -5, nullptr, 1, "1.000000"},
        {"vertical, right to left", VERTICAL, 10, 5, 0, 5, -5, nullptr, 2, "-1.000000"},
        {"vertical, right to left, positive", VERTICAL, 10, 5, 0, 5, 5, nullptr, 5, "-1.000000"},
        {"vertical, zero value", VERTICAL, 10, 5, 0, 5, 0, nullptr, 2, "-1.000000"},
        {"horizontal downwards, factor 2", HORIZONTAL, 5, 10, 5, 0, -5, "2", 4, "-2.000000"},
        // A factor the offset could not be divided by is refused.
        {"factor 0", VERTICAL, 0, 5, 10, 5, -5, "0", 1, "1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_env("KWL_DEBUG", "1");
        if (c.factor != nullptr) set_env("KWL_ORD_OFFSET_FAC", c.factor);
        objects_on(nx_point(0, 0), nx_point(20, 30));
        tag_t tag = NULL_TAG;
        std::string log;
        write(ordinate(c.sub_type, c.x0, c.y0, c.x1, c.y1, c.value), &tag, &log);
        EXPECT_TRUE(has(log, "<DIM_INFO> - pos_quad = " + std::to_string(c.pos_quad) + "\n"))
            << log;
        EXPECT_TRUE(has(log, std::string("<DIM_INFO> - off_fac = ") + c.off_fac + "\n")) << log;
        if (c.factor != nullptr && std::atof(c.factor) == 0) {
            EXPECT_TRUE(has(log, "KWL_ORD_OFFSET_FAC '0' is no usable factor: 1 used")) << log;
        }
        fresh();
    }
}

// Records the creator cannot set out: an origin-only kind quietly, the others with an error line.
TEST_F(Ordinate_Dimension_Test, RecordsItCannotSetOutRefuse)
{
    struct Case {
        const char* name;
        int kind; // 0 origin-only, 1 two datums, 2 no graphics, 3 arc first, 4 null first
        const char* error;
    };
    const Case cases[] = {
        {"origin-only kind", 0, nullptr},
        {"two datums", 1,
         "Error - Cannot create associative UG dimension - type 8 - DIM2_ORDINATE \n"},
        {"no graphics", 2, "Error - Ordinate dimension has no line as its first graphic\n"},
        {"arc first", 3, "Error - Ordinate dimension has no line as its first graphic\n"},
        {"null first graphic", 4, "Error - Ordinate dimension has no line as its first graphic\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        objects_on(nx_point(0, 0), nx_point(20, 30));
        GCO_Dimension2* d = ordinate(c.kind == 0 ? ORIGIN_ONLY : VERTICAL, 0, 5, 10, 5);
        if (c.kind == 1) {
            for (int k = 0; k < d->ndatum; ++k) std::free(d->datum[k]);
            std::free(d->datum);
            datums(d, 2);
        } else if (c.kind == 2) {
            std::free(d->graphics[0]);
            d->ngraphics = 0;
        } else if (c.kind == 3) {
            std::free(d->graphics[0]);
            d->graphics[0] = quillon_test::arc_of(0, 0, 5, 0, 1);
        } else if (c.kind == 4) {
            std::free(d->graphics[0]);
            d->graphics[0] = nullptr;
        }
        tag_t tag = 99;
        std::string log;
        EXPECT_EQ(write(d, &tag, &log), -1);
        EXPECT_EQ(tag, NULL_TAG);
        if (c.error == nullptr) {
            EXPECT_TRUE(log.empty()) << log;
        } else {
            EXPECT_TRUE(has(log, c.error)) << log;
        }
        EXPECT_FALSE(has(log, "UF_DRF_create_ordorigin")) << log;
    }
}

} // namespace
