// An object's user attributes as the tests compare them: in the order kept, each with its title,
// type, index and value as text (reals as std::to_string writes them).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"

namespace nx_test {

struct Listed_Attribute {
    std::string title;
    int type = 0, index = 0;
    std::string value;
};

inline std::vector<Listed_Attribute> list_attributes(tag_t object)
{
    std::vector<Listed_Attribute> listed;
    int count = 0;
    EXPECT_EQ(nx_attribute_count(object, &count), 0);
    for (int i = 0; i < count; ++i) {
        Nx_Attribute_View a;
        EXPECT_EQ(nx_attribute_at(object, i, &a), 0);
        std::string v;
        if (a.type == UF_ATTR_integer) v = std::to_string(a.value.value.integer);
        if (a.type == UF_ATTR_real) v = std::to_string(a.value.value.real);
        if (a.type == UF_ATTR_string) v = a.value.value.string;
        listed.push_back({a.title, a.type, a.index, v});
    }
    return listed;
}

} // namespace nx_test
