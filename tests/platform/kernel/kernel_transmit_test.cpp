// Transmit files: a body written by one process and read back by another with
// its faces, edges, vertices, volume and attributes; damaged files refused
// with a message, adding nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

// Writes bodies to transmit files, reads them back from file or text and compares what is measured
// on both sides. For the first test, run_reader starts this same program again, filtered to
// Transmit_Reader, and hands over the file and report paths in environment variables; both
// processes describe the body as one line of text, and the two lines must match. The damage test
// edits one good text in memory and counts the kernel's entities around each refused read. The
// last tests measure bodies from a stored fixture and send a list of bodies through one file,
// comparing them by position.
extern char** environ;

using namespace kernel_bodies;
using kernel_calls::he_id_type;

namespace {

std::vector<int> connected(int entity, int cls)
{
    int list = 0, n = 0, ifail = 0, one = 1;
    IDCOEN(&entity, &cls, &list, &n, &ifail);
    std::vector<int> tags(static_cast<size_t>(n));
    // List positions count from 1, so one and n ask for the whole list. An empty result skips the
    // read and returns an empty vector.
    if (n > 0) GTTGLI(&list, &one, &n, tags.data(), &ifail);
    return tags;
}

// What both processes report of a body: counts, volume, the attribute values.
std::string describe(int body)
{
    const int definition = he_id_type();
    std::ostringstream out;
    out << "faces " << connected(body, KI_class_face).size() << " edges "
        << connected(body, KI_class_edge).size() << " vertices "
        << connected(body, KI_class_vertex).size();
    double volume = 0, area = 0;
    volume_and_area(body, &volume, &area);
    char v[64];
    // Twelve significant digits, so that noise in the last bits of the volume does not make the
    // two processes' lines differ.
    std::snprintf(v, sizeof v, " volume %.12g values", volume);
    out << v;
    std::vector<int> values;
    for (int cls : {KI_class_face, KI_class_edge})
        for (int tag : connected(body, cls)) {
            int attribute = 0, ifail = 0, ints = 0, reals = 0, strings = 0, max = 30, one = 1,
                value = 0;
            IDATEN(&tag, &definition, &attribute, &ifail);
            // Tag 0 means the entity carries no attribute of this definition, so it adds nothing
            // to the line.
            if (attribute == 0) continue;
            OUTATT(&attribute, &max, &ints, &reals, &strings, &ifail);
            GTINLI(&ints, &one, &one, &value, &ifail);
            values.push_back(value);
        }
    // Sorting makes the line independent of the order in which faces and edges are listed after
    // reading. The comparison therefore covers which values exist, not which entity holds each.
    std::sort(values.begin(), values.end());
    for (int x : values) out << " " << x;
    return out.str();
}

class Transmit : public Kernel_Test {};

// Run by the test below as a process of its own; skipped in ordinary runs.
TEST(Transmit_Reader, ReadsTheFileItIsGiven)
{
    const char* path = std::getenv("QUILLON_TEST_TRANSMIT_FILE");
    const char* report = std::getenv("QUILLON_TEST_TRANSMIT_REPORT");
    // Both variables are needed. A skipped test still exits with 0, and run_reader would then find
    // no report and return an empty string, which matches no description.
    if (path == nullptr || report == nullptr) GTEST_SKIP() << "run by Transmit.*";
    Kernel_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(kernel_start(&options), 0);
    int n = 0, *bodies = nullptr;
    ASSERT_EQ(kernel_receive(path, &n, &bodies), 0);
    ASSERT_EQ(n, 1);
    // The temporary stream is closed at the end of this statement, so the report is on disk before
    // the process ends and run_reader opens it.
    std::ofstream(report) << describe(bodies[0]);
    std::free(bodies);
    kernel_stop();
}

// Returns the child's report, or a short phrase when the child can't be started or fails. The
// caller's comparison with the expected line then fails and shows that phrase.
std::string run_reader(const std::string& path)
{
    const std::string report = path + ".report";
    // env holds bare pointers into these strings, so they must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<std::string> env_strings = {"QUILLON_TEST_TRANSMIT_FILE=" + path,
                                            "QUILLON_TEST_TRANSMIT_REPORT=" + report};
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    for (auto& s : env_strings) env.push_back(s.data());
    // The environment array is read up to a null pointer, so this entry must come last.
    env.push_back(nullptr);
    // The link leads to the running test program. The filter keeps the child to the reader test;
    // without it the child would run this suite too and start children of its own.
    std::string self = "/proc/self/exe", filter = "--gtest_filter=Transmit_Reader.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()) != 0)
        return "no process";
    int status = 0;
    waitpid(pid, &status, 0);
    // A failed assertion in the child gives a non-zero exit status, and a crash makes WIFEXITED
    // false; both end here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the reader failed";
    std::ifstream in(report);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(report.c_str());
    return all;
}

TEST_F(Transmit, ABodyWrittenIsReadBackByAnotherProcessWithItsAttributes)
{
    const Built b = solid_body(cuboid({0.1, 0.2, 0.3}, 0.002, 0.003, 0.004));
    ASSERT_NE(b.body, 0);
    const int definition = he_id_type(), zero = 0, one = 1;
    // The value counts up across faces and then edges, so each attribute has its own number and a
    // lost or doubled one changes the sorted list.
    int value = 100, attribute = 0, ifail = 0;
    for (const auto* group : {&b.faces, &b.edges})
        for (int tag : *group) {
            CREATT(&tag, &definition, &one, &value, &zero, nullptr, &zero, nullptr, &zero, nullptr,
                   &attribute, &ifail);
            ASSERT_EQ(ifail, 0);
            ++value;
        }
    const std::string expected = describe(b.body);
    // Fixes the start of the line to known numbers, 0.002 x 0.003 x 0.004 = 2.4e-08 among them.
    // Without this, two descriptions that were wrong in the same way would still match.
    ASSERT_NE(expected.find("faces 6 edges 12 vertices 8 volume 2.4e-08 values 100 101"),
              std::string::npos)
        << expected;
    // mkstemp writes the chosen name over the X's, so this must be a writable array. The
    // descriptor is closed at once because the kernel opens the file by its path.
    char path[] = "/tmp/quillon_transmit_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(kernel_transmit(path, 1, &b.body), 0);
    EXPECT_EQ(run_reader(path), expected);
    std::remove(path);
}

std::string transmit_text(int body)
{
    char path[] = "/tmp/quillon_transmit_XXXXXX";
    const int fd = mkstemp(path);
    close(fd);
    kernel_transmit(path, 1, &body);
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    return all;
}

// Leaves the string as it is when the pattern is absent; the damage test catches that by requiring
// the text to have changed.
void replace_first(std::string* s, const std::string& from, const std::string& to)
{
    const size_t at = s->find(from);
    if (at != std::string::npos) s->replace(at, from.size(), to);
}

TEST_F(Transmit, ADamagedFileIsRefusedWithAMessageAndAddsNothing)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    const std::string good = transmit_text(b.body);
    // The patterns are exact pieces of the text written for this cube, so a change to the format
    // or to the order of its records must be followed here. The count case puts digits in front of
    // the real count: "geometry 7" would become "geometry 999999997".
    struct Case {
        const char* what;
        std::function<void(std::string*)> spoil;
    } cases[] = {
        {"an empty file", [](std::string* s) { s->clear(); }},
        {"another magic", [](std::string* s) { (*s)[0] = 'X'; }},
        {"cut short", [](std::string* s) { s->resize(s->size() / 2); }},
        {"a count beyond the file",
         [](std::string* s) { replace_first(s, "geometry ", "geometry 99999999"); }},
        {"a child beyond the body",
         [](std::string* s) { replace_first(s, " 2 1 1 2 1\n", " 2 1000 1 2 1\n"); }},
        {"a number that is none", [](std::string* s) { replace_first(s, "G 7 0 ", "G 7 nan "); }},
        {"text after the end", [](std::string* s) { *s += "more"; }},
        {"a frame without a direction",
         [](std::string* s) { replace_first(s, "G 7 0 0 0 -1 0 0", "G 7 0 0 0 0 0 0"); }},
        {"a loop of no fin",
         [](std::string* s) { replace_first(s, " 4 16 1 17 1", " 4 0 1 17 1"); }},
        {"knots going back",
         [](std::string* s) {
             replace_first(s, "G 2 0 0 0 0 0 1", "G 5 3 2 2 0 0 0 1 1 1 1 0 0 0");
         }},
    };
    for (const Case& c : cases) {
        std::string text = good;
        c.spoil(&text);
        // Shows that the damage took place. Otherwise a pattern that no longer matched would send
        // the good text to a read that must fail.
        ASSERT_NE(text, good) << c.what;
        // Taken just before the read. An equal count afterwards shows that whatever was built
        // before the damage was noticed has been removed again.
        const int count = kernel_entity_count();
        int n = -1, *bodies = nullptr;
        std::string message;
        EXPECT_NE(kernel_receive_text(text.data(), text.size(), &n, &bodies, &message), 0)
            << c.what;
        EXPECT_FALSE(message.empty()) << c.what;
        EXPECT_EQ(kernel_entity_count(), count) << c.what;
    }
    // After ten refusals the undamaged text must still be read in the same session.
    int n = 0, *bodies = nullptr;
    std::string message;
    ASSERT_EQ(kernel_receive_text(good.data(), good.size(), &n, &bodies, &message), 0) << message;
    EXPECT_EQ(n, 1);
    std::free(bodies);
}

TEST_F(Transmit, BodiesOfEveryKindOfGeometryComeBackWithTheirVolumes)
{
    // Written by the layer: a torus swept from a scribed circle (a swung
    // surface of a trimmed circle) and a solid cylinder.
    std::ifstream in(std::string(QUILLON_FIXTURES) +
                     "/fuzz/kernel_transmit_fuzz/torus_and_cylinder.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int n = 0, *bodies = nullptr;
    std::string message;
    ASSERT_EQ(kernel_receive_text(text.data(), text.size(), &n, &bodies, &message), 0) << message;
    ASSERT_EQ(n, 2);
    double volume = 0, area = 0;
    ASSERT_EQ(volume_and_area(bodies[0], &volume, &area), 0);
    // R = 2 and r = 0.5 make this pi^2, about 9.87. The absolute value accepts a volume of either
    // sign, while the cylinder below must come out positive.
    EXPECT_NEAR(std::fabs(volume), 2 * M_PI * M_PI * 2 * 0.25, 1e-6); // 2 pi^2 R r^2
    ASSERT_EQ(volume_and_area(bodies[1], &volume, &area), 0);
    EXPECT_NEAR(volume, M_PI * 0.25 * 2, 1e-9);
    int ifail = 0;
    EXPECT_TRUE(check(bodies[1], &ifail).empty());
    std::free(bodies);
}

// Gives the first number of the first list MASSPR returns, enough to compare a body with its copy,
// or -1 if ifail is set after the read.
double measure(int body)
{
    int n = 1, option = KI_mass_periphery, ifail = 0, a = 0, m = 0, c = 0, i = 0, p = 0, one = 1;
    const double accuracy = 0.95;
    double v = 0;
    MASSPR(&n, &body, &option, &accuracy, &a, &m, &c, &i, &p, &ifail);
    GTRLLI(&a, &one, &one, &v, &ifail);
    return ifail == 0 ? v : -1;
}

int body_of_geometry(int geometry)
{
    int body = 0, ifail = 0, zero = 0;
    CRBYGE(&geometry, &zero, nullptr, nullptr, &body, &ifail);
    EXPECT_EQ(ifail, 0);
    return body;
}

// Bodies on every kind of curve and surface the layer makes.
std::vector<int> bodies_of_every_kind()
{
    using namespace kernel_calls;
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, r = 1, minor = 0.25,
                 major = 2;
    int g = 0, ifail = 0, zero = 0;
    std::vector<int> geometry;
    // Each creation overwrites g, so its tag is stored in the same statement. The order matters:
    // CRTRCU below trims the circle that g holds at that moment.
    CRCYSU(o, z, &r, &g, &ifail), geometry.push_back(g);
    CRSPSU(o, &r, &g, &ifail), geometry.push_back(g);
    CRTOSU(o, z, &major, &minor, &g, &ifail), geometry.push_back(g);
    CRELCU(o, z, &major, x, &r, &g, &ifail), geometry.push_back(g);
    CRCICU(o, z, &r, &g, &ifail), geometry.push_back(g);
    const double half = M_PI, a = 0, b = 1;
    int trimmed = 0;
    CRTRCU(&g, &a, &b, &trimmed, &ifail), geometry.push_back(trimmed);
    // A segment from (1, 0, 0) to (0, 0, 1), swung half a turn about the z axis by the next call.
    const int segment_1 = segment(x, z);
    CRSIPS(&segment_1, o, z, &half, &g, &ifail), geometry.push_back(g);
    const double up[3] = {0, 0, 2};
    CRSEPS(&trimmed, up, &g, &ifail), geometry.push_back(g);
    const int dimension = 4, order = 3, count = 3, d3 = 3, o2 = 2, c2 = 2;
    // Three points of four numbers each. The six knots are the three points plus the order 3, with
    // each end value repeated three times.
    const double pts[] = {0, 0, 0, 1, 1, 1, 0, 0.7, 2, 0, 0, 1}, kn[] = {0, 0, 0, 1, 1, 1};
    CRBSPC(&dimension, &order, &count, pts, kn, &zero, nullptr, &g, &ifail), geometry.push_back(g);
    // Corner heights 0, 0.1, 0.1 and 0 don't lie in one plane, so this order 2 patch is curved.
    const double net[] = {0, 0, 0, 1, 0, 0.1, 0, 1, 0.1, 1, 1, 0}, k2[] = {0, 0, 1, 1};
    CRBSPS(&d3, &o2, &o2, &c2, &c2, net, k2, k2, &zero, nullptr, &g, &ifail), geometry.push_back(g);
    std::vector<int> bodies;
    for (int each : geometry) bodies.push_back(body_of_geometry(each));
    EXPECT_EQ(ifail, 0);
    // A sheet whose fins carry their sp-curves, and an offset of a curved sheet.
    const Built sheet = sheet_body(single_face(cuboid({0, 0, 0}, 1, 1, 1), 4));
    int surface = 0, sense = 0;
    IDSOFF(&sheet.faces[0], &surface, &sense, &ifail);
    for (int fin : kernel_calls::connected(sheet.body, KI_class_fin)) {
        const int edge = kernel_calls::connected(fin, KI_class_edge)[0];
        int curve = 0, n = 0, list = 0, flag = 1, along = 1;
        const double tol = 1e-6;
        IDCOFE(&edge, &curve, &ifail);
        // Makes the sp-curve of the edge's curve on the sheet's surface within tol; the first one
        // returned is attached to the fin.
        CRSPTC(&surface, &curve, &tol, &flag, &n, &list, &ifail);
        const int sp = kernel_calls::tags_of(list)[0];
        ATTGEO(&fin, &sp, &along, &ifail);
        EXPECT_EQ(ifail, 0);
    }
    bodies.push_back(sheet.body);
    // Index 9 is the B-spline surface, tenth in the geometry list. Adding a kind ahead of it moves
    // the index. The offset acts on this body, so it goes out as entry 9 with no new entry.
    const int curved = bodies[9];
    const double d = 0.01, tol = 0.1;
    const int one = 1, limit = 20;
    int state = 0;
    OFFABY(&curved, &d, &one, &zero, &zero, &zero, &tol, &limit, &state, &ifail);
    return bodies;
}

TEST_F(Transmit, EveryKindOfCurveAndSurfaceSurvivesTheRoundTrip)
{
    const std::vector<int> bodies = bodies_of_every_kind();
    // Measured before writing, in list order, since the loop below pairs the bodies by index.
    std::vector<double> before;
    for (int b : bodies) before.push_back(measure(b));
    char path[] = "/tmp/quillon_transmit_XXXXXX";
    const int fd = mkstemp(path);
    close(fd);
    ASSERT_EQ(kernel_transmit(path, static_cast<int>(bodies.size()), bodies.data()), 0);
    int n = 0, *read = nullptr;
    ASSERT_EQ(kernel_receive(path, &n, &read), 0);
    std::remove(path);
    ASSERT_EQ(n, static_cast<int>(bodies.size()));
    for (int i = 0; i < n; ++i) {
        // Relative above 1 and absolute below: a measure of 40 may differ by 4e-6, one of 0.5 by
        // 1e-7.
        EXPECT_NEAR(measure(read[i]), before[static_cast<size_t>(i)],
                    1e-7 * std::max(1.0, before[static_cast<size_t>(i)]))
            << "body " << i;
        EXPECT_EQ(kernel_calls::body_type(read[i]),
                  kernel_calls::body_type(bodies[static_cast<size_t>(i)]));
    }
    std::free(read);
}

} // namespace
