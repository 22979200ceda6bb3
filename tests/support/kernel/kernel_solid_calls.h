// Short forms for the tests of the solid calls: mass properties with the centre, the
// "KWL/HE_ID" value of an entity, the middle of a face through ENPBEN and ENPOPS.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/support/kernel/kernel_calls.h"

namespace kernel_solid_calls {

struct Mass {
    double volume = 0, area = 0;
    std::array<double, 3> centre{};
};

inline Mass mass_of(int body)
{
    int n = 1, option = KI_mass_centre, ifail = 0, a = 0, m = 0, c = 0, i = 0, p = 0, one = 1,
        three = 3;
    const double accuracy = 0.95;
    MASSPR(&n, &body, &option, &accuracy, &a, &m, &c, &i, &p, &ifail);
    EXPECT_EQ(ifail, 0);
    Mass out;
    GTRLLI(&a, &one, &one, &out.volume, &ifail);
    GTRLLI(&p, &one, &one, &out.area, &ifail);
    GTRLLI(&c, &one, &three, out.centre.data(), &ifail);
    return out;
}

inline void put_he_id(int entity, int value)
{
    const int definition = kernel_calls::he_id_type(), zero = 0, one = 1;
    int attribute = 0, ifail = 0;
    CREATT(&entity, &definition, &one, &value, &zero, nullptr, &zero, nullptr, &zero, nullptr,
           &attribute, &ifail);
    EXPECT_EQ(ifail, 0);
}

// The entity's "KWL/HE_ID" value, or -1 when it has none.
inline int he_id_of(int entity)
{
    const int definition = kernel_calls::he_id_type();
    int attribute = 0, ifail = 0;
    IDATEN(&entity, &definition, &attribute, &ifail);
    if (ifail != 0 || attribute == 0) return -1;
    int max = 0, ints = 0, reals = 0, strings = 0, one = 1, value = -1;
    OUTATT(&attribute, &max, &ints, &reals, &strings, &ifail);
    GTINLI(&ints, &one, &one, &value, &ifail);
    return ifail == 0 ? value : -1;
}

// The surface point at the middle of the face's parameter box, the surface normal there, and
// the face's sense against its surface (1 reversed).
struct Face_Middle {
    std::array<double, 3> point{}, normal{};
    int sense = 0;
};

inline Face_Middle face_middle(int face)
{
    Face_Middle out;
    double box[4] = {0, 0, 0, 0};
    int ifail = 0, surface = 0, sense = 0, zero = 0, one = 1;
    ENPBEN(&face, box, &ifail);
    EXPECT_EQ(ifail, 0);
    IDSOFF(&face, &surface, &sense, &ifail);
    EXPECT_EQ(ifail, 0);
    out.sense = sense;
    const double u = (box[0] + box[1]) / 2, v = (box[2] + box[3]) / 2;
    ENPOPS(&surface, &u, &v, &zero, &zero, &one, out.point.data(), out.normal.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

// The face of the body whose middle lies on the plane x = value (0 when none).
inline int face_at_x(int body, double value)
{
    for (int face : kernel_calls::connected(body, KI_class_face))
        if (std::fabs(face_middle(face).point[0] - value) < 1e-9) return face;
    return 0;
}

} // namespace kernel_solid_calls
