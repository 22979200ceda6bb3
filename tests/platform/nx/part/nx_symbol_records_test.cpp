// ID symbol and user-defined symbol records: a part holding both comes back in another process
// with everything they were made from; a damaged record (bad type, a point count that does not
// match its points, a pen status or coordinate out of range, entries missing or too many)
// refuses the file with its line, as the fuzz seeds show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

// Appends one ID symbol, or nothing when the first ask fails. The info block is freed before the
// geometry is asked for, so the return after a failed second ask leaves nothing of it allocated.
// Positions are printed as x,y only; z is left out.
void describe_id_symbol(std::ostringstream& out, tag_t o)
{
    UF_DRF_id_symbol_info_t* info = nullptr;
    if (UF_DRF_ask_id_symbol_info(o, &info) != 0) return;
    out << " type=" << info->type << " origin=" << info->origin[0] << "," << info->origin[1]
        << " size=" << info->size;
    UF_DRF_free_idsymbol(&info);
    int nl = 0, na = 0;
    UF_DRF_symbol_line_s* lines = nullptr;
    UF_DRF_symbol_arc_s* arcs = nullptr;
    if (UF_DRF_ask_id_symbol_geometry(o, &nl, &lines, &na, &arcs) != 0) return;
    // A symbol without geometry, such as PLAIN, has both counts 0 and adds nothing here, so its
    // line runs straight on from the size to the plane.
    for (int i = 0; i < nl; ++i)
        out << " line " << lines[i].start[0] << "," << lines[i].start[1] << "-" << lines[i].end[0]
            << "," << lines[i].end[1];
    for (int i = 0; i < na; ++i)
        out << " arc " << arcs[i].center[0] << "," << arcs[i].center[1] << " r" << arcs[i].radius
            << " " << arcs[i].start_angle << ".." << arcs[i].end_angle;
    UF_free(lines);
    UF_free(arcs);
}

// Appends the data of the symbol, then one bracket per font entry: the packed anchor followed by
// pen:x,y for each point. The entry with anchor 127 and the single point {0, 64, 64} reads [127
// 0:64,64].
void describe_ud_symbol(std::ostringstream& out, tag_t o)
{
    UF_DRF_symbol_data_t d;
    if (UF_DRF_ask_symbol_data(o, &d) != 0) return;
    out << " anchor=" << d.anchor_point[0] << "," << d.anchor_point[1] << "," << d.anchor_point[2]
        << " angle=" << d.angle << " length=" << d.length << " height=" << d.height;
    int count = 0;
    UF_DRF_ud_symbol_font_info_t* font = nullptr;
    if (UF_DRF_ask_ud_symbol_font_info(o, &count, &font) != 0) return;
    for (int i = 0; i < count; ++i) {
        out << " [" << font[i].anchor;
        for (int j = 0; j < font[i].num_points; ++j)
            out << " " << font[i].points[j].pen_status << ":" << font[i].points[j].x << ","
                << font[i].points[j].y;
        out << "]";
    }
    UF_DRF_free_font(count, &font);
}

// Every symbol of the part: name, kind, what it was made from, its plane's matrix.
std::string describe(tag_t part)
{
    std::ostringstream out;
    out.precision(12);
    tag_t o = NULL_TAG;
    // The cycle starts from NULL_TAG and reports its end with NULL_TAG again, so o must keep its
    // value from one call to the next.
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(o, name);
        out << name << " subtype=" << subtype;
        if (subtype == UF_draft_id_symbol_subtype) describe_id_symbol(out, o);
        if (subtype == UF_draft_user_defined_subtype) describe_ud_symbol(out, o);
        tag_t matrix = NULL_TAG;
        double m[9] = {};
        // The && keeps the values from being asked of a matrix tag that was not found. Just the
        // first row, the x axis of the plane, is printed.
        if (UF_CSYS_ask_matrix_of_object(o, &matrix) == 0 &&
            UF_CSYS_ask_matrix_values(matrix, m) == 0)
            out << " x=" << m[0] << "," << m[1] << "," << m[2];
        out << "\n";
    }
    return out.str();
}

class Nx_Symbol_Records : public Nx_Test {
protected:
    // "BALLOON", a split circle of size 10 at (10, 20) with NX's divider and circle; "PLAIN", a
    // square without geometry; "MARK", a user-defined symbol at 90 degrees of two entries, made
    // in a WCS turned 90 degrees about Z.
    void make_part()
    {
        part_ = new_part("symbols.prt");
        UF_DRF_symbol_line_s line;
        line.start[0] = 5, line.start[1] = 20, line.end[0] = 15, line.end[1] = 20;
        // start_angle and the z values are not set here. The tests expect "0..6.25" and
        // "lines=5,20,0,15,20,0", so they rely on these structs starting at zero.
        UF_DRF_symbol_arc_s arc;
        arc.center[0] = 10, arc.center[1] = 20, arc.radius = 5, arc.end_angle = 6.25;
        const double origin[3] = {10, 20, 0};
        tag_t s = NULL_TAG;
        // The line from x=5 to x=15 and the radius of 5 fit the size of 10 about the origin (10,
        // 20). The damage test edits " type=2" and " size=10", so this symbol must stay the
        // id_symbol record it picks.
        ASSERT_EQ(nx_create_id_symbol(2, origin, 10, 1, &line, 1, &arc, &s), 0);
        ASSERT_EQ(UF_OBJ_set_name(s, "BALLOON"), 0);
        ASSERT_EQ(nx_create_id_symbol(3, origin, 7.5, 0, nullptr, 0, nullptr, &s), 0);
        ASSERT_EQ(UF_OBJ_set_name(s, "PLAIN"), 0);
        const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, at[3] = {0, 0, 0};
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(turned, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(at, matrix, &csys), 0);
        // The WCS is turned after both ID symbols exist. The expected text keeps x=1,0,0 for them
        // and has x=0,1,0, the first row of this matrix, for MARK alone.
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
        UF_DRF_symbol_data_t data;
        data.anchor_point[0] = 5, data.anchor_point[1] = 6, data.anchor_point[2] = 0.5;
        data.angle = 90, data.length = 10, data.height = 5;
        // Each point is pen status, x, y. Both pen values 0 and 1 and the coordinates 127 and -127
        // are used because the damage test refuses their neighbours: pen 2 and -1, coordinates 128
        // and -128.
        std::vector<UF_DRF_symbol_font_point_s> a = {{1, 0, 0}, {0, 127, 0}, {0, 127, -127}};
        std::vector<UF_DRF_symbol_font_point_s> b = {{0, 64, 64}};
        UF_DRF_ud_symbol_font_info_t entries[2];
        // Two numbers packed into one: with a pack factor of 128 this is 3 * 128 + 4 = 388, the
        // value the expected text and the damaged records look for.
        entries[0].anchor = 3 * NX_UD_ANCHOR_PACK + 4, entries[0].num_points = 3;
        // The entry only points into the vector, so a and b must outlive the create call, and
        // num_points has to agree with the vector's size.
        entries[0].points = a.data();
        entries[1].anchor = 127, entries[1].num_points = 1, entries[1].points = b.data();
        ASSERT_EQ(nx_create_ud_symbol(&data, 2, entries, &s), 0);
        ASSERT_EQ(UF_OBJ_set_name(s, "MARK"), 0);
    }

    // Saves and closes the part, then returns the file's text. part_ must not be described after
    // this call, so tests take their description first. It uses EXPECT because ASSERT needs a
    // function returning void.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("symbols.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// Runs the other half of the round trip. The parent test passes this suite's name as a string to
// reopened_in_child, so the two must be renamed together; sharing describe keeps both texts in one
// format.
TEST(Nx_Symbol_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Symbol_Records", describe);
}

TEST_F(Nx_Symbol_Records, SymbolsComeBackInAnotherProcessAsMade)
{
    make_part();
    const std::string expected = describe(part_);
    // The literal pins the description itself. Without it, a describe that printed too little
    // would still agree with its own output from the other process.
    EXPECT_EQ(expected, "BALLOON subtype=3 type=2 origin=10,20 size=10 line 5,20-15,20 arc 10,20 "
                        "r5 0..6.25 x=1,0,0\n"
                        "PLAIN subtype=3 type=3 origin=10,20 size=7.5 x=1,0,0\n"
                        "MARK subtype=10 anchor=5,6,0.5 angle=90 length=10 height=5 [388 1:0,0 "
                        "0:127,0 0:127,-127] [127 0:64,64] x=0,1,0\n");
    const std::string text = saved();
    EXPECT_NE(text.find("id_symbol id="), std::string::npos) << text;
    EXPECT_NE(text.find("ud_symbol_entry of="), std::string::npos) << text;
    // The symbols have to be written as records of their own kinds, not as pmi_object records.
    EXPECT_EQ(text.find("pmi_object"), std::string::npos) << text;
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Symbol_Records_Child", path("symbols.prt"),
                                         path("child.txt")),
              expected);
}

using record_edits::line_of;
using record_edits::replaced;

TEST_F(Nx_Symbol_Records, DamagedSymbolRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    // The trailing space in each prefix matters: it keeps "ud_symbol " from matching a
    // ud_symbol_entry record.
    const std::string id = line_of(good, "id_symbol ");
    const std::string ud = line_of(good, "ud_symbol ");
    const std::string entry = line_of(good, "ud_symbol_entry ");
    ASSERT_FALSE(id.empty() || ud.empty() || entry.empty()) << good;
    // Edits one record by itself and then puts it back into the whole file, so a common piece such
    // as " type=2" cannot be changed in some other record.
    auto in = [&](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    struct Case {
        std::string text;
        const char* reason;
    };
    // Each case changes one thing. 4294967298 is 2^32 + 2, which would pass as type 2 if cut to 32
    // bits. Entry counts 0 and 257 are refused as such, while 3 and 1 fail against the two entries
    // that follow. Anchor 16384 is 128 * 128, one above the largest pair, 127 * 128 + 127. "@9"
    // puts a digit before the id, so it names another one.
    const Case cases[] = {
        {in(id, " type=2", " type=0"), "bad id_symbol type"},
        {in(id, " type=2", " type=11"), "bad id_symbol type"},
        {in(id, " type=2", " type=4294967298"), "bad value of field \"type\""},
        {in(id, " size=10", " size=0"), "bad id_symbol origin or size"},
        {in(id, " size=10", " size=nan"), ""},
        {in(id, " lines=5,20,0,15,20,0", " lines=5,20,0,15,20"), "bad id_symbol geometry counts"},
        {in(id, " arcs=10,20,0,5,", " arcs=10,20,0,0,"), "bad id_symbol geometry values"},
        {in(id, " arcs=10,20,0,5,", " arcs=10,20,0,inf,"), ""},
        {in(id, " matrix=1,0,0", " matrix=2,0,0"), "bad id_symbol plane"},
        {in(ud, " entries=2", " entries=0"), "bad ud_symbol entries"},
        {in(ud, " entries=2", " entries=257"), "bad ud_symbol entries"},
        {in(ud, " entries=2", " entries=3"), "without the font entries it announced"},
        {in(ud, " entries=2", " entries=1"), "more ud_symbol_entry records than announced"},
        {in(ud, " height=5", " height=-5"), "bad ud_symbol data"},
        {in(entry, " count=3", " count=4"), "point count does not match"},
        {in(entry, " count=3", " count=2"), "point count does not match"},
        {in(entry, " count=3", " count=0"), "point count does not match"},
        {in(entry, " count=3", " count=-1"), "point count does not match"},
        {in(entry, " points=1,0,0", " points=2,0,0"), "bad ud_symbol_entry point"},
        {in(entry, " points=1,0,0", " points=-1,0,0"), "bad ud_symbol_entry point"},
        {in(entry, " points=1,0,0", " points=1,128,0"), "bad ud_symbol_entry point"},
        {in(entry, " points=1,0,0", " points=1,0,-128"), "bad ud_symbol_entry point"},
        {in(entry, " anchor=388", " anchor=16384"), "bad ud_symbol_entry anchor"},
        {in(entry, " anchor=388", " anchor=-1"), "bad ud_symbol_entry anchor"},
        {in(entry, "ud_symbol_entry of=@", "ud_symbol_entry of=@9"), "names no"},
        {in(entry, " count=3", ""), "missing field \"count\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // An edit that finds nothing to replace returns the good text; this stops such a case from
        // testing an undamaged file.
        ASSERT_NE(k.text, good);
        // Starts as a non-null tag so that the check below proves the failed load set it to
        // NULL_TAG.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(part, NULL_TAG);
        // An empty reason is found in every message, so the nan and inf cases check just the
        // status, the tag and the line prefix.
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
    }
    // An entry naming the ID symbol.
    const std::string id_ref =
        id.substr(id.find("id=") + 3, id.find(' ', id.find("id=")) - id.find("id=") - 3);
    // Everything before " anchor=" is rewritten, so the entry keeps its valid anchor and points
    // and differs only in its owner: an object that exists but is of the wrong kind.
    const std::string of_id = replaced(
        good, entry,
        replaced(entry, entry.substr(0, entry.find(" anchor=")), "ud_symbol_entry of=@" + id_ref));
    ASSERT_NE(of_id, good);
    tag_t part = 7;
    std::string message;
    EXPECT_EQ(nx_load_part_text(of_id.data(), of_id.size(), "bad.prt", &part, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("names no user-defined symbol"), std::string::npos) << message;
}

TEST_F(Nx_Symbol_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "symbols.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // Searched for as a piece of the description, so the seed may hold further symbols without
    // breaking the test.
    EXPECT_NE(described.find("TRIANGLE subtype=3 type=7 origin=0,0 size=10 x=1,0,0\n"),
              std::string::npos)
        << described;
    EXPECT_NE(described.find("STAR subtype=10 anchor=1,2,0 angle=0 length=12 height=6 [0 0:10,0 "
                             "0:10,10 1:0,0 0:0,10]"),
              std::string::npos)
        << described;
    // The second seed carries the same kind of damage as the count cases above, here read from a
    // stored file.
    const std::string bad = quillon_test::read_all(dir + "symbols_bad_count.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("point count does not match"), std::string::npos) << message;
}

} // namespace
