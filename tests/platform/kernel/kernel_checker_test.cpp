// The checker on bodies the layer's own calls refuse to make: a solid whose
// shell is open (from a transmit file) and a body of topology only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

using namespace kernel_bodies;

namespace {

class Checker : public Kernel_Test {};

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(Checker, ASolidOfOneFaceHasAnOpenShellReportedOnThatFace)
{
    // The one-face sheet of the seed corpus, declared a solid: its body type
    // and its one region made solid.
    std::ifstream in(std::string(QUILLON_FIXTURES) +
                     "/fuzz/kernel_transmit_fuzz/bsurface_sheet.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = replaced(text, "body 5602 ", "body 5601 ");
    text = replaced(text, "E 5007 207 -1 1 -1 0 ", "E 5007 207 -1 1 -1 1 ");
    int n = 0, *bodies = nullptr;
    std::string message;
    ASSERT_EQ(kernel_receive_text(text.data(), text.size(), &n, &bodies, &message), 0) << message;
    const int body = bodies[0];
    std::free(bodies);
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    ASSERT_EQ(type, KI_body_solid);
    const std::vector<Fault> faults = check(body, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_FALSE(faults.empty());
    int face = 0, cls = KI_class_face, list = 0, count = 0, one = 1;
    IDCOEN(&body, &cls, &list, &count, &ifail);
    GTTGLI(&list, &one, &one, &face, &ifail);
    // A face-to-face fault names a list of two faces: here the one face twice.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].token, KI_fault_face_face);
    int pair[2] = {}, two = 2;
    GTTGLI(&faults[0].entity, &one, &two, pair, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(pair[0], face);
    EXPECT_EQ(pair[1], face);
}

TEST_F(Checker, ABodyOfTopologyOnlyHasAGeometryFaultOnEveryEdge)
{
    const Built b = run_crtoby(table_of(cuboid({0, 0, 0}, 1, 1, 1)), KI_crtoby_solid);
    ASSERT_EQ(b.state, KI_crtoby_ok);
    int ifail = 0;
    const std::vector<Fault> faults = check(b.body, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(faults.size(), 12u);
    for (const Fault& f : faults) {
        EXPECT_EQ(f.token, KI_fault_bad_geom_tag);
        int ntypes = 0, types[3] = {};
        ENENTY(&f.entity, &ntypes, types, &ifail);
        EXPECT_EQ(types[1], KI_class_edge);
    }
}

} // namespace
