// What the tests of bodies, faces and edges share: kernel blocks made in the current partition
// and turned into body objects of the work part, the items of object lists, kernel attributes
// set and read, and object ids from handles.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace nx_bodies_test {

// A kernel block with its corner at the point and the edge lengths (metres), along the axes.
inline int kernel_block(double x, double y, double z, double dx, double dy, double dz)
{
    const double corner[3] = {x, y, z}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
    const double lengths[3] = {dx, dy, dz};
    int body = 0;
    EXPECT_EQ(kernel_make_block(corner, xa, ya, lengths, &body), 0);
    return body;
}

inline tag_t body_object(int kernel_body)
{
    tag_t body = NULL_TAG;
    EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body), 0);
    return body;
}

// The list's items, the list deleted.
inline std::vector<tag_t> take_items(uf_list_p_t list)
{
    std::vector<tag_t> items;
    int count = 0;
    EXPECT_EQ(UF_MODL_ask_list_count(list, &count), 0);
    for (int i = 0; i < count; ++i) {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_list_item(list, i, &t), 0);
        items.push_back(t);
    }
    EXPECT_EQ(UF_MODL_delete_list(&list), 0);
    return items;
}

inline std::vector<tag_t> faces_of(tag_t body)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
    return list == nullptr ? std::vector<tag_t>() : take_items(list);
}

inline std::vector<tag_t> edges_of(tag_t body)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_edges(body, &list), 0);
    return list == nullptr ? std::vector<tag_t>() : take_items(list);
}

// The kernel's faces or edges of a kernel body, in the kernel's order.
inline std::vector<int> kernel_entities(int body, int cls)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&body, &cls, &list, &count, &ifail);
    EXPECT_EQ(ifail, 0);
    std::vector<int> out(static_cast<size_t>(count));
    const int one = 1;
    if (count > 0) GTTGLI(&list, &one, &count, out.data(), &ifail);
    DELENT(&list, &ifail);
    return out;
}

inline int ps_tag(tag_t object)
{
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_PS_ask_ps_tag_of_object(object, &t), 0);
    return static_cast<int>(t);
}

// The attribute type of the name, defined on first use with one field of the kind on faces and
// edges (the session's own types are found).
inline int attribute_type(const char* name, int field_kind = KI_field_integer)
{
    const int length = static_cast<int>(std::strlen(name));
    int definition = 0, ifail = 0;
    ENDFNM(name, &length, &definition, &ifail);
    if (definition != 0) return definition;
    const int type = KI_list_integers, one = 1, two = 2;
    int owners = 0, fields = 0;
    const int classes[2] = {KI_class_face, KI_class_edge};
    CRLIST(&type, &owners, &ifail);
    PTINLI(&owners, &one, &two, classes, &ifail);
    CRLIST(&type, &fields, &ifail);
    PTINLI(&fields, &one, &one, &field_kind, &ifail);
    const int keys[2] = {KI_attkey_owners, KI_attkey_fields}, lists[2] = {owners, fields};
    CRATDF(name, &length, &two, keys, lists, &definition, &ifail);
    EXPECT_EQ(ifail, 0);
    DELENT(&owners, &ifail);
    DELENT(&fields, &ifail);
    return definition;
}

inline void set_integer_attribute(int entity, const char* name, int value)
{
    const int definition = attribute_type(name), one = 1, none = 0;
    int attribute = 0, ifail = 0;
    CREATT(&entity, &definition, &one, &value, &none, nullptr, &none, nullptr, &none, nullptr,
           &attribute, &ifail);
    EXPECT_EQ(ifail, 0);
}

// The entity's integer (or first real) value of the named attribute type; -1 without one.
inline double attribute_value(int entity, const char* name)
{
    const int length = static_cast<int>(std::strlen(name));
    int definition = 0, attribute = 0, ifail = 0;
    ENDFNM(name, &length, &definition, &ifail);
    if (definition == 0) return -1;
    IDATEN(&entity, &definition, &attribute, &ifail);
    if (attribute == 0) return -1;
    int ints = 0, reals = 0, strings = 0, count = 0;
    const int max_chars = 0, one = 1;
    OUTATT(&attribute, &max_chars, &ints, &reals, &strings, &ifail);
    double value = -1;
    COLIST(&ints, &count, &ifail);
    if (count > 0) {
        int v = 0;
        GTINLI(&ints, &one, &one, &v, &ifail);
        value = v;
    } else {
        COLIST(&reals, &count, &ifail);
        if (count > 0) GTRLLI(&reals, &one, &one, &value, &ifail);
    }
    DELENT(&ints, &ifail);
    DELENT(&reals, &ifail);
    DELENT(&strings, &ifail);
    return value;
}

// The object's id in its part: the part of its handle after the ':'.
inline int object_id(tag_t object)
{
    char* handle = UF_TAG_ask_handle_of_tag(object);
    if (handle == nullptr) return -1;
    const std::string text = handle;
    UF_free(handle);
    return std::stoi(text.substr(text.find(':') + 1));
}

} // namespace nx_bodies_test
