// Labels and GD&T symbols from finished rows: which object a text becomes and where its leader
// ends, the datum association (object, member view by name, drawing position) and each of its
// failures, drawing offsets, view independence of model texts, and the text-above-leader
// preference from the frame and the last leader.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "nx/write/frames/labels.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using quillon_test::add_graphics;
using quillon_test::add_symbol;
using quillon_test::line_of;
using writer_test::has;

// Both drawing slots made by sheet() get this number, and label() writes it into the realm id of
// each record, so a text is filed under the sheet it is drawn on.
constexpr int SHEET_NUMBER = 3;
// Expected NX coordinates below are the record's coordinates less this corner: the text at (60,
// 45) must come back at (50, 25).
constexpr double CORNER_X = 10, CORNER_Y = 20; // the drawing offset
// Ties a datum to its view: view() stores it as the view's number and datum() as the picture. The
// tests use 55 for a picture that no view slot has.
constexpr int FRONT_PICTURE = 7;
// A quarter turn in radians, cut to six decimals, so it lies slightly below the exact value.
constexpr double VERTICAL = 1.570796;

// Cleared before and after each test, so that neither the shell nor an earlier test decides how a
// label is written. A variable that a new test sets for this writer belongs in this list too.
const char* const own_variables[] = {"KWL_ATTACH_LABEL_TO_DWG_POS", "KW_TEXT_LEADER", "KWL_DEBUG"};

GCO_Dim2_Graphics* leader(double x0, double y0, double x1, double y1)
{
    return line_of(x0, y0, x1, y1, DIM2_ROLE_LEADER);
}

GCO_Dim2_Graphics* frame(double x0, double y0, double x1, double y1)
{
    return line_of(x0, y0, x1, y1, DIM2_ROLE_FRAME);
}

// The role is overwritten after arc_of has built the entry, so the arc counts as part of the
// frame. The test that uses it depends only on its centre, (cx, cy).
GCO_Dim2_Graphics* frame_arc(double cx, double cy)
{
    GCO_Dim2_Graphics* g = quillon_test::arc_of(cx, cy, 2, 0, 3);
    g->type = DIM2_ROLE_FRAME;
    return g;
}

// An entry with the frame role whose geometry is neither line nor arc. dim_conic is set to 0, so
// there is only the role and the kind to go by.
GCO_Dim2_Graphics* frame_conic()
{
    GCO_Dim2_Graphics* g = quillon_test::graphics_of(DIM2_GEOM_CONIC, DIM2_ROLE_FRAME);
    g->dim_graphics.dim_conic = 0;
    return g;
}

// Reads the label back from NX as soon as it is constructed. A failed read shows only in status
// and leaves data as it was default constructed, so check status before trusting a default-looking
// value.
struct Label_Read {
    int status = -1;
    Nx_Label_Data data;
    explicit Label_Read(tag_t tag) { status = nx_ask_label(tag, &data); }
};

class Labels_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        // The variables go before the base set-up runs, so nothing it does can see a value left in
        // the process.
        for (const char* v : own_variables) unsetenv(v);
        Writer_Test::SetUp();
        std::strcpy(rows_[0], "<&70><+>A<+><&90>");
    }
    void TearDown() override
    {
        // Faults are dropped first, so that one still pending cannot hit an NX call made by the
        // base tear-down. The environment is read again last because the settings are a copy:
        // unsetting a variable alone would leave its old value in force.
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : own_variables) unsetenv(v);
        read_nx_write_environment();
    }

    // The drawing slot "sheet_1" (lower left corner at CORNER) and its NX drawing "SHEET_1",
    // open as the dimension writer opens it; with_nx false: a slot "sheet_2" NX has no drawing of.
    int sheet(bool with_nx = true)
    {
        const int id =
            add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, with_nx ? "sheet_1" : "sheet_2",
                                            SHEET_NUMBER, 1.0, CORNER_X, CORNER_Y, 430.0, 302.0,
                                            1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
        // Returns before sheet_ is touched, so sheet_ goes on naming the sheet that NX does have,
        // and the new slot gets no NX tag here.
        if (!with_nx) return id;
        sheet_ = id;
        tag_t drawing = NULL_TAG;
        EXPECT_EQ(nx_create_drawing("SHEET_1", &drawing), 0);
        EXPECT_EQ(UF_DRAW_open_drawing(drawing), 0);
        // The slot keeps the NX tag as a signed 32-bit number; tag_of() and view() cast it back to
        // tag_t.
        slot(sheet_).tg_id = static_cast<int32_t>(drawing);
        return sheet_;
    }

    // A neutral view of the picture number; NX's member view of it is named as the views
    // writer names it ("<NAME>_D@n").
    int view(const char* name, int number, const char* nx_name = "FRONT_D")
    {
        GCO_View* v = create_view(GCO_MODE_DEFAULT);
        // The record owns its name as a malloc block, so the one from create_view is freed and
        // replaced by a strdup copy. A null name leaves the view nameless.
        std::free(v->name);
        v->name = name != nullptr ? strdup(name) : nullptr;
        v->number = number;
        const int id = add(GCO_VIEW, v);
        Nx_Model_View_Spec spec;
        spec.name = nx_name;
        tag_t model_view = NULL_TAG, member = NULL_TAG;
        // NX needs a model view before a member view can be imported from it onto the drawing. The
        // import goes to the drawing of sheet_, so sheet() must have been called before view().
        // With the default name the member becomes "FRONT_D@1", which is what the record name
        // "Front" has to be matched with.
        EXPECT_EQ(nx_create_model_view(&spec, &model_view), 0);
        UF_DRAW_view_info_t info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double reference[2] = {100, 100};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(static_cast<tag_t>(slot(sheet_).tg_id), model_view,
                                              reference, &info, &member),
                  0);
        return id;
    }

    // A point slot in the realm, written to NX (its tg_id) unless asked not to.
    int datum_point(char realm = GCO_REALM_DRAWING, bool written = true)
    {
        const int id = add(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 0.0));
        // The realm matters when the datum's view is not found: a drawing point can still be tied
        // without a view, while a model point is reported as an error.
        slot(id).header->realm = realm;
        // Without a tag from NX the slot exists but offers nothing to attach to, which is reported
        // like a missing slot.
        if (!written) return id;
        const double at[3] = {1, 2, 0};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return id;
    }

    // A drawing text dimension2 with one text at the angle (none: no text), no graphics yet.
    int label(double base_angle = 0, bool with_text = true)
    {
        // The record starts non-associative and without datums; datum() switches association on.
        // Tests of model texts change the realm afterwards or pass drawing -1 to create().
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_TEXT;
        d->associative = DRAFT_NO;
        // The text block carries the base angle, so a record without one gives the
        // text-above-leader choice no angle to work from.
        if (with_text) {
            Gco_char_block2* b = quillon_test::add_block(d, 60, 45, 0);
            b->params.base_angle = base_angle;
            quillon_test::add_subtext(b, {'A'});
        }
        const int id = add(GCO_DIMENSION2, d);
        slot(id).header->realm = GCO_REALM_DRAWING;
        slot(id).header->realm_id = SHEET_NUMBER;
        return id;
    }
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    // The datum is named by its he_id, not by its slot index, and the picture is compared with
    // view numbers. Adding a datum also makes the record associative, so a test that wants a
    // non-associative text with datums must reset the flag after this call.
    void datum(int id, int he_id, int picture)
    {
        GCO_Dimension2* d = record(id);
        d->associative = DRAFT_YES;
        GCO_Dim2_Datum* datum = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        *datum = GCO_Dim2_Datum{he_id, picture, 0, 0};
        // Grows the pointer array by one; realloc of a null array simply allocates, so the first
        // datum needs no case of its own.
        d->datum = static_cast<GCO_Dim2_Datum**>(
            std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
        d->datum[d->ndatum++] = datum;
    }

    // create_label_ug of the label at (60, 45, 0), offset CORNER, on the sheet (drawing -1: a
    // model text, no offset); its result, the tag in tag_.
    int create(int id, int drawing)
    {
        const bool on_sheet = drawing >= 0;
        return create_label_ug(slots(), block_.num_ents, id, rows_, 1, 60, 45, 0,
                               on_sheet ? CORNER_X : 0, on_sheet ? CORNER_Y : 0, drawing, &tag_);
    }
    // The same with its messages.
    std::string created(int id, int drawing, int* result)
    {
        return messages([&] { *result = create(id, drawing); });
    }

    // An associative drawing label tied to a written drawing point in view "Front", NX's
    // member view FRONT_D@1; its slot.
    int tied_label()
    {
        sheet();
        view("Front", FRONT_PICTURE);
        const int point = datum_point();
        const int id = label();
        datum(id, slot(point).he_id, FRONT_PICTURE);
        return id;
    }
    tag_t tag_of(int id) { return static_cast<tag_t>(slot(id).tg_id); }

    char rows_[2][TEXT_ROW_SIZE] = {};
    int sheet_ = -1;
    tag_t tag_ = NULL_TAG;
};

// ---- which object and where the leader ends

TEST_F(Labels_Test, TheGraphicsDecideTheObjectAndTheLeaderEndOnTheSheet)
{
    // Without a terminator symbol only the first graphics entry is tried for the leader end. If
    // that is a frame line while a leader follows, the end falls back to the text position and a
    // warning is logged. A symbol takes precedence over the lines and avoids the warning. Whether
    // the object is a label or a GD&T symbol depends on there being a leader anywhere in the list,
    // not on its place.
    struct Case {
        const char* what;
        std::vector<GCO_Dim2_Graphics*> graphics;
        bool symbol; // a terminator symbol at (5, 6)
        int subtype;
        double end_x, end_y; // before the offset
        bool warned;
    } cases[] = {
        {"a framed text without leader",
         {frame(50, 40, 70, 40)},
         false,
         UF_draft_gdt_subtype,
         60,
         45,
         false},
        {"a text without graphics", {}, false, UF_draft_gdt_subtype, 60, 45, false},
        // (60, 45) lies 75 from (0, 0) and 11.2 from (50, 40): the far end.
        {"a leader whose end is farther",
         {leader(50, 40, 0, 0)},
         false,
         UF_draft_label_subtype,
         0,
         0,
         false},
        {"a leader whose start is farther",
         {leader(0, 0, 50, 40)},
         false,
         UF_draft_label_subtype,
         0,
         0,
         false},
        // Both ends 5 away: the end.
        {"a leader whose ends are as far",
         {leader(55, 45, 65, 45)},
         false,
         UF_draft_label_subtype,
         65,
         45,
         false},
        {"a frame line before the leader",
         {frame(50, 40, 70, 40), leader(0, 0, 50, 40)},
         false,
         UF_draft_label_subtype,
         60,
         45,
         true},
        {"a terminator symbol",
         {frame(50, 40, 70, 40), leader(0, 0, 50, 40)},
         true,
         UF_draft_label_subtype,
         5,
         6,
         false},
    };
    sheet();
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int id = label();
        // The entries pass to the record here, so the pointers of a case may be added to one
        // record only.
        for (GCO_Dim2_Graphics* g : k.graphics) add_graphics(record(id), g);
        if (k.symbol) add_symbol(record(id), 1, 0, 5, 6);
        int result = -1;
        const std::string log = created(id, sheet_, &result);
        ASSERT_EQ(result, 0) << log;
        // Compared for equality, so a warning in a case that should have none fails as well.
        EXPECT_EQ(has(log, "Warning - leader graphics type (4) unsupported\n"), k.warned) << log;
        const Label_Read read(tag_);
        ASSERT_EQ(read.status, 0);
        EXPECT_EQ(read.data.subtype, k.subtype);
        EXPECT_EQ(read.data.origin[0], 50); // 60 - 10
        EXPECT_EQ(read.data.origin[1], 25); // 45 - 20
        // The leader end is shifted by the same corner as the origin. For the symbol at (5, 6) NX
        // must hold 5 - 10 = -5 and 6 - 20 = -14.
        EXPECT_EQ(read.data.model_position[0], k.end_x - CORNER_X);
        EXPECT_EQ(read.data.model_position[1], k.end_y - CORNER_Y);
        EXPECT_EQ(read.data.model_position[2], 0);
        EXPECT_EQ(read.data.attach_type, NX_LEADER_ATTACH_POSITION);
        EXPECT_EQ(read.data.rows, std::vector<std::string>{"<&70><+>A<+><&90>"});
        if (k.subtype == UF_draft_gdt_subtype) {
            EXPECT_EQ(read.data.leader_type, NX_GDT_SYMBOL_LEADER_PLAIN);
            EXPECT_EQ(read.data.frame_corner, NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT);
        }
        // A drawing text stays on its sheet, dependent on its sheet view.
        int dependent = 0;
        char on[UF_OBJ_NAME_BUFSIZE] = "";
        // Only the view name is compared: "SHEET_1@0" is the sheet's own view, not one of the
        // member views placed on it.
        ASSERT_EQ(uc6409(tag_, &dependent, on), 0);
        EXPECT_STREQ(on, "SHEET_1@0");
    }
    // A warning about the leader graphics does not count as a failed write.
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Labels_Test, AModelTextIsMadeIndependentOfViewsAndKeepsItsOrigin)
{
    const int id = label();
    add_graphics(record(id), leader(0, 0, 50, 40));
    // The realm is changed to match drawing -1, for which create() passes a zero offset. The
    // origin therefore stays at 60 instead of 50.
    slot(id).header->realm = GCO_REALM_MODEL;
    ASSERT_EQ(create(id, -1), 0);
    // Starts at 1, so the 0 expected below can only come from the call.
    int dependent = 1;
    char on[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6409(tag_, &dependent, on), 0);
    EXPECT_EQ(dependent, 0);
    const Label_Read read(tag_);
    EXPECT_EQ(read.data.origin[0], 60);
    EXPECT_EQ(read.data.model_position[0], 0);
}

// ---- the datum association

TEST_F(Labels_Test, ALeaderIsTiedToTheDatumInItsViewAtAnUnshiftedPoint)
{
    // The association point and the leader end are found separately. In the second case the
    // association skips the frame line and takes the start of the first leader, (30, 35), while
    // the leader end sees a frame entry first and falls back to the text, (60, 45) less the
    // corner, or (50, 25). A change to one search must not be carried over to the other.
    struct Case {
        const char* what;
        std::vector<GCO_Dim2_Graphics*> graphics;
        bool symbol;
        int attach;
        double x, y;         // the association point
        double end_x, end_y; // the leader end NX gets
    } cases[] = {
        {"the terminator symbol",
         {leader(30, 35, 0, 0)},
         true,
         NX_LEADER_ATTACH_OBJECT,
         5,
         6,
         -5,
         -14},
        {"the first leader line's start",
         {frame(50, 40, 70, 40), leader(30, 35, 0, 0), leader(80, 90, 0, 0)},
         false,
         NX_LEADER_ATTACH_OBJECT,
         30,
         35,
         50,
         25},
        {"no leader: the label origin, at a position",
         {frame(50, 40, 70, 40)},
         false,
         NX_LEADER_ATTACH_POSITION,
         60,
         45,
         50,
         25},
    };
    // The sheet comes first because view() imports into its drawing. All cases share one view and
    // one point, and only the label is new each time.
    sheet();
    view("Front", FRONT_PICTURE);
    const int point = datum_point();
    tag_t member = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("FRONT_D@1", &member), 0);
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int id = label();
        datum(id, slot(point).he_id, FRONT_PICTURE);
        for (GCO_Dim2_Graphics* g : k.graphics) add_graphics(record(id), g);
        if (k.symbol) add_symbol(record(id), 1, 0, 5, 6);
        int result = -1;
        const std::string log = created(id, sheet_, &result);
        ASSERT_EQ(result, 0) << log;
        EXPECT_FALSE(has(log, "Error")) << log;
        const Label_Read read(tag_);
        ASSERT_EQ(read.status, 0);
        const UF_DRF_object_s& a = read.data.association;
        EXPECT_EQ(read.data.attach_type, k.attach);
        // Object and view are filled in even in the case without a leader, where the attach type
        // is a position. The attach type alone tells whether the leader is tied.
        EXPECT_EQ(a.object_tag, tag_of(point));
        EXPECT_EQ(a.object_view_tag, member);
        EXPECT_EQ(a.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
        EXPECT_EQ(a.object_assoc_modifier, 0);
        // The association point as the drawing has it; the origin and leader end less the offset.
        EXPECT_EQ(a.assoc_dwg_pos[0], k.x);
        EXPECT_EQ(a.assoc_dwg_pos[1], k.y);
        EXPECT_EQ(read.data.model_position[0], k.end_x);
        EXPECT_EQ(read.data.model_position[1], k.end_y);
        EXPECT_EQ(read.data.origin[0], 50);
        EXPECT_EQ(read.data.origin[1], 25);
    }
}

TEST_F(Labels_Test, DatumsOfANonAssociativeTextAreNotLookedAt)
{
    const int id = tied_label();
    add_graphics(record(id), leader(30, 35, 0, 0));
    // The datum stays in the record and only the flag is cleared, which shows that the flag and
    // not the datum count is tested.
    record(id)->associative = DRAFT_NO;
    int result = -1;
    const std::string log = created(id, sheet_, &result);
    ASSERT_EQ(result, 0);
    EXPECT_FALSE(has(log, "Error")) << log;
    const Label_Read read(tag_);
    EXPECT_EQ(read.data.attach_type, NX_LEADER_ATTACH_POSITION);
    EXPECT_EQ(read.data.association.object_tag, NULL_TAG);
    EXPECT_EQ(read.data.association.object_assoc_type, 0);
}

TEST_F(Labels_Test, ADrawingPositionOptionLeavesTheLeaderAtItsPositionOnlyWithQex)
{
    const int id = tied_label();
    add_graphics(record(id), leader(30, 35, 0, 0));
    // The variable is in force for both creates. The first must ignore it because qex is still
    // off, so the change of attach type in the second comes from qex alone.
    set_env("KWL_ATTACH_LABEL_TO_DWG_POS", "1");
    ASSERT_EQ(create(id, sheet_), 0);
    EXPECT_EQ(Label_Read(tag_).data.attach_type, NX_LEADER_ATTACH_OBJECT);
    nx_write_settings.qex = 1;
    ASSERT_EQ(create(id, sheet_), 0);
    const Label_Read read(tag_);
    EXPECT_EQ(read.data.attach_type, NX_LEADER_ATTACH_POSITION);
    EXPECT_EQ(read.data.association.assoc_dwg_pos[0], 30); // still filled
}

TEST_F(Labels_Test, DatumProblemsAreReportedAndLeaveTheLabelAtAPosition)
{
    struct Case {
        const char* what;
        const char* error;
    } cases[] = {
        {"no datum slot", "Error - Cannot find datum object for UG label %d\n"},
        {"a datum never written", "Error - Cannot find datum object for UG label %d\n"},
        {"a model datum without its view", "Error - Cannot find datum view for UG label %d\n"},
        {"a view of another name", "Error - in finding view name for label %d\n"},
        {"a view without a name", "Error - in finding view name for label %d\n"},
    };
    sheet();
    view("Front", FRONT_PICTURE);
    // These two views are records only, with no member view in NX. "Side" therefore has a name
    // that matches nothing on the sheet, and the other has no name to search for.
    const int other = add(GCO_VIEW, create_view(GCO_MODE_DEFAULT));
    static_cast<GCO_View*>(slot(other).entity)->number = 8;
    std::free(static_cast<GCO_View*>(slot(other).entity)->name);
    static_cast<GCO_View*>(slot(other).entity)->name = strdup("Side");
    const int nameless = add(GCO_VIEW, create_view(GCO_MODE_DEFAULT));
    static_cast<GCO_View*>(slot(nameless).entity)->number = 9;
    std::free(static_cast<GCO_View*>(slot(nameless).entity)->name);
    static_cast<GCO_View*>(slot(nameless).entity)->name = nullptr;
    const int written = datum_point(), unwritten = datum_point(GCO_REALM_DRAWING, false);
    const int model = datum_point(GCO_REALM_MODEL);
    // Runs parallel to cases and pictures by index, so a new case needs an entry in all three. 999
    // is meant as an he_id that no slot has.
    const int he_ids[] = {999, slot(unwritten).he_id, slot(model).he_id, slot(written).he_id,
                          slot(written).he_id};
    // 55 matches no view slot, 8 is "Side" and 9 is the nameless view. The first two cases use the
    // good picture, so that only the datum object can be at fault.
    const int pictures[] = {FRONT_PICTURE, FRONT_PICTURE, 55, 8, 9};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int id = label();
        add_graphics(record(id), leader(30, 35, 0, 0));
        datum(id, he_ids[i], pictures[i]);
        int result = -1;
        const std::string log = created(id, sheet_, &result);
        ASSERT_EQ(result, 0) << log;
        char expected[128];
        std::snprintf(expected, sizeof expected, cases[i].error, id);
        EXPECT_TRUE(has(log, expected)) << log;
        ASSERT_NE(tag_, NULL_TAG);
        // The label is still made after each of these errors and merely loses its tie to the
        // object. The write status checked after the loop stays 0 for the same reason.
        EXPECT_EQ(Label_Read(tag_).data.attach_type, NX_LEADER_ATTACH_POSITION);
    }
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Labels_Test, ADrawingDatumWithoutItsViewNeedsTheSheetViewOfItsDrawing)
{
    // NX has the drawing: the leader is tied to the object, with no view.
    sheet();
    const int point = datum_point();
    int id = label();
    add_graphics(record(id), leader(30, 35, 0, 0));
    // No view has picture 55, so the drawing point has to fall back on the sheet view of its
    // drawing.
    datum(id, slot(point).he_id, 55);
    ASSERT_EQ(create(id, sheet_), 0);
    Label_Read read(tag_);
    EXPECT_EQ(read.data.attach_type, NX_LEADER_ATTACH_OBJECT);
    EXPECT_EQ(read.data.association.object_tag, tag_of(point));
    EXPECT_EQ(read.data.association.object_view_tag, NULL_TAG);
    // NX lacks it (and a drawing slot out of the block has none): -1 before any label.
    const int missing = sheet(false);
    // Counts the drafting objects in the part. The cycle starts from NULL_TAG and has reached its
    // end when NX hands NULL_TAG back.
    const int nx_objects_before = [&] {
        int n = 0;
        for (tag_t o = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG;)
            ++n;
        return n;
    }();
    // The first index is a slot whose drawing NX does not have, the second lies beyond the block,
    // and both must end in the same failed name lookup.
    for (int drawing : {missing, 1000}) {
        SCOPED_TRACE(drawing);
        id = label();
        datum(id, slot(point).he_id, 55);
        // Reset for each drawing, otherwise the failure of the first pass would satisfy the check
        // in the second.
        run_status.write_status = 0;
        int result = 0;
        const std::string log = created(id, drawing, &result);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(tag_, NULL_TAG);
        EXPECT_TRUE(has(log, "calling UF_VIEW_ask_tag_of_view_name")) << log;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
    int n = 0;
    for (tag_t o = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG;)
        ++n;
    // An unchanged count shows that the lookup fails before anything is created, so no stray label
    // is left in the part.
    EXPECT_EQ(n, nx_objects_before);
}

TEST_F(Labels_Test, AFailingViewListIsAnEmptyOne)
{
    const int id = tied_label();
    add_graphics(record(id), leader(30, 35, 0, 0));
    // With no list there is no name to match, so two messages are expected: one for the failed
    // call and one for the view not found. The label is made all the same, at a position.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_views=ifail:947004@1"), 0);
    int result = -1;
    const std::string log = created(id, sheet_, &result);
    ASSERT_EQ(result, 0) << log;
    char expected[96];
    std::snprintf(expected, sizeof expected,
                  "<ERROR> - Unable to get views for drawing tg_id = %d\n", slot(sheet_).tg_id);
    EXPECT_TRUE(has(log, expected)) << log;
    std::snprintf(expected, sizeof expected, "Error - in finding view name for label %d\n", id);
    EXPECT_TRUE(has(log, expected)) << log;
    EXPECT_EQ(Label_Read(tag_).data.attach_type, NX_LEADER_ATTACH_POSITION);
    // A view whose name cannot be read ends the search the same way.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_name=ifail:947004@1"), 0);
    EXPECT_TRUE(has(created(id, sheet_, &result), "Error - in finding view name for label"));
    EXPECT_EQ(result, 0);
}

// ---- NX failures

TEST_F(Labels_Test, ARefusedCreateOrViewDependencyFailsTheWrite)
{
    // Drawing 0 only stands for "on the sheet"; the loop passes sheet_ in its place. The view
    // dependency is removed after the label exists, so in the last case the tag is handed back
    // although the result is -1.
    struct Case {
        const char* fault;
        int drawing; // -1: a model text
        bool kept;   // the tag made
        const char* error;
    } cases[] = {
        {"UF_DRF_create_label=ifail:947004@1", 0, false, "Error : Failure creating ZID Text \n"},
        {"UF_DRF_create_gdt_symbol=ifail:947004@1", 0, false,
         "Error : Failure creating ZID Text \n"},
        {"uc6401=ifail:947004@1", -1, true, "Error 947004 removing view dependency from UG entity"},
    };
    sheet();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fault);
        const int id = label();
        // Without a leader the record becomes a GD&T symbol, the only way to reach that create
        // call. The other faults need a label.
        if (!has(k.fault, "gdt")) add_graphics(record(id), leader(30, 35, 0, 0));
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(k.fault), 0);
        int result = 0;
        const std::string log = created(id, k.drawing < 0 ? -1 : sheet_, &result);
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(has(log, k.error)) << log;
        EXPECT_EQ(tag_ != NULL_TAG, k.kept);
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
    // A slot that holds no dimension2.
    tag_ = 7;
    EXPECT_EQ(create(sheet_, sheet_), -1);
    EXPECT_EQ(tag_, NULL_TAG);
    // The failing call must also cope with a null tag pointer.
    EXPECT_EQ(create_label_ug(slots(), block_.num_ents, 0, rows_, 1, 0, 0, 0, 0, 0, -1, nullptr),
              -1);
}

// ---- the text-above-leader preference and the traces

TEST_F(Labels_Test, TheTextAboveLeaderFollowsTheFrameCentreAndTheLastLeader)
{
    // At angle 0 the y of the frame centre is compared with the y of the last leader's end:
    // greater gives 3, equal or less gives 7. The line from (20, 10) to (40, 10) has its centre at
    // y 10, so an end at 5 gives 3 and one at 15 gives 7. At 90 degrees x is compared instead, and
    // both of those cases would give the opposite value if y were used. Among several frame
    // entries the last line or arc sets the centre.
    struct Case {
        const char* what;
        double angle;
        std::vector<GCO_Dim2_Graphics*> graphics;
        int value; // -1: nothing set
    } cases[] = {
        {"frame above the leader end", 0, {leader(0, 0, 10, 5), frame(20, 10, 40, 10)}, 3},
        {"frame below the leader end", 0, {leader(0, 0, 10, 15), frame(20, 10, 40, 10)}, 7},
        {"frame level with it", 0, {leader(0, 0, 10, 10), frame(20, 10, 40, 10)}, 7},
        {"text at 90 degrees: x", VERTICAL, {leader(0, 0, 10, 50), frame(30, 0, 30, 20)}, 3},
        {"text at 90 degrees, frame left",
         VERTICAL,
         {leader(0, 0, 40, 0), frame(30, 0, 30, 20)},
         7},
        {"a frame arc's centre", 0, {leader(0, 0, 10, 5), frame(20, 1, 40, 1), frame_arc(0, 9)}, 3},
        {"the later frame line", 0, {leader(0, 0, 10, 5), frame_arc(0, 9), frame(20, 1, 40, 1)}, 7},
        // Two leaders: the second's end (place 1 + 1 = 2 leaders).
        {"the last of two leaders",
         0,
         {leader(0, 0, 10, 50), leader(0, 0, 10, 5), frame(20, 10, 40, 10)},
         3},
        {"text at another angle", 0.5, {leader(0, 0, 10, 5), frame(20, 10, 40, 10)}, -1},
        {"no frame", 0, {leader(0, 0, 10, 5)}, -1},
        {"no leader", 0, {frame(20, 10, 40, 10)}, -1},
        {"no graphics", 0, {}, -1},
        {"no text", -1, {leader(0, 0, 10, 5), frame(20, 10, 40, 10)}, -1},
        // A frame entry that is neither line nor arc leaves the centre where it was.
        {"a frame conic", 0, {leader(0, 0, 10, 5), frame(20, 10, 40, 10), frame_conic()}, 3},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A negative angle is no angle at all: it marks the case whose record gets no text.
        const int id = label(k.angle, k.angle >= 0);
        for (GCO_Dim2_Graphics* g : k.graphics) add_graphics(record(id), g);
        // 9 is neither of the two values the choice can give, so finding it afterwards proves that
        // nothing was set.
        ASSERT_EQ(UF_DRF_set_text_above_leader(9), 0);
        // Having nothing to decide is not an error: the result is 0 in the cases that set no value
        // too, and for a null record after the loop.
        EXPECT_EQ(set_text_above_leader_ug(record(id)), 0);
        int value = 0;
        ASSERT_EQ(UF_DRF_ask_text_above_leader(&value), 0);
        EXPECT_EQ(value, k.value < 0 ? 9 : k.value);
    }
    EXPECT_EQ(set_text_above_leader_ug(nullptr), 0);
}

TEST_F(Labels_Test, QexGivesTheTextLeaderValueAndTheLabelTakesWhatIsSet)
{
    const int id = label();
    add_graphics(record(id), leader(0, 0, 10, 5));
    add_graphics(record(id), frame(20, 10, 40, 10));
    set_env("KW_TEXT_LEADER", "5x");
    // Without qex the value is not read, and a label is made with the default.
    ASSERT_EQ(UF_DRF_set_text_above_leader(9), 0);
    ASSERT_EQ(create(id, -1), 0);
    // The 9 set just before must not reach the label: without qex the create ignores the
    // preference in force.
    EXPECT_EQ(Label_Read(tag_).data.text_above_leader, LABEL_TEXT_LEADER_DEFAULT);
    nx_write_settings.qex = 1;
    // With the variable set the record is not needed, so a null one still changes the preference.
    EXPECT_EQ(set_text_above_leader_ug(nullptr), 0);
    int value = 0;
    ASSERT_EQ(UF_DRF_ask_text_above_leader(&value), 0);
    EXPECT_EQ(value, 5); // atoi
    ASSERT_EQ(create(id, -1), 0);
    EXPECT_EQ(Label_Read(tag_).data.text_above_leader, 5);
    // With qex and no value: the frame decides.
    unsetenv("KW_TEXT_LEADER");
    // The settings hold a copy of the variable, so without this second read the 5 would still be
    // used. The frame centre at y 10 then lies above the leader end at y 5.
    read_nx_write_environment();
    ASSERT_EQ(create(id, -1), 0);
    EXPECT_EQ(Label_Read(tag_).data.text_above_leader, LABEL_TEXT_ABOVE_LEADER);
    // NX's refusal is the answer.
    ASSERT_EQ(nx_inject_faults("UF_DRF_set_text_above_leader=ifail:947004@1"), 0);
    // The NX error code comes back unchanged, not turned into -1 as create_label_ug does with its
    // failures.
    EXPECT_EQ(set_text_above_leader_ug(record(id)), 947004);
}

TEST_F(Labels_Test, TheDebugAndDiagnosticsLinesTellWhatWasMade)
{
    const int id = tied_label();
    add_graphics(record(id), leader(30, 35, 0, 0));
    // The lines show both coordinate systems: originx and originy are the text as the record has
    // it, origin is less the corner, and model_pos is the leader's far end (0, 0) less the corner,
    // hence -10 and -20.
    set_env("KWL_DEBUG", "1");
    int result = -1;
    std::string log = created(id, sheet_, &result);
    ASSERT_EQ(result, 0) << log;
    for (const char* line :
         {"<INFO> - view 0 = 'FRONT_D@1'\n", "<DIM_INFO> - text above leader option = 0\n",
          "<DIM_INFO> - Label info :\n", "<DIM_INFO> - originx = 60.000000, originy = 45.000000\n",
          "<DIM_INFO> - model_pos[0] = -10.000000, model_pos[1] = -20.000000\n",
          "<DIM_INFO> - leader_attach_type = 1\n",
          "<DIM_INFO> - origin[0], [1] = 50.000000 25.000000\n",
          "<DIM_INFO> - drafting parameters of created label\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    // With no graphics this record takes the GD&T branch, which prints its own heading and no
    // leader attach type.
    const int symbol = label();
    log = created(symbol, sheet_, &result);
    EXPECT_TRUE(has(log, "<DIM_INFO> - GDT info :\n")) << log;
    EXPECT_FALSE(has(log, "leader_attach_type")) << log;
    add_graphics(record(symbol), leader(0, 0, 10, 5));
    add_graphics(record(symbol), frame(20, 10, 40, 10));
    // With qex on and KW_TEXT_LEADER unset the frame decides: its centre at y 10 is above the
    // leader end at y 5, so 3 is reported.
    nx_write_settings.qex = 1;
    EXPECT_TRUE(has(messages([&] { set_text_above_leader_ug(record(symbol)); }),
                    "<DIM_INFO> - Text leader set to  3\n"));
    // Drafting diagnostics print the preferences in force first; a failed print is an error.
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    // Debug output is switched off, so that the preference lines expected next can only come from
    // the diagnostics setting.
    unsetenv("KWL_DEBUG");
    read_nx_write_environment();
    log = created(symbol, sheet_, &result);
    EXPECT_TRUE(has(log, "MPI[")) << log;
    // A failed print is only logged, and the label must still be made with result 0.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_preferences=ifail:947004@1"), 0);
    log = created(symbol, sheet_, &result);
    EXPECT_TRUE(has(log, "Error in printing old drafting parameters\n")) << log;
    EXPECT_EQ(result, 0);
}

} // namespace
