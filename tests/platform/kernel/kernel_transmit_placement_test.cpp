// Bodies whose faces and edges lie where the engine put them under a placement (a swept
// solid's end face is its start face's surface moved), or that were moved or copied
// transformed: each keeps its volume, area, centre and the place of every face in the
// session and after a transmit file or text and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"

using namespace kernel_calls;
using kernel_solid_calls::face_middle;
using kernel_solid_calls::Mass;
using kernel_solid_calls::mass_of;

namespace {

using Vec = std::array<double, 3>;

// What a body should measure: its volume, area and centre, its number of faces, and middles
// (of their parameter boxes) some of its faces must have.
struct Expected {
    double volume = 0, area = 0;
    Vec centre{};
    size_t faces = 0;
    std::vector<Vec> face_middles;
    double relative = 1e-9; // the tolerance, relative to the volume, area and size
};

// The box from corner along the unit axes x, y and x cross y, of sides a, b, c.
Expected box(const Vec& corner, const Vec& x, const Vec& y, double a, double b, double c)
{
    const Vec z = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    const auto at = [&](double s, double t, double u) {
        Vec p;
        for (int i = 0; i < 3; ++i) p[i] = corner[i] + s * a * x[i] + t * b * y[i] + u * c * z[i];
        return p;
    };
    Expected e;
    e.volume = a * b * c;
    e.area = 2 * (a * b + b * c + c * a);
    e.centre = at(0.5, 0.5, 0.5);
    e.faces = 6;
    e.face_middles = {at(0, 0.5, 0.5), at(1, 0.5, 0.5), at(0.5, 0, 0.5),
                      at(0.5, 1, 0.5), at(0.5, 0.5, 0), at(0.5, 0.5, 1)};
    return e;
}

// The ring [1, 2] x [0, 1] in the plane y = 0 turned a quarter about z: its volume
// (angle / 2)(R^2 - r^2) h, its area two end squares, two annular quarters and the quarters of
// both cylinders, its centre on the bisector at (2/3)(R^3 - r^3) / (R^2 - r^2) sin(angle / 2) /
// (angle / 2); its end squares' middles in the planes y = 0 and x = 0.
Expected turned_ring()
{
    Expected e;
    e.volume = 3 * M_PI / 4;
    e.area = 2 + 3 * M_PI;
    e.centre = {28 / (9 * M_PI), 28 / (9 * M_PI), 0.5};
    e.faces = 6;
    e.face_middles = {{1.5, 0, 0.5}, {0, 1.5, 0.5}};
    e.relative = 1e-6; // curved faces are integrated, not summed
    return e;
}

double distance(const Vec& p, const Vec& q)
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

void expect_measures(int body, const Expected& e, const std::string& where)
{
    ASSERT_NE(body, 0) << where;
    const Mass m = mass_of(body);
    const double size = std::cbrt(e.volume);
    EXPECT_NEAR(m.volume, e.volume, e.relative * e.volume) << where;
    EXPECT_NEAR(m.area, e.area, e.relative * e.area) << where;
    EXPECT_LT(distance({m.centre[0], m.centre[1], m.centre[2]}, e.centre), e.relative * size)
        << where;
    std::vector<Vec> got;
    for (int face : connected(body, KI_class_face)) got.push_back(face_middle(face).point);
    ASSERT_EQ(got.size(), e.faces) << where;
    for (const Vec& want : e.face_middles) {
        double nearest = HUGE_VAL;
        for (const Vec& p : got) nearest = std::min(nearest, distance(p, want));
        EXPECT_LT(nearest, e.relative * size) << where << ": no face has its middle at " << want[0]
                                              << " " << want[1] << " " << want[2];
    }
}

// The body through a transmit text and back, and through a transmit file and back.
int through_text(int body)
{
    std::string text;
    EXPECT_EQ(kernel_transmit_text(1, &body, &text), 0);
    int n = 0, *bodies = nullptr;
    std::string message;
    EXPECT_EQ(kernel_receive_text(text.data(), text.size(), &n, &bodies, &message), 0) << message;
    const int read = n == 1 ? bodies[0] : 0;
    std::free(bodies);
    return read;
}

int through_file(int body)
{
    char path[] = "/tmp/quillon_transmit_placement_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(kernel_transmit(path, 1, &body), 0);
    int n = 0, *bodies = nullptr;
    EXPECT_EQ(kernel_receive(path, &n, &bodies), 0);
    std::remove(path);
    const int read = n == 1 ? bodies[0] : 0;
    std::free(bodies);
    return read;
}

class Kernel_Transmit_Placement : public Kernel_Test {
protected:
    // The closed polygon scribed as lines, with the plane of the normal given on the face of
    // the ring that runs counter-clockwise about it.
    static int planar_face(const std::vector<Vec>& corners, const Vec& normal)
    {
        int body = 0, vertex = 0, edge = 0, ifail = 0;
        const int sense = 1;
        CRMINO(&body, &vertex, &ifail);
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vec& a = corners[i];
            const Vec& b = corners[(i + 1) % corners.size()];
            const int curve = line(a.data(), b.data());
            SCRIBE(&body, &curve, a.data(), b.data(), &edge, &ifail);
            EXPECT_EQ(ifail, 0);
        }
        const int p = plane(corners[0].data(), normal.data());
        for (int face : connected(body, KI_class_face)) {
            ATTGEO(&face, &p, &sense, &ifail);
            if (ifail == 0 && fault_count(body) == 0) return body;
            DETGEO(&p, &ifail);
        }
        ADD_FAILURE() << "no face of the ring takes the plane";
        return 0;
    }
    // The rectangle a x b at corner in the plane z = corner z, swept by h along +z (as the
    // bridge builds a linear swept solid).
    static int swept_block(const Vec& corner, double a, double b, double h)
    {
        const auto at = [&](double s, double t) {
            return Vec{corner[0] + s, corner[1] + t, corner[2]};
        };
        const int body = planar_face({at(0, 0), at(a, 0), at(a, b), at(0, b)}, {0, 0, 1});
        const double along[3] = {0, 0, h};
        int laterals = 0, ifail = 0;
        SWEENT(&body, along, &laterals, &ifail);
        EXPECT_EQ(ifail, 0);
        return body;
    }
    static int moved(int body, int transform)
    {
        int ifail = 0;
        APPTRA(&body, &transform, &ifail);
        EXPECT_EQ(ifail, 0);
        return body;
    }
    static int copied(int body, int transform)
    {
        int copy = 0;
        EXPECT_EQ(kernel_copy_body_transformed(body, transform, &copy), 0);
        return copy;
    }
    static int translation(const Vec& v)
    {
        const double distance = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        int transform = 0, ifail = 0;
        CRETRA(v.data(), &distance, &transform, &ifail);
        EXPECT_EQ(ifail, 0);
        return transform;
    }
    static int rotation(const Vec& point, const Vec& axis, double angle)
    {
        int transform = 0, ifail = 0;
        CREROT(point.data(), axis.data(), &angle, &transform, &ifail);
        EXPECT_EQ(ifail, 0);
        return transform;
    }
};

constexpr double mm = 0.001;
const Vec x_axis = {1, 0, 0}, y_axis = {0, 1, 0}, z_axis = {0, 0, 1};

TEST_F(Kernel_Transmit_Placement, EveryBodyKeepsItsMeasuresAndItsFacesPlacesThroughTransmit)
{
    const Vec c = {1 * mm, 2 * mm, 3 * mm}; // the swept rectangle's corner
    const double a = 10 * mm, b = 20 * mm, h = 30 * mm;
    // Turned a quarter about x: x stays, y goes to z, z to -y.
    const double quarter_about_x[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const double shift[3] = {5 * mm, 0, -1 * mm};
    struct Case {
        const char* what;
        std::function<int()> make;
        Expected expected;
    } cases[] = {
        {"a swept block", [&] { return swept_block(c, a, b, h); }, box(c, x_axis, y_axis, a, b, h)},
        {"a swept block moved by APPTRA",
         [&] {
             return moved(swept_block(c, a, b, h), translation({50 * mm, 0, 0}));
         },
         box({51 * mm, 2 * mm, 3 * mm}, x_axis, y_axis, a, b, h)},
        {"a swept block turned by APPTRA",
         [&] {
             return moved(swept_block(c, a, b, h), rotation({0, 0, 0}, z_axis, M_PI / 2));
         },
         box({-2 * mm, 1 * mm, 3 * mm}, y_axis, {-1, 0, 0}, a, b, h)},
        {"a swept block scaled by APPTRA",
         [&] {
             int scale = 0;
             EXPECT_EQ(kernel_make_scale(c.data(), 2, &scale), 0);
             return moved(swept_block(c, a, b, h), scale);
         },
         box(c, x_axis, y_axis, 2 * a, 2 * b, 2 * h)},
        {"a block turned and moved by APPTRA",
         [&] {
             const double corner[3] = {0, 0, 0}, sides[3] = {a, b, h};
             int block = 0;
             EXPECT_EQ(kernel_make_block(corner, x_axis.data(), y_axis.data(), sides, &block), 0);
             moved(block, rotation({0, 0, 0}, z_axis, M_PI / 2));
             return moved(block, translation({0, 0, 7 * mm}));
         },
         box({0, 0, 7 * mm}, y_axis, {-1, 0, 0}, a, b, h)},
        {"a swept block copied turned and moved",
         [&] {
             int transform = 0;
             EXPECT_EQ(kernel_make_transform(quarter_about_x, shift, &transform), 0);
             return copied(swept_block(c, a, b, h), transform);
         },
         box({6 * mm, -3 * mm, 1 * mm}, x_axis, z_axis, a, b, h)},
        {"a swept block copied reflected",
         [&] {
             const double point[3] = {0, 0, 0}, normal[3] = {1, 0, 0};
             int reflection = 0;
             EXPECT_EQ(kernel_make_reflection(point, normal, &reflection), 0);
             return copied(swept_block(c, a, b, h), reflection);
         },
         box({-11 * mm, 2 * mm, 3 * mm}, x_axis, y_axis, a, b, h)},
        {"a ring turned a quarter",
         [&] {
             const int body = planar_face({{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}}, y_axis);
             const double origin[3] = {0, 0, 0}, angle = M_PI / 2;
             int laterals = 0, ifail = 0;
             SWIENT(&body, origin, z_axis.data(), &angle, &laterals, &ifail);
             EXPECT_EQ(ifail, 0);
             return body;
         },
         turned_ring()},
    };
    for (const Case& k : cases) {
        const int body = k.make();
        ASSERT_NE(body, 0) << k.what;
        expect_measures(body, k.expected, std::string(k.what) + " in the session");
        expect_measures(through_text(body), k.expected, std::string(k.what) + " through text");
        expect_measures(through_file(body), k.expected, std::string(k.what) + " through a file");
    }
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fuzz target starts from its seeds: each must still be read whole, and the seeds of
// placed faces (written by the layer) give their bodies as they were.
TEST_F(Kernel_Transmit_Placement, EverySeedOfTheReaderIsReadAndPlacedSeedsKeepTheirBodies)
{
    const std::string folder = std::string(QUILLON_FIXTURES) + "/fuzz/kernel_transmit_fuzz";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string text = contents(entry.path().string());
        int n = 0, *bodies = nullptr;
        std::string message;
        EXPECT_EQ(kernel_receive_text(text.data(), text.size(), &n, &bodies, &message), 0)
            << entry.path() << ": " << message;
        EXPECT_GT(n, 0) << entry.path();
        std::free(bodies);
        ++seeds;
    }
    EXPECT_GE(seeds, 9);
    const Vec c = {1 * mm, 2 * mm, 3 * mm};
    const struct {
        const char* file;
        Expected expected;
    } placed[] = {{"swept_block.txt", box(c, x_axis, y_axis, 10 * mm, 20 * mm, 30 * mm)},
                  {"turned_ring.txt", turned_ring()}};
    for (const auto& seed : placed) {
        const std::string text = contents(folder + "/" + seed.file);
        int n = 0, *bodies = nullptr;
        ASSERT_EQ(kernel_receive_text(text.data(), text.size(), &n, &bodies, nullptr), 0);
        ASSERT_EQ(n, 1);
        expect_measures(bodies[0], seed.expected, seed.file);
        std::free(bodies);
    }
}

} // namespace
