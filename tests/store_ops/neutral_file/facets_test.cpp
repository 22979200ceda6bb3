// Facetted solid bodies and the polygon conversion after the read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "tests/store_ops/neutral_file/reader_support.h"

using namespace kvn_test;

namespace {

class ReaderFacets : public Reader_Test {
protected:
    // The model's slots written in the text form and read back; only slots of an he_id of 0 or
    // more are converted.
    int round(Model& m, Read_Block& read)
    {
        for (int id = 0; id < m.block.num_ents; ++id) m.slot(id).he_id = id;
        return read_back(m, KVN_MODE_TEXT, read);
    }
};

// Points 0 to 9 along x; 10 to 13 the unit square.
std::vector<std::array<double, 3>> square_points()
{
    std::vector<std::array<double, 3>> p;
    for (int i = 0; i < 10; ++i) p.push_back({(double)i, -5.0, 0.0});
    for (auto q : std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
        p.push_back(q);
    return p;
}

// The loop of facet f: its vertex indices.
std::vector<int> loop_of(const GCO_Fsol* s, int f)
{
    const Fsol_Facet& facet = s->facets[f];
    return std::vector<int>(facet.loops + 1, facet.loops + 1 + facet.loops[0]);
}

// Signed areas in the xy plane of the triangles (every facet a triangle).
std::vector<double> triangle_areas(const GCO_Fsol* s)
{
    std::vector<double> areas;
    for (int f = 0; f < s->nfac; ++f) {
        EXPECT_EQ(s->facets[f].nloops, 1);
        EXPECT_EQ(s->facets[f].loops[0], 3);
        const int32_t* v = s->facets[f].loops + 1;
        const double* a = s->points + 3 * v[0];
        const double* b = s->points + 3 * v[1];
        const double* c = s->points + 3 * v[2];
        areas.push_back(0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])));
    }
    return areas;
}

bool has_attribute(GCO_Data* slots, int id, int code)
{
    int row = -1;
    return find_attribute(slots, id, code, &row) == 0;
}

TEST_F(ReaderFacets, MarkedQuadsBecomeTheFanOfTheirFirstVertex)
{
    Model m(1);
    m.put(0, GCO_FSOL, fsol_of(square_points(), {{{10, 11, 12, 13}}}));
    mark_cgr(m.slot(0), true);
    Read_Block read;
    ASSERT_EQ(round(m, read), 1);
    const GCO_Fsol* s = read.record<GCO_Fsol>(0);
    ASSERT_EQ(s->nfac, 2);
    EXPECT_EQ(loop_of(s, 0), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(loop_of(s, 1), (std::vector<int>{10, 12, 13}));
    EXPECT_EQ(s->facets[1].colour, 100);
    EXPECT_EQ(s->facets[1].normal.z, 1.0);
    EXPECT_FALSE(has_attribute(read.block.gco_data, 0, GCO_ATTR_POLYS_TO_TRIS));
    EXPECT_TRUE(has_attribute(read.block.gco_data, 0, 46238));
    EXPECT_NE(progress().find("Polygons found during read. Converting to tris\n"),
              std::string::npos);
}

TEST_F(ReaderFacets, WhatIsNotConverted)
{
    struct Case {
        const char* what;
        bool marked;
        int polys_off;
        bool catia_v4;
    };
    const std::vector<Case> cases = {
        {"a CGR fsol without the mark", false, 0, false},
        {"with polys_to_tris_off", true, 1, false},
        {"a model read from CATIA V4", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m(2);
        m.put(0, GCO_FSOL, fsol_of(square_points(), {{{10, 11, 12, 13}}}));
        mark_cgr(m.slot(0), c.marked);
        m.put(1, GCO_DESIGN, create_design(GCO_DESIGN_FULL, "PART", 6, 1, 2, 1.0));
        if (c.catia_v4) {
            m.slot(1).attributes =
                create_attributes(GCO_ATTRIBUTES_VALUES, 2, 30313, 'k', "KW_ATTR_READ_LEG_CODE",
                                  'i', 1, 5, 30313, 'k', "KW_ATTR_READ_LEG_CODE", 'i', 1, 1);
        }
        polys_to_tris_off = c.polys_off;
        Read_Block read;
        size_t before = progress().size();
        ASSERT_EQ(round(m, read), 2);
        EXPECT_EQ(loop_of(read.record<GCO_Fsol>(0), 0), (std::vector<int>{10, 11, 12, 13}));
        EXPECT_EQ(has_attribute(read.block.gco_data, 0, GCO_ATTR_POLYS_TO_TRIS), c.marked);
        // The last read leg code is the one that counts.
        if (c.catia_v4) {
            EXPECT_NE(progress().substr(before).find(
                          "Info: Read leg code: CatiaV4. Will not convert polygons to tris"),
                      std::string::npos);
        }
        int code = -1;
        EXPECT_EQ(get_read_leg_code(&read.block, &code), c.catia_v4 ? 0 : -1);
        EXPECT_EQ(code, c.catia_v4 ? 1 : -1);
    }
}

TEST_F(ReaderFacets, ConcaveLoopsAndHolesKeepTheirArea)
{
    // A C of area 7 (its fan about the first corner runs outside it), a square of area 81 with
    // a hole of area 1, and a triangle, all in the xy plane.
    std::vector<std::array<double, 3>> points = grid_points();
    const std::vector<int> c_shape = {0, 3, 13, 11, 21, 23, 33, 30};
    Model m(1);
    m.put(0, GCO_FSOL,
          fsol_of(points, {{c_shape}, {{0, 9, 99, 90}, {44, 54, 55, 45}}, {{0, 1, 10}}}));
    mark_cgr(m.slot(0), true);
    Read_Block read;
    ASSERT_EQ(round(m, read), 1);
    const GCO_Fsol* s = read.record<GCO_Fsol>(0);
    std::vector<double> areas = triangle_areas(s);
    double by_facet[3] = {0, 0, 0};
    for (int f = 0; f < s->nfac; ++f) {
        EXPECT_GT(areas[f], 0.0); // turned as the loop turns
        int owner = s->facets[f].colour - 100;
        ASSERT_TRUE(owner >= 0 && owner < 3);
        by_facet[owner] += areas[f];
    }
    EXPECT_NEAR(by_facet[0], 7.0, 1e-12);
    EXPECT_NEAR(by_facet[1], 80.0, 1e-12);
    EXPECT_NEAR(by_facet[2], 0.5, 1e-12);
    // The triangle stays as it was, and is the last facet.
    EXPECT_EQ(loop_of(s, s->nfac - 1), (std::vector<int>{0, 1, 10}));
}

TEST_F(ReaderFacets, LoopsTurningEitherWayAndLoopsWithoutArea)
{
    // The C turned the other way: its triangles turn as it does. A loop whose points all
    // coincide, with a hole, has no plane to be cut in: it becomes its fan.
    std::vector<int> c_shape = {30, 33, 23, 21, 11, 13, 3, 0};
    Model m(1);
    m.put(0, GCO_FSOL, fsol_of(grid_points(), {{c_shape}, {{5, 5, 5, 5}, {1, 2, 12}}}));
    mark_cgr(m.slot(0), true);
    Read_Block read;
    ASSERT_EQ(round(m, read), 1);
    const GCO_Fsol* s = read.record<GCO_Fsol>(0);
    double c_area = 0.0;
    std::vector<double> areas = triangle_areas(s);
    for (int f = 0; f < s->nfac; ++f) {
        if (s->facets[f].colour != 100) continue;
        EXPECT_LT(areas[f], 0.0);
        c_area += areas[f];
    }
    EXPECT_NEAR(c_area, -7.0, 1e-12);
    EXPECT_EQ(loop_of(s, s->nfac - 2), (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(loop_of(s, s->nfac - 1), (std::vector<int>{5, 5, 5}));
}

TEST_F(ReaderFacets, ConversionMessagesWithDebugMessagesOn)
{
    progress_log.debug_on = 1;
    Model m(2);
    m.put(0, GCO_FSOL, fsol_of(square_points(), {{{10, 11, 12, 13}}}));
    mark_cgr(m.slot(0), true);
    m.put(1, GCO_DESIGN, create_design(GCO_DESIGN_FULL, "PART", 6, 1, 2, 1.0));
    Read_Block read;
    ASSERT_EQ(round(m, read), 2);
    EXPECT_NE(progress().find("Converting polygons to tris. Starting search for polygons\n"
                              "Polygons found during read. Converting to tris\n"
                              "Converting gco_id 0 from polygon to tris\n"
                              "Converting polygons to tris. Completed search for polygons\n"),
              std::string::npos);
    m.slot(1).attributes =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, 30313, 'k', "KW_ATTR_READ_LEG_CODE", 'i', 1, 1);
    ASSERT_EQ(round(m, read), 2);
    EXPECT_NE(progress().find("Warning: Read leg code: CatiaV4. Will not convert polygons to tris"),
              std::string::npos);
}

TEST_F(ReaderFacets, PlainFsolsArePassedOverAndReportedOnce)
{
    const char* info = "Info: Fsol gco_id %d is type 0 and contained polygons. Did not attempt "
                       "to tesselate\n";
    auto line = [](const char* format, int id) {
        char text[200];
        std::snprintf(text, sizeof text, format, id);
        return std::string(text);
    };
    Model m(2);
    m.put(0, GCO_FSOL, fsol_of(grid_points(), {{{0, 1, 2, 12, 11}}}));
    m.put(1, GCO_FSOL, fsol_of(grid_points(), {{{0, 1, 2, 12, 11}}}));
    Read_Block read;
    ASSERT_EQ(round(m, read), 2);
    EXPECT_EQ(read.record<GCO_Fsol>(0)->nfac, 1);
    std::string written = progress();
    EXPECT_NE(written.find(line(info, 0)), std::string::npos);
    EXPECT_EQ(written.find(line(info, 1)), std::string::npos);
    // A later read of the run says nothing more; with debug messages, each one is a warning.
    size_t before = progress().size();
    ASSERT_EQ(round(m, read), 2);
    EXPECT_EQ(progress().substr(before).find("Fsol gco_id"), std::string::npos);
    progress_log.debug_on = 1;
    before = progress().size();
    ASSERT_EQ(round(m, read), 2);
    std::string warning = "Warning: Fsol gco_id %d is type 0 and contained polygons. Did not "
                          "attempt to tesselate\n";
    EXPECT_NE(progress().substr(before).find(line(warning.c_str(), 1)), std::string::npos);
}

TEST_F(ReaderFacets, FacetBodiesAndTheirIndices)
{
    Read_Block read;
    // The older form: no closing values.
    std::string old_form = "666999666,3,1\n0,0,0\n1,0,0\n0,1,0\n1,0,0,1,3,0,1,2";
    ASSERT_EQ(read_bytes(text_file({{GCO_FSOL, old_form}}), read), 1) << progress();
    const GCO_Fsol* s = read.record<GCO_Fsol>(0);
    EXPECT_EQ(s->facets[0].colour, 16777216);
    EXPECT_EQ(loop_of(s, 0), (std::vector<int>{0, 1, 2}));
    // The older fsol2 has no closing values either.
    std::string old_fsol2 =
        "666999666,3,1\n0,0,0\n1,0,0\n0,1,0\n0,0,1\n0,0,1\n0,0,1\n3,1,21,0,3,0,1,2\n0";
    ASSERT_EQ(read_bytes(text_file({{GCO_FSOL2, old_fsol2}}), read), 1) << progress();
    EXPECT_EQ(read.record<GCO_Fsol2>(0)->facets[0].colour, 16777216);
    // An fsol2 without per-face lists.
    std::string fsol2 =
        "666999667,3,1\n0,0,0\n1,0,0\n0,1,0\n0,0,1\n0,0,1\n0,0,1\n3,1,21,0,3,0,1,2,7\n0";
    ASSERT_EQ(read_bytes(text_file({{GCO_FSOL2, fsol2}}), read), 1) << progress();
    const GCO_Fsol2* s2 = read.record<GCO_Fsol2>(0);
    EXPECT_EQ(s2->nfaces, 0);
    EXPECT_EQ(s2->ffac, nullptr);
    EXPECT_EQ(s2->facets[0].colour, 7);
    EXPECT_EQ(s2->facets[0].face_id, 21);
    const std::vector<std::pair<int, std::string>> refused = {
        {GCO_FSOL, "666999667,3,1\n0,0,0\n1,0,0\n0,1,0\n1,0,0,1,3,0,1,3,7"},  // index 3 of 3
        {GCO_FSOL, "666999667,3,1\n0,0,0\n1,0,0\n0,1,0\n1,0,0,1,3,0,-1,2,7"}, // index -1
        {GCO_FSOL, "666999667,3,1\n0,0,0\n1,0,0\n0,1,0\n-1,0,0,1,7"},         // loops < 0
        {GCO_FSOL, "666999667,-3,0"},
        {GCO_FSOL2, "666999667,3,1\n0,0,0\n1,0,0\n0,1,0\n0,0,1\n0,0,1\n0,0,1\n3,1,21,0,3,0,1,"
                    "2,7\n1,21,1,1"}, // a face's facet 1 of 1
    };
    for (const auto& [type, body] : refused) {
        SCOPED_TRACE(body);
        EXPECT_EQ(read_bytes(text_file({{type, body}}), read), -1);
    }
}

} // namespace
