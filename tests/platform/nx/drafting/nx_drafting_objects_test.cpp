// What every drafting object keeps of its own: its copy of the drafting preferences (set and
// asked, checked as the part's are), a dimension's inspection display, and its view dependence
// by name ("" none, a model view, a drawing's sheet view "<drawing>@0").
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Holds one whole set of preferences in buffers the calls can fill, so a test can ask an object's
// set, change an entry or two and set the rest back as it was.
struct Preferences {
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "";
    char diameter[NX_DRF_SYMBOL_BUFSIZE] = "";

    int ask(tag_t object)
    {
        return UF_DRF_ask_object_preferences(object, integers, reals, radius, diameter);
    }
    // A string passed here stands in for the held one during this call only and is not stored.
    // Null means "use the held one", so a null symbol cannot reach the call through this helper.
    int set(tag_t object, const char* r = nullptr, const char* d = nullptr)
    {
        return UF_DRF_set_object_preferences(object, integers, reals, r ? r : radius,
                                             d ? d : diameter);
    }
};

// Each test starts with a.prt holding one dimension and one drafting aid, which serve as a pair:
// what is set on one can be checked not to show on the other.
class Nx_Drafting_Objects : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("a.prt");
        UF_DRF_assortpart_arc_t arc;
        UF_DRF_assortpart_arrow_t arrow;
        UF_DRF_assortpart_line_t line;
        UF_DRF_assortpart_text_t text;
        ASSERT_EQ(UF_DRF_create_assortpart_dim(&arc, &arrow, &line, &text, &dim_), 0);
        ASSERT_EQ(UF_DRF_create_assortpart_aid(&arc, &arrow, &line, &text, &aid_), 0);
    }

    // Folds the dependence flag and the name into one string: the name when the flag is 1, "" when
    // it is 0 and the name is empty. Any other mix gives "?", which no test expects, so a flag and
    // a name that disagree fail the comparison.
    static std::string view_of(tag_t object)
    {
        int dependent = -1;
        // Starts as "?" so that a call reporting no dependence without clearing the name is not
        // taken for "".
        char name[UF_OBJ_NAME_BUFSIZE] = "?";
        EXPECT_EQ(uc6409(object, &dependent, name), 0);
        return dependent == 1 ? name : dependent == 0 && name[0] == '\0' ? "" : "?";
    }

    tag_t dim_ = NULL_TAG, aid_ = NULL_TAG;
};

TEST_F(Nx_Drafting_Objects, ObjectPreferencesAreSetOnTheObjectsCopyAndCheckedAsThePartsAre)
{
    Preferences p;
    ASSERT_EQ(p.ask(dim_), 0);
    // One entry of each array marks the dimension's copy. 0.75 has an exact binary form, so it can
    // be compared with plain equality after the round trip.
    p.integers[29] = 3, p.reals[33] = 0.75;
    ASSERT_EQ(p.set(dim_, "RAD", "DIA SYM"), 0);
    Preferences back, part, aid;
    ASSERT_EQ(back.ask(dim_), 0);
    EXPECT_EQ(back.integers[29], 3);
    EXPECT_EQ(back.reals[33], 0.75);
    EXPECT_STREQ(back.radius, "RAD");
    EXPECT_STREQ(back.diameter, "DIA SYM");
    // Neither the part's preferences nor another object's move with it.
    ASSERT_EQ(UF_DRF_ask_preferences(part.integers, part.reals, part.radius, part.diameter), 0);
    ASSERT_EQ(aid.ask(aid_), 0);
    EXPECT_NE(part.integers[29], 3);
    EXPECT_NE(aid.integers[29], 3);
    EXPECT_STREQ(aid.radius, part.radius);

    // Refused values change nothing.
    const std::string too_long(NX_DRF_SYMBOL_MAX + 1, 'R');
    // Each row spoils one value and leaves the other good: the bad reals go with the symbol "R",
    // the bad symbols with the real 1. The refusal can then come only from the value named.
    struct Case {
        const char* what;
        double real;
        const char* radius;
    };
    const Case cases[] = {
        {"a real not a number", std::numeric_limits<double>::quiet_NaN(), "R"},
        {"an infinite real", std::numeric_limits<double>::infinity(), "R"},
        {"an empty symbol", 1, ""},
        {"a symbol too long", 1, too_long.c_str()},
        {"a symbol with a line end", 1, "R\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Preferences bad = back;
        // A good change travels with the bad value. If the call stored the integers before
        // checking the rest, the ask below would read 5 instead of 3.
        bad.integers[29] = 5;
        bad.reals[0] = k.real;
        EXPECT_EQ(bad.set(dim_, k.radius), NX_status_bad_value);
        Preferences now;
        ASSERT_EQ(now.ask(dim_), 0);
        EXPECT_EQ(now.integers[29], 3);
    }
    // Called directly, because the helper would replace a null symbol with the one it holds.
    EXPECT_EQ(UF_DRF_set_object_preferences(dim_, nullptr, p.reals, "R", "D"),
              NX_status_null_argument);
    EXPECT_EQ(UF_DRF_set_object_preferences(dim_, p.integers, p.reals, "R", nullptr),
              NX_status_null_argument);
}

TEST_F(Nx_Drafting_Objects, EveryDraftingObjectTakesPreferencesOtherObjectsNone)
{
    tag_t note = NULL_TAG, gdt = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &note), 0);
    ASSERT_EQ(nx_create_pmi_object(UF_gdt_type, 0, &gdt), 0);
    Preferences p;
    // A drafting object made without them keeps none until they are set.
    EXPECT_EQ(p.ask(note), NX_status_not_found);
    // Fills p with a complete set from the aid, which has one from its creation, so the note is
    // given acceptable values with only entry 0 changed.
    ASSERT_EQ(p.ask(aid_), 0);
    p.integers[0] = 2;
    ASSERT_EQ(p.set(note), 0);
    Preferences back;
    ASSERT_EQ(back.ask(note), 0);
    EXPECT_EQ(back.integers[0], 2);

    const tag_t point_tag = point(1, 2, 3);
    for (tag_t other : {point_tag, gdt}) {
        EXPECT_EQ(p.ask(other), NX_status_wrong_type);
        EXPECT_EQ(p.set(other), NX_status_wrong_type);
    }
    // Once deleted, the aid is reported as a bad tag, not as an object of the wrong type.
    ASSERT_EQ(UF_OBJ_delete_object(aid_), 0);
    EXPECT_EQ(p.ask(aid_), NX_status_bad_tag);
    EXPECT_EQ(p.set(aid_), NX_status_bad_tag);
}

TEST_F(Nx_Drafting_Objects, OnlyADimensionHasAnInspectionDisplay)
{
    int type = -1;
    ASSERT_EQ(nx_ask_dim_inspection_type(dim_, &type), 0);
    EXPECT_EQ(type, NX_DIM_INSPECTION_NONE);
    ASSERT_EQ(UF_DRF_set_dim_inspection_type(dim_, NX_DIM_INSPECTION_ON), 0);
    ASSERT_EQ(nx_ask_dim_inspection_type(dim_, &type), 0);
    EXPECT_EQ(type, NX_DIM_INSPECTION_ON);
    // The display is ON before these calls, so a refusal that reset it to NONE would show in the
    // ask that follows.
    for (int bad : {-1, 2, 99}) {
        EXPECT_EQ(UF_DRF_set_dim_inspection_type(dim_, bad), NX_status_bad_value) << bad;
        ASSERT_EQ(nx_ask_dim_inspection_type(dim_, &type), 0);
        EXPECT_EQ(type, NX_DIM_INSPECTION_ON);
    }
    ASSERT_EQ(UF_DRF_set_dim_inspection_type(dim_, NX_DIM_INSPECTION_NONE), 0);
    ASSERT_EQ(nx_ask_dim_inspection_type(dim_, &type), 0);
    EXPECT_EQ(type, NX_DIM_INSPECTION_NONE);

    // A dimension of any kind takes it; a drafting aid and other objects do not.
    tag_t linear = NULL_TAG;
    // Made by the general call and not as an assorted-parts dimension, which shows that the
    // object's type decides and not the way it was created.
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 1, &linear), 0);
    EXPECT_EQ(UF_DRF_set_dim_inspection_type(linear, NX_DIM_INSPECTION_ON), 0);
    const tag_t point_tag = point(0, 0, 0);
    for (tag_t other : {aid_, point_tag}) {
        EXPECT_EQ(UF_DRF_set_dim_inspection_type(other, NX_DIM_INSPECTION_ON),
                  NX_status_wrong_type);
        EXPECT_EQ(nx_ask_dim_inspection_type(other, &type), NX_status_wrong_type);
    }
    EXPECT_EQ(nx_ask_dim_inspection_type(dim_, nullptr), NX_status_null_argument);
}

TEST_F(Nx_Drafting_Objects, ViewDependenceFollowsTheViewNamed)
{
    Nx_Model_View_Spec spec;
    spec.name = "FRONT";
    tag_t front = NULL_TAG, sheet = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &front), 0);
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    EXPECT_EQ(view_of(dim_), "");

    struct Case {
        const char* name;
        int status;
        const char* then; // the view the object depends on afterwards
    };
    // The rows run in order on one dimension, so each result builds on the row before: after
    // "SH1@0" is set, four refused names must leave it in place. "SH1" is the drawing's name and
    // not its view's. The second "" shows that clearing a dependence already cleared succeeds.
    const Case cases[] = {
        {"FRONT", 0, "FRONT"},
        {"SH1@0", 0, "SH1@0"},
        {"NOPE", NX_VIEW_STATUS_NO_VIEW, "SH1@0"},
        {"NOPE@0", NX_VIEW_STATUS_NO_VIEW, "SH1@0"},
        {"SH1", NX_VIEW_STATUS_NO_VIEW, "SH1@0"},
        {"@0", NX_VIEW_STATUS_NO_VIEW, "SH1@0"},
        {"", 0, ""},
        {"", 0, ""},
        {"FRONT", 0, "FRONT"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(uc6401(k.name, dim_), k.status);
        EXPECT_EQ(view_of(dim_), k.then);
    }
    // What depends on the sheet view is what the sheet view cycles.
    ASSERT_EQ(uc6401("SH1@0", aid_), 0);
    // The table left the dimension on FRONT, so the aid is the object expected from the sheet
    // view. The null tag in t starts the cycle.
    tag_t sheet_view = NULL_TAG, t = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SH1@0", &sheet_view), 0);
    ASSERT_EQ(UF_VIEW_cycle_objects(sheet_view, NX_VIEW_CYCLE_DEPENDENT, &t), 0);
    EXPECT_EQ(t, aid_);

    const tag_t point_tag = point(0, 0, 0);
    EXPECT_EQ(uc6401("FRONT", point_tag), NX_status_wrong_type);
    EXPECT_EQ(uc6401(nullptr, dim_), NX_status_null_argument);
    EXPECT_EQ(uc6401("FRONT", dim_ + 9999), NX_status_bad_tag);
}

TEST_F(Nx_Drafting_Objects, AViewOfAnotherPartIsRefused)
{
    Nx_Model_View_Spec spec;
    spec.name = "OTHER_VIEW";
    new_part("b.prt");
    tag_t view = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &view), 0);
    // The work part is b.prt; the dimension is a.prt's.
    EXPECT_EQ(uc6401("OTHER_VIEW", dim_), NX_status_bad_value);
    EXPECT_EQ(view_of(dim_), "");
    // Clearing names no view, so it succeeds even while the dimension's part is not the work part.
    EXPECT_EQ(uc6401("", dim_), 0);
}

} // namespace
