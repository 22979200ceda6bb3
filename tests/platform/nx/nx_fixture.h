// A session for each test: started without the environment, its journal in memory, with a
// scratch folder for part files; every part closed and the session stopped after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/windows/fs.h"

class Nx_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillon_nx_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        options.bare_new_parts = bare_new_parts();
        ASSERT_EQ(nx_start(&options), 0);
    }

    void TearDown() override
    {
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        if (kernel_started()) kernel_stop();
        platform_remove_tree(dir_.c_str());
    }

    // New parts without the standard views and layout, but in the tests of those.
    virtual bool bare_new_parts() const { return true; }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A new part of the name in the scratch folder, the work part.
    tag_t new_part(const std::string& name, int units = UF_PART_METRIC)
    {
        tag_t part = NULL_TAG;
        EXPECT_EQ(UF_PART_new(path(name).c_str(), units, &part), 0);
        return part;
    }

    tag_t point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }

    std::string dir_;
};

// A solid body's volume in mm^3 (the stand-in's mass properties are in metres); -1 when it
// cannot be asked.
inline double body_volume_mm3(tag_t body)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.999};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return -1;
    return props[NX_MASS_VOLUME] * 1e9;
}

// A 40 x 20 x 10 block at the origin in the work part: its body and faces in the order NX lists
// them (none when it cannot be made).
struct Nx_Test_Block {
    tag_t body = NULL_TAG;
    std::vector<tag_t> faces;
};
inline Nx_Test_Block make_test_block()
{
    Nx_Test_Block block;
    double corner[3] = {0, 0, 0};
    char a[] = "40", b[] = "20", h[] = "10";
    char* lengths[3] = {a, b, h};
    tag_t feature = NULL_TAG;
    uf_list_p_t list = nullptr;
    if (UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature) != 0 ||
        UF_MODL_ask_feat_body(feature, &block.body) != 0 ||
        UF_MODL_ask_body_faces(block.body, &list) != 0)
        return block;
    int count = 0;
    UF_MODL_ask_list_count(list, &count);
    for (int i = 0; i < count; ++i) {
        tag_t f = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &f);
        block.faces.push_back(f);
    }
    UF_MODL_delete_list(&list);
    return block;
}
