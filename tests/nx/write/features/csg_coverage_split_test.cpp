// Failures of a split's or sew's tool that the split and sew tests do not reach: a feature whose
// body NX will not give, and a sheet whose face count NX will not give. Each is reported with its
// context, returned, and leaves the target whole in the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/write/features/csg_features.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

constexpr int SPLIT_POSITIVE = 4, SEW_POSITIVE = 18;

class CsgCoverageSplit : public writer_test::Writer_Test {
protected:
    // A 10-mm block feature with its corner at (x, 0, 0), and its body.
    static tag_t block(double x, tag_t* body)
    {
        double corner[3] = {x, 0, 0};
        char ten[] = "10";
        char* lengths[3] = {ten, ten, ten};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, body), 0);
        return feature;
    }

    // The sheet of the plane z = height (mm), made in the kernel (metres).
    static tag_t sheet_at(double height)
    {
        const double origin[3] = {0, 0, height / 1000}, normal[3] = {0, 0, 1};
        int surface = 0, body = 0, ifail = 0;
        CRPLSU(origin, normal, &surface, &ifail);
        const int noptions = 0;
        if (ifail == 0) CRBYGE(&surface, &noptions, nullptr, nullptr, &body, &ifail);
        EXPECT_EQ(ifail, 0);
        tag_t sheet = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(body), &sheet), 0);
        return sheet;
    }

    struct Outcome {
        int status = 0;
        std::vector<tag_t> bodies;
        std::string log;
    };
    Outcome cut(bool sew, tag_t tool, tag_t target, const char* fault)
    {
        Outcome o;
        EXPECT_EQ(nx_inject_faults(fault), 0);
        int count = 0;
        tag_t* result = nullptr;
        char name[CSG_FEATURE_NAME_SIZE] = "";
        o.log = messages([&] {
            o.status = sew ? wr_sew_ug(SEW_POSITIVE, tool, 1, &target, name, &count, &result)
                           : wr_split_ug(SPLIT_POSITIVE, tool, 1, &target, name, &count, &result);
        });
        nx_clear_faults();
        for (int k = 0; k < count; ++k) o.bodies.push_back(result[k]);
        std::free(result);
        return o;
    }
};

TEST_F(CsgCoverageSplit, AToolNXWillNotResolveFailsWithItsContext)
{
    tag_t target = NULL_TAG, tool_body = NULL_TAG;
    block(0, &target);
    const tag_t tool_feature = block(5, &tool_body);
    struct Case {
        bool sew;
        tag_t tool;
        const char* fault;
        const char* context;
    };
    const Case cases[] = {
        {false, tool_feature, "UF_MODL_ask_feat_body=ifail:947005@1",
         "ERROR : Failure to find body tag from split feature - "},
        {true, tool_feature, "UF_MODL_ask_feat_body=ifail:947005@1",
         "ERROR : Failure to find body tag from sew feature - "},
        {false, sheet_at(4), "UF_MODL_ask_list_count=ifail:947005@1",
         "ERROR : Getting no of faces for UG body - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        const Outcome o = cut(c.sew, c.tool, target, c.fault);
        EXPECT_EQ(o.status, NX_status_wrong_type);
        EXPECT_TRUE(has(o.log, c.context)) << o.log;
        EXPECT_EQ(o.bodies, std::vector<tag_t>{target});
        EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_trim_body(body="));
        EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_patch_body(body="));
    }
}

} // namespace
