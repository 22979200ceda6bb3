// The link check of a face's loops, on a square whose records are broken one way at a time.
#include "parasolid/prep/structure/face_links.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/topology_edits.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;

// A unit square on z = 0 as a single face. edge(k) looks the edge up through the face's current
// edgeptr, so it must be called before a case overwrites that entry.
struct Square {
    Brep_Model m;
    int face = 0;
    Square()
    {
        sew_fixtures::Sheet_Builder b(&m, false);
        face = b.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, sew_fixtures::origin(),
                         sew_fixtures::x_axis(), sew_fixtures::y_axis());
        b.finish();
    }
    GCO_Face* f() { return m.rec<GCO_Face>(face); }
    GCO_Edge* edge(int k) { return m.rec<GCO_Edge>(f()->edgeptr[k]); }
};

TEST(FaceLinks, EachBrokenLinkIsReported)
{
    struct Case {
        const char* name;
        std::function<void(Square&)> apply;
        const char* message;
    };
    // A null message marks the sound square, which must return 0 and print nothing; this ties the
    // other failures to their breakage. Two cases give bad vertex ids: 0 is out of range, while
    // the face's own id is a valid slot of the wrong type. Turning entry 3 makes it start at (0,
    // 0) although entry 2 ends at (0, 1), so the loop no longer joins up.
    const Case cases[] = {
        {"consistent", [](Square&) {}, nullptr},
        {"edge names another face", [](Square& s) { s.edge(1)->faceid[0] = 999; },
         "does not link to face\n"},
        {"vertex id not positive", [](Square& s) { s.edge(2)->vertid[1] = 0; },
         "vertex 1 (id 0) invalid\n"},
        {"vertex id names no vertex", [](Square& s) { s.edge(2)->vertid[1] = s.face; },
         "invalid\n"},
        {"vertex does not list the edge",
         [](Square& s) {
             // The edge keeps its vertid, so only the way back from the vertex is missing.
             remove_edge_from_vertex(s.m.rec<GCO_Vertex>(s.edge(0)->vertid[0]), s.f()->edgeptr[0]);
         },
         "does not link to edge\n"},
        {"entry turned", [](Square& s) { s.f()->direction[3] = -s.f()->direction[3]; },
         "to previous edge vertex linkage error\n"},
        {"entry is no edge", [](Square& s) { s.f()->edgeptr[1] = s.face; },
         "Error in face edge entity type\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Square s;
        c.apply(s);
        quillon_test::Progress_Capture capture;
        int rc = 0;
        const std::string text =
            capture.written([&] { rc = check_face_links(&s.m.block, s.face); });
        EXPECT_EQ(rc, c.message == nullptr ? 0 : -1);
        if (c.message != nullptr)
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        else
            EXPECT_EQ(text, "");
    }
}

TEST(FaceLinks, SlotOtherThanAFaceFails)
{
    Square s;
    // An edge's id is in range but holds the wrong type; the next two ids lie just outside the
    // slots, which run from 0 to num_ents - 1.
    EXPECT_EQ(check_face_links(&s.m.block, s.f()->edgeptr[0]), -1);
    EXPECT_EQ(check_face_links(&s.m.block, -1), -1);
    EXPECT_EQ(check_face_links(&s.m.block, s.m.block.num_ents), -1);
}

} // namespace
