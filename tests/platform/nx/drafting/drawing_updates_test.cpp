// Drawings out of date after a change of what views show, brought up to date by updating their
// views; the auto update flag of views through save and reopen; scripted answers and refusals.
#include <gtest/gtest.h>

#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

class NxDrawingUpdates : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("u.prt");
    }
    tag_t drawing(const char* name)
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_drawing(name, &tag), 0);
        return tag;
    }
    tag_t model_view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        return view;
    }
    bool stale(tag_t d)
    {
        logical out = 1;
        EXPECT_EQ(UF_DRAW_is_object_out_of_date(d, &out), 0);
        return out != 0;
    }
    tag_t part_ = NULL_TAG;
};

TEST_F(NxDrawingUpdates, AModelChangeAfterTheLastUpdateMakesADrawingOutOfDate)
{
    const tag_t early = drawing("SHT1");
    EXPECT_FALSE(stale(early));
    const tag_t p = point(1, 2, 3);
    EXPECT_TRUE(stale(early));
    // A drawing made after the change is up to date; drafting changes are not model changes.
    const tag_t late = drawing("SHT2");
    EXPECT_FALSE(stale(late));
    model_view("V1");
    ASSERT_EQ(UF_OBJ_set_name(late, "SHEET2"), 0);
    tag_t group = NULL_TAG;
    ASSERT_EQ(UF_GROUP_create_group(&p, 1, &group), 0);
    EXPECT_FALSE(stale(late));

    int updated = 0;
    ASSERT_EQ(UF_DRF_update_views("SHT1", NX_DRF_UPDATE_ALL_VIEWS, &updated), 0);
    EXPECT_EQ(updated, 1);
    EXPECT_FALSE(stale(early));
    // A change of an existing object counts as much as a new one.
    ASSERT_EQ(UF_OBJ_set_color(p, 5), 0);
    EXPECT_TRUE(stale(early));
    EXPECT_TRUE(stale(late));
}

TEST_F(NxDrawingUpdates, RefusalsAndScriptedAnswers)
{
    const tag_t d = drawing("SHT1");
    const tag_t v = model_view("V1");
    logical flag = 1;
    int updated = 5;
    struct Case {
        const char* what;
        int got, want;
    } cases[] = {
        {"out of date of a view", UF_DRAW_is_object_out_of_date(v, &flag), NX_status_wrong_type},
        {"out of date of no object", UF_DRAW_is_object_out_of_date(NULL_TAG, &flag),
         NX_status_bad_tag},
        {"out of date, no answer", UF_DRAW_is_object_out_of_date(d, nullptr),
         NX_status_null_argument},
        {"update of no drawing", UF_DRF_update_views("NONE", NX_DRF_UPDATE_ALL_VIEWS, &updated),
         NX_status_not_found},
        {"update, other option", UF_DRF_update_views("SHT1", 7, &updated), NX_status_bad_value},
        {"update, no name", UF_DRF_update_views(nullptr, NX_DRF_UPDATE_ALL_VIEWS, &updated),
         NX_status_null_argument},
        {"auto update of a drawing", UF_DRAW_ask_auto_update(d, &flag), NX_status_wrong_type},
        {"auto update set on a drawing", UF_DRAW_set_auto_update(d, 1), NX_status_wrong_type},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(updated, 0);

    ASSERT_EQ(nx_inject_faults("UF_DRAW_is_object_out_of_date=answer:1@1;"
                               "UF_DRF_update_views=ifail:77@1"),
              0);
    EXPECT_TRUE(stale(d));
    EXPECT_FALSE(stale(d));
    EXPECT_EQ(UF_DRF_update_views("SHT1", NX_DRF_UPDATE_ALL_VIEWS, &updated), 77);
    nx_clear_faults();
}

TEST_F(NxDrawingUpdates, AutoUpdateIsKeptWithThePart)
{
    const tag_t v = model_view("V1");
    model_view("V2");
    logical on = 1;
    ASSERT_EQ(UF_DRAW_ask_auto_update(v, &on), 0);
    EXPECT_FALSE(on);
    ASSERT_EQ(UF_DRAW_set_auto_update(v, 1), 0);
    ASSERT_EQ(UF_DRAW_ask_auto_update(v, &on), 0);
    EXPECT_TRUE(on);
    UF_DRAW_view_display_t display;
    ASSERT_EQ(UF_DRAW_ask_view_display(v, &display), 0);
    EXPECT_EQ(display.auto_update, 1);

    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("u.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    tag_t back = NULL_TAG, other = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("V1", &back), 0);
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("V2", &other), 0);
    ASSERT_EQ(UF_DRAW_ask_auto_update(back, &on), 0);
    EXPECT_TRUE(on);
    ASSERT_EQ(UF_DRAW_ask_auto_update(other, &on), 0);
    EXPECT_FALSE(on);
}

} // namespace
