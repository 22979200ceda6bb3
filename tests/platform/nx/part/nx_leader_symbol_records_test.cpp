// Leader symbols, GD&T symbols' leaders and weld marks in the part file: they come back after a
// save and load; damaged records refuse the file with their line (a table); the fuzz seeds load
// or fail with their reason.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

using record_edits::line_of;
using record_edits::replaced;

// The buffer starts empty, so a NULL_TAG or an object without a name gives "". Objects are told
// apart by name because a tag from before the save need not be the tag after the load.
std::string name_of(tag_t o)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (o != NULL_TAG) UF_OBJ_ask_name(o, name);
    return name;
}

// Writes plain arrays, so that a label and a GD&T symbol, whose info structures differ, share one
// text form.
void describe_leaders(std::ostringstream& out, int num_leaders,
                      const UF_DRF_label_leader_s* leaders, int num_symbols,
                      const UF_DRF_label_symbol_s* symbols)
{
    for (int k = 0; k < num_leaders; ++k) {
        out << " {attach " << leaders[k].leader_attach_type;
        // An object without a name would still leave its space here. The made leaders of "W" and
        // "L" print one space after "attach 2", which shows that they hold no objects.
        for (int j = 0; j < leaders[k].num_objects; ++j)
            out << " " << name_of(leaders[k].objects[j].object);
        // A segment is six numbers, its two ends as x, y, z. A space opens each segment and commas
        // join the rest: {10, 5, 0, 20, 15, 0} gives " 10,5,0,20,15,0".
        for (int j = 0; j < 6 * leaders[k].num_segments; ++j)
            out << (j % 6 ? "," : " ") << leaders[k].segments[j];
        out << "}";
    }
    for (int k = 0; k < num_symbols; ++k) {
        const UF_DRF_label_symbol_s& s = symbols[k];
        out << " [symbol " << s.type << " " << s.filled << " " << s.position[0] << ","
            << s.position[1] << "," << s.position[2] << " " << s.angle << " " << s.size << "]";
    }
}

// Every label and GD&T symbol of the part: its name, leaders and symbols, and a weld mark.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // 17 significant digits tell any two doubles apart, so a value that changes in its last bit on
    // the way through the file changes the text.
    out.precision(17);
    tag_t o = NULL_TAG;
    // The cycle starts from NULL_TAG and ends when it hands NULL_TAG back. The lines follow the
    // part's own order, so the comparison with kDescribed also checks that a load keeps that
    // order.
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG) {
        out << name_of(o);
        UF_DRF_gdt_symbol_info_t* gdt = nullptr;
        UF_DRF_label_info_t* label = nullptr;
        // The two questions exclude each other: the label is asked for only when the object is no
        // GD&T symbol. An object that is neither prints just its name.
        if (UF_DRF_ask_gdt_symbol_info(o, &gdt) == 0) {
            describe_leaders(out, gdt->num_leaders, gdt->leaders, gdt->num_symbols, gdt->symbols);
            UF_DRF_free_gdtsymbol(&gdt);
        } else if (UF_DRF_ask_label_info(o, &label) == 0) {
            describe_leaders(out, label->num_leaders, label->leaders, label->num_symbols,
                             label->symbols);
            UF_DRF_free_label(&label);
        }
        // Asked of every object, GD&T symbols too, so a mark that landed on "G" would show. The
        // label pointer is used again here, after the branch above has freed what it held.
        if (UF_DRF_ask_weld_symbol(o, &label) == 0) {
            out << " weld";
            UF_DRF_free_label(&label);
        }
        out << "\n";
    }
    return out.str();
}

class Nx_Leader_Symbol_Records : public Nx_Test {
protected:
    // GD&T symbol "G" with a set leader on point "P" and two symbols; label "W", a weld symbol
    // with its made leader and one symbol; label "L" without either.
    void make_part()
    {
        part_ = new_part("symbols.prt");
        const tag_t p = point(1, 2, 0);
        ASSERT_EQ(UF_OBJ_set_name(p, "P"), 0);
        char rows[1][NX_NOTE_ROW_SIZE] = {"ROW"};
        const double at[3] = {40, 30, 0}, end[3] = {1, 2, 0};
        // "on" names no object: these leaders attach to a position, the end point given beside it.
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        tag_t g = NULL_TAG, w = NULL_TAG, l = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_gdt_symbol(1, rows, at, NX_GDT_SYMBOL_LEADER_PLAIN,
                                           NX_LEADER_ATTACH_POSITION, &on, end,
                                           NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &g),
                  0);
        ASSERT_EQ(UF_DRF_create_label(1, rows, at, NX_LEADER_ATTACH_POSITION, &on, end, &w), 0);
        ASSERT_EQ(UF_DRF_create_label(1, rows, at, NX_LEADER_ATTACH_POSITION, &on, end, &l), 0);
        ASSERT_EQ(UF_OBJ_set_name(g, "G"), 0);
        ASSERT_EQ(UF_OBJ_set_name(w, "W"), 0);
        ASSERT_EQ(UF_OBJ_set_name(l, "L"), 0);
        // The attach type is left as the structure sets it and is expected to read 1, while the
        // leaders made by the create calls read 2.
        Nx_Label_Leader leader;
        leader.objects = {{p, NULL_TAG}};
        leader.segments = {{{10, 5, 0, 20, 15, 0}}};
        ASSERT_EQ(nx_set_label_leaders(g, {leader}), 0);
        // Only some fields are set; the others are expected to come out as 0, such as the size of
        // b in "0.25 0".
        UF_DRF_label_symbol_s a, b;
        a.type = 1;
        a.filled = 1;
        a.position[0] = 10;
        a.position[1] = 5;
        a.angle = 4;
        a.size = 2;
        b.type = 15;
        b.position[2] = -1;
        b.angle = 0.25;
        // The order of the list counts: a must be described before b, and the damaged cases rely
        // on a's record, type 1, being the first in the file.
        ASSERT_EQ(nx_set_leader_symbols(g, {a, b}), 0);
        ASSERT_EQ(nx_set_leader_symbols(w, {b}), 0);
        ASSERT_EQ(nx_set_weld_symbol(w, 1), 0);
    }

    // Closes the part before the file is read, so a later load does not meet it still open. part_
    // must not be used after this call.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("symbols.prt"));
    }

    tag_t part_ = NULL_TAG;
};

constexpr const char* kDescribed = "G {attach 1 P 10,5,0,20,15,0} [symbol 1 1 10,5,0 4 2] "
                                   "[symbol 15 0 0,0,-1 0.25 0]\n"
                                   "W {attach 2 1,2,0,40,30,0} [symbol 15 0 0,0,-1 0.25 0] weld\n"
                                   "L {attach 2 1,2,0,40,30,0}\n";

TEST_F(Nx_Leader_Symbol_Records, SymbolsLeadersAndWeldMarksComeBackAfterALoad)
{
    make_part();
    // Checked before the save as well, so a fault in making the part is not mistaken for one in
    // the records.
    ASSERT_EQ(describe(part_), kDescribed);
    const std::string text = saved();
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "again.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(describe(part), kDescribed);
}

TEST_F(Nx_Leader_Symbol_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    const std::string symbol = line_of(good, "leader_symbol ");
    const std::string weld = line_of(good, "weld_symbol ");
    const std::string leaders = line_of(good, "label_leaders ");
    ASSERT_FALSE(symbol.empty() || weld.empty() || leaders.empty()) << good;
    // Edits one line and puts it back in the whole text, so every other record stays as it was
    // saved.
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // Cuts the file's own id out of a field like " of=@12 ". The 3 counts the space, "=" and "@"
    // around the key; the line must hold the key.
    auto id_in = [](const std::string& line, const std::string& key) {
        const size_t at = line.find(" " + key + "=@") + key.size() + 3;
        return line.substr(at, line.find(' ', at) - at);
    };
    const std::string gdt = id_in(symbol, "of"), welded = id_in(weld, "of");
    // The first symbol of "G" is there once and each pass adds at least one copy, so the text ends
    // with more than NX_LEADER_SYMBOLS_MAX symbols for one owner.
    std::string many = good;
    for (int i = 0; i < NX_LEADER_SYMBOLS_MAX; ++i)
        many = replaced(many, symbol, symbol + "\n" + symbol);
    struct Case {
        std::string text;
        const char* reason;
    };
    // Types 1 and 15 load, so 0 and 16 are the nearest values outside. 4294967297 is 2^32 + 1 and
    // would turn into the valid type 1 if cut to 32 bits, so it must fail as a field value. Moving
    // the weld record to "G" names an object that exists but is no label.
    const Case cases[] = {
        {in(symbol, " type=1", " type=16"), "bad leader symbol values"},
        {in(symbol, " type=1", " type=0"), "bad leader symbol values"},
        {in(symbol, " type=1", " type=4294967297"), "bad value of field \"type\""},
        {in(symbol, " filled=1", " filled=2"), "bad leader symbol values"},
        {in(symbol, " size=2", " size=-2"), "bad leader symbol values"},
        {in(symbol, " position=10,5,0", " position=10,5"), "bad value of field \"position\""},
        {many, "too many leader symbols"},
        {in(symbol, " of=@" + gdt, " of=@999"), "names no"},
        {in(weld, " of=@" + welded, " of=@" + gdt), "names no label"},
        {replaced(good, weld, weld + "\n" + weld), "a second weld_symbol of the label"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        ASSERT_NE(k.text, good);
        // An edit that found nothing to replace would leave the good text and test nothing; this
        // stops the test there.
        record_edits::expect_refused(k.text, k.reason);
    }
}

TEST_F(Nx_Leader_Symbol_Records, TheFuzzSeedsLoadOrFailWithTheirReason)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "leader_symbols.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    // The seed must describe exactly like the part made above, so a change to make_part or
    // kDescribed needs a new seed too.
    EXPECT_EQ(describe(part), kDescribed);
    UF_PART_close_all(); // the damaged seed has the same file identity
    const std::string bad = quillon_test::read_all(dir + "leader_symbols_bad_type.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "seed.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("bad leader symbol values"), std::string::npos) << message;
    // The same damage as the table's weld record moved to "G", here as a stored file, with the
    // same reason expected.
    const std::string on_gdt = quillon_test::read_all(dir + "leader_symbols_weld_on_gdt.prt");
    EXPECT_EQ(nx_load_part_text(on_gdt.data(), on_gdt.size(), "seed.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("names no label"), std::string::npos) << message;
}

} // namespace
