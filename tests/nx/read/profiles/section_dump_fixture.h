// What the section listing's tests share: a stand-in session whose UGII_BASE_DIR is the test
// installation (its ugopen/uf_object_types.h), or a folder of the test's own; a block whose
// edges and faces the rules name; the info lines a call writes.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/read/profiles/section_dump.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/base_fixture.h"

namespace section_dump_test {

inline std::string test_installation()
{
    return std::string(QUILLON_FIXTURES) + "/nx/ugii_base";
}

class Section_Dump_Test : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        start_session_ = false;
        Reader_Base_Test::SetUp();
        setenv("UGII_BASE_DIR", base_dir().c_str(), 1);
        start();
    }
    void TearDown() override
    {
        Reader_Base_Test::TearDown();
        unsetenv("UGII_BASE_DIR");
    }

    // The installation folder the session sees: the test installation unless a test says.
    virtual std::string base_dir() const { return test_installation(); }

    // A block in a new part; its body, faces and edges.
    void make_block()
    {
        saved_part("section.prt");
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {const_cast<char*>("10"), const_cast<char*>("20"),
                            const_cast<char*>("30")};
        tag_t feature = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body_), 0);
        edges_ = items(UF_MODL_ask_body_edges);
        faces_ = items(UF_MODL_ask_body_faces);
        ASSERT_EQ(edges_.size(), 12u);
        ASSERT_EQ(faces_.size(), 6u);
    }

    std::vector<tag_t> items(int (*ask)(tag_t, uf_list_p_t*))
    {
        uf_list_p_t list = nullptr;
        std::vector<tag_t> out;
        if (ask(body_, &list) != 0) return out;
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n; ++i) {
            tag_t t = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &t);
            out.push_back(t);
        }
        UF_MODL_delete_list(&list);
        return out;
    }

    tag_t body_ = NULL_TAG;
    std::vector<tag_t> edges_;
    std::vector<tag_t> faces_;
};

// "label = eid <tag>:  <name> (<type>/<subtype>)\n"
inline std::string object_line(const std::string& label, tag_t tag, const std::string& name,
                               int type, int subtype)
{
    return label + " = eid " + std::to_string(static_cast<int>(tag)) + ":  " + name + " (" +
           std::to_string(type) + "/" + std::to_string(subtype) + ")\n";
}

} // namespace section_dump_test
