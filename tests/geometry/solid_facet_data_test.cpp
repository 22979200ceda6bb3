// The facet data of a solid stored as attribute rows.
#include <gtest/gtest.h>

#include "gco/attributes.h"
#include "gco/writer_settings.h"
#include "geometry/facet_settings.h"
#include "geometry/solid_facet_data.h"
#include "tests/geometry/surface_kernel_fixtures.h"
#include "tests/support/brep_fixtures.h"

using namespace brep_fixtures;

// Builds one-shell solids from face specs and runs init_face_fsurf_grid on entity 0, expecting it
// to return 0 for each kind of face. The tests share the global surf_facet_tol, which each sets to
// 0.01 before the call and puts back to -1 at its end. Smoke also looks up a stored row, while the
// others print rows or the captured log for a reader and check nothing in that text.
TEST(SolidFacetData, Smoke)
{
    surface_test::Log_Capture log;
    surf_facet_tol = 0.01;
    for (const Face_Spec& s :
         {plane_face(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, UvBox{0, 0, 10, 5}),
          cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0}),
          cone_face(10, 0.3, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0}),
          sphere_face(10, Vec3{0, 0, 0}, UvBox{-1, 0.2, 1, 2.0}),
          torus_face(10, 3, Vec3{0, 0, 0}, UvBox{0.2, 0.2, 2, 2.0}),
          cubic_psurface_face(Vec3{0, 0, 0}, UvBox{0.1, 0.1, 1.9, 1.9})}) {
        // A fresh model for each spec, so a row found below can only come from this face.
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({s}, &m), 0);
        EXPECT_EQ(init_face_fsurf_grid(&m.block, 0), 0) << s.surface_type << log.text();
        int row;
        // The row is looked up on entity 0, the same one the call was given.
        EXPECT_EQ(find_attribute(m.slots(), 0, 11101, &row), 0);
    }
    surf_facet_tol = -1;
}

TEST(SolidFacetData, Dump)
{
    surface_test::Log_Capture log;
    surf_facet_tol = 0.01;
    for (const Face_Spec& s : {cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0}),
                               cubic_psurface_face(Vec3{0, 0, 0}, UvBox{0.1, 0.1, 1.9, 1.9})}) {
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({s}, &m), 0);
        EXPECT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
        for (int id = 0; id < m.block.num_ents; ++id) {
            GCO_Attributes* a = m.slots()[id].attributes;
            // An entity may have no attributes, so the pointer is tested before the count is read.
            for (int r = 0; a && r < a->count; ++r) {
                printf("id %d code %d n %d:", id, a->rows[r].code, a->rows[r].nvalues);
                // At most 12 values are printed, though n shows the full count. The value type
                // picks the member to read, 'i' for an integer and otherwise a double.
                for (int k = 0; k < a->rows[r].nvalues && k < 12; ++k)
                    if (a->rows[r].value_type == 'i')
                        printf(" %d", a->rows[r].values[k].i);
                    else
                        printf(" %.4g", a->rows[r].values[k].d);
                printf("\n");
            }
        }
        printf("LOG:\n%s\n", log.text().c_str());
    }
    surf_facet_tol = -1;
}

TEST(SolidFacetData, Thousand)
{
    surface_test::Log_Capture log;
    surf_facet_tol = 0.01;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(thousand_face_specs(), &m), 0);
    EXPECT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    std::string t = log.text();
    // The full length comes first because the text is cut at 3000 characters; an empty log prints
    // as length 0.
    printf("LOG (%zu):\n%s\n", t.size(), t.substr(0, 3000).c_str());
    surf_facet_tol = -1;
}
TEST(SolidFacetData, Srev)
{
    surface_test::Log_Capture log;
    surf_facet_tol = 0.01;
    Brep_Model m;
    // A single surface of revolution, a kind the list in Smoke does not cover.
    ASSERT_EQ(
        build_one_shell_brep({srev_face(20, 0, 10, -1, 1, 0, 2, UvBox{-0.9, 0.1, 0.9, 1.9})}, &m),
        0);
    EXPECT_EQ(init_face_fsurf_grid(&m.block, 0), 0);
    std::string t = log.text();
    printf("LOG (%zu):\n%s\n", t.size(), t.substr(0, 3000).c_str());
    surf_facet_tol = -1;
}
