// Wire and minimum bodies read back: a closed circle edge becomes one conic, a bounded line a pcurve,
// a minimum body its point; a shell of two vertices is no minimum body; no room, no slot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "parasolid/readback/rd_wire_bodies.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/settings.h"
#include "tests/parasolid/readback/readback_fixture.h"

namespace {

class Wire_Bodies : public Readback_Test {
protected:
    int body_of(int geometry)
    {
        int body = 0, ifail = 0, none = 0;
        CRBYGE(&geometry, &none, nullptr, nullptr, &body, &ifail);
        EXPECT_EQ(ifail, 0);
        return body;
    }
    // The first shell of the body's regions; the kernel layer hangs a wire's edges and a minimum
    // body's vertex on the body itself, which then stands for the shell.
    int shell_of(int body)
    {
        int nregions = 0, shell = 0;
        PK_REGION_t* regions = nullptr;
        EXPECT_EQ(PK_BODY_ask_regions(body, &nregions, &regions), 0);
        for (int r = 0; r < nregions && shell == 0; ++r) {
            int nshells = 0;
            PK_SHELL_t* shells = nullptr;
            EXPECT_EQ(PK_REGION_ask_shells(regions[r], &nshells, &shells), 0);
            if (nshells > 0) shell = shells[0];
            PK_MEMORY_free(shells);
        }
        PK_MEMORY_free(regions);
        return shell != 0 ? shell : body;
    }
    int circle_body()
    {
        const double c[3] = {0, 0, 0}, n[3] = {0, 0, 1}, r = 0.002;
        int curve = 0, ifail = 0;
        CRCICU(c, n, &r, &curve, &ifail);
        return body_of(curve);
    }
    int line_body()
    {
        const double p[3] = {0, 0, 0}, d[3] = {1, 0, 0}, ends[6] = {0, 0, 0, 0.003, 0, 0};
        int line = 0, bounded = 0, ifail = 0, two = 2;
        CRLICU(p, d, &line, &ifail);
        CRCUPC(&line, &two, ends, &bounded, &ifail);
        return body_of(bounded);
    }
};

TEST_F(Wire_Bodies, AClosedCircleEdgeBecomesOneConicArc)
{
    const int body = circle_body();
    next = 3;
    const std::string log = log_of(
        [&] { EXPECT_EQ(RD_wire_shell(body, shell_of(body), slots, block.max_ents, &next), 0); });
    ASSERT_EQ(next, 4);
    ASSERT_EQ(type_of(3), GCO_CONIC);
    const GCO_Conic* c = rec<GCO_Conic>(3);
    EXPECT_EQ(c->type, 'a');
    EXPECT_NEAR(c->hmajor, 2.0, 1e-6); // 0.002 kernel units at scale 1000
    EXPECT_EQ(slots[3].header->usage, 'n');
    EXPECT_TRUE(has(log, "INFO : PS body tag " + std::to_string(body) +
                             " Stored as ZID object 3 type conic arc\n"))
        << log;
}

TEST_F(Wire_Bodies, ABoundedLineStaysAPcurveAndNoRoomLeavesNoSlot)
{
    const int body = line_body();
    const int shell = shell_of(body);
    const std::string full =
        log_of([&] { EXPECT_EQ(RD_wire_shell(body, shell, slots, 1, &next), -1); });
    EXPECT_EQ(next, 0);
    EXPECT_TRUE(has(full, "Error in entity input - 1 allocated, 1 input")) << full;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    const std::string log =
        log_of([&] { EXPECT_EQ(RD_wire_shell(body, shell, slots, block.max_ents, &next), 0); });
    ASSERT_EQ(next, 1);
    // the edge's curve is a bounded (trimmed) line, no line token: the pcurve stays
    ASSERT_EQ(type_of(0), GCO_PCURVE);
    EXPECT_EQ(slots[0].header->usage, 'n');
    EXPECT_TRUE(has(log, "type pcurve\n")) << log;
}

TEST_F(Wire_Bodies, AMinimumBodyGivesItsPointAndTwoVerticesAreRefused)
{
    const double x = 0.001, y = 0.002, z = 0.003;
    int point = 0, ifail = 0;
    CRCAPO(&x, &y, &z, &point, &ifail);
    const int body = body_of(point);
    next = 2;
    const std::string log = log_of([&] {
        EXPECT_EQ(RD_minimal_shell(body, shell_of(body), slots, block.max_ents, &next), 0);
    });
    ASSERT_EQ(next, 3);
    EXPECT_TRUE(has(log, "Stored as ZID object 2 type point\n")) << log;
    // the shell of a line's wire body has two vertices
    const int wire = line_body();
    const std::string refused = log_of([&] {
        EXPECT_EQ(RD_minimal_shell(wire, shell_of(wire), slots, block.max_ents, &next), -1);
    });
    EXPECT_TRUE(has(refused, "Error - 2 vertices found for minimal body\n")) << refused;
    EXPECT_EQ(next, 3);
}

// A wire of three scribed segments: three slots reported as one range; closed into a ring the
// wire becomes a sheet of two faces, a shell the wire reader refuses.
TEST_F(Wire_Bodies, ScribedSegmentsAreWireframeAndARingOfTwoFacesIsRefused)
{
    int body = 0, vertex = 0, ifail = 0, edge = 0;
    CRMINO(&body, &vertex, &ifail);
    const double c[5][3] = {{0, 0, 0}, {0.001, 0, 0}, {0.001, 0.001, 0}, {0, 0.001, 0}, {0, 0, 0}};
    auto scribe = [&](int i) {
        const double d[3] = {c[i + 1][0] - c[i][0], c[i + 1][1] - c[i][1], c[i + 1][2] - c[i][2]};
        int line = 0;
        CRLICU(c[i], d, &line, &ifail);
        SCRIBE(&body, &line, c[i], c[i + 1], &edge, &ifail);
        ASSERT_EQ(ifail, 0);
    };
    for (int i = 0; i < 3; ++i) scribe(i);
    const std::string log = log_of(
        [&] { EXPECT_EQ(RD_wire_shell(body, shell_of(body), slots, block.max_ents, &next), 0); });
    EXPECT_EQ(next, 3);
    EXPECT_TRUE(has(log, "INFO : PS body tag " + std::to_string(body) +
                             " Stored as ZID objects 0 to 2 type wireframe\n"))
        << log;
    scribe(3);
    const int from = next;
    EXPECT_EQ(RD_wire_shell(body, shell_of(body), slots, block.max_ents, &next), -1);
    EXPECT_EQ(next, from);
}

} // namespace
