// Short forms of kernel calls for tests: each answers its result and fails the
// running test when the call fails.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"

namespace kernel_calls {

// A free point that belongs to no body until a caller attaches or uses it.
inline int point(double x, double y, double z)
{
    int p = 0, ifail = 0;
    CRCAPO(&x, &y, &z, &p, &ifail);
    EXPECT_EQ(ifail, 0);
    return p;
}

// The line through a and b, trimmed to run from a to b.
inline int segment(const double a[3], const double b[3])
{
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    int line = 0, trimmed = 0, ifail = 0;
    CRLICU(a, d, &line, &ifail);
    EXPECT_EQ(ifail, 0);
    const double start = 0, end = 1; // the direction given is b - a, taken as unit
    double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // With a unit direction the line's parameter is the distance from a, so the end lies at the
    // length of b - a: from (0, 0, 0) to (3, 4, 0) the trim runs from 0 to 5.
    double t1 = end * length;
    CRTRCU(&line, &start, &t1, &trimmed, &ifail);
    EXPECT_EQ(ifail, 0);
    return trimmed;
}

// Unlike segment, this leaves the line unbounded. The two points must differ, or there is no
// direction.
inline int line(const double a[3], const double b[3])
{
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    int line = 0, ifail = 0;
    CRLICU(a, d, &line, &ifail);
    EXPECT_EQ(ifail, 0);
    return line;
}

inline int plane(const double origin[3], const double normal[3])
{
    int s = 0, ifail = 0;
    CRPLSU(origin, normal, &s, &ifail);
    EXPECT_EQ(ifail, 0);
    return s;
}

// An empty vector gives an empty list, since the write is skipped when there is nothing to put in.
inline int tag_list(std::vector<int> tags)
{
    int type = KI_list_tags, list = 0, ifail = 0, one = 1, n = static_cast<int>(tags.size());
    CRLIST(&type, &list, &ifail);
    if (n > 0) PTTGLI(&list, &one, &n, tags.data(), &ifail);
    return list;
}

// The length is asked first to size the vector, then all tags are read in one call from position
// 1. The order is the list's own.
inline std::vector<int> tags_of(int list)
{
    int n = 0, ifail = 0, one = 1;
    COLIST(&list, &n, &ifail);
    std::vector<int> tags(static_cast<size_t>(n));
    if (n > 0) GTTGLI(&list, &one, &n, tags.data(), &ifail);
    return tags;
}

// The class is one of the KI_class tokens, for example KI_class_face for the faces of a body.
inline std::vector<int> connected(int entity, int cls)
{
    int list = 0, n = 0, ifail = 0;
    IDCOEN(&entity, &cls, &list, &n, &ifail);
    EXPECT_EQ(ifail, 0);
    return tags_of(list);
}

// A failure comes back as the negated ifail and does not fail the running test, so a test can
// compare the answer directly, even for an entity that is expected to be refused.
inline int body_type(int body)
{
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    return ifail == 0 ? type : -ifail;
}

// Asks for the same properties as kernel_bodies::volume_and_area but reads only the first value of
// the amount list.
inline double amount(int body)
{
    int n = 1, option = KI_mass_periphery, ifail = 0, a = 0, m = 0, c = 0, i = 0, p = 0, one = 1;
    const double accuracy = 0.95;
    MASSPR(&n, &body, &option, &accuracy, &a, &m, &c, &i, &p, &ifail);
    EXPECT_EQ(ifail, 0);
    double value = 0;
    GTRLLI(&a, &one, &one, &value, &ifail);
    return value;
}

// Counts the faults without reading which they are; kernel_bodies::check gives tokens and
// entities.
inline int fault_count(int body)
{
    int zero = 0, n = 0, tokens = 0, entities = 0, positions = 0, ifail = 0;
    CHCKEN(&body, &zero, &zero, &n, &tokens, &entities, &positions, &ifail);
    EXPECT_EQ(ifail, 0);
    return n;
}

// The "KWL/HE_ID" type as the bridge defines it (one integer on faces, edges
// and vertices), or the one the session has.
inline int he_id_type()
{
    const char* name = "KWL/HE_ID";
    int length = static_cast<int>(std::strlen(name)), definition = 0, ifail = 0;
    ENDFNM(name, &length, &definition, &ifail);
    // The definition's tag decides, not ifail, because a name the session does not know yet is the
    // ordinary first case. Later calls find the type and return here, so it is created once.
    if (definition != 0) return definition;
    // The three rows belong to the three keys below by position (class, owners, fields), so the
    // two arrays must be kept in the same order.
    const std::vector<int> values[] = {
        {KI_attclass_simple}, {KI_class_face, KI_class_edge, KI_class_vertex}, {KI_field_integer}};
    int lists[3], type = KI_list_integers, one = 1, nkeys = 3;
    for (int i = 0; i < 3; ++i) {
        const int n = static_cast<int>(values[i].size());
        CRLIST(&type, &lists[i], &ifail);
        PTINLI(&lists[i], &one, &n, values[i].data(), &ifail);
    }
    const int keys[] = {KI_attkey_class, KI_attkey_owners, KI_attkey_fields};
    CRATDF(name, &length, &nkeys, keys, lists, &definition, &ifail);
    EXPECT_EQ(ifail, 0);
    return definition;
}

} // namespace kernel_calls
