// The reference-set names of an object: every set holding it in the part's order, "None" for an
// object in none, a name matched exactly, and the per-set trace only at the detailed debug level.
#include "nx/write/assemblies/ref_set_names.h"

#include <string>
#include <vector>

#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

class RefSetNames : public writer_test::Writer_Test {
protected:
    tag_t point(double x)
    {
        const double p[3] = {x, 0, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &t), 0);
        return t;
    }
    tag_t refset(const char* name, std::vector<tag_t> members)
    {
        const double origin[3] = {0, 0, 0}, m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_ref_set(name, origin, m, members.data(),
                                    static_cast<int>(members.size()), &t),
                  0);
        return t;
    }
    std::vector<std::string> names_of(tag_t object, std::vector<tag_t>* sets = nullptr)
    {
        int count = -1;
        tag_t* tags = nullptr;
        char** names = nullptr;
        EXPECT_EQ(ask_ref_set_names_ug(object, &count, &tags, &names), 1);
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(names[i]);
        if (sets != nullptr) {
            sets->clear();
            for (int i = 0; tags != nullptr && i < count; ++i) sets->push_back(tags[i]);
        }
        free_ref_set_names(count, tags, names);
        return out;
    }
};

TEST_F(RefSetNames, AMemberGetsEverySetsNameAndANonMemberNone)
{
    const tag_t a = point(0), b = point(1), none = point(2);
    const tag_t model = refset("MODEL", {a, b}), light = refset("LIGHT", {b});
    std::vector<tag_t> sets;
    EXPECT_EQ(names_of(b, &sets), (std::vector<std::string>{"MODEL", "LIGHT"}));
    EXPECT_EQ(sets, (std::vector<tag_t>{model, light}));
    EXPECT_EQ(names_of(a), std::vector<std::string>{"MODEL"});
    EXPECT_EQ(names_of(none, &sets), std::vector<std::string>{"None"});
    EXPECT_TRUE(sets.empty());
    EXPECT_EQ(names_of(static_cast<tag_t>(999999)), std::vector<std::string>{"None"})
        << "a failed membership query counts as none";
}

TEST_F(RefSetNames, MembershipByNameIsExact)
{
    const tag_t a = point(0), none = point(1);
    refset("MODEL", {a});
    struct Case {
        tag_t object;
        const char* name;
        int expected;
    } cases[] = {{a, "MODEL", 1},    {a, "MODE", 0},    {a, "model", 0},
                 {none, "MODEL", 0}, {none, "None", 1}, {a, nullptr, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(is_ref_set_member_named_ug(c.object, c.name), c.expected)
            << (c.name != nullptr ? c.name : "(null)");
}

TEST_F(RefSetNames, EachSetIsTracedOnlyAboveTheFirstDebugLevel)
{
    const tag_t a = point(0);
    const tag_t model = refset("MODEL", {a});
    set_env("KWL_DEBUG", "1");
    std::string out = messages([&] { names_of(a); });
    EXPECT_FALSE(has(out, "is a ref_set member")) << out;
    set_env("KWL_DEBUG", "2");
    out = messages([&] { names_of(a); });
    EXPECT_TRUE(has(out, "UG tag id " + std::to_string(a) + " is a ref_set member\n")) << out;
    EXPECT_TRUE(has(out, "No of refsets a member of = 1\n")) << out;
    EXPECT_TRUE(has(out, "refset tag 0 = " + std::to_string(model) + "\n")) << out;
    EXPECT_TRUE(has(out, "rname = MODEL\n")) << out;
    EXPECT_TRUE(has(out, "No of ref set members = 1\n")) << out;
}

TEST_F(RefSetNames, AFeatureIsAskedThroughItsBody)
{
    const double corner[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, l[3] = {1, 1, 1};
    int kernel = 0;
    ASSERT_EQ(kernel_make_block(corner, x, y, l, &kernel), 0);
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body), 0);
    Nx_Feature_Spec spec;
    spec.kind = "BLOCK";
    spec.body = body;
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    refset("MODEL", {body});
    set_env("KWL_DEBUG", "1");
    std::vector<std::string> names;
    const std::string out = messages([&] { names = names_of(feature); });
    EXPECT_EQ(names, std::vector<std::string>{"MODEL"});
    EXPECT_TRUE(has(out, "<INFO> - Tag " + std::to_string(feature) + " is feature (name '")) << out;
}

TEST_F(RefSetNames, NullOutputsAreRefused)
{
    int count = 0;
    tag_t* sets = nullptr;
    EXPECT_EQ(ask_ref_set_names_ug(point(0), &count, &sets, nullptr), 0);
}

} // namespace
