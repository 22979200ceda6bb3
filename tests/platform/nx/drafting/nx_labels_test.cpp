// Labels and GD&T symbols made by the calls: rows kept as given (never read past a row or past
// the last), the leader's attach type, association and end, a symbol's leader type and frame
// corner, the text-above-leader value stamped at creation, the plane, view and preferences of a
// drafting object; every refusal, injected ones among them, makes nothing.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Rows in a block of exactly their size, so that a read past the last row is caught.
struct Rows {
    // The block is filled with 'x' before the rows are copied in, so the bytes after a row's NUL
    // are text and not zeros. Code that copies on past the NUL would bring those characters into
    // the stored row, where the comparison of rows shows them.
    std::vector<char> block;
    // A line may hold at most NX_NOTE_ROW_SIZE - 1 characters, because its length is not checked
    // here. One more would spill its NUL into the next row or, for the last row, past the block.
    explicit Rows(const std::vector<std::string>& lines)
        : block(lines.size() * NX_NOTE_ROW_SIZE, 'x')
    {
        // Row i starts at i * NX_NOTE_ROW_SIZE whatever the length of the rows before it. The + 1
        // takes the NUL along with the text.
        for (size_t i = 0; i < lines.size(); ++i)
            std::memcpy(&block[i * NX_NOTE_ROW_SIZE], lines[i].c_str(), lines[i].size() + 1);
    }
    // The pointer looks into block and owns nothing, so the Rows object must outlive each call
    // that is given it.
    const char (*rows() const)[NX_NOTE_ROW_SIZE]
    {
        return reinterpret_cast<const char(*)[NX_NOTE_ROW_SIZE]>(block.data());
    }
};

// Counts by walking the part: o goes in as NULL_TAG to start, holds the last object found between
// calls, and comes back as NULL_TAG at the end.
int drafting_count(tag_t part)
{
    int count = 0;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG)
        ++count;
    return count;
}

// Puts together an association without checking what it is given, so the refusal test can also use
// it for a deleted object, a view that is a point and a NaN coordinate.
UF_DRF_object_s drawing_position(tag_t object, tag_t view, double x, double y)
{
    UF_DRF_object_s a;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(UF_DRF_init_object_structure(&a), 0);
    a.object_tag = object;
    a.object_view_tag = view;
    a.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    a.object_assoc_modifier = 0;
    a.assoc_dwg_pos[0] = x;
    a.assoc_dwg_pos[1] = y;
    return a;
}

class Nx_Labels : public Nx_Test {
protected:
    void SetUp() override
    {
        // The base fixture is made ready before a part is created in it.
        Nx_Test::SetUp();
        part_ = new_part("labels.prt");
    }
    // A new part for each test, so drafting_count starts from nothing and a count of 0 after
    // refused calls means that none of them left an object behind.
    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_Labels, ALabelOnTheOpenDrawingKeepsItsRowsLeaderAndAssociation)
{
    tag_t sheet = NULL_TAG, sheet_view = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
    // The sheet has a view of its own, named after the drawing with @0. Its tag serves as the view
    // of the association below, and its name is what the label's view query should give.
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SH1@0", &sheet_view), 0);
    const tag_t datum = point(1, 2, 0);
    // Must come before the label is made: the label takes the session's value at that moment, and
    // 3 is looked for in it further down.
    ASSERT_EQ(UF_DRF_set_text_above_leader(3), 0);
    // A full row of 132 characters: its NUL is the row's last byte, and the block's last.
    const std::string full(NX_NOTE_ROW_TEXT, 'W');
    const Rows rows({"<&70><+>A<+><&90>", full});
    const double origin[3] = {40, 30, 0}, end[3] = {10, 5, 0};
    // 12.5 and -3 have exact binary forms, so the values read back can be compared with plain
    // equality.
    const UF_DRF_object_s a = drawing_position(datum, sheet_view, 12.5, -3);
    tag_t label = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(2, rows.rows(), origin, NX_LEADER_ATTACH_OBJECT, &a, end, &label),
              0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(label, &type, &subtype), 0);
    EXPECT_EQ(type, UF_drafting_entity_type);
    EXPECT_EQ(subtype, UF_draft_label_subtype);

    Nx_Label_Data data;
    ASSERT_EQ(nx_ask_label(label, &data), 0);
    EXPECT_EQ(data.subtype, UF_draft_label_subtype);
    EXPECT_EQ(data.rows, (std::vector<std::string>{"<&70><+>A<+><&90>", full}));
    // The arrays are turned into vectors so that one check compares all three coordinates and
    // prints them on a mismatch.
    EXPECT_EQ(std::vector<double>(data.origin, data.origin + 3), (std::vector<double>{40, 30, 0}));
    EXPECT_EQ(std::vector<double>(data.model_position, data.model_position + 3),
              (std::vector<double>{10, 5, 0}));
    EXPECT_EQ(data.attach_type, NX_LEADER_ATTACH_OBJECT);
    EXPECT_EQ(data.association.object_tag, datum);
    EXPECT_EQ(data.association.object_view_tag, sheet_view); // kept as its drawing
    EXPECT_EQ(data.association.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
    EXPECT_EQ(data.association.assoc_dwg_pos[0], 12.5);
    EXPECT_EQ(data.association.assoc_dwg_pos[1], -3);
    // UF_DRF_create_label has no argument for a leader type or a frame corner, so both read 0 for
    // a label. The symbol test below gives them other values.
    EXPECT_EQ(data.leader_type, 0);
    EXPECT_EQ(data.frame_corner, 0);
    EXPECT_EQ(data.text_above_leader, 3);

    tag_t drawing = NULL_TAG;
    double matrix[9], plane[3];
    // With a drawing open, the label's plane belongs to that sheet. The symbol test opens no
    // drawing and gets NULL_TAG here.
    ASSERT_EQ(nx_ask_drafting_plane(label, &drawing, matrix, plane), 0);
    EXPECT_EQ(drawing, sheet);
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6409(label, &dependent, view), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(view, "SH1@0");
    // The dependence on the view can be changed after creation: the same query that gave 1 before
    // this call gives 0 after it.
    ASSERT_EQ(uc6401("", label), 0);
    ASSERT_EQ(uc6409(label, &dependent, view), 0);
    EXPECT_EQ(dependent, 0);
}

TEST_F(Nx_Labels, AGdtSymbolInTheWcsKeepsItsLeaderTypeFrameCornerAndTheValueInForce)
{
    // The rows are the axes: X points along absolute Y, and Y along absolute -X, a quarter turn
    // about Z. With the origin at (1, 2, 3) as well, the absolute system cannot pass for the work
    // coordinate system in the checks below.
    const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, wcs_origin[3] = {1, 2, 3};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(wcs_origin, matrix, &csys), 0);
    // The three calls depend on each other in this order: the matrix tag goes into the coordinate
    // system, and its tag becomes the WCS.
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    // The setter takes the whole set at once, so the values in force are read first and only the
    // size is changed before they go back.
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
    reals[NX_NOTE_SIZE_REAL] = 3.5;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, r, d), 0);

    int above = -1;
    ASSERT_EQ(UF_DRF_ask_text_above_leader(&above), 0);
    EXPECT_EQ(above, 0); // a session's value until set
    const Rows rows({"<&60><+>X<+><&90>"});
    const double origin[3] = {5, 6, 0};
    UF_DRF_object_s none;
    ASSERT_EQ(UF_DRF_init_object_structure(&none), 0);
    tag_t first = NULL_TAG, second = NULL_TAG;
    // Made while the text-above-leader value is still 0. The second symbol is made after it
    // becomes 7, so the two together show that the value is fixed for each object.
    ASSERT_EQ(UF_DRF_create_gdt_symbol(1, rows.rows(), origin, NX_GDT_SYMBOL_LEADER_PLAIN,
                                       NX_LEADER_ATTACH_POSITION, &none, origin,
                                       NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &first),
              0);
    ASSERT_EQ(UF_DRF_set_text_above_leader(7), 0);
    ASSERT_EQ(UF_DRF_ask_text_above_leader(&above), 0);
    EXPECT_EQ(above, 7);
    // Other values are kept as given.
    ASSERT_EQ(UF_DRF_create_gdt_symbol(1, rows.rows(), origin, 2, NX_LEADER_ATTACH_POSITION, &none,
                                       origin, 3, &second),
              0);
    Nx_Label_Data data;
    ASSERT_EQ(nx_ask_label(first, &data), 0);
    EXPECT_EQ(data.subtype, UF_draft_gdt_subtype);
    EXPECT_EQ(data.leader_type, NX_GDT_SYMBOL_LEADER_PLAIN);
    EXPECT_EQ(data.frame_corner, NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT);
    EXPECT_EQ(data.text_above_leader, 0); // stamped when made, not changed since
    EXPECT_EQ(data.association.object_tag, NULL_TAG);
    ASSERT_EQ(nx_ask_label(second, &data), 0);
    EXPECT_EQ(data.leader_type, 2);
    EXPECT_EQ(data.frame_corner, 3);
    EXPECT_EQ(data.text_above_leader, 7);

    // Starts as a non-null number, so that the NULL_TAG expected below must have been written by
    // the call.
    tag_t drawing = 7;
    double plane_matrix[9], plane_origin[3];
    ASSERT_EQ(nx_ask_drafting_plane(first, &drawing, plane_matrix, plane_origin), 0);
    EXPECT_EQ(drawing, NULL_TAG);
    EXPECT_EQ(std::vector<double>(plane_matrix, plane_matrix + 9), std::vector<double>(m, m + 9));
    EXPECT_EQ(std::vector<double>(plane_origin, plane_origin + 3), (std::vector<double>{1, 2, 3}));
    // The preferences in force when it was made, not those set after.
    reals[NX_NOTE_SIZE_REAL] = 9;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, r, d), 0);
    // Reads into the same arrays that were just set to 9, so 3.5 can only come from the symbol
    // itself.
    ASSERT_EQ(UF_DRF_ask_object_preferences(first, integers, reals, r, d), 0);
    EXPECT_EQ(reals[NX_NOTE_SIZE_REAL], 3.5);
}

TEST_F(Nx_Labels, RefusedLabelsAndSymbolsMakeNothing)
{
    const double origin[3] = {0, 0, 0};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One infinity and one NaN, in different coordinates, so a check for only one kind or only the
    // first coordinate would let a case through.
    const double far[3] = {0, std::numeric_limits<double>::infinity(), 0}, lost[3] = {nan, 0, 0};
    const Rows one({"A"});
    Rows no_nul({"A"});
    no_nul.block.assign(NX_NOTE_ROW_SIZE, 'x'); // 133 bytes of text: no room for the NUL
    const Rows line_break({"A\nB"});
    // The block really holds NX_NOTE_ROWS_MAX + 1 rows, so the count alone is the reason for the
    // refusal. The same block later supplies the largest label that is accepted.
    const Rows many(std::vector<std::string>(NX_NOTE_ROWS_MAX + 1, "R"));
    // Two points: one is deleted, so its tag is that of an object once alive, and the other stays
    // to serve as a valid object.
    const tag_t gone = point(0, 0, 0), kept = point(1, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    UF_DRF_object_s plain, on_gone = drawing_position(gone, NULL_TAG, 0, 0);
    // The point is a valid object but no view, and it is given as both. The refusal expected is
    // therefore a bad value, not a bad tag.
    UF_DRF_object_s bad_view = drawing_position(kept, kept, 0, 0);
    UF_DRF_object_s bad_point = drawing_position(kept, NULL_TAG, nan, 0);
    // Each case spoils one thing and keeps the rest valid, so the status points to that one
    // argument. In the table, attach 1 needs an alive object and attach 2 is a plain position. The
    // bad view and the bad drawing position are refused under attach 2 too, so the association is
    // checked even when the leader is not tied to an object.
    struct Case {
        const char* what;
        int count;
        const char (*rows)[NX_NOTE_ROW_SIZE];
        const double* origin;
        int attach;
        const UF_DRF_object_s* association;
        const double* model;
        int status;
    } cases[] = {
        {"no row", 0, one.rows(), origin, 2, &plain, origin, NX_status_bad_value},
        {"too many rows", NX_NOTE_ROWS_MAX + 1, many.rows(), origin, 2, &plain, origin,
         NX_status_bad_value},
        {"no NUL in the row", 1, no_nul.rows(), origin, 2, &plain, origin, NX_status_bad_value},
        {"a line break", 1, line_break.rows(), origin, 2, &plain, origin, NX_status_bad_value},
        {"attach type 3", 1, one.rows(), origin, 3, &plain, origin, NX_status_bad_value},
        {"attach type 0", 1, one.rows(), origin, 0, &plain, origin, NX_status_bad_value},
        {"origin not finite", 1, one.rows(), far, 2, &plain, origin, NX_status_bad_value},
        {"model position not finite", 1, one.rows(), origin, 2, &plain, lost, NX_status_bad_value},
        {"drawing position not finite", 1, one.rows(), origin, 2, &bad_point, origin,
         NX_status_bad_value},
        {"an object attach without one", 1, one.rows(), origin, 1, &plain, origin,
         NX_status_bad_tag},
        {"an object attach to a dead one", 1, one.rows(), origin, 1, &on_gone, origin,
         NX_status_bad_tag},
        {"a view that is a point", 1, one.rows(), origin, 2, &bad_view, origin,
         NX_status_bad_value},
        {"no rows", 1, nullptr, origin, 2, &plain, origin, NX_status_null_argument},
        {"no origin", 1, one.rows(), nullptr, 2, &plain, origin, NX_status_null_argument},
        {"no association", 1, one.rows(), origin, 2, nullptr, origin, NX_status_null_argument},
        {"no model position", 1, one.rows(), origin, 2, &plain, nullptr, NX_status_null_argument},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Both tags start at 7, so a creator that refuses without setting its output to NULL_TAG
        // is found out.
        tag_t label = 7, symbol = 7;
        EXPECT_EQ(UF_DRF_create_label(k.count, k.rows, k.origin, k.attach, k.association, k.model,
                                      &label),
                  k.status);
        EXPECT_EQ(label, NULL_TAG);
        // Leader type 1 and corner 0 stay fixed: both creators are held to the same rules and
        // statuses for the arguments they share.
        EXPECT_EQ(UF_DRF_create_gdt_symbol(k.count, k.rows, k.origin, 1, k.attach, k.association,
                                           k.model, 0, &symbol),
                  k.status);
        EXPECT_EQ(symbol, NULL_TAG);
    }
    EXPECT_EQ(UF_DRF_create_label(1, one.rows(), origin, 2, &plain, origin, nullptr),
              NX_status_null_argument);
    EXPECT_EQ(UF_DRF_ask_text_above_leader(nullptr), NX_status_null_argument);
    // Taken after the last refusal and before the first label that succeeds, so one count covers
    // both creators in all the cases.
    EXPECT_EQ(drafting_count(part_), 0);
    // The largest label taken: NX_NOTE_ROWS_MAX rows, the object attach to an alive one.
    tag_t label = NULL_TAG;
    UF_DRF_object_s on_kept = drawing_position(kept, NULL_TAG, 0, 0);
    EXPECT_EQ(
        UF_DRF_create_label(NX_NOTE_ROWS_MAX, many.rows(), origin, 1, &on_kept, origin, &label), 0);
    Nx_Label_Data data;
    ASSERT_EQ(nx_ask_label(label, &data), 0);
    EXPECT_EQ(data.rows.size(), static_cast<size_t>(NX_NOTE_ROWS_MAX));
}

TEST_F(Nx_Labels, InjectedFailuresOfTheCreatorsAndTheViewListMakeNothing)
{
    const Rows one({"A"});
    const double origin[3] = {0, 0, 0};
    UF_DRF_object_s plain;
    // Each entry has its own code, so the status returned tells which fault fired, and @1 limits
    // it to the first call of that function.
    ASSERT_EQ(nx_inject_faults("UF_DRF_create_label=ifail:947004@1;UF_DRF_create_gdt_symbol="
                               "ifail:947005@1;UF_DRAW_ask_views=ifail:947006@1"),
              0);
    tag_t label = 7, symbol = 7;
    EXPECT_EQ(UF_DRF_create_label(1, one.rows(), origin, 2, &plain, origin, &label), 947004);
    EXPECT_EQ(label, NULL_TAG);
    EXPECT_EQ(UF_DRF_create_gdt_symbol(1, one.rows(), origin, 1, 2, &plain, origin, 0, &symbol),
              947005);
    EXPECT_EQ(symbol, NULL_TAG);
    EXPECT_EQ(drafting_count(part_), 0);
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
    int count = 0;
    tag_t* views = nullptr;
    EXPECT_EQ(UF_DRAW_ask_views(sheet, &count, &views), 947006);
    // A failed list call leaves a null list, so there is nothing to free before the second try.
    EXPECT_EQ(views, nullptr);
    // Only the first use of each failed.
    EXPECT_EQ(UF_DRF_create_label(1, one.rows(), origin, 2, &plain, origin, &label), 0);
    EXPECT_NE(label, NULL_TAG);
    EXPECT_EQ(UF_DRAW_ask_views(sheet, &count, &views), 0);
    // The list from the successful call belongs to the caller.
    UF_free(views);
}

TEST_F(Nx_Labels, ReadBackRefusesAnythingButALabelOrSymbol)
{
    Nx_Label_Data data;
    EXPECT_EQ(nx_ask_label(point(1, 2, 3), &data), NX_status_wrong_type);
    char row[1][NX_NOTE_ROW_SIZE] = {"NOTE"};
    const double origin[3] = {0, 0, 0};
    // A note is a drafting object too, so this shows that the reader goes by more than the type.
    // uc5540 returns the tag itself, not a status.
    const tag_t note = uc5540(1, row, origin);
    EXPECT_EQ(nx_ask_label(note, &data), NX_status_wrong_type);
    // A PMI object of the label subtype without data is not a label made by the calls.
    tag_t bare = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_label_subtype, &bare), 0);
    EXPECT_EQ(nx_ask_label(bare, &data), NX_status_wrong_type);
    EXPECT_EQ(nx_ask_label(NULL_TAG, &data), NX_status_bad_tag);
    EXPECT_EQ(nx_ask_label(note, nullptr), NX_status_null_argument);
}

} // namespace
