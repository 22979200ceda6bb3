// Partitions dropped with their part, bodies as transmit text, the parameter box of a face, and
// the faults and journal lines of the solid calls.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"

using kernel_calls::connected;
using kernel_calls::fault_count;
using kernel_calls::tag_list;
using kernel_solid_calls::face_middle;
using kernel_solid_calls::he_id_of;
using kernel_solid_calls::mass_of;
using kernel_solid_calls::put_he_id;

namespace {

const double x_axis[3] = {1, 0, 0};
const double y_axis[3] = {0, 1, 0};
const double z_axis[3] = {0, 0, 1};
const double origin[3] = {0, 0, 0};

int block_at(double x)
{
    const double corner[3] = {x, 0, -0.03}, lengths[3] = {0.01, 0.02, 0.03};
    int body = 0;
    EXPECT_EQ(kernel_make_block(corner, x_axis, y_axis, lengths, &body), 0);
    return body;
}

// Asks for the types of the entity just to see whether the tag is accepted; the types themselves
// are thrown away. It works for any class of entity, so faces can be checked as well as bodies.
bool alive(int tag)
{
    int ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
    ENENTY(&tag, &ntypes, types, &ifail);
    return ifail == 0;
}

using Partitions = Kernel_Test;

TEST_F(Partitions, DroppingAPartitionTakesExactlyItsBodies)
{
    int first = 0, second = 0;
    ASSERT_EQ(kernel_ask_current_partition(&first), 0);
    const int kept = block_at(0);
    // Taken while the first partition is current, and compared again once it is current after the
    // drop. The count covers the current partition, so the two readings must be made from the same
    // one.
    const int kept_count = kernel_entity_count();
    ASSERT_EQ(kernel_create_partition(&second), 0);
    ASSERT_EQ(kernel_set_current_partition(second), 0);
    const int dropped = block_at(1);
    // A face is remembered too, so that the drop is seen to reach the parts of the body and not
    // just its own tag.
    const int dropped_face = connected(dropped, KI_class_face)[0];
    int ifail = 0;
    ROLSMK(&ifail);
    ASSERT_EQ(ifail, 0);
    // Read before the drop. Later tags must start at or above it, which fails if the drop hands
    // the numbers of the dropped entities out again.
    const int next = kernel_next_tag();
    // The current partition cannot be dropped, and the refusal must leave its body alive. The
    // switch to the first partition further down is what makes the second attempt succeed.
    EXPECT_EQ(kernel_delete_partition(second), KI_current_partition);
    EXPECT_TRUE(alive(dropped));
    ASSERT_EQ(kernel_set_current_partition(first), 0);
    ASSERT_EQ(kernel_delete_partition(second), 0);
    EXPECT_EQ(kernel_entity_count(), kept_count);
    EXPECT_FALSE(alive(dropped));
    EXPECT_FALSE(alive(dropped_face));
    EXPECT_TRUE(alive(kept));
    EXPECT_NEAR(mass_of(kept).volume, 6e-6, 1e-18);
    int copy = 0;
    EXPECT_EQ(kernel_copy_body(dropped, &copy), KI_bad_tag);
    // Once dropped, the partition's number is as bad as one that was not given out: neither a
    // switch to it nor a second drop is accepted, and 0 and 99 are refused in the same way.
    EXPECT_EQ(kernel_set_current_partition(second), KI_bad_argument);
    EXPECT_EQ(kernel_delete_partition(second), KI_bad_argument);
    EXPECT_EQ(kernel_delete_partition(0), KI_bad_argument);
    EXPECT_EQ(kernel_delete_partition(99), KI_bad_argument);
    EXPECT_GE(kernel_next_tag(), next);
    const int later = block_at(2);
    EXPECT_GT(later, dropped_face);
    EXPECT_GE(later, next) << "a tag is never given twice";
}

// Kept outside the test because a signal handler receives nothing but the signal number. It counts
// the aborts that the kernel accepted.
int aborts = 0;
// Runs on SIGINT in the midst of the kernel call and asks for that call to be given up. The ifail
// starts at -1, so a KABORT that wrote no answer would not be counted as accepted.
void abort_kernel(int)
{
    int code = KI_abort_operation, ifail = -1;
    KABORT(&code, &ifail);
    aborts += ifail == 0;
}

TEST_F(Partitions, AnInjectedFailureOrAnAbortDropsNothing)
{
    int first = 0, second = 0;
    ASSERT_EQ(kernel_ask_current_partition(&first), 0);
    ASSERT_EQ(kernel_create_partition(&second), 0);
    ASSERT_EQ(kernel_set_current_partition(second), 0);
    const int body = block_at(1);
    const int count = kernel_entity_count();
    ASSERT_EQ(kernel_set_current_partition(first), 0);
    // A fault reads name=ifail:code@n, where n says which use of the call fails. Here the first
    // drop answers 30 without doing its work, and the body must still be there.
    ASSERT_EQ(kernel_inject_faults("kernel_delete_partition=ifail:30@1"), 0);
    EXPECT_EQ(kernel_delete_partition(second), 30);
    EXPECT_TRUE(alive(body));

    struct sigaction action = {}, previous = {};
    action.sa_handler = abort_kernel;
    sigaction(SIGINT, &action, &previous);
    // The signal form raises the signal at the first drop instead of answering a code. The
    // handler's KABORT then turns that drop into KI_aborted.
    const std::string list = "kernel_delete_partition=signal:" + std::to_string(SIGINT) + "@1";
    ASSERT_EQ(kernel_inject_faults(list.c_str()), 0);
    // Checked with EXPECT, not ASSERT, so that a wrong answer does not leave the test before the
    // former SIGINT handler is put back on the next line.
    EXPECT_EQ(kernel_delete_partition(second), KI_aborted);
    sigaction(SIGINT, &previous, nullptr);
    EXPECT_EQ(aborts, 1);
    ASSERT_TRUE(alive(body));
    // The count to compare with was read while this partition was current, so it has to be current
    // again. That the switch succeeds also shows that the partition outlived both failed drops.
    ASSERT_EQ(kernel_set_current_partition(second), 0);
    EXPECT_EQ(kernel_entity_count(), count);
    EXPECT_NEAR(mass_of(body).volume, 6e-6, 1e-18);
}

TEST_F(Partitions, BodiesOfAnotherPartitionRebuiltInPlaceStayInIt)
{
    // A scale and an intersection rebuild their body's faces: for a body of a partition other
    // than the current one, the new faces must go to the body's own, or they would outlive it
    // there and be lost from it when the partition is dropped.
    int first = 0, second = 0, ifail = 0;
    ASSERT_EQ(kernel_ask_current_partition(&first), 0);
    const int here = block_at(3);
    ASSERT_EQ(kernel_create_partition(&second), 0);
    ASSERT_EQ(kernel_set_current_partition(second), 0);
    // The target covers x from 1 to 1.01 and the tool from 1.005 to 1.015. They share 0.005 in x,
    // so the intersection keeps 0.005 * 0.02 * 0.03 = 3e-6 of the target. The scaled block stands
    // apart from both.
    const int scaled = block_at(0), target = block_at(1), tool = block_at(1.005);
    const int untouched = block_at(2);
    // The side at x = 1.01 belongs to the target and survives the intersection, while the cut at x
    // = 1.005 comes from the tool. An id put on the surviving side must therefore still be found
    // on the rebuilt face at the same place.
    const int face = kernel_solid_calls::face_at_x(target, 1.01);
    ASSERT_NE(face, 0);
    put_he_id(face, 7);
    // From here on the scaled and intersected bodies belong to a partition that is not current,
    // which is the case under test.
    ASSERT_EQ(kernel_set_current_partition(first), 0);
    int scale = 0, results = 0, n = 0;
    ASSERT_EQ(kernel_make_scale(origin, 2, &scale), 0);
    const int tools = tag_list({tool});
    // Read after the transform and the tool list are made, so what raises it later comes from the
    // attribute, the scale and the intersection alone.
    const int count = kernel_entity_count();
    // Put from here, so kept here: it must go with its face when the partition is dropped.
    put_he_id(connected(untouched, KI_class_face)[0], 9);
    APPTRA(&scaled, &scale, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(kernel_intersect_bodies(target, tools, &results, &n), 0);
    ASSERT_EQ(n, 1);
    // The attribute, the face list it was put through and the lists of the intersection: a
    // rebuilt block's faces, edges, vertices and geometry would be dozens more.
    EXPECT_LE(kernel_entity_count(), count + 3);
    int partition = 0;
    // The calls may work in the body's own partition for a while, but the caller must find the
    // current one as it was left.
    ASSERT_EQ(kernel_ask_current_partition(&partition), 0);
    EXPECT_EQ(partition, first);
    // A factor of 2 multiplies the volume by 2 * 2 * 2 = 8, and 8 * 6e-6 = 4.8e-5.
    EXPECT_NEAR(mass_of(scaled).volume, 4.8e-5, 1e-16);
    EXPECT_NEAR(mass_of(target).volume, 3e-6, 1e-16);
    EXPECT_EQ(he_id_of(kernel_solid_calls::face_at_x(target, 1.01)), 7);
    const int before = kernel_entity_count();
    ASSERT_EQ(kernel_delete_partition(second), 0);
    // The one entity that goes is the attribute with value 9, kept in the first partition on a
    // face of the second. The dropped bodies do not show in this number, because they were not
    // counted in the current partition.
    EXPECT_EQ(kernel_entity_count(), before - 1);
    EXPECT_TRUE(alive(here));
    EXPECT_FALSE(alive(scaled));
    EXPECT_FALSE(alive(target));
}

// Opened in binary so that no line ending is translated before the comparison byte for byte. A
// path that cannot be read gives an empty string, which then fails against the text.
std::string file_text(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// What one receive answered. The bodies stay empty when the code is not 0.
struct Received {
    int code = 0;
    std::vector<int> bodies;
    std::string message;
};

Received receive(const std::string& text)
{
    int n = 0, *bodies = nullptr;
    Received r;
    // The array of tags comes back through a pointer and is released here with free, so the tags
    // are copied into the vector first. The pointer starts as null, so the free does nothing if
    // the call set no array.
    r.code = kernel_receive_text(text.data(), text.size(), &n, &bodies, &r.message);
    if (r.code == 0) r.bodies.assign(bodies, bodies + n);
    std::free(bodies);
    return r;
}

// The two texts word for word, where numbers are equal as numbers: a frame rebuilt from its
// directions may give -0 for 0.
bool same_numbers(const std::string& a, const std::string& b)
{
    // Reading by words ignores how the text is spaced or broken into lines; only the sequence of
    // words is compared.
    std::istringstream in_a(a), in_b(b);
    std::string x, y;
    while (in_a >> x) {
        if (!(in_b >> y)) return false;
        // Equal words pass at once, and that includes keywords, which could not be read as
        // numbers.
        if (x == y) continue;
        char *end_x = nullptr, *end_y = nullptr;
        const double u = std::strtod(x.c_str(), &end_x), v = std::strtod(y.c_str(), &end_y);
        // Both words must be numbers to their last character and equal in value. Thus -0 and 0
        // pass, while a differing keyword fails because strtod stops at its start. No tolerance is
        // allowed.
        if (*end_x != 0 || *end_y != 0 || u != v) {
            ADD_FAILURE() << x << " against " << y;
            return false;
        }
    }
    // The second text must end where the first does, or it has words to spare.
    return !(in_b >> y);
}

using Transmit_Text = Kernel_Test;

TEST_F(Transmit_Text, TheTextIsTheFileAndComesBackWhole)
{
    const int block = block_at(0);
    // The ids run on from the faces into the edges: 1 to 6 for the faces of the block and 7 to 18
    // for its edges. As no two are alike, an id that came back on the wrong face or edge would
    // show.
    int value = 1;
    for (int cls : {KI_class_face, KI_class_edge})
        for (int tag : connected(block, cls)) put_he_id(tag, value++);
    int sphere = 0, cone = 0, cylinder = 0, ifail = 0;
    const double centre[3] = {0.1, 0.2, 0.3}, r = 0.005, h = 0.02;
    ASSERT_EQ(kernel_make_sphere(centre, 0.005, &sphere), 0);
    ASSERT_EQ(kernel_make_cone(origin, z_axis, 0.01, 0.004, 0.02, &cone), 0);
    CRCYSO(origin, z_axis, &r, &h, &cylinder, &ifail);
    // A reflected copy: its faces turned, its attributes those of the block.
    int mirror = 0, mirrored = 0;
    ASSERT_EQ(kernel_make_reflection(origin, x_axis, &mirror), 0);
    ASSERT_EQ(kernel_copy_body_transformed(block, mirror, &mirrored), 0);
    // The block is first and its mirrored copy last. The checks of the ids and of the reflected
    // centre below pick them by these places, so a body added here belongs between them.
    const std::vector<int> bodies = {block, sphere, cone, cylinder, mirrored};
    const int count = static_cast<int>(bodies.size());
    std::string text;
    ASSERT_EQ(kernel_transmit_text(count, bodies.data(), &text), 0);
    char path[] = "/tmp/quillon_transmit_text_XXXXXX";
    // mkstemp makes an empty file of its own name, so tests running side by side do not share one.
    // The descriptor is closed straight away because the kernel is given the path and writes the
    // file itself.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(kernel_transmit(path, count, bodies.data()), 0);
    EXPECT_EQ(text, file_text(path)) << "byte for byte";
    std::remove(path);

    const Received back = receive(text);
    ASSERT_EQ(back.code, 0);
    ASSERT_EQ(back.bodies.size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        for (int cls : {KI_class_face, KI_class_edge, KI_class_vertex})
            EXPECT_EQ(connected(back.bodies[i], cls).size(), connected(bodies[i], cls).size());
        // Matching counts of faces, edges and vertices do not prove a sound body, so each received
        // one is also checked for faults.
        EXPECT_EQ(fault_count(back.bodies[i]), 0);
        // The same solid; the engine integrates the rebuilt faces by its own steps.
        const double volume = mass_of(bodies[i]).volume;
        // The tolerance is relative because the bodies differ in size: for the sphere, of about
        // 5.2e-7, it allows about 5.2e-16.
        EXPECT_NEAR(mass_of(back.bodies[i]).volume, volume, 1e-9 * volume);
    }
    // Just the first and last bodies carry ids, the block by put_he_id and the mirrored one
    // through the copy.
    for (size_t i : {size_t(0), bodies.size() - 1})
        for (int cls : {KI_class_face, KI_class_edge}) {
            const std::vector<int> a = connected(bodies[i], cls);
            const std::vector<int> b = connected(back.bodies[i], cls);
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k) {
                // The ids begin at 1, so this rules out a pass in which the id is missing on both
                // sides and 0 is compared with 0.
                EXPECT_GT(he_id_of(a[k]), 0);
                EXPECT_EQ(he_id_of(b[k]), he_id_of(a[k]));
            }
        }
    // The block's centre is at x = 0.005, so its reflection in x = 0 is centred at -0.005. A
    // reflection lost on the way would give the positive value.
    EXPECT_NEAR(mass_of(back.bodies.back()).centre[0], -0.005, 1e-12);
    std::string again;
    // Sending the received bodies once more compares all the numbers in the text, where the checks
    // above sample counts, volumes and ids.
    ASSERT_EQ(kernel_transmit_text(count, back.bodies.data(), &again), 0);
    EXPECT_TRUE(same_numbers(again, text)) << "every number comes back to the bit";
}

TEST_F(Transmit_Text, BadArgumentsAndDamagedTextAnswerAnIfailAndAddNothing)
{
    const int block = block_at(0);
    const int face = connected(block, KI_class_face)[0];
    std::string text = "untouched";
    // A tag of the wrong class, a tag that no entity has, and a body that would be accepted. The
    // good one is used with a bad count and a null output, so that the refusal can come from
    // nothing else.
    const int wrong[] = {face}, none[] = {999999}, good[] = {block};
    EXPECT_EQ(kernel_transmit_text(1, wrong, &text), KI_wrong_class);
    EXPECT_EQ(kernel_transmit_text(1, none, &text), KI_bad_tag);
    EXPECT_EQ(kernel_transmit_text(-1, good, &text), KI_bad_argument);
    EXPECT_EQ(kernel_transmit_text(1, good, nullptr), KI_bad_argument);
    // None of the refused calls may clear or partly fill the caller's string.
    EXPECT_EQ(text, "untouched");
    ASSERT_EQ(kernel_transmit_text(1, good, &text), 0);
    const int count = kernel_entity_count();
    std::vector<std::string> damaged;
    // The cuts leave nothing at all, the start of the header, half of the text, and all but the
    // last five characters. The last is the hardest to notice, since nearly everything has been
    // read by then.
    for (size_t cut : {size_t(0), size_t(10), text.size() / 2, text.size() - 5})
        damaged.push_back(text.substr(0, cut));
    // A count far past what follows, and a number that is none.
    for (const char* word : {"geometry ", "bodies "}) {
        const size_t at = text.find(word);
        ASSERT_NE(at, std::string::npos) << word;
        std::string t = text;
        // The digits go in front of the count already there, so a count of 1 would read 21474831.
        // The reader has to refuse it rather than trust it for the size of what follows.
        t.insert(at + std::char_traits<char>::length(word), "2147483");
        damaged.push_back(t);
    }
    std::string nan = text;
    const size_t g = nan.find("\nG ");
    ASSERT_NE(g, std::string::npos);
    // The match begins at the line break, so g + 3 is the first character after "G " and g + 5
    // lies two further on, inside the values of that record.
    nan.insert(g + 5, "nan");
    damaged.push_back(nan);
    for (const std::string& t : damaged) {
        SCOPED_TRACE(t.substr(0, 40));
        const Received r = receive(t);
        EXPECT_EQ(r.code, KI_bad_argument);
        EXPECT_FALSE(r.message.empty()) << "a message says what is wrong";
        EXPECT_TRUE(r.bodies.empty());
        // Even text that is sound for its first half must leave no entities behind, so whatever
        // was built before the damage was met has to be taken back.
        EXPECT_EQ(kernel_entity_count(), count);
    }
}

using Face_Box = Kernel_Test;

TEST_F(Face_Box, TheMiddleOfTheBoxIsOnTheFace)
{
    const double r = 0.005, h = 0.02;
    int cylinder = 0, ifail = 0;
    CRCYSO(origin, z_axis, &r, &h, &cylinder, &ifail);
    ASSERT_EQ(ifail, 0);
    int lateral = 0;
    for (int face : connected(cylinder, KI_class_face)) {
        int surface = 0, sense = 0, type = 0, nt = 0, types[3] = {0, 0, 0};
        IDSOFF(&face, &surface, &sense, &ifail);
        ENENTY(&surface, &nt, types, &ifail);
        // The third type is the most specific one and tells the kind of surface. The ends of the
        // cylinder are flat, so the side alone matches.
        type = types[2];
        if (type == KI_surface_cylinder) lateral = face;
    }
    ASSERT_NE(lateral, 0);
    const auto m = face_middle(lateral);
    // The distance from the z axis is checked rather than x and y, so the result does not depend
    // on where around the turn the parameters start. The middle of the height is 0.02 / 2 = 0.01.
    EXPECT_NEAR(std::hypot(m.point[0], m.point[1]), 0.005, 1e-12);
    EXPECT_NEAR(m.point[2], 0.01, 1e-12);
    // Moved up by 1 (the geometry alone moves): the box follows the moved surface.
    int move = 0;
    const double one = 1;
    CRETRA(z_axis, &one, &move, &ifail);
    APPTRA(&cylinder, &move, &ifail);
    ASSERT_EQ(ifail, 0);
    const auto moved = face_middle(lateral);
    EXPECT_NEAR(std::hypot(moved.point[0], moved.point[1]), 0.005, 1e-12);
    EXPECT_NEAR(moved.point[2], 1.01, 1e-12);

    // Each face of a block: its middle lies inside the face (off its edges), on the block.
    const int block = block_at(0);
    for (int face : connected(block, KI_class_face)) {
        const auto f = face_middle(face);
        int on_edges = 0;
        const double lo[3] = {0, 0, -0.03}, hi[3] = {0.01, 0.02, 0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(f.point[i], lo[i] - 1e-12);
            EXPECT_LE(f.point[i], hi[i] + 1e-12);
            // Counts the coordinates that sit at a limit of the block: one in the middle of a
            // side, two on an edge, three at a vertex, none inside. For the side x = 0 the middle
            // is (0, 0.01, -0.015), and x alone counts.
            on_edges +=
                std::fabs(f.point[i] - lo[i]) < 1e-12 || std::fabs(f.point[i] - hi[i]) < 1e-12;
        }
        EXPECT_EQ(on_edges, 1) << "on its own side only";
    }
}

TEST_F(Face_Box, TheMiddlesOfASpheresAConesAndAReflectedBlocksFacesAreOnThem)
{
    const double r = 0.005, h = 0.02;
    int sphere = 0, cone = 0, mirror = 0, mirrored = 0;
    ASSERT_EQ(kernel_make_sphere(origin, r, &sphere), 0);
    // The sphere is centred at the origin, so the length of the point vector is its distance from
    // the centre.
    for (int face : connected(sphere, KI_class_face)) {
        const auto m = face_middle(face);
        EXPECT_NEAR(std::hypot(m.point[0], m.point[1], m.point[2]), r, 1e-12);
    }
    // A cone to its apex: the middle of its side is on the side, of its base inside the base.
    ASSERT_EQ(kernel_make_cone(origin, z_axis, 2 * r, 0, h, &cone), 0);
    int sides = 0;
    for (int face : connected(cone, KI_class_face)) {
        const auto m = face_middle(face);
        const double radial = std::hypot(m.point[0], m.point[1]);
        // The base lies in z = 0, and its middle need only fall within the base radius of 0.01. A
        // face whose middle is higher up is taken for the side.
        if (std::fabs(m.point[2]) < 1e-12) {
            EXPECT_LT(radial, 2 * r);
            continue;
        }
        ++sides;
        EXPECT_GT(m.point[2], 0);
        EXPECT_LT(m.point[2], h);
        // The radius shrinks evenly from 2r at the base to 0 at the apex. At z = 0.01, half the
        // height, it is 0.01 * (1 - 0.5) = 0.005.
        EXPECT_NEAR(radial, 2 * r * (1 - m.point[2] / h), 1e-12);
    }
    EXPECT_EQ(sides, 1);
    // The block reflected in x = 0 lies at -0.01 <= x <= 0: each middle on one side of it only.
    ASSERT_EQ(kernel_make_reflection(origin, x_axis, &mirror), 0);
    ASSERT_EQ(kernel_copy_body_transformed(block_at(0), mirror, &mirrored), 0);
    const double lo[3] = {-0.01, 0, -0.03}, hi[3] = {0, 0.02, 0};
    for (int face : connected(mirrored, KI_class_face)) {
        const auto m = face_middle(face);
        int on_sides = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(m.point[i], lo[i] - 1e-12);
            EXPECT_LE(m.point[i], hi[i] + 1e-12);
            on_sides +=
                std::fabs(m.point[i] - lo[i]) < 1e-12 || std::fabs(m.point[i] - hi[i]) < 1e-12;
        }
        EXPECT_EQ(on_sides, 1);
        // The face's normal, turned by its sense, points out of the block.
        const double centre[3] = {-0.005, 0.01, -0.015}, turn = m.sense == 1 ? -1 : 1;
        // A sense of 1 flips the surface normal. For the side at x = -0.01 the step from the
        // centre to the middle is (-0.005, 0, 0), so an outward unit normal of (-1, 0, 0) gives
        // 0.005, and one pointing inwards would give -0.005.
        double outwards = 0;
        for (int i = 0; i < 3; ++i) outwards += turn * m.normal[i] * (m.point[i] - centre[i]);
        EXPECT_GT(outwards, 0);
    }
}

TEST_F(Face_Box, TheMiddlesOfAReflectedHalfCylindersFacesAreOnItsOwnSide)
{
    // The half y >= 0 of a cylinder about z, reflected in y = 0.5: the half 1 - r <= y <= 1 of
    // a cylinder about (0, 1). Its side covers half a turn only, so a box read in parameters
    // running the other way round would put the side's middle at y = 1 + r.
    const double r = 0.005, h = 0.02, corner[3] = {-1, 0, -1}, big[3] = {2, 1, 3};
    const double plane[3] = {0, 0.5, 0};
    int cylinder = 0, half = 0, ifail = 0, results = 0, n = 0, mirror = 0, mirrored = 0;
    CRCYSO(origin, z_axis, &r, &h, &cylinder, &ifail);
    ASSERT_EQ(ifail, 0);
    // This block reaches from -1 to 1 in x, 0 to 1 in y and -1 to 2 in z. It holds the whole
    // cylinder except the part with y < 0, so the plane y = 0 is the one side that cuts.
    ASSERT_EQ(kernel_make_block(corner, x_axis, y_axis, big, &half), 0);
    // The intersection changes its target in place, so from here the cylinder's tag stands for the
    // half, and that is what gets copied below.
    ASSERT_EQ(kernel_intersect_bodies(cylinder, tag_list({half}), &results, &n), 0);
    // The reflection in y = 0.5 sends y to 1 - y: the axis moves from y = 0 to y = 1 and the far
    // point of the side from y = r to 1 - r.
    ASSERT_EQ(kernel_make_reflection(plane, y_axis, &mirror), 0);
    ASSERT_EQ(kernel_copy_body_transformed(cylinder, mirror, &mirrored), 0);
    EXPECT_EQ(fault_count(mirrored), 0);
    const auto mass = mass_of(mirrored);
    // Half of the full volume pi * r * r * h, about 7.85e-7. The tolerance is scaled by the volume
    // of the whole cylinder.
    EXPECT_NEAR(mass.volume, M_PI * r * r * h / 2, 1e-9 * M_PI * r * r * h);
    int sides = 0;
    for (int face : connected(mirrored, KI_class_face)) {
        const auto m = face_middle(face);
        const double from_axis = std::hypot(m.point[0], m.point[1] - 1);
        EXPECT_LE(m.point[1], 1 + 1e-12);
        EXPECT_LE(from_axis, r + 1e-12);
        EXPECT_GE(m.point[2], -1e-12);
        EXPECT_LE(m.point[2], h + 1e-12);
        // Singles out the curved side: its middle is a full radius from the axis and strictly
        // between the ends. The ends have their middles at z = 0 or z = h, and the flat cut has
        // its middle close to the axis.
        if (std::fabs(from_axis - r) < 1e-12 && m.point[2] > 1e-12 && m.point[2] < h - 1e-12) {
            ++sides;
            EXPECT_NEAR(m.point[0], 0, 1e-12);
            EXPECT_NEAR(m.point[1], 1 - r, 1e-12);
        }
        // Convex: the normal, turned by the face's sense, points away from the centre.
        const double turn = m.sense == 1 ? -1 : 1;
        double outwards = 0;
        // The centre of mass of a convex body lies inside it, so the step from there to any point
        // of a face has a positive share along the outward normal.
        for (int i = 0; i < 3; ++i) outwards += turn * m.normal[i] * (m.point[i] - mass.centre[i]);
        EXPECT_GT(outwards, 0);
    }
    EXPECT_EQ(sides, 1);
}

TEST_F(Face_Box, BadTagsAndAnInjectedFailureChangeNothing)
{
    const int block = block_at(0);
    const int face = connected(block, KI_class_face)[0];
    const int edge = connected(block, KI_class_edge)[0];
    // Filled with 7 so that a refused call which still wrote to the box would be caught.
    double box[4] = {7, 7, 7, 7};
    int ifail = 0, none = 999999;
    ENPBEN(&edge, box, &ifail);
    EXPECT_EQ(ifail, KI_wrong_class);
    ENPBEN(&none, box, &ifail);
    EXPECT_EQ(ifail, KI_bad_tag);
    ENPBEN(&face, nullptr, &ifail);
    EXPECT_EQ(ifail, KI_bad_argument);
    EXPECT_EQ(box[0], 7);
    // A face of a body whose faces were never given surfaces.
    const kernel_bodies::Polyhedron cube = kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1);
    // Built from tables of topology, with no geometry attached. The tag and class of its faces are
    // good, so the refusal must come from the missing surface.
    const kernel_bodies::Built bare =
        kernel_bodies::run_crtoby(kernel_bodies::table_of(cube), KI_crtoby_solid);
    // Stops the test before faces[0] is read from an empty vector.
    ASSERT_FALSE(bare.faces.empty());
    ENPBEN(&bare.faces[0], box, &ifail);
    EXPECT_EQ(ifail, KI_missing_geom);
    EXPECT_EQ(box[0], 7);
    // The fault is set for the second use, so the calls before and after it show that the failure
    // touches that one alone.
    ASSERT_EQ(kernel_inject_faults("ENPBEN=ifail:96@2"), 0);
    kernel_journal_clear();
    const int count = kernel_entity_count();
    double first[4], second[4] = {7, 7, 7, 7}, third[4];
    ENPBEN(&face, first, &ifail);
    EXPECT_EQ(ifail, 0);
    ENPBEN(&face, second, &ifail);
    EXPECT_EQ(ifail, 96);
    EXPECT_EQ(second[0], 7);
    ENPBEN(&face, third, &ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(kernel_entity_count(), count);
    const std::string journal = kernel_journal_text();
    // A call that succeeds is logged with the box it answered, while the failed one shows its
    // ifail and the mark that it was injected, with no box.
    EXPECT_NE(journal.find("ENPBEN(face=" + std::to_string(face) + ") -> box=["), std::string::npos)
        << journal;
    EXPECT_NE(journal.find("ENPBEN(face=" + std::to_string(face) + ") -> ifail=96 (injected)"),
              std::string::npos);
}

using Solid_Faults = Kernel_Test;

TEST_F(Solid_Faults, AnInjectedFailureOfEachCallMakesNothing)
{
    // The blocks overlap from x = 0.005 to 0.01, so the intersection has a common volume to keep
    // once its fault is cleared.
    const int body = block_at(0), other = block_at(0.005);
    const double lengths[3] = {1, 1, 1}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, t[3] = {0, 0, 0};
    int step = 0, ifail = 0, part = 0;
    const double d = 1;
    CRETRA(x_axis, &d, &step, &ifail);
    ASSERT_EQ(kernel_create_partition(&part), 0);
    const int tools = tag_list({other});
    // One call to try, with the name under which faults and journal lines know it. The lambdas
    // hold the test's variables by reference and share the same outputs.
    struct Case {
        const char* name;
        std::function<int()> run;
    };
    int out = 0, n = 0;
    std::string text;
    // The order matters, since each call is also run for real. The intersection rebuilds the first
    // body and the later copies and the transmit work on the result. The partition can be dropped
    // just once, so its real run succeeds only if the injected one left it in place.
    const Case cases[] = {
        {"kernel_make_block",
         [&] { return kernel_make_block(origin, x_axis, y_axis, lengths, &out); }},
        {"kernel_make_cone", [&] { return kernel_make_cone(origin, z_axis, 1, 0, 1, &out); }},
        {"kernel_make_sphere", [&] { return kernel_make_sphere(origin, 1, &out); }},
        {"kernel_intersect_bodies", [&] { return kernel_intersect_bodies(body, tools, &out, &n); }},
        {"kernel_make_transform", [&] { return kernel_make_transform(m, t, &out); }},
        {"kernel_make_reflection", [&] { return kernel_make_reflection(origin, x_axis, &out); }},
        {"kernel_make_scale", [&] { return kernel_make_scale(origin, 2, &out); }},
        {"kernel_copy_body", [&] { return kernel_copy_body(body, &out); }},
        {"kernel_copy_body_transformed",
         [&] { return kernel_copy_body_transformed(body, step, &out); }},
        {"kernel_copy_body_repeated",
         [&] { return kernel_copy_body_repeated(body, step, 2, &out); }},
        {"kernel_delete_partition", [&] { return kernel_delete_partition(part); }},
        {"kernel_transmit_text", [&] { return kernel_transmit_text(1, &body, &text); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fault = std::string(c.name) + "=ifail:30@1";
        ASSERT_EQ(kernel_inject_faults(fault.c_str()), 0);
        // The next tag is read besides the count, because a call that made something and removed
        // it again would leave the count equal but could have used up tags.
        const int count = kernel_entity_count(), next = kernel_next_tag();
        kernel_journal_clear();
        EXPECT_EQ(c.run(), 30);
        EXPECT_EQ(kernel_entity_count(), count);
        EXPECT_EQ(kernel_next_tag(), next);
        // The bracket closes the name, so a line of kernel_copy_body_transformed does not pass for
        // one of kernel_copy_body.
        EXPECT_NE(kernel_journal_text().find(std::string(c.name) + "("), std::string::npos);
        EXPECT_NE(kernel_journal_text().find("code=30 (injected)"), std::string::npos);
        kernel_clear_faults();
        EXPECT_EQ(c.run(), 0) << "the next use works";
    }
}

TEST_F(Solid_Faults, ABodyWhoseFacesHaveNoSurfacesIsRefusedAndNothingChanges)
{
    // A body of topology alone: every call that needs its shape answers an ifail.
    const kernel_bodies::Polyhedron cube = kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1);
    const kernel_bodies::Built bare =
        kernel_bodies::run_crtoby(kernel_bodies::table_of(cube), KI_crtoby_solid);
    ASSERT_NE(bare.body, 0);
    const int block = block_at(0), bare_body = bare.body;
    int mirror = 0, scale = 0;
    ASSERT_EQ(kernel_make_reflection(origin, x_axis, &mirror), 0);
    ASSERT_EQ(kernel_make_scale(origin, 2, &scale), 0);
    // The lists are made before the counts are read, so they do not look like leftovers of a
    // refused call.
    const int with_bare = tag_list({bare_body}), with_block = tag_list({block});
    struct Case {
        const char* name;
        std::function<int()> run;
    };
    int out = 0, n = 0, ifail = 0;
    const Case cases[] = {
        {"a copy", [&] { return kernel_copy_body(bare_body, &out); }},
        {"a reflected copy", [&] { return kernel_copy_body_transformed(bare_body, mirror, &out); }},
        {"repeated copies", [&] { return kernel_copy_body_repeated(bare_body, scale, 2, &out); }},
        {"reflected in place",
         [&] {
             APPTRA(&bare_body, &mirror, &ifail);
             return ifail;
         }},
        {"as the target", [&] { return kernel_intersect_bodies(bare_body, with_block, &out, &n); }},
        {"as the tool", [&] { return kernel_intersect_bodies(block, with_bare, &out, &n); }},
    };
    // The cases share the same two bodies, so each refusal has to leave both fit for the next. In
    // the last case the good block is the target, and it must not be cut before the bare tool is
    // refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = kernel_entity_count();
        EXPECT_NE(c.run(), 0);
        EXPECT_EQ(kernel_entity_count(), count);
        EXPECT_TRUE(alive(bare_body) && alive(block));
        EXPECT_NEAR(mass_of(block).volume, 6e-6, 1e-18);
    }
}

TEST_F(Solid_Faults, JournalLinesHoldInputsAndOutputs)
{
    const int body = block_at(0);
    // Cleared after the block is made, so the journal holds just the calls that follow.
    kernel_journal_clear();
    int copy = 0, transform = 0, copies = 0;
    const double p[3] = {0, 0, 0};
    ASSERT_EQ(kernel_make_reflection(p, x_axis, &transform), 0);
    ASSERT_EQ(kernel_copy_body_transformed(body, transform, &copy), 0);
    ASSERT_EQ(kernel_copy_body_repeated(body, transform, 1, &copies), 0);
    std::string text;
    ASSERT_EQ(kernel_transmit_text(1, &body, &text), 0);
    // The copy is the block reflected in x = 0 and lies from -0.01 to 0. It serves as a tool that
    // shares no volume with the block.
    const int tools = tag_list({copy});
    int results = 0, n = 0, part = 0, scale = 0;
    const double far[3] = {5, 0, 0};
    ASSERT_EQ(kernel_make_scale(far, 2, &scale), 0);
    const int overlapping = tag_list({block_at(0.005)});
    // This leaves the body with x from 0.005 to 0.01, a gap of 0.005 from the reflected copy, so
    // the next intersection finds no common volume. The success and the refusal thus both reach
    // the journal for one target.
    ASSERT_EQ(kernel_intersect_bodies(body, overlapping, &results, &n), 0);
    EXPECT_EQ(kernel_intersect_bodies(body, tools, &results, &n), KI_no_common_volume);
    ASSERT_EQ(kernel_create_partition(&part), 0);
    ASSERT_EQ(kernel_delete_partition(part), 0);
    const std::string journal = kernel_journal_text();
    const std::string b = std::to_string(body);
    // Each entry is looked for as part of the journal, in no set order, and some stop before the
    // code. The refused intersection shows its code with no results, as it has none to report.
    const std::string want[] = {
        "kernel_make_scale(centre=[5, 0, 0], factor=2) -> transform=" + std::to_string(scale),
        "kernel_intersect_bodies(target=" + b + ", tools=" + std::to_string(overlapping) +
            ") -> results=" + std::to_string(results) + ", nresults=1 code=0",
        "kernel_intersect_bodies(target=" + b + ", tools=" + std::to_string(tools) +
            ") -> code=" + std::to_string(KI_no_common_volume),
        "kernel_delete_partition(partition=" + std::to_string(part) + ") -> code=0",
        "kernel_make_reflection(point=[0, 0, 0], normal=[1, 0, 0]) -> transform=" +
            std::to_string(transform) + " code=0",
        "kernel_copy_body_transformed(body=" + std::to_string(body) + ", transform=" +
            std::to_string(transform) + ") -> copy=" + std::to_string(copy) + " code=0",
        "kernel_copy_body_repeated(body=" + std::to_string(body) + ", transform=" +
            std::to_string(transform) + ", count=1) -> copies=" + std::to_string(copies),
        "kernel_transmit_text(bodies=[" + std::to_string(body) +
            "]) -> size=" + std::to_string(text.size()) + " code=0",
    };
    for (const std::string& line : want)
        EXPECT_NE(journal.find(line), std::string::npos) << line << "\n" << journal;
}

} // namespace
