// The facet section of the neutral file, on records made by hand, and its place in put_gco.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "store_ops/neutral_file/neutral_facets.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "tests/support/store/kvn_test_reader.h"
#include "tests/support/store/kvn_test_support.h"

using namespace kvn_test;

namespace {

class FacetSection : public Writer_Test {
protected:
    void TearDown() override
    {
        set_ogl_facet_services(nullptr);
        Writer_Test::TearDown();
    }
    // The lines the section writer gives for the records, after a first line "9".
    std::vector<std::string> section_lines(OGL_Fsurf* const* fsurfs, int n)
    {
        Scratch f;
        GcoFileWriter w;
        EXPECT_EQ(open_gco_file(f.path.c_str(), KVN_MODE_TEXT, &w), 0);
        int status = 0;
        put_int(&w, &status, 9);
        put_ogl_fsurf_section(&w, fsurfs, n, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(close_gco_file(&w), 0);
        std::vector<std::string> lines = lines_of(f.content());
        lines.erase(lines.begin());
        return lines;
    }
};

int32_t* ints_of(std::initializer_list<int32_t> values)
{
    int32_t* p = static_cast<int32_t*>(std::malloc(values.size() * sizeof(int32_t)));
    int i = 0;
    for (int32_t v : values) p[i++] = v;
    return p;
}

// Four points, their (u,v) pairs, and one facet of two loops (a triangle and a quadrangle).
void fill_square(OGL_Fsurf* s, bool vertex_normals)
{
    clear_ogl_fsurf(s);
    s->npts = 4;
    s->points = static_cast<double*>(std::calloc(12, sizeof(double)));
    s->uv = static_cast<double*>(std::calloc(8, sizeof(double)));
    for (int i = 0; i < 4; ++i) {
        s->points[3 * i] = i % 2, s->points[3 * i + 1] = i / 2;
        s->uv[2 * i] = 0.5 * (i % 2), s->uv[2 * i + 1] = 0.25 * (i / 2);
    }
    s->nfacets = 1;
    s->facets = static_cast<OGL_Facet*>(std::calloc(1, sizeof(OGL_Facet)));
    OGL_Facet& f = s->facets[0];
    f.normal[2] = 1;
    f.nloops = 2;
    f.loops = ints_of({3, 0, 1, 2, 4, 0, 1, 3, 2});
    f.owner = 17;
    if (vertex_normals) {
        f.vertex_normals = static_cast<double*>(std::calloc(21, sizeof(double)));
        for (int v = 0; v < 7; ++v) f.vertex_normals[3 * v + 2] = -1;
    }
}

// Faceting services of the test: one item per slot of realm 'm' and usage 'n'.
int count_used_slots(GCO_Block* block)
{
    int n = 0;
    for (int i = 0; i < block->num_ents; ++i) {
        GCO_Data& s = block->gco_data[i];
        if (s.header != nullptr && s.header->usage == 'n') s.tg_id = n++;
    }
    return n;
}
int build_squares(GCO_Block*, int mode, OGL_Fsurf** fsurfs, int n)
{
    EXPECT_EQ(mode, OGL_FSURF_PAIRS);
    for (int i = 0; i < n; i += 2) fill_square(fsurfs[i], false); // the coarse ones stay empty
    return 0;
}
int build_fails(GCO_Block*, int, OGL_Fsurf** fsurfs, int)
{
    fill_square(fsurfs[0], true); // partly made before the failure
    return 1;
}
int count_fails(GCO_Block*)
{
    return -1;
}
void no_bounds(OGL_Fsurf* const*, int, Box3*) {}

} // namespace

TEST_F(FacetSection, RecordsOfTheSection)
{
    OGL_Fsurf records[2];
    fill_square(&records[0], false);
    clear_ogl_fsurf(&records[1]);
    OGL_Fsurf* array[2] = {&records[0], &records[1]};
    testing::internal::CaptureStdout();
    std::vector<std::string> lines = section_lines(array, 2);
    testing::internal::GetCapturedStdout();
    // The tag, form and count on a line of their own; points, pairs and facets on theirs; loops
    // of 3 and 4 vertices; the empty record as 1, 0, 0.
    EXPECT_EQ(lines, (std::vector<std::string>{"8,KWL OGL ,1,2,1,4,1", "0,0,0", "1,0,0", "0,1,0",
                                               "1,1,0", "0,0", "0.5,0", "0,0.25", "0.5,0.25",
                                               "0,0,1,2,3,0,1,2,4,0,1,3,2,17,1,0,0"}));
    EXPECT_NE(progress().find("Writing 2 facetted surfaces data to file\n"), std::string::npos);
    free_ogl_fsurf(&records[0]);
}

TEST_F(FacetSection, VertexNormalsFollowTheirFacet)
{
    OGL_Fsurf record;
    fill_square(&record, true);
    OGL_Fsurf* array[1] = {&record};
    std::vector<std::string> lines = section_lines(array, 1);
    ASSERT_EQ(lines.size(), 10u);
    std::string facet = lines[9];
    EXPECT_EQ(facet.substr(0, 32), "0,0,1,2,3,0,1,2,4,0,1,3,2,17,0,0");
    // Seven loop vertices, three doubles each.
    size_t commas = 0;
    for (char c : facet) commas += c == ',';
    EXPECT_EQ(commas, 13u + 21u);
    free_ogl_fsurf(&record);
}

TEST_F(FacetSection, NoRecordsNoMessage)
{
    EXPECT_EQ(section_lines(nullptr, 0), (std::vector<std::string>{"8,KWL OGL ,1,0"}));
    EXPECT_EQ(progress().find("facetted surfaces"), std::string::npos);
}

TEST_F(FacetSection, AFailedFacetingFailsTheFile)
{
    Ogl_Facet_Services uncountable = {[](GCO_Block*) { return -1; }, build_squares, no_bounds};
    set_ogl_facet_services(&uncountable);
    Model m(2);
    m.put(0, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    m.slot(0).tg_id = 5;
    facet_section_on = 1;
    testing::internal::CaptureStderr();
    int result = 0;
    std::string text = written(m, KVN_MODE_TEXT, &result);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(run_status.write_status, 1);
    // A file without its section does not take the target's name: the earlier
    // (empty) file stays as it was.
    EXPECT_EQ(text, "");
    EXPECT_EQ(m.slot(0).tg_id, -1);
    EXPECT_EQ(m.slot(1).tg_id, -1);
}

TEST_F(FacetSection, SectionAfterTheLastFrame)
{
    Ogl_Facet_Services services = {count_used_slots, build_squares, no_bounds};
    set_ogl_facet_services(&services);
    Model m(3);
    m.put(0, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0), 'g');
    m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 4.0, 5.0, 6.0), 'n');
    m.slot(1).tg_id = 9;
    facet_section_on = 1;
    units_factor = 25.4;
    surf_facet_tol = KVN_FACET_TOL_UNSET;
    Scratch text_file, binary_file;
    ASSERT_EQ(put_gco(text_file.path.c_str(), KVN_MODE_TEXT, &m.block, 3), 0);
    // An unset tolerance is raised to 0.1 mm in model units.
    EXPECT_DOUBLE_EQ(surf_facet_tol, 0.1 / 25.4);
    EXPECT_EQ(m.slot(0).tg_id, -1);
    EXPECT_EQ(m.slot(1).tg_id, 0);
    ASSERT_EQ(put_gco(binary_file.path.c_str(), KVN_MODE_BINARY, &m.block, 3), 0);
    File text = read_file(text_file.content());
    File binary = read_file(binary_file.content());
    EXPECT_EQ(text.error, "");
    EXPECT_EQ(binary.error, "");
    EXPECT_EQ(text.frames[1].head[2].i, 9); // written before the section changed it
    ASSERT_GE(text.tail.size(), 4u);
    EXPECT_EQ(text.tail[0].s, "KWL OGL ");
    EXPECT_EQ(text.tail[2].i, 2);
    EXPECT_EQ(text.tail, binary.tail);
    EXPECT_NE(progress().find("Writing 2 facetted surfaces data to file\n"), std::string::npos);

    // A set tolerance stays as it is.
    surf_facet_tol = 0.5;
    ASSERT_EQ(put_gco(binary_file.path.c_str(), KVN_MODE_BINARY, &m.block, 3), 0);
    EXPECT_EQ(surf_facet_tol, 0.5);
}

TEST_F(FacetSection, BuildFailures)
{
    Model m(2);
    m.put(0, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    OGL_Fsurf** fsurfs = nullptr;
    // A faceting failure leaves nothing behind.
    Ogl_Facet_Services failing = {count_used_slots, build_fails, no_bounds};
    set_ogl_facet_services(&failing);
    EXPECT_EQ(build_ogl_fsurf_section(&m.block, &fsurfs), -1);
    EXPECT_EQ(fsurfs, nullptr);
    Ogl_Facet_Services uncountable = {count_fails, build_squares, no_bounds};
    set_ogl_facet_services(&uncountable);
    EXPECT_EQ(build_ogl_fsurf_section(&m.block, &fsurfs), -1);
    // Memory running out for the array, then for the records.
    Ogl_Facet_Services services = {count_used_slots, build_squares, no_bounds};
    set_ogl_facet_services(&services);
    const char* messages[2] = {"Error - cannot allocate ogl_fsurfs array\n",
                               "Error - cannot allocate ogl_fsurfs block\n"};
    for (long allowed = 0; allowed < 2; ++allowed) {
        gco_fail_allocations_after(allowed);
        int n = build_ogl_fsurf_section(&m.block, &fsurfs);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(n, -1);
        EXPECT_EQ(fsurfs, nullptr);
        EXPECT_NE(progress().find(messages[allowed]), std::string::npos);
    }
    // Nothing to facet: no records.
    m.slot(0).header->usage = 'g';
    EXPECT_EQ(build_ogl_fsurf_section(&m.block, &fsurfs), 0);
    EXPECT_EQ(fsurfs, nullptr);
    EXPECT_EQ(build_ogl_fsurf_section(nullptr, &fsurfs), -1);
}
