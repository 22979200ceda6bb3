// Facet models, palette edits, expressions, font tables and notes; their part file records,
// reopened by another process, and damaged ones refused with the line at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_describe.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

#include <unistd.h>

namespace {

// Covers the model data a part file holds beyond simple curves: facets, palette colours,
// expressions, fonts, notes, groups and features. The first tests make these through the calls and
// check accepted and refused input. The next load written_part, a small part text, then save it
// and damage it one field at a time. The last round trip describes a part with describe_models(),
// closes it and has another process open the file and describe it with the same function, so the
// two texts must be equal.
class NxModels : public Nx_Test {};

// The two halves of a unit square, cut along the diagonal from (1,0) to (0,1). Both run
// counterclockwise seen from above, so they pass their shared edge in opposite directions, which
// is how the edges are paired in the test below.
const double triangle_a[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const double triangle_b[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// One normal for each vertex of a triangle, all along +z.
const double up[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};

// One entry for each edge, where edge i runs from vertex i to the next one; the entry is the
// number of the facet beyond it, or -1 at the border. The arrays belong to the caller, so the list
// is copied before they are freed. The normals may be null here, for a facet added without them.
std::vector<int> adjacencies(tag_t model, int facet)
{
    int n = 0;
    double *v = nullptr, *normals = nullptr;
    int* a = nullptr;
    EXPECT_EQ(nx_facet_data(model, facet, &n, &v, &normals, &a), 0);
    std::vector<int> out(a, a + n);
    UF_free(v), UF_free(normals), UF_free(a);
    return out;
}

TEST_F(NxModels, FacetsAreAddedInOrderAndTheirSharedEdgesBecomeAdjacent)
{
    const tag_t part = new_part("facets.prt");
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_FACET_create_model(part, &model), 0);
    const int none[3] = {-1, -1, -1};
    int id = -1;
    ASSERT_EQ(UF_FACET_add_facet_to_model(model, 3, triangle_a, up, none, &id), 0);
    EXPECT_EQ(id, 0);
    // The second facet gives neither normals nor adjacencies, both being optional; the rebuild
    // below has to work out the neighbours of both facets.
    ASSERT_EQ(UF_FACET_add_facet_to_model(model, 3, triangle_b, nullptr, nullptr, &id), 0);
    EXPECT_EQ(id, 1);
    ASSERT_EQ(UF_FACET_rebuild_adjacencies(model), 0);
    // a's edge 1 (1,0)-(0,1) is b's edge 2 (0,1)-(1,0).
    EXPECT_EQ(adjacencies(model, 0), (std::vector<int>{-1, 1, -1}));
    // Edge 2 closes the triangle from its last vertex back to its first, so the neighbour stands
    // in the last place.
    EXPECT_EQ(adjacencies(model, 1), (std::vector<int>{-1, -1, 0}));
    int n = 0;
    double *v = nullptr, *normals = nullptr;
    int* a = nullptr;
    ASSERT_EQ(nx_facet_data(model, 1, &n, &v, &normals, &a), 0);
    EXPECT_EQ(normals, nullptr) << "added without normals";
    // Coordinates lie flat, x, y, z for vertex after vertex, so v[3] is the x of the second
    // vertex, (1,1,0).
    EXPECT_EQ(v[3], 1);
    UF_free(v), UF_free(a);
    int count = 0;
    // Starts as 1, so the 0 expected below has to be written by the call.
    logical finished = 1;
    ASSERT_EQ(nx_facet_model_state(model, &count, &finished), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(finished, 0);
    ASSERT_EQ(UF_FACET_model_edits_done(model), 0);
    ASSERT_EQ(nx_facet_model_state(model, &count, &finished), 0);
    EXPECT_EQ(finished, 1);

    // Refused facets change nothing.
    const double flat[2][3] = {{0, 0, 0}, {1, 0, 0}};
    // Normals of no length give no direction, so they are refused, unlike a null pointer, which
    // means no normals at all.
    const double zero[3][3] = {};
    const double bad_point[3][3] = {{0, 0, NAN}, {1, 0, 0}, {0, 1, 0}};
    // The model holds facets 0 and 1, so 2 names none of them.
    const int beyond[3] = {-1, 2, -1};
    EXPECT_EQ(UF_FACET_add_facet_to_model(model, 2, flat, nullptr, nullptr, &id),
              NX_status_bad_value);
    EXPECT_EQ(UF_FACET_add_facet_to_model(model, 3, triangle_a, zero, nullptr, &id),
              NX_status_bad_value);
    EXPECT_EQ(UF_FACET_add_facet_to_model(model, 3, bad_point, nullptr, nullptr, &id),
              NX_status_bad_value);
    EXPECT_EQ(UF_FACET_add_facet_to_model(model, 3, triangle_a, nullptr, beyond, &id),
              NX_status_bad_value);
    EXPECT_EQ(UF_FACET_add_facet_to_model(model, 3, nullptr, nullptr, nullptr, &id),
              NX_status_null_argument);
    EXPECT_EQ(UF_FACET_add_facet_to_model(model, 1 << 30, triangle_a, nullptr, nullptr, &id),
              NX_status_bad_value)
        << "a count beyond any array, refused before it is read";
    // The count and the finished flag are both as before: a refused facet does not open the model
    // for edits again either.
    ASSERT_EQ(nx_facet_model_state(model, &count, &finished), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(UF_FACET_create_model(part + 100000, &model), NX_status_not_part);
    EXPECT_EQ(UF_FACET_model_edits_done(part), NX_status_wrong_type);
}

TEST_F(NxModels, AColourSetOnThePaletteIsWhatTheClosestColourFinds)
{
    new_part("palette.prt");
    const double rgb[3] = {0.51, 0.26, 0.13};
    int before = 0;
    ASSERT_EQ(
        UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, rgb, NX_COLOR_MATCH_RGB_DISTANCE, &before),
        0);
    // Takes an entry other than the one that was closest before the edit, so finding it afterwards
    // can only be due to the colour set here.
    const int entry = before == 200 ? 201 : 200;
    ASSERT_EQ(UF_DISP_set_color(entry, NX_COLOR_MODEL_RGB, "MINE#1", rgb), 0);
    int found = 0;
    ASSERT_EQ(
        UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, rgb, NX_COLOR_MATCH_RGB_DISTANCE, &found), 0);
    // The entry now holds exactly the colour asked for, at distance 0, so no other entry can be
    // nearer.
    EXPECT_EQ(found, entry);
    char* name = nullptr;
    double back[3];
    ASSERT_EQ(UF_DISP_ask_color(entry, NX_COLOR_MODEL_RGB, &name, back), 0);
    EXPECT_STREQ(name, "MINE#1");
    UF_free(name);
    EXPECT_EQ(back[2], 0.13);
    int count = 0;
    ASSERT_EQ(UF_DISP_ask_color_count(&count), 0);
    // Setting a colour overwrites an entry; the palette does not grow.
    EXPECT_EQ(count, NX_COLOR_COUNT);

    const double too_bright[3] = {1.5, 0, 0};
    const std::string long_name(NX_COLOR_NAME_MAX + 1, 'x');
    // Each call from here has one thing wrong: a component above 1, an empty name, a name one
    // character too long, an entry past the last and an unknown colour model.
    EXPECT_EQ(UF_DISP_set_color(entry, NX_COLOR_MODEL_RGB, "X", too_bright), NX_status_bad_value);
    EXPECT_EQ(UF_DISP_set_color(entry, NX_COLOR_MODEL_RGB, "", rgb), NX_status_bad_value);
    EXPECT_EQ(UF_DISP_set_color(entry, NX_COLOR_MODEL_RGB, long_name.c_str(), rgb),
              NX_status_bad_value);
    EXPECT_EQ(UF_DISP_set_color(NX_COLOR_MAX + 1, NX_COLOR_MODEL_RGB, "X", rgb),
              NX_status_bad_value);
    EXPECT_EQ(UF_DISP_set_color(entry, NX_COLOR_MODEL_RGB + 1, "X", rgb), NX_status_bad_value);
    // The values may be left out by passing null when only the name is wanted; the name is still
    // the caller's to free.
    ASSERT_EQ(UF_DISP_ask_color(entry, NX_COLOR_MODEL_RGB, &name, nullptr), 0);
    EXPECT_STREQ(name, "MINE#1") << "a refused colour changes nothing";
    UF_free(name);
}

TEST_F(NxModels, ExpressionsAreValuedFromNumbersAndTheNamesMadeBefore)
{
    new_part("exp.prt");
    struct Case {
        const char* text;
        bool made;
        double value;
    };
    // The order matters, as all cases share one part and each sees the names made before it: b is
    // refused first and accepted once a exists. A refused text must not take its name, or the
    // later x cases would fail for the wrong reason. Subtraction runs from the left: i = 5 - 10 -
    // (-1.5) = -3.5, where grouping from the right would give -6.5. In f, the product and the
    // quotient go first: 2 + 12 - 2 = 12.
    const Case cases[] = {
        {"b=a*2", false, 0}, // a not made yet: the writer's retry pass makes it later
        {"a=5", true, 5},
        {"b = a * 2", true, 10},
        {"c=-(a+1)/4", true, -1.5},
        {"d=2*-3", true, -6},
        {"e=1.5e2-.5", true, 149.5},
        {"f=2+3*4-6/3", true, 12},
        {"g=((1+2))*3", true, 9},
        {"h=--2", true, 2},
        {"i=a-b-c", true, -3.5},
        {"a=6", false, 0},   // a name already given
        {"x=q+1", false, 0}, // an unknown name
        {"x=1/0", false, 0},
        {"x=1/(a-5)", false, 0},
        {"x=(1+2", false, 0},
        {"x=1+", false, 0},
        {"x=", false, 0},
        {"x=1 2", false, 0},
        {"x=2^3", false, 0},
        {"x=*2", false, 0},
        {"x=.", false, 0},
        {"x=1e", false, 0},
        {"x=1e999", false, 0},
        {"=1", false, 0},
        {"1x=2", false, 0},
        {"no formula", false, 0},
    };
    for (const Case& c : cases) {
        // A value that is not null, so a refused text is seen to clear the tag.
        tag_t exp = 99;
        const int status = UF_MODL_create_exp_tag(c.text, &exp);
        // Only success or failure is compared here; which status a bad text gets is checked for a
        // few texts at the end.
        EXPECT_EQ(status == 0, c.made) << c.text;
        if (!c.made) {
            EXPECT_EQ(exp, NULL_TAG) << c.text;
            continue;
        }
        double value = 0;
        ASSERT_EQ(UF_MODL_ask_exp_tag_value(exp, &value), 0);
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    tag_t exp = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("k = ( a + 1 ) * 2", &exp), 0);
    char* text = nullptr;
    ASSERT_EQ(UF_MODL_ask_exp_tag_string(exp, &text), 0);
    // The text is kept without its blanks, so a caller must not expect the string it passed in.
    EXPECT_STREQ(text, "k=(a+1)*2");
    UF_free(text);
    // Nesting a hostile text deep is refused, not followed down the stack.
    const std::string deep = "z=" + std::string(100000, '(') + "1" + std::string(100000, ')');
    // This text has 200003 characters and is refused for its length, before its nesting matters.
    EXPECT_EQ(UF_MODL_create_exp_tag(deep.c_str(), &exp), NX_status_name_too_long);
    // At 1003 characters this one passes the length check and is refused for its 500 open
    // brackets, hence the other status.
    const std::string nested = "z=" + std::string(500, '(') + "1" + std::string(500, ')');
    EXPECT_EQ(UF_MODL_create_exp_tag(nested.c_str(), &exp), NX_status_bad_value);
    // Signs nest as brackets do: two in a row are accepted in "h=--2" above, 500 are not.
    const std::string signs = "z=" + std::string(500, '-') + "1";
    EXPECT_EQ(UF_MODL_create_exp_tag(signs.c_str(), &exp), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_exp_tag(nullptr, &exp), NX_status_null_argument);
}

// A hand-written part: a font table, a note of two texts, a feature, a group and facets.
const char* written_part = "QPRT version=1\n"
                           "part file_id=\"w\" units=1 tolerance=0.01 modified=0 next_id=9 "
                           "objects=7\n"
                           "point id=1 at=0,0,0\n"
                           "font_table id=2\n"
                           "font of=@2 name=\"blockfont\"\n"
                           "font of=@2 name=\"chinesef\"\n"
                           "note id=3\n"
                           "display of=@3 layer=4 color=5 blank=0 font=1 width=0\n"
                           "note_text of=@3 type=1 font=2 origin=1,2,0 size=2.5 height=3 gap=0.5 "
                           "line_spacing=1 lines=\"FIRST\\nSECOND LINE\"\n"
                           "note_text of=@3 type=3 font=1 origin=0,0,0 size=1 height=1 gap=0 "
                           "line_spacing=0 lines=\"\"\n"
                           "group id=4 members=6,1\n"
                           "feature id=5 kind=\"DATUM_AXIS\" inputs= parameters=4 objects=1 "
                           "body=@0\n"
                           "facet_model id=6 finished=0\n"
                           "facet of=@6 vertices=0,0,0,1,0,0,0,1,0 normals= adjacencies=-1,-1,-1\n"
                           "expression id=8 text=\"a=2*3\" value=6\n";

TEST_F(NxModels, NotesAndFontTablesComeFromTheFilesThatHoldThem)
{
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(written_part, std::strlen(written_part), "w.prt", &part, &message),
              0)
        << message;
    tag_t table = NULL_TAG, note = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note), 0);
    int fonts = 0;
    ASSERT_EQ(UF_UGFONT_ask_number_of_fonts(table, &fonts), 0);
    EXPECT_EQ(fonts, 2);
    char* name = nullptr;
    // Fonts are numbered from 1 in the order of their records, so 2 is the second one, and both 0
    // and 3 lie outside a table of two.
    ASSERT_EQ(UF_UGFONT_ask_font_name(table, 2, &name), 0);
    EXPECT_STREQ(name, "chinesef");
    UF_free(name);
    EXPECT_EQ(UF_UGFONT_ask_font_name(table, 0, &name), NX_status_bad_value);
    EXPECT_EQ(UF_UGFONT_ask_font_name(table, 3, &name), NX_status_bad_value);
    EXPECT_EQ(UF_UGFONT_ask_font_name(note, 1, &name), NX_status_wrong_type);

    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(note, &count, &info), 0);
    // One entry for each note_text record of the note, in file order.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(info[0].text_font, 2);
    EXPECT_EQ(info[0].origin[1], 2);
    // The lines field is one string in the file, cut at its line feeds when asked for.
    ASSERT_EQ(info[0].num_lines, 2);
    EXPECT_STREQ(info[0].text[1].string, "SECOND LINE");
    EXPECT_EQ(info[0].text[1].num_chars, 11);
    EXPECT_STREQ(info[0].text[0].full_string, "FIRST");
    // "SECOND LINE" has 11 characters against 5 in "FIRST", so the length is 11 * 2.5 = 27.5.
    EXPECT_DOUBLE_EQ(info[0].length, 11 * 2.5) << "the longest line times the size";
    EXPECT_EQ(info[1].text_type, 3);
    // An empty text still counts as one line, with no characters in it.
    ASSERT_EQ(info[1].num_lines, 1);
    EXPECT_STREQ(info[1].text[0].string, "");
    // Takes the address of the pointer and sets it to null, so the freed array cannot be used
    // through it.
    ASSERT_EQ(UF_DRF_free_text(count, &info), 0);
    EXPECT_EQ(info, nullptr);
    tag_t feature = NULL_TAG, group = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &feature), 0);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_group_type, &group), 0);
    int n = 0;
    tag_t* members = nullptr;
    ASSERT_EQ(UF_GROUP_ask_group_data(group, &members, &n), 0);
    ASSERT_EQ(n, 2);
    int type = 0, subtype = 0;
    // The record says members=6,1, and the order is kept: the first member is object 6, whose
    // record comes two lines after the group's. Members can therefore be looked up only once all
    // records are read.
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(members[0], &type, &subtype), 0);
    EXPECT_EQ(type, UF_faceted_model_type) << "a member written after its group";
    UF_free(members);
}

TEST_F(NxModels, ALoadedNoteFontTableAndGroupAreSavedAsTheyLoaded)
{
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(written_part, std::strlen(written_part), "w.prt", &part, &message),
              0)
        << message;
    // Saving takes no part argument, so the loaded part is made the current one first.
    ASSERT_EQ(UF_PART_set_display_part(part), 0);
    ASSERT_EQ(UF_PART_save_as(path("again.prt").c_str()), 0);
    const std::string saved = quillon_test::read_all(path("again.prt"));
    // The records are compared as text, so ids, field order and the way numbers are written must
    // all stay the same. They are looked for one at a time, which leaves the rest of the file free
    // to differ.
    for (const char* record :
         {"font of=@2 name=\"chinesef\"\n", "group id=4 members=6,1\n",
          "note_text of=@3 type=1 font=2 origin=1,2,0 size=2.5 height=3 gap=0.5 line_spacing=1 "
          "lines=\"FIRST\\nSECOND LINE\"\n",
          "feature id=5 kind=\"DATUM_AXIS\" inputs= parameters=4 objects=1 body=@0\n",
          "facet of=@6 vertices=0,0,0,1,0,0,0,1,0 normals= adjacencies=-1,-1,-1\n",
          "expression id=8 text=\"a=2*3\" value=6\n"})
        EXPECT_NE(saved.find(record), std::string::npos) << record << "\nin\n" << saved;
    // Closed so that what follows is read from the saved file and not from the part in memory.
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("again.prt").c_str(), &part, &status), 0);
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note), 0);
    UF_OBJ_disp_props_t d;
    ASSERT_EQ(UF_OBJ_ask_display_properties(note, &d), 0);
    // Layer and colour stand in a display record of their own, which has to find its way back to
    // the note.
    EXPECT_EQ(d.layer, 4);
    EXPECT_EQ(d.color, 5);
}

TEST_F(NxModels, InjectedFailuresMakeNothingAndAreJournalled)
{
    const tag_t part = new_part("faults.prt");
    ASSERT_EQ(nx_inject_faults("UF_FACET_create_model=ifail:77@1;UF_MODL_create_exp_tag=ifail:78@1;"
                               "UF_GROUP_create_group=ifail:79@1"),
              0);
    tag_t model = 1, exp = 1, group = 1;
    EXPECT_EQ(UF_FACET_create_model(part, &model), 77);
    EXPECT_EQ(UF_MODL_create_exp_tag("a=1", &exp), 78);
    // A group of no members serves here, as the injected status comes back before any is needed.
    EXPECT_EQ(UF_GROUP_create_group(nullptr, 0, &group), 79);
    tag_t o = NULL_TAG;
    for (int type : {UF_faceted_model_type, NX_expression_type, UF_group_type}) {
        // Cycling a type the part has none of succeeds and gives NULL_TAG, so the status alone
        // does not tell whether something was found.
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, type, &o), 0);
        EXPECT_EQ(o, NULL_TAG) << type;
    }
    EXPECT_NE(nx_journal_text().find("UF_MODL_create_exp_tag(expression=\"a=1\") -> status=78"),
              std::string::npos)
        << nx_journal_text();
    // The name is still free, so the failed call did not keep "a" for itself; a second expression
    // of that name would be refused.
    ASSERT_EQ(UF_MODL_create_exp_tag("a=1", &exp), 0) << "the next call is not injected";
}

TEST_F(NxModels, ALongLineIsWholeInItsStringAndCutInItsInlineCopy)
{
    // Longer than NX_DRF_TEXT_LINE_MAX, so the line cannot fit into the inline copy.
    const std::string line(300, 'L');
    const std::string text = std::string("QPRT version=1\n") +
                             "part file_id=\"l\" units=1 tolerance=0.01 modified=0 next_id=2 "
                             "objects=1\nnote id=1\nnote_text of=@1 type=1 font=1 origin=0,0,0 "
                             "size=1 height=1 gap=0 line_spacing=0 lines=\"" +
                             line + "\"\n";
    tag_t part = NULL_TAG, note = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "l.prt", &part, &message), 0) << message;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note), 0);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(note, &count, &info), 0);
    // The names mislead: string points to the whole line, while full_string is the inline copy
    // that may be cut, and full_num_chars counts the characters of that copy.
    EXPECT_EQ(std::string(info[0].text[0].string), line);
    EXPECT_EQ(info[0].text[0].full_num_chars, NX_DRF_TEXT_LINE_MAX);
    EXPECT_EQ(std::string(info[0].text[0].full_string), line.substr(0, NX_DRF_TEXT_LINE_MAX));
    UF_DRF_free_text(count, &info);
}

TEST_F(NxModels, DamagedRecordsAreRefusedWholeWithTheLineAtFault)
{
    struct Case {
        const char* from; // replaced in the written part
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"members=6,1", "members=6,99", "line 11: @99 names no object of the list"},
        {"members=6,1", "members=4", "line 11: @4 names no object of the list"},
        {"members=6,1", "members=0", "line 11: @0 names no object of the list"},
        {"members=6,1", "members=6,,1", "line 11: bad value of field \"members\""},
        {"body=@0", "body=@1", "line 12: @1 names no body"},
        {"objects=1 body", "objects=77 body", "line 12: @77 names no object of the list"},
        {"kind=\"DATUM_AXIS\"", "kind=\"\"", "line 12: bad feature kind"},
        {"finished=0", "finished=2", "line 13: bad finished flag"},
        {"facet of=@6", "facet of=@1", "line 14: @1 names no facet model"},
        {"vertices=0,0,0,1,0,0,0,1,0", "vertices=0,0,0,1,0,0",
         "line 14: a facet needs three values a vertex and three vertices"},
        {"vertices=0,0,0,1,0,0,0,1,0", "vertices=0,0,0,1,0,0,0,1",
         "line 14: a facet needs three values a vertex and three vertices"},
        {"normals= ", "normals=0,0,1 ", "line 14: a facet needs one normal a vertex or none"},
        {"normals= ", "normals=0,0,0,0,0,1,0,0,1 ", "line 14: a normal of no length"},
        {"adjacencies=-1,-1,-1", "adjacencies=-1,-1", "line 14: a facet needs one adjacency"},
        {"adjacencies=-1,-1,-1", "adjacencies=-1,-2,-1", "line 14: bad facet adjacency"},
        {"adjacencies=-1,-1,-1", "adjacencies=-1,1,-1",
         "a facet adjacency beyond the model's facets"},
        {"text=\"a=2*3\"", "text=\"a=2*\"", "line 15: bad expression"},
        {"text=\"a=2*3\"", "text=\"2=3\"", "line 15: bad expression"},
        {"font of=@2 name=\"chinesef\"", "font of=@1 name=\"chinesef\"",
         "line 6: @1 names no font table"},
        {"font of=@2 name=\"chinesef\"", "font of=@3 name=\"chinesef\"",
         "line 6: @3 names no object"},
        {"name=\"blockfont\"", "name=\"\"", "line 5: bad font name"},
        {"note_text of=@3 type=1", "note_text of=@2 type=1", "line 9: @2 names no note"},
        {"size=2.5", "size=-1", "line 9: a note text value out of its range"},
        {"origin=1,2,0", "origin=1,2", "line 9: bad value of field \"origin\""},
    };
    for (const Case& c : cases) {
        std::string text = written_part;
        const size_t at = text.find(c.from);
        // A case whose text no longer occurs in the written part stops the test here, before
        // replace is given npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::strlen(c.from), c.to);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "d.prt", &part, &message),
                  NX_status_file_damaged)
            << c.to;
        // Looks for a part of the message, so the reader may add words around it.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.to << ": " << message;
        EXPECT_EQ(part, NULL_TAG);
    }
    // A second expression of a name.
    std::string twice = written_part;
    twice.replace(twice.find("objects=7"), 9, "objects=8");
    twice += "expression id=7 text=\"a=1\" value=1\n";
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(twice.data(), twice.size(), "e.prt", &part, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("line 16: a second expression of the name"), std::string::npos)
        << message;
}

// What the reopened part must show: per kind in cycling order, handles and contents.
std::string describe_models(tag_t part)
{
    // Built only from what the calls answer, as the test process and the child both run this and
    // their texts are compared whole. Features, groups, their objects and facet models are named
    // by handle, since a tag need not be the same in another process.
    std::string s;
    // An object without a handle shows as "?", so the text stays readable and the difference shows
    // in the comparison.
    const auto handle = [](tag_t t) {
        char* h = UF_TAG_ask_handle_of_tag(t);
        std::string text = h == nullptr ? "?" : h;
        UF_free(h);
        return text;
    };
    // The loop variable is also the cycling position; a failed call or NULL_TAG ends the loop.
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &o) == 0 && o;) {
        int n = 0;
        tag_t* objects = nullptr;
        tag_t body = NULL_TAG;
        char* kind = nullptr;
        UF_MODL_ask_feat_object(o, &n, &objects);
        UF_MODL_ask_feat_body(o, &body);
        nx_feature_kind(o, &kind);
        // Objects are written in the order the feature lists them, so a changed order counts as a
        // difference.
        s += "feature " + handle(o) + " " + kind + " body " + std::to_string(body) + " objects";
        for (int i = 0; i < n; ++i) s += " " + handle(objects[i]);
        s += "\n";
        UF_free(objects), UF_free(kind);
    }
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_group_type, &o) == 0 && o;) {
        int n = 0;
        tag_t* members = nullptr;
        UF_GROUP_ask_group_data(o, &members, &n);
        s += "group " + handle(o);
        for (int i = 0; i < n; ++i) s += " " + handle(members[i]);
        s += "\n";
        UF_free(members);
    }
    for (tag_t o = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_faceted_model_type, &o) == 0 && o;) {
        int count = 0;
        logical finished = 0;
        nx_facet_model_state(o, &count, &finished);
        s += "facets " + handle(o) + " " + std::to_string(count) + " finished " +
             std::to_string(finished);
        for (int f = 0; f < count; ++f) {
            int n = 0;
            double *v = nullptr, *normals = nullptr;
            int* a = nullptr;
            nx_facet_data(o, f, &n, &v, &normals, &a);
            // There are n vertices of three coordinates, hence 3 * n values. Of the normals only
            // their presence is noted, as " n"; their values are not compared.
            s += " [" + nx_test::exact(v, 3 * n) + (normals ? " n" : "") + " adj " +
                 nx_test::ints(a, n) + "]";
            UF_free(v), UF_free(normals), UF_free(a);
        }
        s += "\n";
    }
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, NX_expression_type, &o) == 0 && o;) {
        char* text = nullptr;
        double value = 0;
        UF_MODL_ask_exp_tag_string(o, &text);
        UF_MODL_ask_exp_tag_value(o, &value);
        // Text and value both go in, so a value that no longer fits its formula after the reopen
        // shows up.
        s += std::string("expression ") + text + " " + nx_test::exact(value) + "\n";
        UF_free(text);
    }
    char* name = nullptr;
    double rgb[3];
    // Entry 200 is the one the round trip below sets; in any other part this line gives whatever
    // colour the entry holds.
    UF_DISP_ask_color(200, NX_COLOR_MODEL_RGB, &name, rgb);
    s += std::string("colour 200 ") + (name ? name : "?") + " " + nx_test::exact(rgb, 3) + "\n";
    UF_free(name);
    // The same colour that the round trip gives entry 200, so its closest entry tells whether the
    // search also uses the reloaded palette.
    const double near[3] = {0.3, 0.6, 0.9};
    int closest = 0;
    UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, near, NX_COLOR_MATCH_RGB_DISTANCE, &closest);
    return s + "closest " + std::to_string(closest) + "\n";
}

// A plain TEST, so no fixture starts a session or makes a scratch folder for it. The round trip
// below passes this suite's name to reopened_in_child(), so the two names must change together.
TEST(NxModelsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxModels", describe_models);
}

TEST_F(NxModels, FeaturesGroupsFacetsExpressionsAndColoursReopenInAnotherProcess)
{
    const tag_t part = new_part("models.prt");
    // A datum axis feature, a group of a point, the axis feature's object and a facet model.
    NXOpen::Part* p = NXOpen::Session::GetSession()->Parts()->Work();
    // A null feature asks for a builder of a new one instead of an edit of an existing one.
    auto* builder = p->Features()->CreateDatumAxisBuilder(nullptr);
    builder->SetType(NX_DATUM_AXIS_POINT_AND_VECTOR);
    NXOpen::Point* start = p->Points()->CreatePoint({0, 0, 0});
    builder->SetPoint(start);
    // The axis runs from the origin towards (0, 3, 0), along +y.
    builder->SetVector(
        p->Directions()->CreateDirection(start, p->Points()->CreatePoint({0, 3, 0}), 1));
    builder->SetResizedEndDistance(6);
    // The tag is taken from the committed feature, which stays in the part when the builder is
    // destroyed on the next line.
    const tag_t feature = builder->Commit()->Tag();
    builder->Destroy();
    tag_t finished = NULL_TAG, unfinished = NULL_TAG;
    ASSERT_EQ(UF_FACET_create_model(part, &finished), 0);
    ASSERT_EQ(UF_FACET_create_model(part, &unfinished), 0);
    int id = 0;
    // Both models get the same two facets, one with normals and one without, and differ only in
    // whether their edits are done, so the file has to keep that flag for each model.
    for (tag_t model : {finished, unfinished}) {
        ASSERT_EQ(UF_FACET_add_facet_to_model(model, 3, triangle_a, up, nullptr, &id), 0);
        ASSERT_EQ(UF_FACET_add_facet_to_model(model, 3, triangle_b, nullptr, nullptr, &id), 0);
        ASSERT_EQ(UF_FACET_rebuild_adjacencies(model), 0);
    }
    ASSERT_EQ(UF_FACET_model_edits_done(finished), 0);
    const tag_t pt = point(1, 2, 3);
    tag_t group = NULL_TAG, axis_objects_first = NULL_TAG;
    ASSERT_EQ(UF_GROUP_create_group(&pt, 1, &group), 0);
    int n = 0;
    tag_t* objects = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_object(feature, &n, &objects), 0);
    axis_objects_first = objects[0];
    UF_free(objects);
    // Together with the point and the unfinished model the group now holds three kinds of object,
    // whose references and order must survive the file.
    ASSERT_EQ(UF_GROUP_add_member_to_group(axis_objects_first, group), 0);
    ASSERT_EQ(UF_GROUP_add_member_to_group(unfinished, group), 0);
    tag_t exp = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("len=12.5", &exp), 0);
    // Its value, 25, depends on len, so the file holds an expression that refers to another by
    // name.
    ASSERT_EQ(UF_MODL_create_exp_tag("twice=len*2", &exp), 0);
    const double rgb[3] = {0.3, 0.6, 0.9};
    ASSERT_EQ(UF_DISP_set_color(200, NX_COLOR_MODEL_RGB, "SKY#1", rgb), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // Taken from the part in memory before it is closed, as the reference for what the child reads
    // from the file.
    const std::string expected = describe_models(part);
    // Two texts that both lacked the models or the colour would still be equal, so these lines
    // make sure the reference really shows them.
    EXPECT_NE(expected.find("finished 0"), std::string::npos);
    EXPECT_NE(expected.find("closest 200"), std::string::npos) << expected;
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);

    // The child gets the part's path and a path for its text in the scratch folder, which the
    // fixture removes after the test.
    EXPECT_EQ(nx_test::reopened_in_child("NxModelsChild", path("models.prt"), path("child.txt")),
              expected);
}

TEST_F(NxModels, TheFuzzSeedsOfTheseRecordsLoad)
{
    // The seed is a stored file and does not follow changes of the part format by itself. One that
    // no longer loads would be refused before its later records are reached, so it has to be
    // brought up to date with the format.
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/models.prt");
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "models.prt", &part, &message), 0)
        << message;
}

} // namespace
