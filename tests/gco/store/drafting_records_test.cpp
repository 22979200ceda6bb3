// Drafting records: creators and their modes, copies that re-create or drop parts, the frees'
// refusals, and the 16-bit to UTF-8 conversion.
#include "gco/store/drafting_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::double_array;
using quillon_test::gco_err;
using quillon_test::Progress_Capture;
using quillon_test::stdout_of;
using quillon_test::zeroed_array;

TEST(DraftingRecords, Dimension2ModesGiveTheirKindAndAppearance)
{
    // One row per accepted mode. Modes -2 and 1 bring an appearance, -2 with working defaults and
    // 1 with blank flags, while -1 and 0 differ just in the dimension kind.
    struct Case {
        int mode;
        int dim_type;
        bool appearance;
        double break_pos;
        int value_show;
        const char* flags; // angular precision, separator, trailing zeros, tolerance shown
        const char* units;
    } cases[] = {
        {-2, DIM2_LINEAR, true, 0.5, 1, "l.yn", "MM"},
        {-1, DIM2_LINEAR, false, 0, 0, "", ""},
        {0, DIM2_UNDEFINED, false, 0, 0, "", ""},
        {1, DIM2_UNDEFINED, true, 0.0, 0, "    ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GCO_Dimension2* d = create_dimension2(c.mode);
        // A fatal check, because the lines below read through the pointer.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->record_type, GCO_DIMENSION2);
        EXPECT_EQ(d->dim_type, c.dim_type);
        EXPECT_EQ(d->sub_type, -1);
        EXPECT_EQ(d->associative, 'n');
        EXPECT_EQ(d->value_factor, 0.0);
        ASSERT_EQ(d->appearance != nullptr, c.appearance);
        if (c.appearance) {
            EXPECT_EQ(d->appearance->break_pos, c.break_pos);
            // No mode creates a dual value, so a test that needs one has to add it.
            EXPECT_EQ(d->appearance->dual_value, nullptr);
            const GCO_Dim2_Value_Format* f = d->appearance->first_value;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->value_show, c.value_show);
            // The four flag characters are joined into one string, so one comparison covers them:
            // "l.yn" for mode -2 and four blanks for mode 1.
            std::string flags = {f->angular_precision, f->decimal_separator,
                                 f->suppress_trailing_zeros, f->tolerance_show};
            EXPECT_EQ(flags, c.flags);
            EXPECT_STREQ(f->units, c.units);
        }
        // The free takes the address of the caller's pointer and sets it to null, so the pointer
        // can't be used again by mistake.
        free_dimension2(&d);
        EXPECT_EQ(d, nullptr);
    }
    GCO_Dimension2* bad = nullptr;
    // An unknown mode is reported, yet a usable record still comes back and has to be freed. The
    // text block and sub-text creators differ: they return null.
    EXPECT_EQ(stdout_of([&] { bad = create_dimension2(5); }),
              "\n%GCO_ERR% 2 in Function [create_dimension2]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->record_type, GCO_DIMENSION2);
    free_dimension2(&bad);
    // The mode is read as 16 bits: 65534 is -2.
    GCO_Dimension2* wrapped = create_dimension2(65534);
    // 65534 - 65536 = -2, and the appearance proves that the mode was taken as -2, since an
    // unknown mode would have been reported as an error.
    EXPECT_NE(wrapped->appearance, nullptr);
    free_dimension2(&wrapped);
}

TEST(DraftingRecords, TextBlockAndSubtextDefaults)
{
    Gco_char_block2* b = create_dim2_text(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->params.proportional, 'y');
    EXPECT_EQ(b->params.mirror, 'n');
    EXPECT_EQ(b->params.justification, '\0');
    // The orientation starts as zeros, so a caller has to fill it in before using it as a
    // rotation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(b->orient.m[r][c], 0.0); // not the identity
    free_dimension2_text(&b);
    EXPECT_EQ(b, nullptr);

    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->string, nullptr);
    // A count of 0 goes with a null array, so code that loops over nchars doesn't touch the
    // pointer.
    EXPECT_EQ(s->string->nchars, 0);
    EXPECT_EQ(s->string->gco_chars, nullptr);
    free_dim2_subtext(&s);

    // Both creators report under the name create_dimension2, so the message doesn't tell which of
    // them was called.
    std::string bad = gco_err(2, "create_dimension2", "BAD ARGUMENT SENT TO CREATELIB");
    EXPECT_EQ(stdout_of([] { EXPECT_EQ(create_dim2_text(1), nullptr); }), bad);
    EXPECT_EQ(stdout_of([] { EXPECT_EQ(create_dim2_subtext(-1), nullptr); }), bad);
    // Running out of memory at any allocation: reported, nothing left behind.
    std::string no_memory =
        gco_err(6, "create_dimension2", "MALLOC / REALLOC RETURNED A NULL POINTER");
    // allocations is the number of allocations a creator makes when it succeeds: three for the
    // dimension, its appearance and the first value format, two for the sub-text and its string. A
    // creator that gains an allocation needs a higher number here, or its last failure goes
    // untested.
    struct Creator {
        std::function<void*()> make;
        int allocations;
    } creators[] = {{[] { return static_cast<void*>(create_dimension2(-2)); }, 3},
                    {[] { return static_cast<void*>(create_dim2_subtext(0)); }, 2}};
    for (const Creator& c : creators)
        for (long budget = 0; budget < c.allocations; ++budget) {
            // A budget of n lets n allocations pass and fails the next. The limit is lifted with
            // -1 inside the same block, and EXPECT rather than ASSERT makes sure that line is
            // reached.
            EXPECT_EQ(stdout_of([&] {
                          gco_fail_allocations_after(budget);
                          EXPECT_EQ(c.make(), nullptr);
                          gco_fail_allocations_after(-1);
                      }),
                      no_memory);
        }
}

TEST(DraftingRecords, Dimension2CopyKeepsDualTolerancesOnlyWithADualValue)
{
    // Mode -2 gives an appearance whose dual_value is null, which is the state the first copy
    // needs.
    GCO_Dimension2* d = create_dimension2(-2);
    d->nvals = 2;
    d->value_factor = 25.4;
    d->value = double_array({1, 2});
    d->lower_tol_value = double_array({-0.1, -0.2});
    d->upper_tol_value = double_array({0.1, 0.2});
    d->dual_lower_tol_value = double_array({-9, -9}); // left over: there is no dual value
    d->dual_upper_tol_value = double_array({9, 9});
    GCO_Dimension2* c = copy_dimension2(&d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value_factor, 25.4);
    EXPECT_EQ(c->upper_tol_value[1], 0.2);
    // The copy drops the dual arrays even though the source still has them, because the source has
    // no dual value for them to belong to.
    EXPECT_EQ(c->dual_lower_tol_value, nullptr);
    EXPECT_EQ(c->dual_upper_tol_value, nullptr);
    free_dimension2(&c);

    // With a dual value in place the same two arrays are now carried over, though nothing else in
    // the source has changed.
    d->appearance->dual_value = copy_dim2_value_format(d->appearance->first_value);
    c = copy_dimension2(&d);
    ASSERT_NE(c->dual_upper_tol_value, nullptr);
    EXPECT_EQ(c->dual_upper_tol_value[1], 9.0);
    // The copy owns a dual value of its own, so the two records can be freed independently.
    EXPECT_NE(c->appearance->dual_value, d->appearance->dual_value);
    free_dimension2(&c);

    // Without an appearance: the three value arrays, no dual arrays.
    GCO_Dim2_Appearance* appearance = d->appearance;
    // The appearance is only lent out: it is put back below, so that the final free_dimension2
    // releases it together with the record.
    d->appearance = nullptr;
    c = copy_dimension2(&d);
    EXPECT_NE(c->value, nullptr);
    EXPECT_EQ(c->dual_lower_tol_value, nullptr);
    free_dimension2(&c);
    d->appearance = appearance;

    GCO_Dimension2* none = nullptr;
    // A null source is no error: the result is null and nothing is printed.
    EXPECT_EQ(stdout_of([&] { EXPECT_EQ(copy_dimension2(&none), nullptr); }), "");
    std::string said = stdout_of([&] {
        // Three allocations succeed and the fourth fails, so the copy breaks off partway. It then
        // reports a bad object type and not the out-of-memory message that the creators use.
        gco_fail_allocations_after(3);
        EXPECT_EQ(copy_dimension2(&d), nullptr);
        gco_fail_allocations_after(-1);
    });
    EXPECT_EQ(said, gco_err(1, "copy_dimension2", "BAD OBJECT TYPE"));
    free_dimension2(&d);
}

TEST(DraftingRecords, Utf16ToUtf8)
{
    // capacity counts the NUL. With 6 bytes, the first two characters take 1 + 2 = 3 and leave 3,
    // but the next one needs 3 plus 1 for the NUL, so the output ends before it. Lone surrogates
    // become the replacement character EF BF BD, and the pair D83D DE00 becomes the single code
    // point 1F600.
    struct Case {
        const char* what;
        std::vector<uint16_t> units;
        size_t capacity;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"one, two and three bytes",
         {0x41, 0xE9, 0x20AC},
         16,
         {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {"a surrogate pair is one character", {0xD83D, 0xDE00}, 16, {0xF0, 0x9F, 0x98, 0x80}},
        {"a lone high surrogate", {0xD800, 0x41}, 16, {0xEF, 0xBF, 0xBD, 0x41}},
        {"a lone low surrogate", {0xDC00}, 16, {0xEF, 0xBF, 0xBD}},
        {"empty", {}, 16, {}},
        {"cut before a character that does not fit", {0x41, 0xE9, 0x20AC}, 6, {0x41, 0xC3, 0xA9}},
        {"room for the NUL alone", {0x41}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> in = c.units;
        // The converter is given no input length, so the units must end with a 0.
        in.push_back(0);
        char buffer[16];
        // A known filler makes untouched bytes recognisable, which the check behind the NUL relies
        // on.
        std::memset(buffer, 0x7f, sizeof buffer);
        char* out = buffer;
        int n = utf16_to_utf8(in.data(), &out, c.capacity);
        // Fatal, because n is used as an index into the buffer just below.
        ASSERT_EQ(n, static_cast<int>(c.bytes.size()));
        EXPECT_EQ(std::string(buffer, n), std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(buffer[n], '\0');
        EXPECT_EQ(buffer[n + 1], 0x7f); // nothing written past the NUL
    }
    char buffer[4] = "abc";
    char* out = buffer;
    // Null input gives length 0 and also sets the caller's pointer to null, so the buffer has to
    // be reachable by another name.
    EXPECT_EQ(utf16_to_utf8(nullptr, &out, sizeof buffer), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(DraftingRecords, DrawingAndViewDefaults)
{
    GCO_Drawing* d = create_drawing(-1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, "GCODRAWING");
    // The default drawing is wider than high. The default view has the same two numbers the other
    // way round.
    EXPECT_EQ(d->extents.max_extent.x, 118.9);
    EXPECT_EQ(d->extents.max_extent.y, 84.1);
    EXPECT_EQ(d->units, 1.0);
    EXPECT_NE(d->creation_date, 0);
    GCO_View* v = create_view(-1);
    EXPECT_STREQ(v->name, "GCOVIEW");
    EXPECT_EQ(v->extents.max_extent.x, 84.1);
    EXPECT_EQ(v->extents.max_extent.y, 118.9);
    EXPECT_EQ(v->zmin, -10000.0);
    EXPECT_EQ(v->zmax, 10000.0);
    EXPECT_EQ(v->parent_view, -1);
    EXPECT_EQ(v->parms, nullptr);
    // 16 words of 16 bits give the 256 that the mask counts state.
    for (const uint16_t* mask : {d->layer_mask, d->entity_mask, v->layer_mask, v->entity_mask})
        for (int w = 0; w < 16; ++w) EXPECT_EQ(mask[w], 0xffff); // 256 bits on
    EXPECT_EQ(d->layer_mask_count, 256);
    EXPECT_EQ(v->entity_mask_count, 256);

    // Mode 0 gives the identity as the transformation but a scale of 0 and no masks, so it is an
    // empty record and not a view ready to draw.
    GCO_View* empty = create_view(0);
    EXPECT_EQ(empty->model_to_draw.m[0][0], 1.0);
    EXPECT_EQ(empty->model_to_draw.m[2][2], 1.0);
    EXPECT_EQ(empty->scale.x, 0.0);
    EXPECT_EQ(empty->section_line, -1);
    EXPECT_EQ(empty->layer_mask, nullptr);
    // An unnamed view copies as its empty record.
    GCO_View* copy = copy_view(&empty);
    EXPECT_TRUE(view_equal(copy, empty));
    free_view(&copy);
    free_view(&empty);
    free_view(&v);
    free_drawing(&d);
}

TEST(DraftingRecords, PlacedDrawingAndViewModes)
{
    // The arrays are real even where their counts are 0 or negative, so the null results below
    // follow from the counts and not from null arguments.
    const int32_t ids[1] = {5};
    const uint16_t mask[1] = {0x8001};
    // No views, no masks: null arrays, mask counts 0.
    GCO_Drawing* d = create_drawing(1000, "S", 2, 1.0, 0.0, 0.0, 10.0, 5.0, 1.0, 0, ids, 0, mask,
                                    -4, mask, 7, 8);
    EXPECT_EQ(d->view_ids, nullptr);
    EXPECT_EQ(d->view_count, 0);
    EXPECT_EQ(d->layer_mask, nullptr);
    // The drawing treats the count -4 as no mask and stores 0, whereas the view further down keeps
    // a negative count together with its mask.
    EXPECT_EQ(d->entity_mask_count, 0);
    EXPECT_EQ(d->last_modification_date, 8);
    // A copy keeps the dates.
    GCO_Drawing* dc = copy_drawing(&d);
    EXPECT_TRUE(drawing_equal(d, dc));
    free_drawing(&dc);
    free_drawing(&d);

    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GCO_View* v = create_view(1600, "V", 1, 2, 0.0, 0.0, 1.0, 1.0, -1.0, 1.0, 2.0, 3.0, 4.0, 5.0, m,
                              -16, mask, 0, mask);
    // This short argument list says nothing about hidden lines or sections, yet the parameter
    // record exists, with -1 for what was not given and 0.0 for the width.
    ASSERT_NE(v->parms, nullptr);
    EXPECT_EQ(v->parms->hidden_line, -1);
    EXPECT_EQ(v->parms->section_xhatch, -1);
    EXPECT_EQ(v->parms->smooth_edge_width, 0.0);
    // A count of -16 has the magnitude 16, which is one 16-bit word, the size of the mask passed
    // in.
    EXPECT_EQ(v->layer_mask_count, -16); // stored as given, the mask sized by its magnitude
    EXPECT_EQ(v->layer_mask[0], 0x8001);
    EXPECT_EQ(v->entity_mask, nullptr);
    EXPECT_EQ(v->parent_view, -1);
    GCO_View* vc = copy_view(&v);
    ASSERT_NE(vc->parms, nullptr);
    EXPECT_EQ(vc->parms->hidden_line_font, -1);
    EXPECT_EQ(vc->view_type, 0);
    free_view(&vc);
    // A view without parameters copies without them.
    std::free(v->parms);
    // The pointer is cleared after the free, so neither copy_view nor free_view touches the
    // released record.
    v->parms = nullptr;
    vc = copy_view(&v);
    EXPECT_EQ(vc->parms, nullptr);
    free_view(&vc);
    free_view(&v);
}

TEST(DraftingRecords, ThreeDViewModes)
{
    GCO_View3d* v = create_view_3d(0);
    EXPECT_STREQ(v->name, ""); // named though empty: its copy is whole
    EXPECT_EQ(v->xvec.x, 1.0);
    EXPECT_EQ(v->yvec.y, 1.0);
    EXPECT_EQ(v->pdist, 1000.0);
    EXPECT_EQ(v->xmax, -1000.0);
    // Compare the unnamed view of create_view(0), whose name is missing and not just empty.
    GCO_View3d* c = copy_view_3d(&v);
    EXPECT_TRUE(view_3d_equal(v, c));
    free_view_3d(&c);
    free_view_3d(&v);

    // The variable list: scale only without autofit, clipping planes only with zclip 1.
    const double o[3] = {1, 2, 3};
    // Autofit is 1, so no scale is passed and it becomes 1. zclip is 1, so -2.0 and 2.0 follow as
    // the planes. The 0 after them means no distance is passed and pdist keeps 1000. The last four
    // numbers are the bounds.
    v = create_view_3d(3402, "A", o, nullptr, nullptr, 1, 1, -2.0, 2.0, 0, 5.0, 6.0, 7.0, 8.0);
    EXPECT_EQ(v->scale, 1.0);
    EXPECT_EQ(v->zmin, -2.0);
    EXPECT_EQ(v->pdist, 1000.0);
    EXPECT_EQ(v->xmin, 5.0);
    EXPECT_EQ(v->ymax, 8.0);
    EXPECT_EQ(v->origin.z, 3.0);
    free_view_3d(&v);
    // The opposite choices: autofit 0 brings the scale 4.0, zclip 0 leaves out the planes, and the
    // 1 brings the distance 50.0. The numbers must be written as doubles, since a variable list
    // doesn't convert an int such as 4.
    v = create_view_3d(3402, "B", o, o, o, 0, 4.0, 0, 1, 50.0, 1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(v->scale, 4.0);
    EXPECT_EQ(v->pdist, 50.0);
    EXPECT_EQ(v->xmin, 1.0);
    free_view_3d(&v);
}

TEST(DraftingRecords, FreesOfSheetRecordsRefuseOnlyWhatIsMissing)
{
    GCO_Drawing* d = create_drawing(-1);
    // A drawing is handed over as a view, so that free_view has to go by the type stored in the
    // record.
    GCO_View* as_view = reinterpret_cast<GCO_View*>(d);
    EXPECT_EQ(stdout_of([&] { free_view(&as_view); }), ""); // another type: left alone
    // The pointer isn't cleared either, so the drawing is still whole and can be freed through d
    // below.
    EXPECT_EQ(as_view, reinterpret_cast<GCO_View*>(d));
    GCO_View* none = nullptr;
    EXPECT_EQ(stdout_of([&] { free_view(&none); }), gco_err(1, "free_view", "BAD OBJECT TYPE"));
    // A null address is refused with the same message as a null record.
    EXPECT_EQ(stdout_of([] { free_drawing(nullptr); }),
              gco_err(1, "free_drawing", "BAD OBJECT TYPE"));
    GCO_View3d* no_view = nullptr;
    // The 3D view's free accepts a null record silently, unlike the free of a plain view.
    EXPECT_EQ(stdout_of([&] { free_view_3d(&no_view); }), "");
    free_drawing(&d);
    EXPECT_EQ(d, nullptr);
}

TEST(DraftingRecords, DrawingCreationFailuresSayWhichArray)
{
    const int32_t ids[2] = {1, 2};
    const uint16_t mask[1] = {1};
    // Allocations: record, view ids, layer mask, entity mask, name.
    const char* said[] = {
        nullptr, "Error in malloc rd->view_ids\n", "DEBUG Error in malloc rd->layer_mask\n",
        "DEBUG Error in malloc rd->entity_mask\n", "DEBUG Error in malloc rd->name\n"};
    // Budget n makes allocation n + 1 fail, and said[n] is the message for it. Budget 2, for
    // example, passes the record and the view ids and fails at the layer mask. A failure of the
    // record itself has no message of its own, hence the null.
    for (long budget = 0; budget < 5; ++budget) {
        SCOPED_TRACE(budget);
        Progress_Capture log;
        std::string out;
        // Two captures are nested because the failure speaks on two channels: the array's message
        // goes to the progress log and the general error to standard output.
        std::string messages = log.written([&] {
            out = stdout_of([&] {
                gco_fail_allocations_after(budget);
                EXPECT_EQ(create_drawing(1000, "S", 2, 1.0, 0.0, 0.0, 10.0, 5.0, 1.0, 2, ids, 16,
                                         mask, 16, mask, 7, 8),
                          nullptr);
                gco_fail_allocations_after(-1);
            });
        });
        // The null entry is turned into an empty string, since a std::string can't be compared
        // with a null pointer.
        EXPECT_EQ(messages, said[budget] != nullptr ? said[budget] : "");
        EXPECT_EQ(out, gco_err(6, "create_drawing", "MALLOC / REALLOC RETURNED A NULL POINTER"));
    }
}

TEST(DraftingRecords, ViewCreationRunningOutOfMemory)
{
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, o[3] = {0, 0, 0};
    const uint16_t mask[1] = {1};
    // The full view makes five allocations. Mode -1 makes one fewer, as it has no parameter
    // record. If a creator changes its allocations, its count has to follow.
    struct Creator {
        const char* routine;
        std::function<void*()> make;
        int allocations;
    } creators[] = {
        {"create_view",
         [&] {
             // The longest form of the argument list, so that the parameter record is filled from
             // the call. Ints and doubles have to be written exactly as the list expects them.
             return static_cast<void*>(create_view(
                 1602, "V", 1, 2, 0.0, 0.0, 1.0, 1.0, -1.0, 1.0, 1.0, 1.0, 0.0, 0.0, m, 16, mask,
                 16, mask, 1, 0.0, 0.0, 0.0, 0, 0, 1, 1, 0.0, 1, 0, 1, 1, 0.0, 1, 1, 1, 0, -1, -1));
         },
         5},
        {"create_view", [] { return static_cast<void*>(create_view(-1)); }, 4},
        {"create_view_3d", [&] { return static_cast<void*>(create_view_3d(3401, "A", o, o, o)); },
         2},
    };
    for (const Creator& c : creators)
        for (long budget = 0; budget < c.allocations; ++budget) {
            // The limit is lifted before the capture ends, so a failed expectation in one round
            // doesn't starve the next.
            std::string said = stdout_of([&] {
                gco_fail_allocations_after(budget);
                EXPECT_EQ(c.make(), nullptr) << budget;
                gco_fail_allocations_after(-1);
            });
            EXPECT_EQ(said, gco_err(6, c.routine, "MALLOC / REALLOC RETURNED A NULL POINTER"));
        }
}

TEST(DraftingRecords, CrossHatchModesAndCopy)
{
    GCO_Xhatch* x = create_xhatch(-1);
    EXPECT_EQ(x->hatch_type, 1);
    free_xhatch(&x);
    x = create_xhatch(0);
    EXPECT_EQ(x->hatch_type, -1);
    EXPECT_EQ(x->graphics, nullptr);
    // nbnds is still 0 while the list pointer is set, so a copy that went by the count alone would
    // lose the list.
    x->nbnd_graphics = zeroed_array<int32_t>(); // a boundary list of no boundaries
    GCO_Xhatch* c = copy_xhatch(&x);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->nbnd_graphics, nullptr);
    // The copy has a list of its own, so freeing both records doesn't release the same memory
    // twice.
    EXPECT_NE(c->nbnd_graphics, x->nbnd_graphics);
    free_xhatch(&c);
    free_xhatch(&x);
    GCO_Xhatch* bad = nullptr;
    EXPECT_EQ(stdout_of([&] { bad = create_xhatch(3); }),
              gco_err(2, "create_xhatch", "BAD ARGUMENT SENT TO CREATELIB"));
    free_xhatch(&bad);
    GCO_Xhatch* none = nullptr;
    // As with the dimension2 copy, a null source gives null without a message.
    EXPECT_EQ(stdout_of([&] { EXPECT_EQ(copy_xhatch(&none), nullptr); }), "");
}
