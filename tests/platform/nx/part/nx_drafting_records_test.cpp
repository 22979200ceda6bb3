// Drafting objects in the part file: an assorted parts object's pieces, plane, view dependence,
// strings, preferences and a dimension's inspection display come back in another process after
// a save; every count of a damaged record is checked against its data and refuses the file with
// its line, as the fuzz seeds show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/core/session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

// Writes " key=a,b,c". With n = 0 it writes the key and nothing after it and does not touch v, so
// v may then be null.
template <typename T>
void list(std::ostringstream& out, const char* key, const T* v, int n)
{
    out << " " << key << "=";
    for (int i = 0; i < n; ++i) out << (i ? "," : "") << v[i];
}

// Writes the pieces and the plane of an assorted parts object. Any other object fails the first
// query and adds nothing, which lets describe call this for every object it visits.
void describe_pieces(std::ostringstream& out, tag_t o)
{
    UF_DRF_assortpart_arc_t arc;
    UF_DRF_assortpart_arrow_t arrow;
    UF_DRF_assortpart_line_t line;
    UF_DRF_assortpart_text_t text;
    if (nx_ask_assorted_parts(o, &arc, &arrow, &line, &text) != 0) return;
    // line.count counts polylines, and segments[i] says how many segments polyline i has. The
    // coordinates hold four values per segment, so the sum is needed for their length: {1, 2}
    // gives 3 segments and 12 values.
    int segments = 0;
    for (int i = 0; i < line.count; ++i) segments += line.segments[i];
    list(out, "arc_flags", arc.flags, arc.count);
    // The data arrays are flat: five values per arc, three per arrow, four per line segment and
    // two per text position. A wrong factor here would cut values off or read past the array.
    list(out, "arcs", arc.data, 5 * arc.count);
    list(out, "arrow_types", arrow.types, arrow.count);
    list(out, "arrows", arrow.data, 3 * arrow.count);
    list(out, "segments", line.segments, line.count);
    list(out, "lines", line.data, 4 * segments);
    list(out, "text_flags", text.flags, text.count);
    list(out, "texts", text.data, 2 * text.count);
    // The strings are written without escaping, so the quotes in the first text appear doubled up
    // with the surrounding ones in the expected description.
    for (int i = 0; i < text.count; ++i) out << " \"" << text.strings[i] << "\"";
    // The four structs hold arrays allocated by the query; they are released together, after the
    // last use of the strings.
    nx_free_assorted_parts(&arc, &arrow, &line, &text);
    tag_t drawing = NULL_TAG;
    double matrix[9], origin[3];
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (nx_ask_drafting_plane(o, &drawing, matrix, origin) != 0) return;
    // With no drawing the name stays empty and the description reads "drawing= matrix=", as it
    // does for DIM_1, which was made in modelling display.
    if (drawing != NULL_TAG) UF_OBJ_ask_name(drawing, name);
    out << " drawing=" << name;
    list(out, "matrix", matrix, 9);
    list(out, "origin", origin, 3);
}

// Every dimension and drafting aid of the part: kind, name, colour, view, pieces, plane, the
// preferences it keeps and a dimension's inspection display.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // Enough digits to tell any two doubles apart, so values like -1e-300 and 0.1 are compared
    // exactly between the two processes.
    out.precision(17);
    // Dimensions are listed first and the drafting aids and notes after them, whatever the order
    // they were created in.
    for (int type : {UF_dimension_type, UF_drafting_entity_type}) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            int t = 0, subtype = 0, dependent = 0, inspection = -1;
            UF_OBJ_ask_type_and_subtype(o, &t, &subtype);
            char name[UF_OBJ_NAME_BUFSIZE] = "", view[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(o, name);
            UF_OBJ_disp_props_t d;
            UF_OBJ_ask_display_properties(o, &d);
            // Gives the name of the view the object depends on. Only the name is written; it stays
            // empty for an object that depends on no view.
            uc6409(o, &dependent, view);
            out << t << "/" << subtype << " " << name << " color=" << d.color << " view=" << view;
            describe_pieces(out, o);
            int integers[NX_DRF_INTEGER_PREFERENCES] = {};
            double reals[NX_DRF_REAL_PREFERENCES] = {};
            char r[NX_DRF_SYMBOL_BUFSIZE] = "", s[NX_DRF_SYMBOL_BUFSIZE] = "";
            // The status is written first, then just the values that set_preference changes:
            // integer 29, real 5 and the radius symbol, followed by the diameter symbol. An object
            // with preferences of its own starts with "preferences=0,".
            out << " preferences=" << UF_DRF_ask_object_preferences(o, integers, reals, r, s) << ","
                << integers[29] << "," << reals[5] << "," << r << "," << s;
            // The query succeeds for dimensions and not for the note, so the note's line ends
            // after its preferences.
            if (nx_ask_dim_inspection_type(o, &inspection) == 0)
                out << " inspection=" << inspection;
            out << "\n";
        }
    }
    return out.str();
}

// make_part builds the part, the tests describe or save it, and saved closes it; part_ is not
// valid after that.
class Nx_Drafting_Records : public Nx_Test {
protected:
    // A part with a dimension in a turned WCS (the work view's, inspection on, its preferences
    // changed), a drawing aid on drawing "SH1", one of no arcs, arrows or texts whose lines have
    // no segments, and a dimension and a note without pieces that keep preferences.
    void make_part()
    {
        part_ = new_part("drafting.prt");
        // The matrix is a quarter turn about z: its x axis is (0,1,0) and its y axis (-1,0,0).
        // Together with an origin off zero it differs from the default plane in each part that is
        // saved.
        const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {1, 2, 3.25};
        tag_t matrix = NULL_TAG, csys = NULL_TAG, view = NULL_TAG, layout = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
        // The WCS has to be set before the dimension is created, because the dimension takes its
        // plane from it; the expected text repeats this matrix and origin.
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
        Nx_Model_View_Spec spec;
        spec.name = "TOP";
        ASSERT_EQ(nx_create_model_view(&spec, &view), 0);
        // Makes TOP the work view, so the dimension created next depends on it and is described
        // with view=TOP.
        ASSERT_EQ(nx_create_layout("L1", &view, 1, view, &layout), 0);

        // The second polyline has two segments, and so the counts differ from the number of lines.
        // With equal counts an error in summing them could go unnoticed.
        int arc_flags[2] = {1, 0}, types[2] = {NX_ARROWHEAD_FILLED, NX_ARROWHEAD_OPEN},
            segments[2] = {1, 2}, flags[2] = {1, 1};
        // The second arc ends at 0.2 plus a full turn, about 6.483, after starting at 6.1, so its
        // last value lies beyond 2 pi and has to come back from the file as it was kept.
        double arcs[10] = {1, 2, 3, 0, 1.5, -4, 5, 0.5, 6.1, 0.2 + 6.283185307179586};
        // A very small negative number, a large one and 0.1, which has no exact binary form, test
        // that the file writes doubles without loss.
        double arrows[6] = {10, 20, 4.71238898038469, -1e-300, 2.5e10, 0.1};
        // Segments do not share points: the second polyline goes (0,1) to (5,1) to (5,6) and lists
        // its middle point twice, as an end and as a start.
        double lines[12] = {0, 0, 10, 0, 0, 1, 5, 1, 5, 1, 5, 6};
        double positions[4] = {2, 3, 4, 5};
        // Quotes and a backslash need escaping in the record, and the angle brackets must pass
        // through unchanged.
        char first[] = "12.5 \"quoted\"", second[] = "<$s>X\\back";
        char* strings[2] = {first, second};
        // The structs only point at the local arrays above, and the same four are handed to both
        // the dimension and the drawing aid.
        UF_DRF_assortpart_arc_t arc{2, arc_flags, arcs};
        UF_DRF_assortpart_arrow_t arrow{2, types, arrows};
        UF_DRF_assortpart_line_t line{2, segments, lines};
        UF_DRF_assortpart_text_t text{2, flags, positions, strings};
        tag_t dim = NULL_TAG, aid = NULL_TAG, empty = NULL_TAG, bare = NULL_TAG, note = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_assortpart_dim(&arc, &arrow, &line, &text, &dim), 0);
        ASSERT_EQ(UF_DRF_set_dim_inspection_type(dim, NX_DIM_INSPECTION_ON), 0);
        ASSERT_EQ(UF_OBJ_set_name(dim, "DIM_1"), 0);
        ASSERT_EQ(UF_OBJ_set_color(dim, 5), 0);
        // Changed after creation, so the dimension keeps preferences that differ from the
        // session's; they show up as "preferences=0,4,7.5,RR".
        set_preference(dim, 4, 7.5, "RR");

        tag_t sheet = NULL_TAG;
        ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
        // From here on objects are created on the drawing: the aid gets the view SH1@0, and the
        // next dimension the drawing's own plane, the unit matrix at 0,0,0, instead of the turned
        // WCS.
        ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
        ASSERT_EQ(UF_DRF_create_assortpart_aid(&arc, &arrow, &line, &text, &aid), 0);
        int none[2] = {0, 0};
        UF_DRF_assortpart_arc_t no_arc;
        UF_DRF_assortpart_arrow_t no_arrow;
        // Two polylines of no segments: the counts are there but their sum is 0, so there are no
        // coordinates to point at. It comes back as "segments=0,0 lines=".
        UF_DRF_assortpart_line_t empty_lines{2, none, nullptr};
        UF_DRF_assortpart_text_t no_text;
        ASSERT_EQ(UF_DRF_create_assortpart_dim(&no_arc, &no_arrow, &empty_lines, &no_text, &empty),
                  0);
        // Takes the dimension out of its view while it stays on the drawing, so the description
        // has "view=" with nothing after it but still "drawing=SH1". View and drawing must
        // therefore be saved separately.
        ASSERT_EQ(uc6401("", empty), 0);
        // A dimension without pieces: the inspection display and preferences have to be saved for
        // it although it has no assorted parts record to go with.
        ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 1, &bare), 0);
        ASSERT_EQ(UF_DRF_set_dim_inspection_type(bare, NX_DIM_INSPECTION_ON), 0);
        set_preference(bare, 3, 2, "R3");
        ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &note), 0);
        // A note is no dimension, so this shows that the preferences are saved for a drafting aid
        // as well.
        set_preference(note, 2, 1, "RN");
    }

    // Starts from the session's preferences and changes one integer, one real and the radius
    // symbol. The diameter symbol stays the session's, which is why the expected texts end in DIA.
    static void set_preference(tag_t o, int integer, double real, const char* radius)
    {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
        integers[29] = integer;
        reals[5] = real;
        ASSERT_EQ(UF_DRF_set_object_preferences(o, integers, reals, radius, d), 0);
    }

    // The part saved and closed; its text.
    std::string saved()
    {
        // EXPECT instead of ASSERT, since the function returns a value.
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("drafting.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// Runs in the child process that EveryFieldComesBackInAnotherProcess starts; the suite's name is
// repeated there as a string and has to match.
TEST(Nx_Drafting_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Drafting_Records", describe);
}

TEST_F(Nx_Drafting_Records, EveryFieldComesBackInAnotherProcess)
{
    make_part();
    // Describes the part while it is still open; the same text is then demanded from the child.
    const std::string expected = describe(part_);
    // Spot checks of the description itself: the plane, the views and what no pieces give.
    EXPECT_NE(expected.find("26/15 DIM_1 color=5 view=TOP arc_flags=1,0"), std::string::npos)
        << expected;
    EXPECT_NE(expected.find(" \"12.5 \"quoted\"\" \"<$s>X\\back\" drawing= "
                            "matrix=0,1,0,-1,0,0,0,0,1 origin=1,2,3.25 preferences=0,4,7.5,RR"),
              std::string::npos)
        << expected;
    // The newline ties two objects together: DIM_1 ends with its inspection display and the
    // dimension without a name comes right after it, hence the two spaces before color=.
    EXPECT_NE(expected.find("inspection=1\n26/15  color="), std::string::npos);
    EXPECT_NE(expected.find("view= arc_flags= arcs= arrow_types= arrows= segments=0,0 lines= "
                            "text_flags= texts= drawing=SH1 matrix=1,0,0,0,1,0,0,0,1 "
                            "origin=0,0,0"),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find("26/1  color="), std::string::npos);
    EXPECT_NE(expected.find("preferences=0,3,2,R3,DIA inspection=1\n"), std::string::npos);
    // The aid was given no colour, so it must show the default one, and its view is the sheet view
    // of the open drawing.
    EXPECT_NE(expected.find("25/7  color=" + std::to_string(NX_DEFAULT_COLOR) + " view=SH1@0"),
              std::string::npos);
    EXPECT_NE(expected.find("25/1  color="), std::string::npos);
    EXPECT_NE(expected.find("preferences=0,2,1,RN,DIA\n"), std::string::npos);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Drafting_Records_Child", path("drafting.prt"),
                                         path("child.txt")),
              expected);
}

using record_edits::line_of;
using record_edits::replaced;

TEST_F(Nx_Drafting_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    // line_of returns the first match, which is the record of DIM_1, the first assorted parts
    // object that was made; the string and inspection records found next belong to it too.
    const std::string dim = line_of(good, "assorted_parts id=");
    const std::string string = line_of(good, "assorted_string ");
    const std::string inspection = line_of(good, "dim_inspection ");
    // An empty search text would make the edits below meaningless, so a missing record stops the
    // test and prints the file.
    ASSERT_FALSE(dim.empty() || string.empty() || inspection.empty()) << good;
    const size_t id_at = std::string("assorted_parts id=").size();
    // Ids are written bare in the object's own record and with an @ where another record refers to
    // them, so the digits alone are cut out here.
    const std::string dim_id = dim.substr(id_at, dim.find(' ', id_at) - id_at);
    // The drawing aid's record names its drawing.
    const size_t aid_at = good.find("\nassorted_parts ", good.find(dim) + dim.size()) + 1;
    const std::string aid = good.substr(aid_at, good.find('\n', aid_at) - aid_at);
    const size_t drawing_at = aid.find(" drawing=@");
    ASSERT_NE(drawing_at, std::string::npos) << aid;
    // The field with its leading space and the id the save chose, so that the table can swap in
    // another id without knowing this one.
    const std::string drawing = aid.substr(drawing_at, aid.find(' ', drawing_at + 1) - drawing_at);
    struct Case {
        std::string text;
        const char* reason;
    };
    // Edits the dimension's record alone; the aid's record holds the same arrays and must stay as
    // it is.
    auto in_dim = [&](const std::string& what, const std::string& with) {
        return replaced(good, dim, replaced(dim, what, with));
    };
    // segments=1,3 asks for 16 line values where 12 are there. -1,4 has the right sum, 3, and
    // 1,2,0,-5 reaches it before going negative, so a count must be checked by itself and not just
    // in the total. 4294967296 is 2^32 and would become 0 in 32 bits; 2147483648 is one more than
    // a 32-bit int holds. matrix=0,2,0 gives an axis of length 2. DIM_1 has two texts, so taking
    // out one string record is too few, and tripling it is too many.
    const Case cases[] = {
        {in_dim("type=26", "type=27"), "bad assorted parts type"},
        {in_dim("arcs=1,2,3,0,1.5,", "arcs=1,2,3,0,"), "counts do not match their values"},
        {in_dim("arc_flags=1,0", "arc_flags=1"), "counts do not match their values"},
        {in_dim("arrow_types=7,2", "arrow_types=7,2,1"), "counts do not match their values"},
        {in_dim("arrow_types=7,2", "arrow_types=7,4294967296"),
         "bad value of field \"arrow_types\""},
        {in_dim("segments=1,2", "segments=1,3"), "counts do not match their values"},
        {in_dim("segments=1,2", "segments=-1,4"), "counts do not match their values"},
        {in_dim("segments=1,2", "segments=1,2147483648"), "bad value of field \"segments\""},
        {in_dim("segments=1,2", "segments=1,2,0,-5"), "counts do not match their values"},
        {in_dim("text_flags=1,1", "text_flags=1"), "counts do not match their values"},
        {in_dim("arcs=1,", "arcs=nan,"), ""},
        {in_dim("lines=0,", "lines=inf,"), ""},
        {in_dim("matrix=0,1,0,", "matrix=0,2,0,"), "bad assorted parts plane"},
        {replaced(good, aid, replaced(aid, drawing, " drawing=@1")), "@1 names no drawing"},
        {replaced(good, string + "\n", ""), "fewer strings than texts"},
        {replaced(good, string + "\n", string + "\n" + string + "\n" + string + "\n"),
         "more strings than texts"},
        {replaced(good, string, "assorted_string of=@1 text=\"x\""),
         "names no assorted parts object"},
        {replaced(good, inspection, inspection + "\n" + inspection), "a second inspection type"},
        {replaced(good, inspection, replaced(inspection, "type=1", "type=2")),
         "bad inspection type"},
        {replaced(good, inspection, replaced(inspection, "of=@" + dim_id, "of=@1")),
         "names no dimension"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        ASSERT_NE(k.text, good);
        // 7 is a value the loader has to overwrite: a refused file must leave NULL_TAG in part and
        // not just leave it alone.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        // The message has to begin its position with the name handed to the loader and a line, so
        // a reader of the message can find the damaged record.
        EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
    }
    tag_t part = NULL_TAG;
    std::string message;
    // The unedited text still loads, so the refusals above come from the edits, and none of them
    // left anything in the session that stands in the way of the good part.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
}

TEST_F(Nx_Drafting_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "assorted_parts.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // An intact seed has to load, otherwise the fuzzer would start from a file that is refused
    // before its records are reached.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    EXPECT_NE(describe(part).find("25/7  color="), std::string::npos);
    const std::string bad = quillon_test::read_all(dir + "assorted_parts_bad_segments.prt");
    // Starts as a tag that is not null, so the check below proves that the failing load reset it.
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    EXPECT_NE(message.find("counts do not match their values"), std::string::npos) << message;
}

// --- Associative dimensions and ordinates.

std::string name_of(tag_t o)
{
    // Gives "type/subtype:name", such as "3/0:L1", or "-" for a null tag. Tags may differ between
    // the two processes, so links are described by what they lead to and not by their numbers.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (o == NULL_TAG) return "-";
    UF_OBJ_ask_name(o, name);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    return std::to_string(type) + "/" + std::to_string(subtype) + ":" + name;
}

// Writes the status and then the association records. When the query fails, as it does for a
// margin with status 947005, count stays 0 and no record is written.
void describe_records(std::ostringstream& out, tag_t o)
{
    int count = 0;
    UF_DRF_object_p_t objects = nullptr;
    out << " objects=" << nx_ask_dimension_objects(o, &count, &objects);
    for (int i = 0; i < count; ++i) {
        // The text compared includes the object, the view it was picked in, the second object and
        // the drawing position, so a link that was saved but resolved to another object shows up.
        const UF_DRF_object_s& a = objects[i];
        out << " [" << name_of(a.object_tag) << " view=" << name_of(a.object_view_tag) << " "
            << a.object_assoc_type << "/" << a.object_assoc_modifier
            << " object2=" << name_of(a.object2_tag) << " at=" << a.assoc_dwg_pos[0] << ","
            << a.assoc_dwg_pos[1] << "]";
    }
    // The query hands over one array for all the records, so it is released once, after the loop.
    UF_free(objects);
}

// What the store keeps of a dimension or margin beyond what the calls answer.
void describe_kept(std::ostringstream& out, const nx::Object& o)
{
    // Read straight from the store, because these values would otherwise be lost from the
    // comparison: a field that the save forgot would not be noticed through the calls alone.
    const nx::Drafting_Object& d = o.drafting;
    out << " drawing=" << name_of(d.drawing);
    list(out, "matrix", d.matrix, 9);
    list(out, "origin", d.origin, 3);
    list(out, "at", d.dimension_origin, 3);
    out << " user=\"" << d.user_text << "\"";
    for (const std::string& line : d.appended_text) out << " +\"" << line << "\"";
    // The entries are written in the order they are kept, with the location's number in the key.
    // Brackets round each line make an empty line visible as [].
    for (const Nx_Appended_Text& e : d.appended_entries) {
        out << " appended" << e.location << "=";
        for (const std::string& line : e.lines) out << "[" << line << "]";
    }
    out << " quad=" << d.pos_quad << "," << d.inherit << "," << d.display;
    out << " margin=" << d.margin_type << " on=" << name_of(d.ordinate_origin);
    list(out, "point", d.margin_point, 3);
    list(out, "direction", d.margin_direction, 3);
    // For the margin just its presence is written, as 0 or 1; the object that o.reference leads to
    // follows as ref, and for an ordinate dimension this is the margin.
    out << " offset=" << d.margin_offset << " by=" << (d.ordinate_margin != NULL_TAG)
        << " dogleg=" << d.dogleg_angle << "," << d.dogleg_distance
        << " text=" << d.text_origin_flag << " ref=" << name_of(o.reference);
    // An object without preferences of its own has an empty vector here, so the test must come
    // before the index.
    if (!d.preferences.integers.empty()) out << " pref3=" << d.preferences.integers[3];
}

// Every associative dimension, ordinate origin and margin of the part.
std::string describe_dimensions(tag_t part)
{
    std::ostringstream out;
    out.precision(17);
    // Margins have a type of their own and are not found among the dimensions, so the part is
    // walked a second time for them.
    for (int type : {UF_dimension_type, NX_ordinate_margin_type}) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            int dependent = 0;
            char view[UF_OBJ_NAME_BUFSIZE] = "";
            uc6409(o, &dependent, view);
            out << name_of(o) << " view=" << view;
            UF_DRF_dim_info_s info;
            // Fails for a margin, whose line therefore goes from its view straight to objects=.
            if (UF_DRF_ask_dim_info(o, &info) == 0) out << " subtype=" << info.subtype;
            describe_records(out, o);
            // The pointer is used without a check because o has just come from the cycle over the
            // part's objects.
            describe_kept(out, *nx::alive_object(nx::session()->store, o));
            out << "\n";
        }
    }
    return out.str();
}

// The helpers make the geometry and the association records, make_part puts one object of each
// kind on it, and saved closes the part.
class Nx_Dimension_Records : public Nx_Test {
protected:
    // A line from the struct's default start to (x1, y1), with a name by which the descriptions
    // can refer to it. EXPECT is used because the function returns the tag.
    tag_t named_line(const char* name, double x1, double y1)
    {
        UF_CURVE_line_s l;
        l.end_point[0] = x1, l.end_point[1] = y1;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        EXPECT_EQ(UF_OBJ_set_name(t, name), 0);
        return t;
    }
    // Fills the four fields that the records here have in common. The second object and the
    // drawing position keep their defaults, which are described as "object2=- at=0,0".
    static UF_DRF_object_s record(tag_t object, int type, int modifier, tag_t view)
    {
        UF_DRF_object_s r;
        r.object_tag = object, r.object_view_tag = view;
        r.object_assoc_type = type, r.object_assoc_modifier = modifier;
        return r;
    }
    // The circular rim of a cylinder.
    static tag_t rim()
    {
        // A cylinder 5 high and 8 across, standing at x = 50, away from the lines at the origin.
        double origin[3] = {50, 0, 0}, up[3] = {0, 0, 1};
        char h[] = "5", d[] = "8";
        tag_t cylinder = NULL_TAG, body = NULL_TAG, found = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, h, d, up, &cylinder), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(cylinder, &body), 0);
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
        int n = 0;
        UF_MODL_ask_list_count(edges, &n);
        // Stops at the first circular edge, so it does not matter which of the two rims the list
        // gives first. Without one the result is NULL_TAG, which make_part checks before it uses
        // the edge.
        for (int i = 0; i < n && found == NULL_TAG; ++i) {
            tag_t e = NULL_TAG;
            int type = 0;
            UF_MODL_ask_list_item(edges, i, &e);
            if (UF_MODL_ask_edge_type(e, &type) == 0 && type == UF_MODL_CIRCULAR_EDGE) found = e;
        }
        // The list belongs to the caller; it is deleted after the search, while the edge's tag
        // stays usable.
        UF_MODL_delete_list(&edges);
        return found;
    }
    // In modelling display on view TOP: a horizontal dimension with its texts and a radius of a
    // cylinder's rim; on drawing SH1's sheet view: a major angle with a second object and a
    // drawing position, an ordinate origin on a point, a vertical margin and an ordinate
    // dimension on it.
    void make_part()
    {
        // The order matters: the view and its layout come first, then the geometry, then the
        // dimensions made in TOP, and the drawing is opened after these, since opening it changes
        // the view that new objects get.
        part_ = new_part("dims.prt");
        Nx_Model_View_Spec spec;
        spec.name = "TOP";
        tag_t top = NULL_TAG, layout = NULL_TAG;
        ASSERT_EQ(nx_create_model_view(&spec, &top), 0);
        ASSERT_EQ(nx_create_layout("L1", &top, 1, top, &layout), 0);
        // The lines are at right angles, L1 along x and L2 along y, so the angular dimension
        // further down has two directions to measure between.
        const tag_t l1 = named_line("L1", 10, 0), l2 = named_line("L2", 0, 10);
        const double at[3] = {4, 5, 0};
        tag_t p = NULL_TAG, dim = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_point(at, &p), 0);
        ASSERT_EQ(UF_OBJ_set_name(p, "P1"), 0);
        // The user text mixes a symbol code, a space and quotes, so the record has to quote the
        // text and escape what is in it.
        char user[] = "<$s> \"TYP\"", first[] = "2 HOLES", second[] = "";
        char* lines[2] = {first, second};
        UF_DRF_text_s text{user, 2, lines}, plain;
        double origin[3] = {40, 25.5, 0};
        // Two records for the two ends of L1; they differ in nothing but the modifier, so the
        // description also shows whether their order is kept.
        UF_DRF_object_s a = record(l1, 1, 1, top), b = record(l1, 1, 2, top);
        ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 0);
        ASSERT_EQ(UF_OBJ_set_name(dim, "H1"), 0);
        // Appended texts after, then before: a stacked tolerance, an empty line, a quote, a
        // backslash and a line of the longest length.
        long_line_ = std::string(NX_APPENDED_TEXT_LINE_MAX - 1, 'w') + "\"";
        // The long line's last character is a quote, which takes more room once escaped in the
        // file; the length limit must count the line as it is in memory. The strings are arrays
        // and not literals because the struct takes pointers to char that is not const.
        char tolerance[] = "<T+0.1!-0.2>", blank[] = "", quoted[] = "\"A\"\\B";
        char* after[3] = {tolerance, blank, long_line_.data()};
        char* before[1] = {quoted};
        // Given as after and then before, which is the order expected back: appended1 comes ahead
        // of appended0 in the description.
        const UF_DRF_appended_text_t entries[2] = {{NX_APPENDED_TEXT_AFTER, 3, after},
                                                   {NX_APPENDED_TEXT_BEFORE, 1, before}};
        ASSERT_EQ(UF_DRF_set_appended_text(dim, 2, entries), 0);
        // Here the object is an edge of a body and no view is given, so the record tests a link to
        // a solid's edge and a null view together.
        UF_DRF_object_s edge = record(rim(), NX_DRF_ASSOC_ARC_CENTER, 0, NULL_TAG);
        ASSERT_NE(edge.object_tag, NULL_TAG);
        ASSERT_EQ(UF_DRF_create_radius_dim(&edge, &plain, origin, &dim), 0);

        tag_t sheet = NULL_TAG, sheet_view = NULL_TAG;
        ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
        // Opening the sheet makes it the place for the objects that follow; they are described
        // with view=SH1@0 and with the drawing's name.
        ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SH1@0", &sheet_view), 0);
        UF_DRF_object_s c = record(l1, 1, 2, sheet_view), d = record(l2, 1, 1, sheet_view);
        // The only record with a second object and a drawing position. 1e-7 is written as
        // 9.9999999999999995e-08 with 17 digits, and the expected text has to spell it that way.
        d.object2_tag = p, d.assoc_dwg_pos[0] = -1.25, d.assoc_dwg_pos[1] = 1e-7;
        ASSERT_EQ(UF_DRF_create_angular_dim(NX_ANGULAR_MAJOR, &c, &d, &plain, origin, &dim), 0);
        // The record's view is TOP although the drawing is open, so the view an object was picked
        // in and the view of the dimension differ and must be kept apart.
        UF_DRF_object_s on_p = record(p, 1, 1, top), empty;
        tag_t ord = NULL_TAG, margin = NULL_TAG;
        // Origin, margin and ordinate dimension are made in this order because each call needs the
        // tag made by the one before. The values given here come back as quad=5,1,2.
        ASSERT_EQ(UF_DRF_create_ordorigin(&on_p, 5, NX_ORD_INHERIT_VIEW, NX_ORD_HIDE_ORIGIN,
                                          "ORD_1", &ord),
                  0);
        const double point[3] = {1, 2, 0}, up[3] = {0, 1, 0};
        // The margin is given a default association record, so it is placed by the point and the
        // direction alone; the negative offset checks that its sign is kept.
        ASSERT_EQ(
            UF_DRF_create_ordmargin(NX_ORD_MARGIN_VERTICAL, ord, &empty, point, up, -2.5, &margin),
            0);
        UF_DRF_object_s end = record(l2, 1, 2, top);
        // The direction must be that of the margin: the damage table turns the margin's type
        // around and expects the ordinate dimension to be refused.
        ASSERT_EQ(UF_DRF_create_orddimension(margin, NX_ORD_MARGIN_VERTICAL, &end, 30, 5, &plain,
                                             NX_ORD_TEXT_AUTOMATIC, origin, &dim),
                  0);
    }
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("dims.prt"));
    }
    tag_t part_ = NULL_TAG;
    // A member and not a local of make_part, because the round trip test builds its expected text
    // from it.
    std::string long_line_;
};

// Started by name from EveryRecordComesBackInAnotherProcess in a second process; it describes the
// part with describe_dimensions, just as the parent does.
TEST(Nx_Dimension_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Dimension_Records", describe_dimensions);
}

TEST_F(Nx_Dimension_Records, EveryRecordComesBackInAnotherProcess)
{
    make_part();
    const std::string expected = describe_dimensions(part_);
    // Built from the type constant, so the expected texts follow that number and repeat only the
    // subtype and the name.
    const std::string sheet_name = std::to_string(UF_drawing_type) + "/0:SH1";
    // Spot checks: the records as given, a sheet view as asked, an edge, the ordinates' links.
    EXPECT_NE(expected.find("26/1:H1 view=TOP subtype=1 objects=0 [3/0:L1 view=60/0:TOP 1/1 "
                            "object2=- at=0,0] [3/0:L1 view=60/0:TOP 1/2"),
              std::string::npos)
        << expected;
    // Covers the user text and the appended lines from the create call. The second of these is
    // empty and must still be there as +"".
    EXPECT_NE(expected.find("user=\"<$s> \"TYP\"\" +\"2 HOLES\" +\"\" appended1="),
              std::string::npos);
    EXPECT_NE(expected.find("26/9: view=TOP subtype=9 objects=0 [70/3: view=- 2/0"),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find("26/7: view=SH1@0 subtype=7 objects=0 [3/0:L1 view=60/0:SH1@0 1/2 "
                            "object2=- at=0,0] [3/0:L2 view=60/0:SH1@0 1/1 object2=2/0:P1 "
                            "at=-1.25,9.9999999999999995e-08] drawing=" +
                            sheet_name),
              std::string::npos)
        << expected;
    EXPECT_NE(
        expected.find("26/18:ORD_1 view=SH1@0 subtype=18 objects=0 [2/0:P1 view=60/0:TOP 1/1"),
        std::string::npos)
        << expected;
    EXPECT_NE(expected.find("quad=5,1,2"), std::string::npos);
    EXPECT_NE(expected.find("+\"\" appended1=[<T+0.1!-0.2>][][" + long_line_ +
                            "] appended0=[\"A\"\\B] quad="),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find("26/14: view=SH1@0 subtype=14 objects=0 [3/0:L2 view=60/0:TOP 1/2"),
              std::string::npos)
        << expected;
    // by=1 shows that the ordinate dimension still has its margin, dogleg=30,5 the values it was
    // created with, and ref that its reference leads to an object of the margin type.
    EXPECT_NE(expected.find("by=1 dogleg=30,5 text=2 ref=232/0:"), std::string::npos) << expected;
    EXPECT_NE(expected.find("232/0: view=SH1@0 objects=947005 drawing=" + sheet_name),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find("margin=2 on=26/18:ORD_1 point=1,2,0 direction=0,1,0 offset=-2.5"),
              std::string::npos)
        << expected;
    // Saved and closed here so that the child opens the file from disk; the text of the file
    // itself is not needed in this test.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Dimension_Records_Child", path("dims.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(Nx_Dimension_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    // Each search gives the first record of its kind. The dimension, object, text and appended
    // records found are those of H1, the first dimension made.
    const std::string dim = line_of(good, "dimension id=");
    const std::string object = line_of(good, "dim_object ");
    const std::string text = line_of(good, "dim_text ");
    const std::string origin = line_of(good, "ordinate_origin ");
    const std::string margin = line_of(good, "ordinate_margin ");
    const std::string ordinate = line_of(good, "ordinate_dim ");
    const std::string appended = line_of(good, "dim_appended ");
    ASSERT_FALSE(dim.empty() || object.empty() || text.empty() || origin.empty() ||
                 margin.empty() || ordinate.empty() || appended.empty())
        << good;
    // For fields whose old value is known from make_part: the old text is spelled out in the table
    // and a mismatch is caught by ASSERT_NE below.
    auto in = [&](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // The line with the field's value replaced (the field added at its end when absent).
    auto set = [&](const std::string& line, const std::string& key, const std::string& value) {
        // The leading space keeps a key such as "of" from matching the end of a longer one. From
        // there the value starts after the space, the key and the equals sign: with at = 10 and
        // the key "view" at 16. It ends at the next space, so this is meant for values that hold
        // none, which is true of the fields changed here.
        const size_t at = line.find(" " + key + "=");
        if (at == std::string::npos) return replaced(good, line, line + " " + key + "=" + value);
        const size_t from = at + key.size() + 2, to = line.find(' ', from);
        std::string changed = line;
        changed.replace(from, (to == std::string::npos ? line.size() : to) - from, value);
        return replaced(good, line, changed);
    };
    // The first dimension's id, its first object's, the horizontal one's.
    const size_t id_at = std::string("dimension id=").size();
    // The id alone, so the table can put an @ before it wherever another record is to refer to
    // this dimension.
    const std::string dim_id = dim.substr(id_at, dim.find(' ', id_at) - id_at);
    const std::string of = "of=@" + dim_id;
    // 8 is the length of "object=@". The equals sign keeps the search from stopping at the object2
    // field.
    const std::string object_id =
        object.substr(object.find("object=@") + 8,
                      object.find(' ', object.find("object=@")) - object.find("object=@") - 8);
    const size_t margin_at = std::string("ordinate_margin id=").size();
    const std::string margin_id = margin.substr(margin_at, margin.find(' ', margin_at) - margin_at);
    struct Case {
        std::string text;
        const char* reason;
    };
    // Many edits point a link at something that exists but is of the wrong kind, such as a
    // dimension where a view, a drawing or a margin belongs; 99999 stands for an id that is
    // nowhere in the file. type=2 is a legal association value, but L1 is a line and has no arc.
    // H1 needs two association records, so one less or two more are refused. Locations -1 and 4
    // enclose the range 0 to 3. The NUL is added with + because a literal would be cut off at it.
    const Case cases[] = {
        {in(dim, "subtype=1", "subtype=15"), "bad dimension subtype"},
        {in(dim, "subtype=1", "subtype=0"), "bad dimension subtype"},
        {in(dim, "matrix=1,0,0,", "matrix=2,0,0,"), "bad dimension plane"},
        {in(dim, "at=40,", "at=nan,"), ""},
        {replaced(good, object + "\n", ""), "fewer association records"},
        {replaced(good, object, object + "\n" + object + "\n" + object),
         "more association records"},
        {in(object, " type=1 modifier=1", " type=1 modifier=3"), "bad association values"},
        {in(object, " type=1 modifier=1", " type=4 modifier=1"), "bad association values"},
        {in(object, " type=1 modifier=1", " type=3 modifier=1"), "bad association values"},
        {in(object, " type=1 modifier=1", " type=2 modifier=0"), "names no arc"},
        {in(object, "object=@" + object_id, "object=@" + dim_id),
         "names no object a dimension measures"},
        {in(object, "object=@" + object_id, "object=@99999"), "names no object"},

        {replaced(good, object, replaced(object, of, "of=@" + object_id)),
         "names no associative dimension"},
        {in(text, of, "of=@1"), "names no"},
        {set(object, "view", "@" + object_id), "names no view"},
        {set(object, "object2", "@99999"), "names no object"},
        {set(origin, "of", "@" + dim_id), "names no ordinate origin"},
        {set(margin, "origin", "@" + dim_id), "names no ordinate origin"},
        {set(margin, "drawing", "@" + dim_id), "names no drawing"},
        {set(ordinate, "margin", "@" + dim_id), "names no ordinate margin of its direction"},
        {in(margin, "type=2", "type=1"), "names no ordinate margin of its direction"},
        {replaced(good, origin, origin + "\n" + origin), "a second ordinate origin record"},
        {replaced(good, origin + "\n", ""), "no ordinate origin record"},
        {in(origin, "pos_quad=5", "pos_quad=6"), "bad ordinate origin values"},
        {in(origin, "inherit=1", "inherit=2"), "bad ordinate origin values"},
        {in(origin, "display=2", "display=0"), "bad ordinate origin values"},

        {in(margin, "type=2", "type=3"), "bad ordinate margin values"},
        {in(margin, "direction=0,1,0", "direction=0,0,0"), "bad ordinate margin values"},
        {in(margin, "offset=-2.5", "offset=inf"), ""},

        {replaced(good, ordinate + "\n", ""), "no ordinate dimension record"},
        {replaced(good, ordinate, ordinate + "\n" + ordinate), "a second ordinate dimension"},
        {in(ordinate, "text_origin=2", "text_origin=0"), "bad ordinate dimension values"},

        {set(appended, "location", "4"), "bad appended text location"},
        {set(appended, "location", "-1"), "bad appended text location"},
        {replaced(good, appended, appended + "\n" + appended),
         "a second appended text of one location"},
        {set(appended, "lines", "\"1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\\n10\\n11\""),
         "more appended text lines than a location holds"},
        {set(appended, "lines", "\"" + std::string(NX_APPENDED_TEXT_LINE_MAX + 1, 'x') + "\""),
         "an appended text line longer than a line holds"},
        {set(appended, "lines", std::string("\"a") + '\0' + "b\""), "or with a NUL"},
        {set(appended, "of", "@" + object_id), "names no associative dimension"},
        {set(appended, "of", "@99999"), "names no"},
        {replaced(good, ordinate,
                  ordinate + "\ndim_appended of=@" + margin_id + " location=0 lines=\"x\""),
         "is a margin: it has no appended text"},

    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        ASSERT_NE(k.text, good);
        // A tag that is not null, to prove that a refusal sets it to NULL_TAG.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        // Each message has to give the file's name and a line, also in those cases of the table
        // that leave the reason open.
        EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
    }
    tag_t part = NULL_TAG;
    std::string message;
    // Comes last, as a check that the text the edits started from is valid and that the refused
    // loads left the session able to take it.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
}

TEST_F(Nx_Dimension_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "dimensions.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    // The seed's objects have neither names nor views, so the expected texts have nothing after
    // "26/9:" and "view=".
    const std::string described = describe_dimensions(part);
    // A radius whose arc was deleted keeps its record with no object.
    EXPECT_NE(described.find("26/9: view= subtype=9 objects=0 [- view=- 2/0"), std::string::npos)
        << described;
    EXPECT_NE(described.find("26/14: view= subtype=14 objects=0 [3/0: view=- 1/2"),
              std::string::npos)
        << described;
    // Appended texts of a linear and an ordinate dimension; a second one of a location refused.
    const std::string appended = quillon_test::read_all(dir + "dimensions_appended.prt");
    // Loads a second part beside the first and overwrites its tag; the first part's description
    // was already taken.
    ASSERT_EQ(nx_load_part_text(appended.data(), appended.size(), "appended.prt", &part, &message),
              0)
        << message;
    const std::string with_texts = describe_dimensions(part);
    EXPECT_NE(with_texts.find("+\"\" appended1=[<T0.1!-0.2>][X] appended0=[2x] quad="),
              std::string::npos)
        << with_texts;
    // Location 3 also shows that symbol codes with angle brackets and an empty line in the middle
    // of a text are kept.
    EXPECT_NE(with_texts.find(" appended3=[<&70><+>A<+><&90>][][B] quad="), std::string::npos)
        << with_texts;
    const std::string twice = quillon_test::read_all(dir + "dimensions_appended_twice.prt");
    tag_t refused = 7;
    EXPECT_EQ(nx_load_part_text(twice.data(), twice.size(), "bad.prt", &refused, &message),
              NX_status_file_damaged);
    EXPECT_EQ(refused, NULL_TAG);
    // The exact line is part of the check, so adding or removing a line ahead of the second record
    // in this seed means changing the 15 here.
    EXPECT_NE(message.find("bad.prt: line 15: a second appended text of one location"),
              std::string::npos)
        << message;
    // In this seed an ordinate dimension names a margin of the other direction: the link itself
    // can be resolved, and the refusal comes from comparing the two records.
    const std::string bad = quillon_test::read_all(dir + "dimensions_margin_direction.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    EXPECT_NE(message.find("names no ordinate margin of its direction"), std::string::npos)
        << message;
}

} // namespace
