// The model-view passes: 3D views made NX modelling views through the scratch view "Dummy"
// (standard names prefixed, an existing view adopted, names cleaned, layers, extents), PMI
// limited to the views that show it, and each view's layers and erased entities applied, with
// model ids checked against the block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gco/copy/block_copy_rules.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/bodies/open_solid_writer.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/views/model_views.h"
#include "tests/nx/write/views/views_test_support.h"

namespace {

using driver_test::has;

class Model_Views_Test : public views_test::Views_Test {
protected:
    // A 3D view slot: origin, X along model X, Y along model Z (a front view), scale 2.
    int add_3d_view(const char* name, double xmin = 1000, double ymin = 1000)
    {
        GCO_View3d* v = create_view_3d(GCO_MODE_DEFAULT);
        // The entity owns its name, so the one it was created with is freed before the copy takes
        // its place.
        gco_free(v->name);
        v->name = gco_text_copy(name);
        v->origin = {5, 6, 7};
        v->xvec = {1, 0, 0};
        v->yvec = {0, 0, 1};
        v->scale = 2;
        v->autofit = 0;
        v->zclip = 0;
        v->xmin = xmin;
        v->ymin = ymin;
        // The default corner of 1000 gives a box of 200 by 200, for which the tests expect no fit;
        // a corner of 0 gives 1200 by 1200, and a fit is expected.
        v->xmax = v->ymax = 1200;
        return add(GCO_VIEW_3D, v);
    }

    // A point slot written as an NX point.
    int add_point_slot(double x)
    {
        const int id = add(GCO_POINT, create_point(GCO_POINT_XYZ, x, 0.0, 0.0));
        // A positive tg_id is what makes the slot count as written; the passes find the NX object
        // through it.
        slot(id).tg_id = static_cast<int>(nx_point(x, 0, 0));
        return id;
    }

    // The cast is unchecked, so the id has to come from add_3d_view.
    GCO_View3d* view3d(int id) { return static_cast<GCO_View3d*>(slot(id).entity); }

    // A written PMI: a dimension2 slot whose NX object is a point.
    int add_pmi(double x)
    {
        // The slot's entity type makes it PMI for the passes, while its NX object stays a plain
        // point. That is why the failed-erase test expects "ptype 2, stype 0".
        const int id = add(GCO_DIMENSION2, create_dimension2(GCO_MODE_DEFAULT));
        slot(id).tg_id = static_cast<int>(nx_point(x, 0, 0));
        return id;
    }

    // Each inner vector becomes a row of its own under the same code: {{a}, {b}} adds two rows of
    // one value, {{a, b}} adds one row of two.
    void add_int_rows(int id, int code, const char* name, const std::vector<std::vector<int>>& rows)
    {
        for (const std::vector<int>& values : rows) {
            const std::vector<int32_t> cells(values.begin(), values.end());
            GCO_Attributes* list =
                create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, code, ATTR_KNOWN, name, 'i',
                                  static_cast<int>(cells.size()), cells.data());
            // A failed ASSERT leaves only this helper; the calling test runs on without the row.
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(add_attribute_record(block_.gco_data, id, list), 0);
            free_attributes(&list);
        }
    }

    // The erased-entity bits of a view over `covered` ids, the ids given cleared.
    void add_mask(int view, int covered, const std::vector<int>& erased)
    {
        // One byte per eight ids, plus one when covered is a multiple of eight: 4 ids take 1 byte,
        // 400 take 51. A set bit means the entity is visible, so all start visible.
        std::vector<unsigned char> bits(static_cast<size_t>(covered + 8) / 8, 0xff);
        // The highest bit of a byte belongs to its lowest id. For id 1 the mask is 0x80 >> 1 =
        // 0x40, so byte 0 goes from 0xff to 0xbf. The ids must be below covered.
        for (int id : erased) bits[id / 8] &= static_cast<unsigned char>(~(0x80 >> (id % 8)));
        // The covered count is stored in the row beside the bits, and the visibility pass holds it
        // against the size of the block.
        GCO_Attributes* mask =
            create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MASK_CODE, ATTR_KNOWN,
                              "VIEW ENT VIS BITMASK", 'i', 2, covered, bits.data());
        ASSERT_NE(mask, nullptr);
        ASSERT_EQ(add_attribute_record(block_.gco_data, view, mask), 0);
        free_attributes(&mask);
    }

    bool shows(tag_t view, tag_t object)
    {
        // The tag is the cursor of the cycle: NULL_TAG starts it, each call moves it on, and
        // NULL_TAG coming back ends it.
        tag_t t = NULL_TAG;
        // The bound keeps a cycle that does not end from hanging the test; an object beyond 1000
        // steps counts as not shown.
        for (int guard = 0; guard < 1000; ++guard) {
            // A failed call also answers false, so that answer says something only for a view tag
            // known to exist.
            if (UF_VIEW_cycle_objects(view, NX_VIEW_CYCLE_VISIBLE, &t) != 0 || t == NULL_TAG)
                return false;
            if (t == object) return true;
        }
        return false;
    }

    tag_t nx_tag(const char* name)
    {
        tag_t t = NULL_TAG;
        // An unknown name gives NULL_TAG instead of a test failure, so the helper serves to check
        // presence and absence alike.
        return UF_VIEW_ask_tag_of_view_name(name, &t) == 0 ? t : NULL_TAG;
    }

    std::string journal(const std::function<void()>& call)
    {
        // Clearing first limits the text to the calls made inside the given function, without
        // those of the test's set-up.
        nx_journal_clear();
        call();
        return nx_journal_text();
    }

    // The calls between the new view becoming the work view and its save in place: where the
    // extents step fits and centres it.
    static std::string extents_step(const std::string& calls, const std::string& name)
    {
        const size_t from = calls.find("uc6449(view=\"" + name + "\")");
        // The empty new_name tells the save in place from the earlier save that gave the view its
        // name. Searching on from the first marker also passes over saves made before the view
        // became the work view.
        const size_t to = calls.find("uc6450(view=\"\", new_name=\"\"", from);
        return from == std::string::npos || to == std::string::npos ? "(not found)"
                                                                    : calls.substr(from, to - from);
    }

    int create(int id, int* created)
    {
        // The work view name the function hands back is dropped; tests that care about the work
        // view ask NX for it.
        char work[NX_MODEL_VIEW_NAME_BUFSIZE] = "";
        return static_cast<int>(create_model_view_ug(block_.gco_data, id, created, work));
    }
};

TEST_F(Model_Views_Test, NamesLoseLeadingAndTrailingBlanksAndTakeUnderscoresForOtherCharacters)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Replacement goes byte by byte. The accented letter is two bytes in UTF-8 and gives two
    // underscores, which with the bar, the quote and the question mark makes the five after "caf".
    const Case cases[] = {
        {"  View A  ", "View A"},
        {"a*b:c", "a_b_c"},
        {"x", "x"},
        {"   ", ""},
        {"-_.,#/'~[]{}() ok", "-_.,#/'~[]{}() ok"},
        {"caf\xc3\xa9|\"?", "caf_____"},
    };
    for (const Case& c : cases) {
        // The function edits the text in place, so each case needs a writable copy with its
        // terminating zero.
        std::vector<char> name(c.in, c.in + std::strlen(c.in) + 1);
        // The return value is the length after cleaning, so a name of blanks only gives 0 and an
        // empty text.
        EXPECT_EQ(clean_view_name_ug(name.data()), static_cast<int>(std::strlen(c.out))) << c.in;
        EXPECT_STREQ(name.data(), c.out) << c.in;
    }
}

TEST_F(Model_Views_Test, AViewIsSavedFromTheDummyViewWithItsFrameScaleAndClipping)
{
    const int id = add_3d_view(" Section*A:1 ");
    view3d(id)->zclip = 1;
    view3d(id)->zmax = 40;
    view3d(id)->zmin = -30;
    int created = 0;
    std::string text;
    // The message capture runs inside the journal capture, so a single call yields both texts; a
    // second call would take the path of a view already made.
    const std::string calls = journal([&] { text = messages([&] { create(id, &created); }); });
    EXPECT_EQ(created, 1);
    EXPECT_STREQ(view3d(id)->name, "Section_A_1");
    const tag_t view = nx_tag("Section_A_1");
    ASSERT_NE(view, NULL_TAG) << text;
    EXPECT_EQ(slot(id).tg_id, static_cast<int>(view));
    // The scratch view outlives the call, and the flag records that this run made it.
    EXPECT_NE(nx_tag("Dummy"), NULL_TAG);
    EXPECT_EQ(nx_write_run.dummy_view_created, 1);
    EXPECT_TRUE(has(text, "Saving modified work view as 'Section_A_1'\n")) << text;
    EXPECT_TRUE(has(text, "Id of view Section_A_1 [" + std::to_string(id) + "] eid " +
                              std::to_string(view) + "\n"))
        << text;
    // The record's frame: its origin, a front orientation, scale 2 and the depth clipping.
    double centre[3] = {}, scale = 0;
    ASSERT_EQ(uc6430("Section_A_1", centre, &scale), 0);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_EQ(centre[2], 7);
    int front = 0, back = 0;
    double fd = 0, bd = 0;
    // The front plane takes zmax and the back plane zmin, both as signed distances, so -30 stays
    // negative.
    ASSERT_EQ(uc6436("Section_A_1", &front, &back, &fd, &bd), 0);
    EXPECT_EQ(front, NX_VIEW_CLIP_AT_DISTANCE);
    EXPECT_EQ(fd, 40);
    EXPECT_EQ(bd, -30);
    // No layer-mask row: every layer from the part; no extents: no fit after the save.
    EXPECT_TRUE(has(calls, "uc6447(view=\"Section_A_1\", mode=1)")) << calls;
    EXPECT_FALSE(has(extents_step(calls, "Section_A_1"), "uc6432")) << calls;

    // A second call finds the slot's view and makes nothing.
    EXPECT_EQ(create(id, &created), static_cast<int>(view));
    // The output is written on this path too: it still held 1 from the first call.
    EXPECT_EQ(created, 0);
}

TEST_F(Model_Views_Test, AStandardNameTakesThePrefixAndAnExistingViewOfThatNameIsAdopted)
{
    // Lower case and a trailing blank show that the name is trimmed before it is compared and that
    // case does not matter in the comparison. The prefix goes before the name as spelled, giving
    // "imp-front".
    const int fresh = add_3d_view("front ");
    int created = 0;
    ASSERT_GT(create(fresh, &created), 0);
    EXPECT_STREQ(view3d(fresh)->name, "imp-front");
    EXPECT_EQ(slot(fresh).tg_id, static_cast<int>(nx_tag("imp-front")));

    // Saving the work view under a new name makes a view of that name, which here is the prefixed
    // form of a standard name.
    ASSERT_EQ(uc6450("", "imp-TOP", 1, 1), 0);
    const tag_t existing = nx_tag("imp-TOP");
    const int adopted = add_3d_view("TOP");
    std::string calls =
        journal([&] { EXPECT_EQ(create(adopted, &created), static_cast<int>(existing)); });
    // Adoption reports created as 1 although no view was saved, so callers treat an adopted view
    // like a new one.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(slot(adopted).tg_id, static_cast<int>(existing));
    EXPECT_FALSE(has(calls, "new_name=\"imp-TOP\"")) << calls; // nothing saved under it
}

TEST_F(Model_Views_Test, ANameNxHoldsAlreadyIsMinusOneWithoutAMessage)
{
    // This name is not a standard one, so it gets no prefix and the view already there is not
    // adopted: the call is refused and the slot stays unwritten.
    ASSERT_EQ(uc6450("", "Mine", 1, 1), 0);
    const int id = add_3d_view("Mine");
    int created = 0;
    std::string text = messages([&] { EXPECT_EQ(create(id, &created), -1); });
    EXPECT_EQ(created, 0);
    EXPECT_FALSE(has(text, "Error")) << text;
    EXPECT_EQ(slot(id).tg_id, GCO_ID_NONE);
}

TEST_F(Model_Views_Test, ADummyViewOfThePartIsUsedButNotOwned)
{
    ASSERT_EQ(uc6450("", "Dummy", 1, 1), 0);
    const int id = add_3d_view("V1");
    int created = 0;
    ASSERT_GT(create(id, &created), 0);
    // The flag stays 0 for a view found in the part; it is set only when the call makes Dummy
    // itself.
    EXPECT_EQ(nx_write_run.dummy_view_created, 0); // the driver leaves it in place
}

TEST_F(Model_Views_Test, LayerRowsAndExtentsSetTheNewView)
{
    const int id = add_3d_view("Layers", 0, 0); // extents 0..1200 both ways
    std::vector<int> flags(256, 0);
    // The row is indexed from zero in the same way as the array uc6446 fills, so flags[4] comes
    // back as shown[4]. Having a row also changes the uc6447 mode from 1 to 2.
    flags[4] = flags[9] = 1;
    add_int_rows(id, KW_GCO_VIEW_3D_LAYMASK, "LAYMASK", {flags});
    int created = 0;
    const std::string calls = journal([&] { ASSERT_GT(create(id, &created), 0); });
    EXPECT_TRUE(has(calls, "uc6447(view=\"Layers\", mode=2")) << calls;
    EXPECT_TRUE(has(extents_step(calls, "Layers"), "uc6432(view=\"\", option=1)")) << calls;
    int shown[NX_LAYER_MAX] = {};
    ASSERT_EQ(uc6446("Layers", shown), 0);
    EXPECT_EQ(shown[4], 1);
    EXPECT_EQ(shown[0], 0);

    // With autofit the extents step never runs.
    const int fitted = add_3d_view("Fitted", 0, 0);
    view3d(fitted)->autofit = 1;
    const std::string fit_calls = journal([&] { ASSERT_GT(create(fitted, &created), 0); });
    EXPECT_FALSE(has(extents_step(fit_calls, "Fitted"), "uc6432")) << fit_calls;
}

TEST_F(Model_Views_Test, APmiWithoutViewRowsIsErasedFromEveryCreatedView)
{
    const int a = add_3d_view("A");
    const int b = add_3d_view("B");
    const int pmi = add_pmi(1);
    const int shown = add_pmi(2);
    // The row sits on the PMI and names the view that shows it. This PMI therefore leaves A and
    // stays in B, while the one without rows leaves both.
    add_int_rows(shown, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, "view_visible_pmi", {{b}});
    // A second argument of 0 means the whole block, although slot 0 exists here and is view A.
    std::string text = messages([&] { EXPECT_EQ(create_3d_views_ug(&block_, 0), 0); });
    const tag_t va = static_cast<tag_t>(slot(a).tg_id), vb = static_cast<tag_t>(slot(b).tg_id);
    ASSERT_GT(slot(a).tg_id, 0) << text;
    ASSERT_GT(slot(b).tg_id, 0) << text;
    EXPECT_TRUE(has(text, "INFO : 3D View 'A' created\n")) << text;
    const tag_t p = static_cast<tag_t>(slot(pmi).tg_id), s = static_cast<tag_t>(slot(shown).tg_id);
    EXPECT_FALSE(shows(va, p));
    EXPECT_FALSE(shows(vb, p));
    EXPECT_FALSE(shows(va, s)); // only B shows it
    EXPECT_TRUE(shows(vb, s));
    EXPECT_TRUE(has(text, "Blank " + std::to_string(p) + " (he_id " + std::to_string(pmi) +
                              ") gco_id " + std::to_string(pmi) + " (type 37) from new view A)\n"))
        << text;
    // Every PMI goes from the standard views as well.
    EXPECT_FALSE(shows(nx_tag("Front"), s));
}

TEST_F(Model_Views_Test, AViewFirstMadeInThePmiPassTakesTheEraseOfEarlierPmi)
{
    const int early = add_pmi(1);
    const int later = add_pmi(2);
    add_3d_view("Collected");
    const int v = add_3d_view("Late");
    slot(v).header->usage = GCO_USAGE_GENERATOR; // not collected: made only for the PMI
    add_int_rows(later, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, "view_visible_pmi", {{v}});
    EXPECT_EQ(create_3d_views_ug(&block_, 0), 0);
    const tag_t view = static_cast<tag_t>(slot(v).tg_id);
    ASSERT_GT(slot(v).tg_id, 0);
    // This PMI was handled before the view existed, so its erase has to be applied again once the
    // later PMI's row causes the view to be made. Without that it would be visible there.
    EXPECT_FALSE(shows(view, static_cast<tag_t>(slot(early).tg_id)));
    EXPECT_TRUE(shows(view, static_cast<tag_t>(slot(later).tg_id)));
}

TEST_F(Model_Views_Test, APmiRowNamingNoViewOfTheModelIsSkippedWithAnError)
{
    const int v = add_3d_view("V");
    const int pmi = add_pmi(1);
    // The rows cover an id past the block, a negative id, an id whose slot is no view, a good row
    // and a row of two values. Each bad row is dropped alone, so the good one still counts.
    add_int_rows(pmi, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, "view_visible_pmi",
                 {{9999}, {-4}, {pmi}, {v}, {v, v}});
    std::string text = messages([&] { EXPECT_EQ(create_3d_views_ug(&block_, 0), 0); });
    for (int bad : {9999, -4, pmi})
        EXPECT_TRUE(has(text, "Error - view_visible_pmi of gco id " + std::to_string(pmi) +
                                  " names gco id " + std::to_string(bad) +
                                  ", which is no 3D view of the model: row skipped\n"))
            << text;
    EXPECT_TRUE(shows(static_cast<tag_t>(slot(v).tg_id), static_cast<tag_t>(slot(pmi).tg_id)));
}

TEST_F(Model_Views_Test, APartWithoutViewsChangesNothing)
{
    add_pmi(1);
    const std::string calls = journal([&] {
        EXPECT_EQ(create_3d_views_ug(&block_, 0), 0);
        EXPECT_EQ(process_ent_visibility_in_3d_views(&block_, 0), 0);
    });
    // The prefix covers the view calls of that family, so neither pass may even look for or save
    // the scratch view.
    EXPECT_FALSE(has(calls, "uc64")) << calls;
    EXPECT_EQ(nx_write_run.dummy_view_created, 0);
}

TEST_F(Model_Views_Test, ErasedEntitiesGoFromTheirViewAndAMaskBeyondTheBlockIsSkipped)
{
    // The mask addresses entities by gco id, so the order of these four adds matters: id 1 is the
    // point to erase, and the block ends at 4.
    const int kept = add_point_slot(1);   // gco id 0
    const int erased = add_point_slot(2); // 1
    const int v = add_3d_view("V");       // 2
    const int w = add_3d_view("W");       // 3
    add_mask(v, 4, {erased});
    add_mask(w, 400, {kept});
    // The first pass has to run before the visibility pass, which needs the NX tags of both views.
    ASSERT_EQ(create_3d_views_ug(&block_, 0), 0);
    std::string text =
        messages([&] { EXPECT_EQ(process_ent_visibility_in_3d_views(&block_, 0), 0); });
    const tag_t vt = static_cast<tag_t>(slot(v).tg_id), wt = static_cast<tag_t>(slot(w).tg_id);
    EXPECT_FALSE(shows(vt, static_cast<tag_t>(slot(erased).tg_id)));
    EXPECT_TRUE(shows(vt, static_cast<tag_t>(slot(kept).tg_id)));
    EXPECT_TRUE(shows(wt, static_cast<tag_t>(slot(kept).tg_id))); // its row was refused
    EXPECT_TRUE(has(text, "Blank gco id " + std::to_string(erased))) << text;
    EXPECT_TRUE(has(text, "GLOBAL laymask vis set OK on view 'V'\n")) << text;
    EXPECT_TRUE(has(text, "Error - VIEW ENT VIS BITMASK of view 'W' covers 400 gco ids, the model "
                          "holds 4: row skipped\n"))
        << text;
    EXPECT_TRUE(
        has(text, "INFO : START Cycling VISIBLE object in view " + std::to_string(wt) + " (W)\n"))
        << text;
    char work[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6448(work), 0);
    EXPECT_STREQ(work, "W"); // the last view processed
}

TEST_F(Model_Views_Test, AViewShowingPmiKeepsItsMaskedEntitiesAndLosesOnlyTheirExtraBodies)
{
    const int solid = add_point_slot(0);
    const tag_t extra = nx_point(5, 5, 5);
    // The row names an additional NX object belonging to the entity, again a point. It has no slot
    // of its own, so a mask bit can reach it only through this entity.
    add_int_rows(solid, OPEN_SOLID_BODIES_CODE, "BODIES", {{static_cast<int>(extra), 0}});
    const int v = add_3d_view("P");
    add_mask(v, 2, {solid});
    // Here the row sits on the view and not on a PMI. It marks the view as one showing PMI, and
    // that changes how its mask is applied: the masked entity stays and only its extra object
    // goes.
    add_int_rows(v, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, "view_visible_pmi", {{solid}});
    ASSERT_EQ(create_3d_views_ug(&block_, 0), 0);
    EXPECT_EQ(process_ent_visibility_in_3d_views(&block_, 0), 0);
    const tag_t view = static_cast<tag_t>(slot(v).tg_id);
    EXPECT_TRUE(shows(view, static_cast<tag_t>(slot(solid).tg_id)));
    EXPECT_FALSE(shows(view, extra));
}

TEST_F(Model_Views_Test, AFailedStepOfTheSetUpOrSaveIsMinusOneWithItsLine)
{
    struct Case {
        const char* fault;
        const char* line;
    };
    // The number after @ picks the occurrence of the call. For uc6450 the first saves Dummy, the
    // second saves the new view under its name and the third saves it in place.
    const Case cases[] = {
        {"uc6431=ifail:7@1", "Error 7 modifying view centre definition\n"},
        {"uc6434=ifail:7@1", "Error 7 modifying view matrix definition\n"},
        {"uc6431=ifail:7@2", "Error 7 modifying view origin + scale\n"},
        {"uc6437=ifail:7@1", "Error 7 modifying view z clipping planes\n"},
        {"UF_VIEW_ask_work_view=ifail:7@1", "Error retrieving work view tag 7\n"},
        {"UF_OBJ_ask_name=ifail:7@1", "Error retrieving work view name 7\n"},
        {"uc6450=ifail:7@2", "Error 7 saving new view 'F' (work view 'Dummy')\n"},
        {"uc6449=ifail:7@2", "Error 7 resetting work view to new view F\n"},
        {"UF_VIEW_ask_work_view=ifail:7@2", "Error retrieving modified work view tag 7\n"},
        {"uc6450=ifail:7@3", "Error 7 saving new view F\n"},
        {"uc6450=ifail:7@1", "Error 7 creating dummy view\n"},
    };
    for (const Case& c : cases) {
        // Every case adds another slot whose cleaned name is "F". A view F left by the case before
        // would make the call return -1 without a message, hiding the line under test.
        const int id = add_3d_view("F ");
        view3d(id)->zclip = 1;
        view3d(id)->zmax = 1;
        nx_write_run.dummy_view_created = 0;
        ASSERT_EQ(uc6449("Top"), 0); // so that the views of the last case can go
        // The results are not checked, because in the first round neither view exists yet.
        uc6454("Dummy");
        uc6454("F");
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        int created = 0;
        int tag = 0;
        const std::string text = messages([&] { tag = create(id, &created); });
        nx_clear_faults();
        EXPECT_TRUE(has(text, c.line)) << c.fault << "\n" << text;
        // For a failed save of the scratch view only the message and the flag are checked, not the
        // return value.
        if (std::strcmp(c.fault, "uc6450=ifail:7@1") == 0) {
            EXPECT_EQ(nx_write_run.dummy_view_created, 0);
            continue;
        }
        EXPECT_EQ(tag, -1) << c.fault;
        EXPECT_EQ(created, 0) << c.fault;
    }
}

TEST_F(Model_Views_Test, ADummyViewDeletedSinceIsSavedAgain)
{
    int created = 0;
    ASSERT_GT(create(add_3d_view("One"), &created), 0);
    ASSERT_EQ(nx_write_run.dummy_view_created, 1);
    ASSERT_EQ(uc6449("Top"), 0); // the view data puts Dummy back as the work view
    ASSERT_EQ(uc6454("Dummy"), 0);
    // The flag is still 1 from the first view, so the presence of Dummy has to be looked up in the
    // part; going by the flag alone would leave the second view nothing to start from.
    ASSERT_GT(create(add_3d_view("Two"), &created), 0);
    EXPECT_EQ(nx_write_run.dummy_view_created, 1);
    EXPECT_NE(nx_tag("Dummy"), NULL_TAG);
    EXPECT_NE(nx_tag("Two"), NULL_TAG);
}

TEST_F(Model_Views_Test, ADetailsViewsAndPmiAreItsMembersOnly)
{
    const int pmi = add_pmi(1);
    const int own = add_3d_view("Own");
    const int shown = add_pmi(2);
    const int outside = add_3d_view("Outside"); // no member: never made
    add_int_rows(shown, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, "view_visible_pmi", {{own}, {outside}});
    // The last id has no slot, and the members around it are still processed.
    const int32_t members[] = {pmi, own, shown, 9999};
    const int detail = add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 4, members));
    // This usage keeps a view from being collected when the whole block is processed; in a detail,
    // membership decides instead.
    for (int id : {pmi, own, shown}) slot(id).header->usage = GCO_USAGE_GENERATOR;
    std::string text = messages([&] { EXPECT_EQ(create_3d_views_ug(&block_, detail), 0); });
    ASSERT_GT(slot(own).tg_id, 0) << text;
    EXPECT_EQ(slot(outside).tg_id, GCO_ID_NONE);
    const tag_t view = static_cast<tag_t>(slot(own).tg_id);
    EXPECT_FALSE(shows(view, static_cast<tag_t>(slot(pmi).tg_id)));
    EXPECT_TRUE(shows(view, static_cast<tag_t>(slot(shown).tg_id)));
    EXPECT_FALSE(has(text, "(he_id ")) << text;         // the detail's lines are the short ones
    EXPECT_EQ(create_3d_views_ug(&block_, outside), 0); // no detail: nothing
}

TEST_F(Model_Views_Test, AFailedPmiEraseSaysWhy)
{
    add_3d_view("V");
    const int pmi = add_pmi(1);
    struct Case {
        int status;
        const char* line;
    };
    const Case cases[] = {
        {NX_VIEW_STATUS_NO_VIEW, "View does not exist\n"},
        {NX_VIEW_STATUS_BAD_NAME, "Invalid character in view name\n"},
        {NX_VIEW_STATUS_NOT_ERASABLE, ":ptype 2, stype 0\n"},
    };
    for (const Case& c : cases) {
        // Forgetting the tags makes the pass create the view again for each status. View V also
        // has to go from NX below, or its name would be refused and no erase attempted.
        for (int i = 0; i < block_.num_ents; ++i)
            if (slot(i).header->entity_type == GCO_VIEW_3D) slot(i).tg_id = GCO_ID_NONE;
        ASSERT_EQ(uc6449("Top"), 0);
        uc6454("V");
        const std::string fault = "uc6400=ifail:" + std::to_string(c.status) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        const std::string text = messages([&] { create_3d_views_ug(&block_, 0); });
        nx_clear_faults();
        EXPECT_TRUE(has(text, "Error " + std::to_string(c.status) + " erasing dimension " +
                                  std::to_string(slot(pmi).tg_id) + " from view V\n"))
            << text;
        EXPECT_TRUE(has(text, c.line)) << text;
    }
}

TEST_F(Model_Views_Test, TheVisibilityPassFallsBackOnTheLayoutAndReportsAFailedErase)
{
    const int point = add_point_slot(1);
    const int v = add_3d_view("V");
    add_mask(v, 2, {point});
    ASSERT_EQ(create_3d_views_ug(&block_, 0), 0);
    // With another work view in place the pass has to change to V, and that change is the first
    // uc6449 after the injection, the one that fails.
    ASSERT_EQ(uc6449("Top"), 0);
    ASSERT_EQ(nx_inject_faults("uc6449=ifail:9@1;uc6400=ifail:5@1"), 0);
    const std::string text =
        messages([&] { EXPECT_EQ(process_ent_visibility_in_3d_views(&block_, 0), 0); });
    nx_clear_faults();
    EXPECT_TRUE(has(text, "INFO : Unable to change work view to 'V' [in "
                          "process_ent_visibility_in_3d_views], attempting alt method\n"))
        << text;
    EXPECT_TRUE(has(text, "INFO : Alt method worked, work view set to 'V'\n")) << text;
    const tag_t tag = static_cast<tag_t>(slot(point).tg_id);
    EXPECT_TRUE(has(text, "ERROR 5 erasing gco ent " + std::to_string(point) + " (tag " +
                              std::to_string(tag) + ", he_id = " + std::to_string(point) +
                              "), type 1 (2 0) from view 'V'\n"))
        << text;
    char work[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6448(work), 0);
    // The work view is V although the direct change failed, so the layout route really took
    // effect, and the failed erase did not end the pass early.
    EXPECT_STREQ(work, "V");
}

TEST_F(Model_Views_Test, ASlotThatIsNoViewIsMinusOne)
{
    const int point = add_point_slot(1);
    const int empty = add(GCO_VIEW_3D, nullptr);
    // A value the function would not produce shows that the output is reset to 0 on failure too.
    int created = 7;
    EXPECT_EQ(create(point, &created), -1);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(create(empty, &created), -1);
}

TEST_F(Model_Views_Test, ViewVisibilityTypes)
{
    struct Case {
        int type, subtype, result;
    };
    // In these cases the subtype decides only for components, where 1 passes and 0 does not, and
    // for solids, where 0 passes and 2 does not.
    const Case cases[] = {
        {UF_point_type, 0, 1},
        {UF_line_type, 7, 1},
        {7, 0, 1},
        {22, 0, 1},
        {144, 0, 1},
        {UF_gdt_type, 0, 1},
        {UF_component_type, 1, 1},
        {UF_component_type, 0, 0},
        {UF_solid_type, 0, 1},
        {UF_solid_type, 2, 0},
        {UF_view_type, 0, 0},
        {UF_drawing_type, 0, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_view_vis_type_ug(c.type, c.subtype), c.result) << c.type << "," << c.subtype;
}

} // namespace
