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
#include "tests/support/kernel_bodies.h"
#include "tests/support/kernel_calls.h"

extern char** environ;

using namespace kernel_bodies;
using kernel_calls::he_id_type;

namespace {

std::vector<int> connected(int entity, int cls)
{
    int list = 0, n = 0, ifail = 0, one = 1;
    IDCOEN(&entity, &cls, &list, &n, &ifail);
    std::vector<int> tags(static_cast<size_t>(n));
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
    std::snprintf(v, sizeof v, " volume %.12g values", volume);
    out << v;
    std::vector<int> values;
    for (int cls : {KI_class_face, KI_class_edge})
        for (int tag : connected(body, cls)) {
            int attribute = 0, ifail = 0, ints = 0, reals = 0, strings = 0, max = 30, one = 1,
                value = 0;
            IDATEN(&tag, &definition, &attribute, &ifail);
            if (attribute == 0) continue;
            OUTATT(&attribute, &max, &ints, &reals, &strings, &ifail);
            GTINLI(&ints, &one, &one, &value, &ifail);
            values.push_back(value);
        }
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
    if (path == nullptr || report == nullptr) GTEST_SKIP() << "run by Transmit.*";
    Kernel_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(kernel_start(&options), 0);
    int n = 0, *bodies = nullptr;
    ASSERT_EQ(kernel_receive(path, &n, &bodies), 0);
    ASSERT_EQ(n, 1);
    std::ofstream(report) << describe(bodies[0]);
    std::free(bodies);
    kernel_stop();
}

std::string run_reader(const std::string& path)
{
    const std::string report = path + ".report";
    std::vector<std::string> env_strings = {"QUILLON_TEST_TRANSMIT_FILE=" + path,
                                            "QUILLON_TEST_TRANSMIT_REPORT=" + report};
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=Transmit_Reader.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()) != 0)
        return "no process";
    int status = 0;
    waitpid(pid, &status, 0);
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
    int value = 100, attribute = 0, ifail = 0;
    for (const auto* group : {&b.faces, &b.edges})
        for (int tag : *group) {
            CREATT(&tag, &definition, &one, &value, &zero, nullptr, &zero, nullptr, &zero, nullptr,
                   &attribute, &ifail);
            ASSERT_EQ(ifail, 0);
            ++value;
        }
    const std::string expected = describe(b.body);
    ASSERT_NE(expected.find("faces 6 edges 12 vertices 8 volume 2.4e-08 values 100 101"),
              std::string::npos)
        << expected;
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

void replace_first(std::string* s, const std::string& from, const std::string& to)
{
    const size_t at = s->find(from);
    if (at != std::string::npos) s->replace(at, from.size(), to);
}

TEST_F(Transmit, ADamagedFileIsRefusedWithAMessageAndAddsNothing)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    const std::string good = transmit_text(b.body);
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
         [](std::string* s) { replace_first(s, " 0 2 1 1 2 1\n", " 0 2 1000 1 2 1\n"); }},
        {"a number that is none", [](std::string* s) { replace_first(s, "G 7 0 ", "G 7 nan "); }},
        {"text after the end", [](std::string* s) { *s += "more"; }},
        {"a frame without a direction",
         [](std::string* s) { replace_first(s, "G 7 0 0 0 -1 0 0", "G 7 0 0 0 0 0 0"); }},
        {"a loop of no fin",
         [](std::string* s) { replace_first(s, " 0 4 16 1 17 1", " 0 4 0 1 17 1"); }},
        {"knots going back",
         [](std::string* s) {
             replace_first(s, "G 2 0 0 0 0 0 1", "G 5 3 2 2 0 0 0 1 1 1 1 0 0 0");
         }},
    };
    for (const Case& c : cases) {
        std::string text = good;
        c.spoil(&text);
        ASSERT_NE(text, good) << c.what;
        const int count = kernel_entity_count();
        int n = -1, *bodies = nullptr;
        std::string message;
        EXPECT_NE(kernel_receive_text(text.data(), text.size(), &n, &bodies, &message), 0)
            << c.what;
        EXPECT_FALSE(message.empty()) << c.what;
        EXPECT_EQ(kernel_entity_count(), count) << c.what;
    }
    int n = 0, *bodies = nullptr;
    std::string message;
    ASSERT_EQ(kernel_receive_text(good.data(), good.size(), &n, &bodies, &message), 0) << message;
    EXPECT_EQ(n, 1);
    std::free(bodies);
}

} // namespace

namespace {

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
    EXPECT_NEAR(std::fabs(volume), 2 * M_PI * M_PI * 2 * 0.25, 1e-6); // 2 pi^2 R r^2
    ASSERT_EQ(volume_and_area(bodies[1], &volume, &area), 0);
    EXPECT_NEAR(volume, M_PI * 0.25 * 2, 1e-9);
    int ifail = 0;
    EXPECT_TRUE(check(bodies[1], &ifail).empty());
    std::free(bodies);
}

} // namespace
