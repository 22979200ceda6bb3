// Closed face surfaces cut down to their faces; other faces left alone.
#include "parasolid/prep/repairs/closed_face_surfaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/kernel/zid_records.h"

namespace {

using brep_fixtures::Brep_Model;

// Runs trim_closed_face_surfaces on one-face breps whose (u,v) edge curves have been freed, and
// checks both the message written and the records left behind. closed_cylinder_face describes the
// face that must be trimmed; a plane and a cubic psurface face stand for those that must not. The
// curves are dropped after the brep is built and before the call, so any curve found later would
// have been made by the call.
brep_fixtures::Face_Spec closed_cylinder_face(UvBox box)
{
    brep_fixtures::Face_Spec s;
    s.surface_type = GCO_PSURFACE;
    s.make_surface = [] {
        return static_cast<void*>(zid_records::closed_cylinder_psurface(10, 5));
    };
    s.box = box;
    return s;
}

// Covers the entries of the first loop. free_pcurve gets the address of each entry, and the tests
// rely on finding null there afterwards.
void drop_edge_curves(GCO_Face* f)
{
    for (int k = 0; k < f->nedges[0]; ++k) free_pcurve(&f->edgecurve[k]);
}

TEST(Closed_Face_Surfaces, AClosedSurfaceIsCutToItsFaceWhoseCurvesStayAbsent)
{
    quillon_test::Progress_Capture capture;
    std::strcpy(source_id_label, "CATIA id");
    Brep_Model model;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep({closed_cylinder_face({0.5, 0, 3.5, 1})}, &model),
              0);
    const int face_id = model.face_ids[0];
    GCO_Face* face = model.rec<GCO_Face>(face_id);
    drop_edge_curves(face);
    // Kept from before the call: the message names this id, and the trimmed surface is looked up
    // in the same slot.
    const int surface_id = face->surfid;
    const std::string log =
        capture.written([&] { EXPECT_EQ(trim_closed_face_surfaces(&model.block, face_id), 0); });
    EXPECT_EQ(log, "Surface CATIA id " + std::to_string(surface_id) +
                       " has been trimmed to avoid continuity problems\n");
    const GCO_Psurface* ps = model.rec<GCO_Psurface>(surface_id);
    // Number of u knots, so the range runs from uknots[0] to uknots[nu - 1]. The bounds 0.4 and
    // 3.6 allow a margin below 0.1 on each side of the face.
    const int nu = ps->ncols + ps->degree_u - 1;
    EXPECT_GT(ps->uknots[0], 0.4) << "cut down to the face, u 0.5 .. 3.5, with a margin";
    EXPECT_LT(ps->uknots[nu - 1], 3.6);
    face = model.rec<GCO_Face>(face_id);
    for (int k = 0; k < face->nedges[0]; ++k) EXPECT_EQ(face->edgecurve[k], nullptr) << k;
}

TEST(Closed_Face_Surfaces, OtherFacesAreLeftAlone)
{
    quillon_test::Progress_Capture capture;
    const brep_fixtures::Face_Spec specs[] = {
        brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1}),
        brep_fixtures::cubic_psurface_face({0, 0, 0}, {0.2, 0.2, 1.8, 1.8}),
    };
    for (const auto& spec : specs) {
        Brep_Model model;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep({spec}, &model), 0);
        const int face_id = model.face_ids[0];
        GCO_Face* face = model.rec<GCO_Face>(face_id);
        drop_edge_curves(face);
        // An empty log means that no trim was reported.
        EXPECT_EQ(capture.written([&] { trim_closed_face_surfaces(&model.block, face_id); }), "");
        EXPECT_EQ(face->edgecurve[0], nullptr) << "no curves were built";
    }
}

} // namespace
