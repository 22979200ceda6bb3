// Features as data: a body's features, their types and names, reference parents with their
// descriptions, the promotion feature, suppression all or none, and WAVE links.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_uf.h"

#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;
using nx_bodies_test::take_items;

namespace {

// Helpers that wrap the C calls on features and check their status, so that the tests read as
// plain values. A failure inside a helper is recorded but does not stop the test.
class Nx_Reading_Features_Test : public Nx_Test {
protected:
    tag_t feature(const char* kind, tag_t body)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = body;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &tag), 0) << kind;
        return tag;
    }

    // Takes the asking function as a parameter, so one helper serves both the type and the name.
    // The text is copied before UF_free releases it, and a null text becomes an empty string.
    std::string text_of(int (*ask)(tag_t, char**), tag_t feature)
    {
        char* text = nullptr;
        EXPECT_EQ(ask(feature, &text), 0);
        std::string out = text == nullptr ? "" : text;
        UF_free(text);
        return out;
    }

    int suppressed(tag_t feature)
    {
        // Starts at -1 so that an output left unwritten matches neither 0 nor 1.
        int s = -1;
        EXPECT_EQ(UF_MODL_ask_suppress_feature(feature, &s), 0);
        return s;
    }

    // Keeps the order of the items. The list belongs to the caller, who has to release it.
    uf_list_p_t list_of(const std::vector<tag_t>& items)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t t : items) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
        return list;
    }
};

TEST_F(Nx_Reading_Features_Test, ABodysFeaturesComeInCreationOrderWithTheirTypesAndNames)
{
    new_part("feats.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    const tag_t other = body_object(kernel_block(2, 0, 0, 1, 1, 1));
    const tag_t block = feature("BLOCK", body);
    // Made between the two features of the first body, to show that another body's feature is not
    // listed.
    feature("BLOCK", other);
    const tag_t link = feature("LINKED_BODY", body);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_feats(body, &list), 0);
    EXPECT_EQ(take_items(list), (std::vector<tag_t>{block, link}));
    EXPECT_EQ(text_of(UF_MODL_ask_feat_type, link), "LINKED_BODY");
    // Unnamed: the kind with the feature's number; named: its name.
    const std::string name = text_of(UF_MODL_ask_feat_name, block);
    // rfind from position 0 is a test for a prefix; the number after the bracket is left open.
    EXPECT_EQ(name.rfind("BLOCK(", 0), 0u) << name;
    Nx_Feature_Data data;
    data.name = "LINK_TO_B";
    ASSERT_EQ(nx_set_feature_data(link, &data), 0);
    EXPECT_EQ(text_of(UF_MODL_ask_feat_name, link), "LINK_TO_B");

    const tag_t p = point(0, 0, 0);
    // The body call refuses a point, and the feature call below refuses a body, in both cases by
    // type.
    EXPECT_EQ(UF_MODL_ask_body_feats(p, &list), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_body_feats(body, nullptr), NX_status_null_argument);
    char* text = nullptr;
    EXPECT_EQ(UF_MODL_ask_feat_type(body, &text), NX_status_wrong_type);
    EXPECT_EQ(text, nullptr);
    // A text fault replaces the answer but not the status: text_of still sees 0, while the BLOCK
    // feature reports itself as a promotion.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_type=text:PROMOTION@1"), 0);
    EXPECT_EQ(text_of(UF_MODL_ask_feat_type, block), "PROMOTION");
}

TEST_F(Nx_Reading_Features_Test, ReferenceParentsCarryTheirDescriptions)
{
    new_part("parents.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    const tag_t tool = body_object(kernel_block(2, 0, 0, 1, 1, 1));
    const tag_t target = body_object(kernel_block(4, 0, 0, 1, 1, 1));
    const tag_t promo = feature("PROMOTION", body), other = feature("EXTRACT_BODY", body);
    const tag_t parents[] = {target, tool};
    const char* texts[] = {"Target Body", "Tool Body"};
    Nx_Feature_Data data;
    // Parents and descriptions are parallel arrays: entry i of one belongs to entry i of the
    // other, and parent_count holds for both.
    data.parents = parents;
    data.descriptions = texts;
    data.parent_count = 2;
    ASSERT_EQ(nx_set_feature_data(promo, &data), 0);
    data.parent_count = 1;
    data.parents = &tool; // shared with the first: listed once
    data.descriptions = &texts[1];
    ASSERT_EQ(nx_set_feature_data(other, &data), 0);

    const tag_t both[] = {promo, other};
    tag_t* found = nullptr;
    char** descriptions = nullptr;
    int count = -1;
    // The two features hold three references, target and tool from the first and tool again from
    // the second. Merged in order of first appearance they give two.
    ASSERT_EQ(UF_MODL_ask_references_of_features(both, 2, &found, &descriptions, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(found[0], target);
    EXPECT_EQ(found[1], tool);
    EXPECT_STREQ(descriptions[0], "Target Body");
    EXPECT_STREQ(descriptions[1], "Tool Body");
    // The caller owns both arrays. The strings are released through their own call, which needs
    // the count.
    UF_free(found);
    UF_free_string_array(count, descriptions);

    tag_t prom = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_prom_feat_of_solid(body, &prom), 0);
    EXPECT_EQ(prom, promo);
    // The tool body has no promotion feature. The output is reset to NULL_TAG, so the tag from the
    // call before does not linger.
    EXPECT_EQ(UF_MODL_ask_prom_feat_of_solid(tool, &prom), NX_status_not_found);
    EXPECT_EQ(prom, NULL_TAG);

    // A parent that goes is no longer listed; a stale feature refuses the whole request.
    ASSERT_EQ(UF_OBJ_delete_object(target), 0);
    // The deleted target drops out of the answer without an error, and the tool moves up to index
    // 0.
    ASSERT_EQ(UF_MODL_ask_references_of_features(&promo, 1, &found, &descriptions, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(found[0], tool);
    UF_free(found);
    UF_free_string_array(count, descriptions);
    // The valid feature comes first, so the checks below show that no partial answer is handed out
    // for it.
    const tag_t stale[] = {promo, 4242};
    EXPECT_EQ(UF_MODL_ask_references_of_features(stale, 2, &found, &descriptions, &count),
              NX_status_bad_tag);
    // The outputs are cleared on failure. Without that, found would still point at the array freed
    // above.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(count, 0);

    // Parents must be objects of the feature's part, each with a text.
    const char* no_text[] = {nullptr};
    data.parents = &tool;
    data.descriptions = no_text;
    EXPECT_EQ(nx_set_feature_data(other, &data), NX_status_bad_value);
}

TEST_F(Nx_Reading_Features_Test, SuppressionIsAllOrNone)
{
    new_part("suppress.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    const tag_t a = feature("BLOCK", body), b = feature("EXTRACT_BODY", body);
    const tag_t p = point(0, 0, 0);
    // One refused request: the list items, an optional fault to inject (null for none) and the
    // status expected.
    struct Case {
        const char* what;
        std::vector<tag_t> items;
        const char* faults;
        int status;
    };
    const tag_t deleted = feature("EXTRACT_BODY", body);
    ASSERT_EQ(UF_OBJ_delete_object(deleted), 0);
    // In the first case the point stands between a and b, and in the last the second item cannot
    // be read. Either way a valid feature comes before the failure, so suppressing items one at a
    // time while reading would leave a suppressed.
    const Case refused[] = {
        {"a point among them", {a, p, b}, nullptr, NX_status_wrong_type},
        {"injected", {a, b}, "UF_MODL_suppress_feature=ifail:947017@1", NX_status_kernel_failed},
        {"a list item unreadable",
         {a, b},
         "UF_MODL_ask_list_item=ifail:947004@2",
         NX_status_bad_value},
    };
    for (const Case& c : refused) {
        uf_list_p_t list = list_of(c.items);
        if (c.faults != nullptr) {
            // Injected after the list is built, so that only the suppress call and what it calls
            // inside meet the fault.
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        EXPECT_EQ(UF_MODL_suppress_feature(list), c.status) << c.what;
        // Cleared before the state is asked, so that no fault left over reaches these queries or
        // the next case.
        nx_clear_faults();
        EXPECT_EQ(suppressed(a), 0) << c.what;
        EXPECT_EQ(suppressed(b), 0) << c.what;
        UF_MODL_delete_list(&list);
    }
    uf_list_p_t list = list_of({a, b});
    ASSERT_EQ(UF_MODL_suppress_feature(list), 0);
    EXPECT_EQ(suppressed(a), 1);
    EXPECT_EQ(suppressed(b), 1);
    // With a taken out, the list holds only b, so unsuppressing it must leave a suppressed.
    ASSERT_EQ(UF_MODL_delete_list_item(&list, a), 0);
    ASSERT_EQ(UF_MODL_unsuppress_feature(list), 0);
    EXPECT_EQ(suppressed(a), 1);
    EXPECT_EQ(suppressed(b), 0);
    UF_MODL_delete_list(&list);
    EXPECT_EQ(UF_MODL_suppress_feature(nullptr), NX_status_null_argument);
    int s = 0;
    // A deleted feature is refused by its tag, not reported as unsuppressed.
    EXPECT_EQ(UF_MODL_ask_suppress_feature(deleted, &s), NX_status_bad_tag);
}

TEST_F(Nx_Reading_Features_Test, WaveLinksNameTheirSourceAndSayWhenBroken)
{
    new_part("wave.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    const tag_t source = body_object(kernel_block(2, 0, 0, 1, 1, 1));
    const tag_t link = feature("LINKED_BODY", body), plain = feature("BLOCK", body);
    Nx_Feature_Data data;
    data.link_source = source;
    ASSERT_EQ(nx_set_feature_data(link, &data), 0);
    tag_t found = NULL_TAG;
    // Starts at a value that is neither 0 nor 1, so the first check proves the call wrote it.
    logical broken = -1;
    ASSERT_EQ(UF_WAVE_ask_link_source(link, 0, &found), 0);
    EXPECT_EQ(found, source);
    ASSERT_EQ(UF_WAVE_is_link_broken(link, &broken), 0);
    EXPECT_EQ(broken, 0);

    data.link_broken = 1;
    ASSERT_EQ(nx_set_feature_data(link, &data), 0);
    // With 0 as the second argument a broken link gives no source; with 1, as below, the source is
    // still named.
    EXPECT_EQ(UF_WAVE_ask_link_source(link, 0, &found), NX_status_not_found);
    EXPECT_EQ(found, NULL_TAG);
    ASSERT_EQ(UF_WAVE_ask_link_source(link, 1, &found), 0);
    EXPECT_EQ(found, source);
    ASSERT_EQ(UF_WAVE_is_link_broken(link, &broken), 0);
    EXPECT_EQ(broken, 1);

    // A source that is gone is a broken link that names none.
    data.link_broken = 0;
    // The broken flag is taken back first, so that the break reported below comes from the deleted
    // source alone.
    ASSERT_EQ(nx_set_feature_data(link, &data), 0);
    ASSERT_EQ(UF_OBJ_delete_object(source), 0);
    // Even with 1 as the second argument there is no source left to name.
    EXPECT_EQ(UF_WAVE_ask_link_source(link, 1, &found), NX_status_not_found);
    ASSERT_EQ(UF_WAVE_is_link_broken(link, &broken), 0);
    EXPECT_EQ(broken, 1);
    // A BLOCK feature is no link, so both questions are refused by type; it is not reported as an
    // unbroken link.
    EXPECT_EQ(UF_WAVE_ask_link_source(plain, 1, &found), NX_status_wrong_type);
    EXPECT_EQ(UF_WAVE_is_link_broken(plain, &broken), NX_status_wrong_type);
    const tag_t p = point(0, 0, 0);
    data.link_source = p; // a source is a body
    EXPECT_EQ(nx_set_feature_data(plain, &data), NX_status_bad_value);
}

} // namespace
