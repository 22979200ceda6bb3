// Erasing objects from views, view dependence by name and view-dependent edits: the refusals,
// what a view then shows or holds, the edits asked back in order, and all of it through save
// and reopen; damaged erasure and edit records refused with their line.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_test;

// The edits of every line and point of the part, with their views' names, and what each model
// view shows.
std::string describe(tag_t part)
{
    // The text is compared between two processes, so views are given by name and not by tag, as
    // tags need not agree after a reopen. Objects and views are listed in the order
    // objects_of_type returns them.
    std::string out;
    for (int type : {UF_point_type, UF_line_type})
        for (tag_t o : nx_test::objects_of_type(part, type)) {
            int count = 0;
            UF_VIEW_vde_data_p_t list = nullptr;
            UF_VIEW_ask_vde_data(o, &count, &list);
            // Written even for an object without edits, so a missing point or line also changes
            // the text.
            out += "type " + std::to_string(type) + ":";
            for (int i = 0; i < count; ++i) {
                char name[UF_OBJ_NAME_BUFSIZE] = {};
                UF_OBJ_ask_name(list[i].view_tag, name);
                out += " " + std::string(name) + " " + std::to_string(list[i].start_parameter) +
                       ".." + std::to_string(list[i].end_parameter) + " " +
                       std::to_string(list[i].color) + "/" + std::to_string(list[i].font) + "/" +
                       std::to_string(list[i].width);
            }
            // The list from UF_VIEW_ask_vde_data is the caller's to free, once per object and
            // after the last use of its entries.
            UF_free(list);
            out += "\n";
        }
    for (tag_t v : nx_test::objects_of_type(part, UF_view_type)) {
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        UF_OBJ_ask_name(v, name);
        int shown = 0;
        // Counts what the view shows; a failing status ends the loop just like NULL_TAG does.
        for (tag_t t = NULL_TAG; UF_VIEW_cycle_objects(v, NX_VIEW_CYCLE_VISIBLE, &t) == 0 && t;)
            ++shown;
        out += std::string(name) + " shows " + std::to_string(shown) + "\n";
    }
    return out;
}

// The tests change what views show with uc6400 (erase), uc6402 (make dependent) and uc6406 (edit a
// stretch). They then read the effect through cycle, for what a view holds, and edits, for what an
// object carries.
class NxViewEdits : public Nx_Test {
protected:
    tag_t model_view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        return view;
    }

    tag_t line(double length)
    {
        UF_CURVE_line_s l{{0, 0, 0}, {length, 0, 0}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    // The guard ends the loop after 100 steps, so a cycle that keeps returning tags makes the
    // comparison fail instead of hanging the test. Every step's status is checked.
    std::vector<tag_t> cycle(tag_t view, int kind)
    {
        std::vector<tag_t> seen;
        tag_t t = NULL_TAG;
        for (int guard = 0; guard < 100; ++guard) {
            EXPECT_EQ(UF_VIEW_cycle_objects(view, kind, &t), 0);
            if (t == NULL_TAG) break;
            seen.push_back(t);
        }
        return seen;
    }

    // Copies the list and frees the original, so callers can keep the result. The order is that of
    // the list, which the tests compare with the order the edits were made in.
    std::vector<UF_VIEW_vde_data_s> edits(tag_t object)
    {
        int count = -1;
        UF_VIEW_vde_data_p_t list = nullptr;
        EXPECT_EQ(UF_VIEW_ask_vde_data(object, &count, &list), 0);
        std::vector<UF_VIEW_vde_data_s> out(list, list + count);
        UF_free(list);
        return out;
    }
};

// Erases a line from one of two views, checks both views and the object's edits, then runs the
// refusals on a point that must stay without edits.
TEST_F(NxViewEdits, AnErasedObjectLeavesThatViewOnlyAndRefusalsNameTheirCause)
{
    new_part("e.prt");
    const tag_t top = model_view("TOP");
    const tag_t front = model_view("FRONT");
    const tag_t p = point(1, 2, 3);
    const tag_t l = line(10);
    // The datum axis feature serves as an object that exists but can't be erased from a view.
    Nx_Feature_Spec spec;
    spec.kind = "DATUM_AXIS";
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);

    ASSERT_EQ(uc6400("TOP", l), 0);
    ASSERT_EQ(uc6400("TOP", l), 0); // once is enough
    EXPECT_EQ(cycle(top, NX_VIEW_CYCLE_VISIBLE), std::vector<tag_t>{p});
    // The line is still shown in FRONT: an erasure counts for its own view only.
    EXPECT_EQ(cycle(front, NX_VIEW_CYCLE_VISIBLE), (std::vector<tag_t>{p, l}));
    int count = 0, clipped = 0;
    tag_t *visible = nullptr, *clip = nullptr;
    // A second way of asking for the visible objects must agree with the cycle. It hands out two
    // lists, and each is freed.
    ASSERT_EQ(UF_VIEW_ask_visible_objects(top, &count, &visible, &clipped, &clip), 0);
    EXPECT_EQ(std::vector<tag_t>(visible, visible + count), std::vector<tag_t>{p});
    UF_free(visible);
    UF_free(clip);
    const std::vector<UF_VIEW_vde_data_s> e = edits(l);
    // Two erasures from the same view leave one entry. It is reported as an edit over the whole
    // curve, 0 to 1, in the invisible font.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].view_tag, top);
    EXPECT_EQ(e[0].font, NX_FONT_INVISIBLE);
    EXPECT_EQ(e[0].start_parameter, 0);
    EXPECT_EQ(e[0].end_parameter, 1);

    // A well-formed name that no view has gives a different status from a name with a blank, an
    // asterisk or a colon. The empty name stands for the work view, and none has been set in this
    // test.
    const struct {
        const char* view;
        tag_t object;
        int status;
    } refused[] = {
        {"SIDE", p, NX_VIEW_STATUS_NO_VIEW},
        {"TO P", p, NX_VIEW_STATUS_BAD_NAME},
        {"TOP*", p, NX_VIEW_STATUS_BAD_NAME},
        {"A:B", p, NX_VIEW_STATUS_BAD_NAME},
        {"TOP", feature, NX_VIEW_STATUS_NOT_ERASABLE},
        {"TOP", front, NX_VIEW_STATUS_NOT_ERASABLE},
        {"TOP", 999999, NX_status_bad_tag},
        {"", p, NX_VIEW_STATUS_NO_VIEW}, // no work view object
        {nullptr, p, NX_status_null_argument},
    };
    for (const auto& r : refused) EXPECT_EQ(uc6400(r.view, r.object), r.status) << r.view;
    // The point was the object in most of the refused calls, so an empty list shows that they
    // recorded nothing.
    EXPECT_EQ(edits(p).size(), 0u);
}

// Uses the two special ways of naming a view, "<drawing>@0" for a sheet and the empty string for
// the work view, then makes a point depend on the sheet and reopens the part.
TEST_F(NxViewEdits, ASheetViewIsTheDrawingsAndTheWorkViewTheEmptyName)
{
    new_part("s.prt");
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHT1", &sheet), 0);
    const tag_t top = model_view("TOP");
    // This must come before the call with the empty name, which would otherwise find no work view,
    // as the test above shows.
    ASSERT_EQ(uc6449("TOP"), 0);
    const tag_t l = line(5);
    const double stretch[2] = {0.25, 0.5};
    ASSERT_EQ(uc6406("SHT1@0", l, stretch, -1, 2, NX_WIDTH_THIN), 0);
    ASSERT_EQ(uc6400("", l), 0); // the work view TOP
    EXPECT_EQ(uc6400("SHT2@0", l), NX_VIEW_STATUS_NO_VIEW);
    const std::vector<UF_VIEW_vde_data_s> e = edits(l);
    ASSERT_EQ(e.size(), 2u);
    // An edit made on the sheet view is reported with the drawing's own tag.
    EXPECT_EQ(e[0].view_tag, sheet);
    EXPECT_EQ(e[0].font, 2);
    EXPECT_EQ(e[0].width, NX_WIDTH_THIN);
    EXPECT_EQ(e[0].color, -1);
    EXPECT_EQ(e[1].view_tag, top);
    // The line was the only object so far, and it has been erased from TOP.
    EXPECT_TRUE(cycle(top, NX_VIEW_CYCLE_VISIBLE).empty());
    // On the sheet view an object depends on the drawing: drawn on the sheet, in no model view,
    // and so again after a reopen.
    const tag_t note_point = point(2, 0, 0);
    ASSERT_EQ(uc6402("SHT1@0", note_point), 0);
    // The point is not erased from TOP; it is missing because it now depends on the sheet.
    EXPECT_EQ(cycle(top, NX_VIEW_CYCLE_VISIBLE), std::vector<tag_t>{});
    int dependent = 0;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(uc6409(note_point, &dependent, name), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(name, "SHT1@0");
    // A view can't itself be made dependent on a view, so it is refused like other objects that
    // views don't show.
    EXPECT_EQ(uc6402("SHT1@0", top), NX_VIEW_STATUS_NOT_ERASABLE) << "no view depends on one";
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("s.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    tag_t reopened = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_point_type, &reopened), 0);
    ASSERT_NE(reopened, NULL_TAG);
    // The buffer still holds the name from before the save. Clearing it makes sure the comparison
    // below sees what the reopened part answers.
    name[0] = '\0';
    ASSERT_EQ(uc6409(reopened, &dependent, name), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(name, "SHT1@0");
}

// Tries uc6406 at and just beyond its limits. Only the first two rows are accepted, and the edits
// read back at the end must be those two.
TEST_F(NxViewEdits, AnEditTakesACurveAStretchInOrderAndStylesInRange)
{
    new_part("r.prt");
    model_view("TOP");
    const tag_t l = line(5);
    const tag_t p = point(0, 0, 0);
    // Comparisons with NaN are false, so a check such as from > to would let it pass; it needs a
    // row of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second row sits on several limits at once: range 0 to 1, font 11, width 13. Rows just
    // past them, such as 1.01, font 12 and width 14, are refused. Width 3 is refused too although
    // 13 is allowed, so widths don't form one unbroken range. The last row has good values but a
    // point, which is no curve.
    const struct {
        tag_t object;
        double from, to;
        int colour, font, width;
        int status;
    } cases[] = {
        {l, 0.3, 0.7, -1, 0, -1, 0},
        {l, 0, 1, 7, 11, 13, 0},
        {l, 0.7, 0.3, -1, 0, -1, NX_status_bad_value},
        {l, -0.1, 0.3, -1, 0, -1, NX_status_bad_value},
        {l, 0.3, 1.01, -1, 0, -1, NX_status_bad_value},
        {l, nan, 0.5, -1, 0, -1, NX_status_bad_value},
        {l, 0, 1, 0, 1, -1, NX_status_bad_value},
        {l, 0, 1, 217, 1, -1, NX_status_bad_value},
        {l, 0, 1, -1, 12, -1, NX_status_bad_value},
        {l, 0, 1, -1, -2, -1, NX_status_bad_value},
        {l, 0, 1, -1, 1, 3, NX_status_bad_value},
        {l, 0, 1, -1, 1, 14, NX_status_bad_value},
        {p, 0, 1, -1, 1, -1, NX_status_wrong_type},
    };
    for (const auto& c : cases) {
        const double range[2] = {c.from, c.to};
        EXPECT_EQ(uc6406("TOP", c.object, range, c.colour, c.font, c.width), c.status)
            << c.from << ".." << c.to << " " << c.colour << "/" << c.font << "/" << c.width;
    }
    EXPECT_EQ(uc6406("TOP", l, nullptr, -1, 0, -1), NX_status_null_argument);
    const std::vector<UF_VIEW_vde_data_s> e = edits(l);
    // Refused calls leave no entry behind, so the count stays at two.
    ASSERT_EQ(e.size(), 2u); // the two accepted, in order
    EXPECT_EQ(e[0].start_parameter, 0.3);
    EXPECT_EQ(e[0].end_parameter, 0.7);
    EXPECT_EQ(e[0].font, 0);
    EXPECT_EQ(e[1].color, 7);
    EXPECT_EQ(e[1].width, 13);
}

// Of two points only q is tied to TOP. The point p, tied to no view, shows in both views, while q
// shows in TOP and has left FRONT.
TEST_F(NxViewEdits, ADependentObjectIsCycledInItsViewAndShownThereOnly)
{
    new_part("d.prt");
    const tag_t top = model_view("TOP");
    const tag_t front = model_view("FRONT");
    const tag_t p = point(0, 0, 0);
    const tag_t q = point(1, 0, 0);
    ASSERT_EQ(uc6402("TOP", q), 0);
    EXPECT_EQ(cycle(top, NX_VIEW_CYCLE_DEPENDENT), std::vector<tag_t>{q});
    EXPECT_EQ(cycle(top, NX_VIEW_CYCLE_VISIBLE), (std::vector<tag_t>{p, q}));
    EXPECT_EQ(cycle(front, NX_VIEW_CYCLE_VISIBLE), std::vector<tag_t>{p});
    int dependent = 0;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(uc6409(q, &dependent, name), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(name, "TOP");
    EXPECT_EQ(uc6402("NONE", p), NX_VIEW_STATUS_NO_VIEW);
    EXPECT_EQ(uc6402("N:1", p), NX_VIEW_STATUS_BAD_NAME);
}

// The line gets an edit in TOP, an erasure in GONE and one on the sheet, in that order. Deleting
// GONE must drop the middle entry and keep the other two in order through the file.
TEST_F(NxViewEdits, ErasuresAndEditsKeepThroughSaveAndReopenInTheirOrder)
{
    new_part("k.prt");
    model_view("TOP");
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHT1", &sheet), 0);
    const tag_t l = line(5);
    const tag_t gone = model_view("GONE");
    // Both fractions are exact in binary, so the values can be compared with equality after being
    // written and read.
    const double stretch[2] = {0.125, 0.75};
    ASSERT_EQ(uc6406("TOP", l, stretch, 5, 0, 1), 0);
    ASSERT_EQ(uc6400("GONE", l), 0);
    ASSERT_EQ(uc6400("SHT1@0", l), 0);
    // Deleted before the save, so the file must not be left with an erasure that refers to a view
    // it doesn't contain.
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);

    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("k.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    tag_t top = NULL_TAG, line_tag = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &top), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_line_type, &line_tag), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing), 0);
    const std::vector<UF_VIEW_vde_data_s> e = edits(line_tag);
    ASSERT_EQ(e.size(), 2u); // the erasure from the deleted view is gone
    EXPECT_EQ(e[0].view_tag, top);
    EXPECT_EQ(e[0].start_parameter, 0.125);
    EXPECT_EQ(e[0].end_parameter, 0.75);
    EXPECT_EQ(e[0].color, 5);
    EXPECT_EQ(e[0].font, 0);
    EXPECT_EQ(e[0].width, 1);
    EXPECT_EQ(e[1].view_tag, drawing);
    EXPECT_EQ(e[1].font, NX_FONT_INVISIBLE);
    // The reopened part must recognise the saved erasure, or this call would add a third entry.
    EXPECT_EQ(uc6400("SHT1@0", line_tag), 0); // already erased there: still one erasure
    EXPECT_EQ(edits(line_tag).size(), 2u);
}

// Starts from records that load, then replaces one at a time and expects the load to fail with a
// message that has a line number and the cause.
TEST_F(NxViewEdits, DamagedErasureAndEditRecordsAreRefusedWithTheirLine)
{
    // The erasure names @4 before the drawing with id 4 appears, so references to later records
    // must be accepted. That is also why a bad reference can't be told from the records read so
    // far.
    const std::vector<std::string> good = {
        "modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
        "name of=@1 text=\"TOP\"",
        "line id=2 start=0,0,0 end=1,0,0",
        "view_edit of=@2 view=@1 range=0.3,0.7 color=-1 font=0 width=2",
        "view_erased of=@2 view=@4",
        "drawing id=4 layers=1",
        "name of=@4 text=\"SHT1\"",
        "point id=3 at=0,0,0"};
    {
        // The unchanged records are loaded first. Only if they are accepted do the refusals below
        // say anything about the replaced line.
        const std::string text = part_file("w", 5, good);
        tag_t part = NULL_TAG;
        std::string message;
        ASSERT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message), 0)
            << message;
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
    const std::string edit = "view_edit of=@2 view=@1 ";
    // The error is a fragment of the message, not its full text. Most rows replace the edit at
    // index 3. Putting the erasure there makes it appear twice, since index 4 already holds the
    // same record. The colour 4294967297 is 2^32 + 1, which would become a valid 1 if it were cut
    // to 32 bits, so the field itself must be refused.
    struct Case {
        size_t index; // the record of good replaced (its line is index + 3)
        std::string line;
        std::string error;
    } cases[] = {
        {3, edit + "range=0.7,0.3 color=-1 font=0 width=2", "in order within 0..1"},
        {3, edit + "range=-0.5,0.3 color=-1 font=0 width=2", "in order within 0..1"},
        {3, edit + "range=0.5,1.5 color=-1 font=0 width=2", "in order within 0..1"},
        {3, edit + "range=0.5 color=-1 font=0 width=2", "range"},
        {3, edit + "range=0,1 color=217 font=0 width=2", "bad colour, font or width"},
        {3, edit + "range=0,1 color=-1 font=12 width=2", "bad colour, font or width"},
        {3, edit + "range=0,1 color=-1 font=0 width=4", "bad colour, font or width"},
        {3, edit + "range=0,1 color=4294967297 font=0 width=2", "bad value of field \"color\""},
        {3, "view_edit of=@3 view=@1 range=0,1 color=-1 font=0 width=2", "@3 names no curve"},
        {3, "view_edit of=@2 view=@3 range=0,1 color=-1 font=0 width=2", "@3 names no view"},
        {3, "view_edit of=@9 view=@1 range=0,1 color=-1 font=0 width=2", "@9 names no object"},
        {3, "view_erased of=@1 view=@1", "@1 names no object a view shows"},
        {3, "view_erased of=@2 view=@4", "erased from the view twice"},
        {4, "view_erased of=@2 view=@7", "@7 names no view"},
    };
    for (const Case& c : cases) {
        // Works on a copy, so each case has exactly one line changed from the good records.
        std::vector<std::string> records = good;
        records[c.index] = c.line;
        const std::string text = part_file("w", 5, records);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << c.line;
        EXPECT_NE(message.find(": line "), std::string::npos) << message;
        EXPECT_NE(message.find(c.error), std::string::npos) << c.line << " -> " << message;
        // A refused load must hand out no part, not a partly filled one.
        EXPECT_EQ(part, NULL_TAG);
    }
}

// Loads a stored part with three edits, saves it and compares the edit records of both texts, so
// reading and writing must agree on form and order.
TEST_F(NxViewEdits, TheFuzzSeedLoadsAndIsWrittenBackWithTheSameEdits)
{
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/view_edits.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("seed.prt").c_str(), &part, &message), 0)
        << message;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_line_type, &line), 0);
    const std::vector<UF_VIEW_vde_data_s> e = edits(line);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].width, 2);
    EXPECT_EQ(e[1].font, NX_FONT_INVISIBLE);
    EXPECT_EQ(e[2].color, 7);
    ASSERT_EQ(UF_PART_save(), 0);
    // Picks out the lines that begin with view_, which takes in both edits and erasures. Searching
    // with the newline in front avoids matches inside a line. For "a\nview_erased of=@2\n" the
    // match is at 1, at moves to 2, and the 17 characters up to the next newline at 19 are kept.
    // Moving at forward also keeps the loop from finding the same match again.
    auto edit_lines = [](const std::string& t) {
        std::vector<std::string> out;
        size_t at = 0;
        while ((at = t.find("\nview_", at)) != std::string::npos) {
            ++at;
            out.push_back(t.substr(at, t.find('\n', at) - at));
        }
        return out;
    };
    EXPECT_EQ(edit_lines(quillon_test::read_all(path("seed.prt"))), edit_lines(text));
}

// The test below passes this suite's name to reopened_in_child, so the two names must be changed
// together. Both sides use the same describe function, which makes their texts comparable.
TEST(NxViewEditsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxViewEdits", describe);
}

// A reopen in the same process could be helped by state kept in memory. Here another process reads
// the saved file, and its description must equal the one taken before the save.
TEST_F(NxViewEdits, ErasuresAndEditsReopenInAnotherProcess)
{
    const tag_t part = new_part("child_edits.prt");
    model_view("TOP");
    model_view("FRONT");
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHT1", &sheet), 0);
    const tag_t l = line(5);
    const tag_t p = point(1, 1, 1);
    const double stretch[2] = {0.25, 0.5};
    ASSERT_EQ(uc6406("SHT1@0", l, stretch, 3, 0, 2), 0);
    ASSERT_EQ(uc6400("TOP", l), 0);
    ASSERT_EQ(uc6400("FRONT", p), 0);
    // Taken while the part is still open, as its tag can't be used after the close.
    const std::string expected = describe(part);
    // Guards against two descriptions that agree but say nothing. TOP has lost the line and still
    // shows the point, hence 1.
    EXPECT_NE(expected.find("TOP shows 1\n"), std::string::npos) << expected;
    // The part must be on disk before the child process is asked to open it.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxViewEditsChild", path("child_edits.prt"), path("child.txt")),
        expected);
}

} // namespace
