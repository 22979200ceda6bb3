// A face whose file links name the wrong kind of element: a base that is no
// plane or surface, a plane that cannot be made, a loop member that is no
// edge. The face fails with its own status and message and keeps no slot.
#include <cstdio>
#include <string>
#include <vector>

#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

namespace {

const Frame xy{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

} // namespace

TEST_F(Catia4SolidTest, FaceLinksToTheWrongKindOfElementFailTheFace)
{
    enum Fault { BASE_IS_A_LINE, FLAT_PLANE, MEMBER_IS_A_LINE };
    struct Case {
        const char* name;
        Fault fault;
        int status;
        std::string message; // %d: the base named
    };
    const Case cases[] = {
        {"a line as base", BASE_IS_A_LINE, SURFACE_NOT_PLANE_OR_SURFACE,
         "  Base surface of face %d not plane or surface\n"},
        {"a plane of no area", FLAT_PLANE, SURFACE_NOT_CONVERTED,
         "Surface %d processing failed \n"},
        // %d %d: the face, then the member
        {"a line as loop member", MEMBER_IS_A_LINE, EDGE_MEMBER_NOT_EDGE,
         "Error: face %d edge %d is not edge\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Brep_Model m(b);
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, none[3] = {0, 0, 0}, p[3] = {1, 1, 0};
        const uint32_t line = catia4_add_line(b, o, p);
        uint32_t base = m.plane(xy);
        if (c.fault == BASE_IS_A_LINE) base = line;
        if (c.fault == FLAT_PLANE) base = catia4_add_plane(b, o, x, none);
        std::vector<uint32_t> loop;
        for (int k = 0; k < 4; ++k)
            loop.push_back(m.edge(xy, unit_square[k], unit_square[(k + 1) % 4]));
        if (c.fault == MEMBER_IS_A_LINE) loop.back() = line;
        const uint32_t face = catia4_add_face(b, base, {loop});
        load(b);
        capture_all();
        int next = block.num_ents;
        const int first = next;
        EXPECT_EQ(RD_face_CATIA(1, face, 1, 0, 0, map.data(), &block, &next, nullptr), c.status);
        EXPECT_EQ(next, first);
        for (int id = first; id < block.max_ents; ++id) EXPECT_EQ(slot(id).header, nullptr) << id;
        char expected[200];
        if (c.fault == MEMBER_IS_A_LINE)
            std::snprintf(expected, sizeof expected, c.message.c_str(), static_cast<int>(face),
                          static_cast<int>(line));
        else
            std::snprintf(expected, sizeof expected, c.message.c_str(), static_cast<int>(base));
        EXPECT_NE(take_log().find(expected), std::string::npos) << expected;
        for (uint32_t e : loop) EXPECT_EQ(map[e], -1);
        EXPECT_EQ(map[base], -1);
    }
}
