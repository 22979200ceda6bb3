// Erasing model entities from drawing views: hidden by the view's entity mask (only for a source
// system 0), its erased-entity bits, a look hiding them whole, or an erased face of an open
// solid; bodies, features and the edges of erased bodies; and the drafting pass over every view
// with its error count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gco/drafting/drafting_visibility.h"
#include "nx/write/views/view_erase.h"
#include "nx/write/views/visual_attributes.h"
#include "tests/nx/write/views/views_test_support.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

namespace {

using views_test::Look;

// Each test pairs a GCO slot with an NX object by storing the object's tag in the slot's tg_id,
// runs the erase, then reads the object's view-dependent edits to see what happened. V2 exists so
// that a test can show an erase stayed inside V1.
class View_Erase_Test : public views_test::Views_Test {
protected:
    void SetUp() override
    {
        // The base must run first, because it creates the part that the two views are made in.
        Views_Test::SetUp();
        v1_ = nx_view("V1");
        nx_view("V2");
        // The erase finds its NX view by this name, while the view's slot id passed to it supplies
        // the masks and the view number. A test that works in another view has to change both.
        nx_write_run.current_view_name = "V1";
    }

    // Clears the view's erased-entity bits of the ids (a mask of 64 ids).
    void erase_bits(int view, std::vector<int> ids)
    {
        // Bytes 0 to 7 hold the 64 ids and the ninth stays 0xff, so ids passed in must be below
        // 64. A set bit means visible.
        unsigned char bits[9];
        std::fill(bits, bits + 9, 0xff);
        // Bits run from the high end of each byte: id 10 falls in byte 1 under 0x80 >> 2 = 0x20,
        // which turns 0xff into 0xdf.
        for (int id : ids) bits[id / 8] &= static_cast<unsigned char>(~(0x80 >> (id % 8)));
        GCO_Attributes* mask =
            create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MASK_CODE, ATTR_KNOWN,
                              "VIEW ENT VIS BITMASK", 'i', 2, 64, bits);
        ASSERT_NE(mask, nullptr);
        // Everything attached to the view slot is dropped first, so a second call replaces the
        // earlier mask and its erased ids do not linger.
        if (slots()[view].attributes != nullptr) free_attributes(&slots()[view].attributes);
        // The slot holds the mask from here on, which is why it is not freed in this method.
        slots()[view].attributes = mask;
    }

    // Clears the type number's bit in the view's or drawing's entity mask.
    static void switch_off(uint16_t* mask, int number)
    {
        // The 16-bit words are addressed as bytes, high bit first: number 70 clears 0x80 >> 6 =
        // 0x02 in byte 8. The number must lie within the mask, as nothing checks it here.
        reinterpret_cast<unsigned char*>(mask)[number / 8] &=
            static_cast<unsigned char>(~(0x80 >> (number % 8)));
    }

    // An erase shows up as an edit in that view with font 0 over the full range 0 to 1. The
    // comparison is exact, so an edit of only part of a curve does not count.
    bool erased_in(tag_t object, tag_t view)
    {
        for (const UF_VIEW_vde_data_s& e : edits(object))
            if (e.view_tag == view && e.font == 0 && e.start_parameter == 0 && e.end_parameter == 1)
                return true;
        return false;
    }

    tag_t block_body()
    {
        return nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    }

    tag_t v1_ = NULL_TAG;
};

TEST_F(View_Erase_Test, ALookHidingTheWholeCurveInTheViewsNumberErasesIt)
{
    const int view = add_view(5, "V1");
    nx_write_environment.debug = true;
    // Only font 0 over the whole of segment 0 in view number 5 hides the curve. Ends 0.00005 short
    // still pass as whole, but an end at 0.9 does not. The other rows each change one thing: start
    // segment, end segment, font or view number.
    const struct {
        Look look;
        int blanked;
    } cases[] = {
        {{5, 0, 0, 0, 1, 0, -1}, 1},   {{5, 0, 0.00005, 0, 0.99995, 0, -1}, 1},
        {{5, 0, 0, 0, 0.9, 0, -1}, 0}, {{5, 1, 0, 0, 1, 0, -1}, 0},
        {{5, 0, 0, 1, 1, 0, -1}, 0},   {{5, 0, 0, 0, 1, 2, -1}, 0},
        {{6, 0, 0, 0, 1, 0, -1}, 0},
    };
    for (const auto& c : cases) {
        // Every case gets its own line and slot, so no look or edit carries over from the case
        // before.
        const tag_t line = nx_line(0, 10);
        const int id = add_line_slot(0, 10, line);
        add_look(id, c.look);
        // The last argument is the view's number, which looks are matched by, and not the slot id
        // that the erase below takes.
        EXPECT_EQ(is_ent_blanked_by_visattr(line, slots(), count(), id, 5), c.blanked)
            << c.look.start << ".." << c.look.end;
        // The return value is 0 whether or not the line was erased, so only the edits tell the two
        // outcomes apart.
        EXPECT_EQ(erase_ent_in_view_ug(block(), view, id, 0), 0);
        EXPECT_EQ(erased_in(line, v1_), c.blanked == 1) << c.look.start << ".." << c.look.end;
    }
    // An edge hidden by a look of its curve.
    const tag_t line = nx_line(0, 10);
    const int curve = add_line_slot(0, 10, line);
    add_look(curve, {5, 0, 0, 0, 1, 0, -1});
    const int faces[2] = {-1, -1}, vertices[2] = {-1, -1};
    // The edge has no look of its own and refers to the curve's slot, so an answer of 1 can only
    // come by way of that curve.
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, vertices));
    EXPECT_EQ(is_ent_blanked_by_visattr(line, slots(), count(), edge, 5), 1);
}

TEST_F(View_Erase_Test, AnEntityTypeSwitchedOffCountsOnlyWhileTheSourceSystemIsZero)
{
    const int view = add_view(5, "V1");
    nx_write_environment.debug = true;
    // Ids outside the block, or a view id naming no view: nothing is done.
    EXPECT_EQ(erase_ent_in_view_ug(block(), view, count() + 5, 0), 0);
    // Here the view's slot id serves as a valid entity id, leaving the view id of -1 as the only
    // bad argument.
    EXPECT_EQ(erase_ent_in_view_ug(block(), -1, view, 0), 0);
    EXPECT_EQ(erase_ent_in_view_ug(nullptr, view, view, 0), 0);
    // The points below are looked up under type number 2, so clearing this bit is enough to erase
    // them when the source system is 0.
    switch_off(static_cast<GCO_View*>(slots()[view].entity)->entity_mask, 2);
    for (int source : {0, 1}) {
        nx_write_run.gco_source_system = source;
        const tag_t p = nx_point(1, 2, 3);
        const int id = add_point(1, 2, 3);
        slots()[id].tg_id = static_cast<int>(p);
        // The view has no erased-entity bits at this moment, so the result rests on the entity
        // mask alone.
        EXPECT_EQ(erase_ent_in_view_ug(block(), view, id, 0), 0);
        EXPECT_EQ(erased_in(p, v1_), source == 0) << source;
        // The bits count either way.
        erase_bits(view, {id});
        EXPECT_EQ(erase_ent_in_view_ug(block(), view, id, 0), 0);
        // For source 0 the point was already erased by the first call. The pass with source 1 is
        // the one that proves the bits work by themselves.
        EXPECT_TRUE(erased_in(p, v1_)) << source;
        // Without this the next pass would not be certain to test the entity mask alone in its
        // first call.
        free_attributes(&slots()[view].attributes);
    }
}

TEST_F(View_Erase_Test, TheEntityMaskOfAViewOrDrawingAnswersByTypeNumber)
{
    // No NX view is attached, since the question is answered from the slot's own mask.
    const int view = add_view(5);
    const int drawing = add(GCO_DRAWING, create_drawing(GCO_MODE_DEFAULT));
    GCO_View* v = static_cast<GCO_View*>(slots()[view].entity);
    switch_off(v->entity_mask, 70);
    switch_off(static_cast<GCO_Drawing*>(slots()[drawing].entity)->entity_mask, 12);
    const int point = add_point(0, 0, 0);
    // Numbers next to the cleared bit stay visible, and numbers outside the mask, -1 and 100000,
    // answer 0 instead of failing. The last row shows that the drawing has a mask of its own: 70
    // is off in the view only.
    const struct {
        int id;
        int number;
        int answer;
    } cases[] = {
        {view, 70, 1},     {view, 69, 0},    {view, 71, 0},    {view, -1, 0},
        {view, 100000, 0}, {drawing, 12, 1}, {drawing, 70, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_ent_type_erased_in_view(slots(), c.id, c.number), c.answer)
            << c.id << " " << c.number;
    // The bit itself is still clear, so the change from 1 to 0 comes from the count alone.
    v->entity_mask_count = 70; // bit 70 lies beyond a mask of 70 bits
    EXPECT_EQ(is_ent_type_erased_in_view(slots(), view, 70), 0);
    // A slot that is neither a view nor a drawing gives -1, so a caller must not take every
    // non-zero answer as erased.
    const std::string text =
        messages([&] { EXPECT_EQ(is_ent_type_erased_in_view(slots(), point, 2), -1); });
    EXPECT_EQ(text, "Error - wrong ZID type for entity type visibility check\n");
}

TEST_F(View_Erase_Test, AnOpenSolidIsHiddenByAnErasedFaceOrSurfaceOfAnyShell)
{
    const int view = add_view(5, "V1");
    nx_write_environment.debug = true;
    // Points serve as the surfaces, because the check needs only a surface id inside the model
    // whose bit can be cleared.
    const int surface1 = add_point(0, 0, 0), surface2 = add_point(1, 0, 0);
    auto face = [&](int surface) {
        return add(GCO_FACE, create_face(GCO_FACE_FULL, -1, surface, 1, 0, 1));
    };
    const int f1 = face(surface1), f2 = face(surface2);
    // The solid's own id is never in the erased list, so a hidden body is always due to a face or
    // its surface. The last two rows put a bad id in the first shell: it is reported, and the
    // search still goes on to f2 in the second.
    const struct {
        const char* what;
        std::vector<int> erased;
        int first_face; // the first shell's face id
        bool hidden;
        const char* error;
    } cases[] = {
        {"nothing erased", {}, f1, false, nullptr},
        {"a face of the second shell", {f2}, f1, true, nullptr},
        {"a surface of the second shell", {surface2}, f1, true, nullptr},
        {"past a face id outside the model", {f2}, 999, true, "lists face 999 that is not a face"},
        {"past a face id naming a point", {f2}, surface1, true, "that is not a face"},
    };
    for (const auto& c : cases) {
        // A new body per case keeps an earlier erase from being mistaken for this one.
        const tag_t body = block_body();
        // Face ids lie in one flat list, split by the counts: with {1, 1} the first id belongs to
        // shell one and the second to shell two.
        const int nfaces[2] = {1, 1}, ids[2] = {c.first_face, f2};
        const int solid = add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 0, 2, nfaces, ids));
        slots()[solid].tg_id = static_cast<int>(body);
        erase_bits(view, c.erased);
        const std::string text =
            messages([&] { EXPECT_EQ(erase_ent_in_view_ug(block(), view, solid, 0), 0); });
        EXPECT_EQ(erased_in(body, v1_), c.hidden) << c.what;
        // Cases without an expected message do not check the text at all.
        if (c.error != nullptr) {
            EXPECT_NE(text.find(c.error), std::string::npos) << text;
        }
    }
    // A face whose surface id lies outside the model is skipped with its line.
    static_cast<GCO_Face*>(slots()[f1].entity)->surfid = -7;
    const tag_t body = block_body();
    const int nfaces[1] = {1}, ids[1] = {f1};
    const int solid = add(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 0, 1, nfaces, ids));
    slots()[solid].tg_id = static_cast<int>(body);
    // An empty list leaves every bit set, so nothing in the mask could hide this body.
    erase_bits(view, {});
    const std::string text =
        messages([&] { EXPECT_EQ(erase_ent_in_view_ug(block(), view, solid, 0), 0); });
    EXPECT_NE(text.find("Error - face " + std::to_string(f1) + " has surface -7 outside the model"),
              std::string::npos)
        << text;
    // The bad surface id alone must not hide the body, and the erase still answers 0.
    EXPECT_FALSE(erased_in(body, v1_));
}

TEST_F(View_Erase_Test, ABodyIsErasedWholeAndItsEdgesAreThenLeftAlone)
{
    const int view = add_view(5, "V1");
    const tag_t body = block_body();
    const std::vector<tag_t> edges = nx_bodies_test::edges_of(body);
    const int solid = add(GCO_POINT, nullptr); // any entity written as the body
    slots()[solid].tg_id = static_cast<int>(body);
    const int faces[2] = {-1, -1}, vertices[2] = {-1, -1};
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, -1, 0, faces, vertices));
    slots()[edge].tg_id = static_cast<int>(edges.front());
    // Both bits are cleared, so the edge would qualify for an erase of its own if its parent body
    // were not looked at.
    erase_bits(view, {solid, edge});
    // The answer is still 0 although the solid's bit is already cleared: what counts is whether
    // the body has been erased in the NX view, not what the mask says.
    EXPECT_EQ(is_parent_body_erased(slots(), edge, edges.front(), "V1"), 0);
    EXPECT_EQ(erase_ent_in_view_ug(block(), view, solid, 0), 0);
    EXPECT_TRUE(erased_in(body, v1_));
    EXPECT_EQ(is_parent_body_erased(slots(), edge, edges.front(), "V1"), 1);
    // The body was erased from V1 only, and the answer is given per view name.
    EXPECT_EQ(is_parent_body_erased(slots(), edge, edges.front(), "V2"), 0);
    // A null edge tag answers -1, distinct from both yes and no.
    EXPECT_EQ(is_parent_body_erased(slots(), edge, NULL_TAG, "V1"), -1);
    // The order matters: the body was erased first, so this call succeeds without adding an edit
    // to the edge.
    EXPECT_EQ(erase_ent_in_view_ug(block(), view, edge, 0), 0);
    EXPECT_TRUE(edits(edges.front()).empty());
}

TEST_F(View_Erase_Test, AnErasedComponentKeepsItsBodies)
{
    using nx_test::part_file;
    const std::string solid = nx_test::block_solid_record(path("block.prt"));
    ASSERT_FALSE(solid.empty());
    nx_test::write_text(path("child.prt"), part_file("child", 3, {solid, "point id=2 at=1,2,3"}));
    nx_test::write_text(path("parent.prt"),
                        part_file("parent", 3,
                                  {nx_test::component(1, path("child.prt"), "", "C1"),
                                   "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                                   "name of=@2 text=\"SIDE\""}));
    tag_t parent = NULL_TAG;
    UF_PART_load_status_t status;
    // The slot below is tied to the child's occurrence in this parent part, so the parent must be
    // open before any tag can be looked up.
    ASSERT_EQ(UF_PART_open(path("parent.prt").c_str(), &parent, &status), 0);
    UF_PART_free_load_status(&status);
    const std::vector<tag_t> children = nx_test::children_of(UF_ASSEM_ask_root_part_occ(parent));
    ASSERT_EQ(children.size(), 1u);
    tag_t side = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SIDE", &side), 0);
    // The part occurrence's body occurrence (its point's occurrence beside it).
    std::vector<tag_t> bodies;
    // The cycle starts from NULL_TAG, takes the previous occurrence to find the next, and ends
    // when NULL_TAG comes back.
    for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(children[0], NULL_TAG); o != NULL_TAG;
         o = UF_ASSEM_cycle_ents_in_part_occ(children[0], o)) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(o, &type, &subtype) == 0 && type == UF_solid_type)
            bodies.push_back(o);
    }
    // The checks below use bodies[0], so the test stops here unless exactly one body was found.
    ASSERT_EQ(bodies.size(), 1u);

    const int view = add_view(5, "SIDE");
    const int ditto = add(GCO_DITTO, nullptr);
    slots()[ditto].tg_id = static_cast<int>(children[0]);
    erase_bits(view, {ditto});
    // The fixture left V1 as the current view. The name has to follow the view slot, or the erase
    // would be aimed at the wrong NX view.
    nx_write_run.current_view_name = "SIDE";
    EXPECT_EQ(erase_ent_in_view_ug(block(), view, ditto, 0), 0);
    // The erase reports success, yet neither the body occurrence nor the component itself receives
    // an erasing edit.
    EXPECT_TRUE(edits(bodies[0]).empty());
    EXPECT_FALSE(erased_in(children[0], side));
    std::vector<tag_t> shown;
    // Asking the view for its visible objects checks the same result from the other side. The loop
    // ends on a non-zero status or a null tag.
    for (tag_t t = NULL_TAG; UF_VIEW_cycle_objects(side, NX_VIEW_CYCLE_VISIBLE, &t) == 0 && t;)
        shown.push_back(t);
    EXPECT_NE(std::find(shown.begin(), shown.end(), bodies[0]), shown.end());
    // A null component tag is accepted and answers 0.
    EXPECT_EQ(erase_component_ents_in_view_ug(NULL_TAG, "SIDE", view), 0);
}

TEST_F(View_Erase_Test, AFeatureIsErasedThroughItsBody)
{
    const int view = add_view(5, "V1");
    nx_write_environment.debug = true;
    const tag_t body = block_body();
    Nx_Feature_Spec spec;
    spec.kind = "BREP";
    spec.body = body;
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    const int id = add_point(0, 0, 0);
    // The slot holds the feature's tag, not the body's, so the erase has to find the body from the
    // feature.
    slots()[id].tg_id = static_cast<int>(feature);
    erase_bits(view, {id});
    const std::string text =
        messages([&] { EXPECT_EQ(erase_ent_in_view_ug(block(), view, id, 0), 0); });
    // The refused erases further down expect this text for a line but not for a feature, and it
    // must be absent here as well.
    EXPECT_EQ(text.find("calling uc6400"), std::string::npos) << text;
    EXPECT_TRUE(erased_in(body, v1_));
}

TEST_F(View_Erase_Test, WithDebugAnErasedObjectWithoutANameIsNamedAfterItsTag)
{
    const int view = add_view(5, "V1");
    nx_write_environment.debug = true;
    const tag_t line = nx_line(0, 10);
    const int id = add_line_slot(0, 10, line);
    erase_bits(view, {id});
    EXPECT_EQ(erase_ent_in_view_ug(block(), view, id, 0), 0);
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(UF_OBJ_ask_name(line, name), 0);
    // The tag is written in decimal, so a line with tag 123 would be named ENT123.
    EXPECT_EQ(std::string(name), "ENT" + std::to_string(line));
    EXPECT_TRUE(erased_in(line, v1_));
}

TEST_F(View_Erase_Test, AFailedTypeQueryIsReportedAndAnswered)
{
    const int view = add_view(5, "V1");
    const tag_t line = nx_line(0, 10);
    const int id = add_line_slot(0, 10, line);
    // The slot keeps the tag of the deleted line, which makes the type query fail.
    ASSERT_EQ(UF_OBJ_delete_object(line), 0);
    erase_bits(view, {id});
    int status = 0;
    const std::string text = messages([&] { status = erase_ent_in_view_ug(block(), view, id, 0); });
    EXPECT_NE(status, 0);
    // Two messages are expected, one for the failed query and one for the erase that it stopped,
    // both giving the gco id.
    EXPECT_NE(text.find("getting object type for gco entity " + std::to_string(id)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("erasing gco entity " + std::to_string(id)), std::string::npos) << text;
    // The failure also marks the whole run as failed, besides being returned.
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(View_Erase_Test, TheDraftingPassErasesInEveryViewAndCountsEachFailedView)
{
    const int first = add_view(5, "V1");
    // This view gets no erased-entity bits, so the text has to stay visible in V2.
    add_view(6, "V2");
    const tag_t note = nx_line(0, 10); // the NX object a text was written as
    const int text = add(GCO_TEXT, nullptr);
    slots()[text].tg_id = static_cast<int>(note);
    erase_bits(first, {text});
    // A dimension that was not written: its look cannot be applied in either view.
    add(GCO_DIMENSION2, nullptr);
    nx_write_run.error_count = 0;
    // The budget is well above the two failures expected, so it cannot cut this first pass short.
    nx_write_settings.max_nerr = 10;
    nx_write_environment.debug = true;
    // The answer is 1 while two errors are counted, so it signals failure and is not the number of
    // errors.
    EXPECT_EQ(erase_drafting_in_views_ug(0, count(), block()), 1);
    EXPECT_TRUE(erased_in(note, v1_));
    EXPECT_EQ(edits(note).size(), 1u) << "not erased from V2";
    EXPECT_EQ(nx_write_run.error_count, 2) << "both failed views counted, the last one too";
    // The pass sets the current view name itself as it goes, so it ends on the last view.
    EXPECT_EQ(nx_write_run.current_view_name, "V2");
    // A spent budget stops the pass at the next gco id.
    nx_write_run.error_count = 0;
    // The failure in V1 uses up a budget of one, so V2 is never reached: the name stays at V1 and
    // the count at 1.
    nx_write_settings.max_nerr = 1;
    // Clearing the name ensures that the V1 found afterwards was set by this pass.
    nx_write_run.current_view_name.clear();
    erase_drafting_in_views_ug(0, count(), block());
    EXPECT_EQ(nx_write_run.current_view_name, "V1");
    EXPECT_EQ(nx_write_run.error_count, 1);
}

TEST_F(View_Erase_Test, AnEraseNXRefusesIsReportedWithItsStatus)
{
    const int view = add_view(5, "V1");
    Nx_Feature_Spec spec;
    spec.kind = "DATUM_AXIS"; // a feature without a body
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    const tag_t line = nx_line(0, 10);
    // The first case fails because of the view and the second because of the object. Only the line
    // is expected to produce the uc6400 message.
    const struct {
        const char* what;
        const char* view;
        tag_t object;
        int status;
        bool uc6400_line;
    } cases[] = {
        {"no such view", "NONE", line, NX_VIEW_STATUS_NO_VIEW, true},
        {"a feature without a body", "V1", feature, NX_VIEW_STATUS_NOT_ERASABLE, false},
    };
    for (const auto& c : cases) {
        const int id = add_point(0, 0, 0);
        slots()[id].tg_id = static_cast<int>(c.object);
        erase_bits(view, {id});
        // The slot still stands for V1, but the NX view is found by name, so NONE brings out the
        // missing-view status.
        nx_write_run.current_view_name = c.view;
        int status = 0;
        const std::string text =
            messages([&] { status = erase_ent_in_view_ug(block(), view, id, 0); });
        EXPECT_EQ(status, c.status) << c.what;
        // Comparing the search result with the flag tests for the message in one case and for its
        // absence in the other.
        EXPECT_EQ(text.find("calling uc6400 for UG ent") != std::string::npos, c.uc6400_line)
            << c.what << ": " << text;
        EXPECT_NE(text.find("Error " + std::to_string(c.status) + " erasing gco entity " +
                            std::to_string(id) + ", "),
                  std::string::npos)
            << c.what << ": " << text;
        // The message names the view by its slot id, not by its NX name or number.
        EXPECT_NE(text.find(" from view " + std::to_string(view) + "\n"), std::string::npos)
            << text;
    }
}

} // namespace
