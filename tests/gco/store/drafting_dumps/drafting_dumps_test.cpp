// The dumps of the drafting records: the dimension2 with its text blocks, the type-11 dimension,
// text, cross hatch and sheet records, each through its own dump and the slot dump, and the
// variant names they print.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "gco/store/drafting_dumps/drafting_names.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::double_array;
using quillon_test::int_array;
using quillon_test::Progress_Capture;
using quillon_test::zeroed_array;

namespace {

// Hits may overlap, because the search resumes one character past the last hit: "aa" is counted
// twice in "aaa".
size_t count_of(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A sub-text holding the given character codes.
GCO_Dim2_Subtext* subtext_of(std::initializer_list<int32_t> codes)
{
    // The creator already supplies an empty string record, so just its count and array are filled
    // in. The count is taken from the list, which keeps the two in step.
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    s->string->nchars = static_cast<int32_t>(codes.size());
    s->string->gco_chars = int_array(codes);
    return s;
}

// A dimension2 of n line entries from (k, 0) to (k, 1).
GCO_Dimension2* lines_dimension2(int n)
{
    // Mode 0 gives a record without an appearance, so a test that needs one has to bring it from
    // elsewhere.
    GCO_Dimension2* d = create_dimension2(0);
    d->ngraphics = n;
    d->graphics = zeroed_array<GCO_Dim2_Graphics*>(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // The zeroed entry keeps sub_type 0, which the dump prints as a line.
        d->graphics[k] = zeroed_array<GCO_Dim2_Graphics>();
        d->graphics[k]->visible = 'y';
        // The start x equals the index, so an entry can be recognised by its printed value:
        // graphics[9] shows 9.000000.
        d->graphics[k]->dim_graphics.dim_line = {{double(k), 0}, {double(k), 1}};
    }
    return d;
}

} // namespace

TEST(DraftingDumps, Dimension2GraphicsAreRestrictedToTenUnlessAskedForAll)
{
    Progress_Capture log;
    // Eleven entries are the fewest that pass the limit of ten.
    GCO_Dimension2* d = lines_dimension2(11);
    // The notice is framed by these colon rows, two before it and one after, and the whole frame
    // is matched as one piece.
    const std::string colons = "\n    :      :       :       :  \n";
    const std::string restricted =
        colons + colons + " Graphics dump restricted to 1st 10 graphics\n" + colons;
    // The variable is cleared and the settings are read again, so a value inherited from the shell
    // that runs the tests can't lift the limit.
    unsetenv("KW_DIM2_ALL_GRAPHICS");
    apply_store_environment();
    std::string out = log.written([&] { EXPECT_EQ(print_dimension2(d), 0); });
    // The ten entries shown are indices 0 to 9, so the value 9.000000 must appear and the text
    // graphics[10] must not.
    EXPECT_EQ(count_of(out, "dim_graphics.dim_line.start.x = "), 10u);
    EXPECT_NE(out.find("<double> rd->graphics[9]->dim_graphics.dim_line.start.x = 9.000000 \n"),
              std::string::npos);
    EXPECT_NE(out.find(restricted), std::string::npos);
    EXPECT_EQ(out.find("graphics[10]"), std::string::npos);
    // The order matters here: set, apply, then unset. The dump below runs with the variable
    // already gone and still prints 11 entries, so it goes by the applied setting and not by the
    // environment.
    setenv("KW_DIM2_ALL_GRAPHICS", "1", 1);
    apply_store_environment(); // read once per run
    unsetenv("KW_DIM2_ALL_GRAPHICS");
    out = log.written([&] { print_dimension2(d); });
    // Applying once more with the variable unset brings the limit back for the tests that run
    // later in this process.
    apply_store_environment();
    EXPECT_EQ(count_of(out, "dim_graphics.dim_line.start.x = "), 11u);
    EXPECT_EQ(out.find("restricted"), std::string::npos);
    // The title and END lines are 55 characters long including the newline, so these two checks
    // pin the exact start and end of the dump.
    EXPECT_EQ(out.substr(0, 55), "----------- ZID DIMENSION2 OBJECT STRUCTURE ----------\n");
    EXPECT_EQ(out.substr(out.size() - 55),
              "---------------------- END ---------------------------\n");
    free_dimension2(&d);
}

TEST(DraftingDumps, Dimension2FieldsWithTheirNames)
{
    Progress_Capture log;
    // One entry for each path through the graphics dump: entry 0 stays a line, entry 1 becomes an
    // fsol, and entry 2 gets a sub_type without a name.
    GCO_Dimension2* d = lines_dimension2(3);
    d->dim_type = DIM2_LINEAR;
    d->sub_type = DIM2_SUB_RENDERED;
    d->graphics[1]->sub_type = DIM2_GEOM_FSOL_3D;
    d->graphics[1]->dim_graphics.dim_fsol = 42;
    // 7 is no known sub_type. The dump reports that with an error line and still goes on to print
    // the entry's visible flag.
    d->graphics[2]->sub_type = 7;
    d->graphics[2]->visible = 'n';
    GCO_Dimension2* styled = create_dimension2(-2);
    // Mode -2 is used just for its filled appearance. The swap leaves styled with the null pointer
    // d had, so freeing styled doesn't release the appearance that d now holds.
    std::swap(d->appearance, styled->appearance);
    free_dimension2(&styled);
    std::string out = log.written([&] { print_dimension2(d); });
    // The lines are searched for one by one, so their order and what stands between them are not
    // checked. Spacing and line ends are, down to the missing blank in "value_factor=". The null
    // dual_value is expected as 0.
    for (const char* line : {
             "<int>    rd->dim_type = 0 linear\n",
             "<int>    rd->sub_type = 99 Rendered\n",
             "<int>    rd->appearance->standard = 0 ISO  (International Standard)\n",
             "<char>   rd->appearance->first_value->angular_precision = l\n         linear\n",
             "<char>   rd->appearance->first_value->suppress_trailing_zeros = y suppressed\n",
             "<char>   rd->appearance->first_value->tolerance_show = n don't show\n",
             "<char*>  rd->appearance->first_value->units = 'MM'\n",
             "<int>    rd->appearance->dual_value = 0\n",
             "<double> rd->appearance->break_pos = 0.500000\n",
             "<double> rd->value_factor= 0.000000\n",
             "<int>    rd->graphics[1]->dim_graphics.dim_fsol = 42 \n",
             "<int>    rd->graphics[1]->sub_type = 5 3D Fsol\n",
             "Error - sub_type is not a valid value\n",
             "<char>   rd->graphics[2]->visible = n invisible\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line;
    // The sub_type selects which part of dim_graphics is printed, so the fsol value appears for
    // entry 1 and not for the line or the unknown kind.
    EXPECT_EQ(count_of(out, "dim_fsol"), 1u);
    free_dimension2(&d);
}

TEST(DraftingDumps, SubtextCharactersByFont)
{
    Progress_Capture log;
    Gco_char_block2* b = create_dim2_text(0);
    b->nstxt = 2;
    b->stxt = zeroed_array<GCO_Dim2_Subtext*>(2);
    // The three codes cover the cases of a plain font: 65 is printable and gets its character in
    // quotes, 200 lies beyond ASCII, and 10 is a control character. The last two show the number
    // alone.
    b->stxt[0] = subtext_of({65, 200, 10});
    // UTF-8 "Aé" in a buffer of two units.
    b->stxt[1] = subtext_of({0, 0});
    b->stxt[1]->params.font_id = DIM2_FONT_UTF8;
    // The four bytes are 'A', the two bytes of the accented letter and the literal's own NUL. They
    // fit the buffer, which has two 32-bit units, or 8 bytes.
    std::memcpy(b->stxt[1]->string->gco_chars, "A\xC3\xA9", 4);
    std::string out = log.written([&] { EXPECT_EQ(print_dimension2_text(b), 0); });
    EXPECT_NE(out.find("<int>    rd->stxt[0]->string->gco_chars[0] = 65  'A'\n"),
              std::string::npos);
    EXPECT_NE(out.find("<int>    rd->stxt[0]->string->gco_chars[1] = 200\n"), std::string::npos);
    EXPECT_NE(out.find("<int>    rd->stxt[0]->string->gco_chars[2] = 10\n"), std::string::npos);
    EXPECT_NE(out.find("<utf8>   rd->stxt[1]->string->chars = A\xC3\xA9\n"), std::string::npos);
    // With the UTF-8 font the buffer is printed once as a string, and the list of separate codes
    // is left out.
    EXPECT_EQ(count_of(out, "rd->stxt[1]->string->gco_chars"), 0u);
    // A UTF-8 buffer without its NUL is read no further than its bytes.
    std::memcpy(b->stxt[1]->string->gco_chars, "ABCDEFGH", 8);
    // Eight letters fill both units and overwrite the NUL, so the end has to come from the count:
    // 2 units of 4 bytes are 8 bytes. The newline right after H shows that nothing further was
    // printed.
    out = log.written([&] { print_dimension2_text(b); });
    EXPECT_NE(out.find("chars = ABCDEFGH\n"), std::string::npos);
    free_dimension2_text(&b);
}

TEST(DraftingDumps, TextCrossHatchAndDimensionRecords)
{
    Progress_Capture log;
    GCO_Text* t = create_text(-1);
    t->nlines = 1;
    t->string = zeroed_array<Text_Line>();
    t->string[0].nchars = 3;
    // The same three codes as in the sub-text test. This dump has its own layout, with one blank
    // before the quoted character where the sub-text dump has two.
    t->string[0].gco_chars = int_array({65, 200, 10});
    std::string out = log.written([&] { print_text(t); });
    EXPECT_NE(out.find("rd->string[0].gco_chars[0] = 65 'A'\n"), std::string::npos);
    EXPECT_NE(out.find("rd->string[0].gco_chars[1] = 200\n"), std::string::npos);
    EXPECT_NE(out.find("rd->string[0].gco_chars[2] = 10\n"), std::string::npos);
    EXPECT_EQ(out.substr(0, 50), "----------- ZID TEXT OBJECT STRUCTURE -----------\n");

    // Boundaries given by ids only: no graphics section, the ids boundary by boundary.
    GCO_Xhatch* x = create_xhatch(-1);
    // nbnd_graphics holds the number of ids per boundary, and the ids follow one another in
    // ent_list. With counts 1 and 2, boundary 0 takes id 4 and boundary 1 takes 5 and 6, which
    // uses up nents = 3.
    x->nbnds = 2;
    x->nbnd_graphics = int_array({1, 2});
    x->nents = 3;
    x->ent_list = int_array({4, 5, 6});
    out = log.written([&] { print_xhatch(x); });
    EXPECT_NE(out.find("<int>    rd->hatch_type = 1 Iron/General Use\n"), std::string::npos);
    // Matched as one piece, so a graphics section between ngraphics and nents, or an id listed
    // under the wrong boundary, would fail the test.
    EXPECT_NE(out.find("<int>    rd->ngraphics = 0\n<int>    rd->nents = 3\n"
                       "Boundary 0 1 entities\n<int>    rd->ent_list[0] = 4\n"
                       "Boundary 1 2 entities\n<int>    rd->ent_list[1] = 5\n"
                       "<int>    rd->ent_list[2] = 6\n"),
              std::string::npos);
    // A boundary count beyond the list never reads past it.
    x->nbnd_graphics[1] = 40;
    // The counts now claim 1 + 40 = 41 ids while nents is still 3, so the listing has to stop
    // after index 2.
    out = log.written([&] { print_xhatch(x); });
    EXPECT_EQ(count_of(out, "rd->ent_list["), 3u);
    free_xhatch(&x);

    // The type-11 text lists stop at the first empty slot.
    GCO_Dimension* d = zeroed_array<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->nvals = 1;
    // Slots 0 and 2 are filled and slot 1 stays null. One printed text therefore means that the
    // walk ended at the gap, not at the end of the four slots.
    d->value_text = zeroed_array<GCO_Text*>(4);
    // The dimension takes over t here, which is why t isn't freed on its own at the end.
    d->value_text[0] = t;
    // A copy, so that the same record doesn't sit in two slots of one owner.
    d->value_text[2] = copy_text(&t);
    out = log.written([&] { EXPECT_EQ(print_dimension(d), 0); });
    EXPECT_EQ(count_of(out, "<Gco_char_block>  rd->value_text["), 1u);
    EXPECT_NE(out.find("<int>\t rd->nvals = 1\n"), std::string::npos);
    free_dimension(&d);
}

TEST(DraftingDumps, SheetRecords)
{
    Progress_Capture log;
    GCO_View* v = create_view(-1);
    std::string out = log.written([&] { print_view(v); });
    EXPECT_NE(out.find("<double>\t rd->zmin = -10000.000000\n"), std::string::npos);
    EXPECT_NE(out.find("<int>\t\t rd->parms-> NULL\n"), std::string::npos);
    // 65535 is a mask word with its 16 bits on.
    EXPECT_NE(out.find("rd->layer_mask = 65535,65535,"), std::string::npos);
    free_view(&v);
    GCO_View3d* v3 = create_view_3d(-1);
    out = log.written([&] { print_view_3d(v3); });
    // The vector is printed on one line in right-aligned columns, unlike the fields that get a
    // line of their own.
    EXPECT_NE(out.find("rd->xvec =               1               0               0\n"),
              std::string::npos);
    // The 3D view dump prints this double without decimals, while zmin in the view dump above has
    // six.
    EXPECT_NE(out.find("<double>\t rd->pdist = 1000\n"), std::string::npos);
    free_view_3d(&v3);
}

TEST(DraftingDumps, Dimension2SymbolsDatumsAndDualValues)
{
    Progress_Capture log;
    GCO_Dimension2* d = create_dimension2(-2);
    std::memset(d->appearance->first_value->units, 'X', DIM2_UNITS_SIZE); // no NUL: read bounded
    d->appearance->dual_value = copy_dim2_value_format(d->appearance->first_value);
    // Two fields of the copy are changed, from 'l' and 1 to 'd' and 3, so the dual lines expected
    // below can't be satisfied by the first format's own output.
    d->appearance->dual_value->angular_precision = 'd';
    d->appearance->dual_value->value_show = 3;
    d->nvals = 1;
    // The value and tolerance arrays hold one entry, to match nvals. The dual tolerances get
    // numbers of their own, so a mix-up with the plain ones would show.
    d->value = double_array({12.5});
    d->lower_tol_value = double_array({-0.1});
    d->upper_tol_value = double_array({0.2});
    d->dual_lower_tol_value = double_array({-0.004});
    d->dual_upper_tol_value = double_array({0.008});
    // dim_type decides which names the dump uses for the termination symbols. It is switched
    // further down to get the other set from the same record.
    d->dim_type = DIM2_WELD;
    d->nsymbols = 1;
    d->term_symbols = zeroed_array<GCO_Dim2_Term_Symbol*>();
    d->term_symbols[0] = zeroed_array<GCO_Dim2_Term_Symbol>();
    // Type 10 and sub_type 2 are chosen because they read differently by dimension kind: "Other  -
    // Fillet" and "below" in a weld, "unknown" and "Closed / Empty" in a linear dimension.
    d->term_symbols[0]->type = 10;
    d->term_symbols[0]->sub_type = 2;
    d->term_symbols[0]->location = 2;
    d->term_symbols[0]->ngraphics = 1;
    d->term_symbols[0]->graphics = int_array({7});
    // The words after dim_point depend on the datum's third member. A tangent point reads it as a
    // parameter, an edge names it (0 is all vertices, 2 is end 2), a face takes it as a vertex id,
    // and -1 gives the origin.
    struct Datum_Case {
        GCO_Dim2_Datum datum;
        const char* line;
    } datums[] = {
        {{5, 0, DATUM_TANGENT_POINT, 40},
         "rd->datum[0]->dim_point = 40 (tangency parameter (0-100))\n"},
        {{6, 0, DATUM_EDGE, 0}, "rd->datum[1]->dim_point = 0 All vertices\n"},
        {{7, 0, DATUM_EDGE, 2}, "rd->datum[2]->dim_point = 2 End 2\n"},
        {{8, 0, -1, 9}, "rd->datum[3]->dim_point = 9 (Origin)\n"},
        {{9, 0, DATUM_FACE, 31}, "rd->datum[4]->dim_point = 31 (= vertex id)\n"},
    };
    // The count, the array size and the loop bound must equal the number of rows in datums,
    // because the loop indexes that table.
    d->ndatum = 5;
    d->datum = zeroed_array<GCO_Dim2_Datum*>(5);
    // datum is an array of pointers, so each row is copied into an allocated record of its own
    // instead of being pointed at on the stack.
    for (int k = 0; k < 5; ++k) {
        d->datum[k] = zeroed_array<GCO_Dim2_Datum>();
        *d->datum[k] = datums[k].datum;
    }
    std::string out = log.written([&] { print_dimension2(d); });
    for (const char* line : {
             "<char*>  rd->appearance->first_value->units = 'XXXXXXXX'\n",
             "<int>    rd->appearance->dual_value->value_show = 3  Displayed 3/4 size\n",
             "<char>   rd->appearance->dual_value->angular_precision = d decimal\n",
             "<double> rd->dual_upper_tol_value[0] = 0.008000\n",
             "<int>    rd->term_symbols[0]->type = 10 Other  - Fillet\n",
             "<int>    rd->term_symbols[0]->sub_type = 2 below\n",
             "<int>    rd->term_symbols[0]->location = 2 End\n",
             "<int>    rd->term_symbols[0]->graphics[0] = 7\n",
             "<int>    rd->datum[4]->type = 9 face\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line;
    for (const Datum_Case& c : datums) EXPECT_NE(out.find(c.line), std::string::npos) << c.line;
    // Outside a weld annotation the kinds are the termination symbols'.
    d->dim_type = DIM2_LINEAR;
    // Nothing but dim_type has changed since the first dump, so the different names come from it
    // alone.
    out = log.written([&] { print_dimension2(d); });
    EXPECT_NE(out.find("<int>    rd->term_symbols[0]->type = 10 unknown\n"), std::string::npos);
    EXPECT_NE(out.find("<int>    rd->term_symbols[0]->sub_type = 2 Closed / Empty\n"),
              std::string::npos);
    free_dimension2(&d);
}

TEST(DraftingDumps, TextBlockFramesAndScores)
{
    Progress_Capture log;
    Gco_char_block2* b = create_dim2_text(0);
    b->nstxt = 1;
    b->stxt = zeroed_array<GCO_Dim2_Subtext*>();
    b->stxt[0] = subtext_of({66});
    // The name is filled to its last byte, without a NUL. The closing quote after the last F in
    // the expected line shows that reading stops at the field's size.
    std::memset(b->stxt[0]->params.font_name, 'F', DIM2_FONT_NAME_SIZE);
    b->stxt[0]->score = zeroed_array<GCO_Text_Score>();
    b->stxt[0]->score->type = 1;
    b->frame = zeroed_array<GCO_Text_Frame>();
    b->frame->type = TEXT_FRAME_COMPOSITE;
    b->frame->ngraphics = 1;
    b->frame->graphics = int_array({3});
    b->orientation_relative_to = DIM2_ORIENT_SCREEN;
    std::string out = log.written([&] { print_dimension2_text(b); });
    // The proportional flag isn't set in this test: its 'y' is the default that create_dim2_text
    // gives the block.
    for (const char* line : {
             "<char*>  rd->stxt[0]->params.font_name = 'FFFFFFFFFFFFFFFF'\n",
             "<int>    rd->stxt[0]->score->type = 1 Through\n",
             "<int>    rd->frame->type = 20 Rectangular Composite\n",
             "<int>    rd->frame->graphics[0] = 3\n",
             "<int>    rd->orientation_relative_to = 2 Screen\n",
             "<char>   rd->params.proportional = y\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line;
    free_dimension2_text(&b);
}

TEST(DraftingDumps, TypeElevenAppearanceAndLines)
{
    Progress_Capture log;
    GCO_Dimension* d = zeroed_array<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->appearance = zeroed_array<GCO_Dim_Appearance>();
    std::memset(d->appearance->first_mode, 'M', DIM_MODE_SIZE); // no NUL: read bounded
    d->appearance->arrow_length = 2.5;
    // One line more than the 20 that the dump shows.
    d->ndimline = 21;
    d->dimline = zeroed_array<GCO_Dim_Line*>(21);
    // Every slot gets a record, so the listing can't end early at an empty slot and the count
    // below measures the limit itself.
    for (int k = 0; k < 21; ++k) d->dimline[k] = zeroed_array<GCO_Dim_Line>();
    d->ndimarc = 1;
    d->dimarc = zeroed_array<GCO_Dim_Arc*>();
    d->dimarc[0] = zeroed_array<GCO_Dim_Arc>();
    d->dimarc[0]->radius = 4;
    std::string out = log.written([&] { print_dimension(d); });
    // The mode text is printed without quotes here, unlike the units and font names of the
    // dimension2 dumps.
    EXPECT_NE(out.find("<char*>\t rd->appearance->first_mode = MMMMMMMM\n"), std::string::npos);
    EXPECT_NE(out.find("<double>  rd->appearance->arrow_length = 2.500000\n"), std::string::npos);
    EXPECT_NE(out.find("<double>  rd->dimarc[0]->radius = 4.000000\n"), std::string::npos);
    EXPECT_EQ(count_of(out, "->start_arrow"), 20u + 1u); // 20 lines shown, and the arc
    free_dimension(&d);
}

TEST(DraftingDumps, SlotDumpShowsTheDraftingRecords)
{
    Progress_Capture log;
    // make returns an untyped pointer because the creators return different record types, while
    // the slot holds its entity in one field.
    struct Case {
        int type;
        std::function<void*()> make;
        const char* title;
    } cases[] = {
        {GCO_TEXT, [] { return static_cast<void*>(create_text(-1)); }, "ZID TEXT OBJECT"},
        {GCO_DIMENSION, [] { return static_cast<void*>(zeroed_array<GCO_Dimension>()); },
         "ZID DIMENSION OBJECT"},
        {GCO_DRAWING, [] { return static_cast<void*>(create_drawing(-1)); }, "ZID DRAWING OBJECT"},
        {GCO_VIEW, [] { return static_cast<void*>(create_view(-1)); }, "ZID VIEW OBJECT"},
        {GCO_DIMENSION2, [] { return static_cast<void*>(create_dimension2(0)); },
         "ZID DIMENSION2 OBJECT"},
        {GCO_XHATCH, [] { return static_cast<void*>(create_xhatch(0)); }, "ZID X_HATCH OBJECT"},
        {GCO_VIEW_3D, [] { return static_cast<void*>(create_view_3d(0)); }, "ZID VIEW 3D OBJECT"},
    };
    for (const Case& c : cases) {
        // The slot dump has to choose the record's dump by the type in the header. The
        // GCO_DIMENSION case shows this: its record is zeroed, so its own record_type says
        // nothing, and the right title is still expected.
        GCO_Data slot{0,       -1,      create_entity_header(601, c.type, 0, 0, 0, 0, 0),
                      nullptr, nullptr, c.make()};
        std::string out = log.written([&] { print_gco_data(&slot); });
        EXPECT_NE(out.find(c.title), std::string::npos) << c.title;
        // The entity goes first, while the slot still has the header that tells its type.
        free_gco_entity(&slot, 0);
        free_entity_header(&slot.header);
    }
}

// The variant names the dumps print, by kind: the first and last of each
// list, the undefined and rendered variants of every kind, and a variant
// beyond a list or of a kind without one.
TEST(DraftingNames, VariantNamesByKind)
{
    // Two variants are answered before any list is consulted. -1 gives "undefined" even for kind
    // 20, which has a list, and 99 gives "Rendered" even for kind 7, which has none. Kind -1 has
    // its own spelling, with a capital.
    struct {
        int kind, variant;
        const char* name;
    } cases[] = {
        {0, 0, "horizontal"},
        {0, 5, "perpendicular / distance (2 datums)"},
        {1, 0, "Radial outer"},
        {1, 14, "Radius Edge"},
        {5, 1, "conical"},
        {6, 0, "C1 type (distance)"},
        {6, 3, "45* X 2 type (angle / distance)"},
        {8, 2, "origin"},
        {11, 1, "ansi"},
        {17, 2, "solid fill"},
        {18, 0, "centre line"},
        {18, 5, "symmetrical"},
        {19, 1, "part circle"},
        {20, 0, ""},
        {20, 4, "draft point"},
        {-1, -1, "Undefined"},
        {3, -1, "undefined"},
        {20, -1, "undefined"},
        {7, 99, "Rendered"},
        {0, 99, "Rendered"},
        {0, 6, "unknown"},
        {1, 15, "unknown"},
        {7, 0, "unknown"},
    };
    // The names are compared as text, not as pointers, and the kind and variant are printed on
    // failure because the loop has no other trace.
    for (const auto& c : cases)
        EXPECT_STREQ(dim2_variant_name(c.kind, c.variant), c.name) << c.kind << " " << c.variant;
    EXPECT_STREQ(dim2_kind_name(6), "chamfer");
    EXPECT_STREQ(dim2_kind_name(33), "datum reference frame");
}
