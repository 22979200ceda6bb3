// Drafting records: creators and their modes, copies that re-create or drop parts, the frees'
// refusals, the dumps, and the 16-bit to UTF-8 conversion.
#include "gco/store/drafting_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/drafting_dumps/drafting_names.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/settings/store_settings.h"
#include "tests/support/progress_capture.h"

using quillon_test::Progress_Capture;
using quillon_test::stdout_of;

namespace {

std::string gco_err(int code, const char* routine, const char* text)
{
    return std::string("\n%GCO_ERR% ") + std::to_string(code) + " in Function [" + routine +
           "]\n [" + text + "]\n";
}

template <class T>
T* zeroed(size_t n = 1)
{
    return static_cast<T*>(std::calloc(n, sizeof(T)));
}

double* doubles(std::initializer_list<double> v)
{
    double* p = zeroed<double>(v.size());
    std::copy(v.begin(), v.end(), p);
    return p;
}

int32_t* ints(std::initializer_list<int32_t> v)
{
    int32_t* p = zeroed<int32_t>(v.size());
    std::copy(v.begin(), v.end(), p);
    return p;
}

size_t count_of(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A sub-text holding the given character codes.
GCO_Dim2_Subtext* subtext_of(std::initializer_list<int32_t> codes)
{
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    s->string->nchars = static_cast<int32_t>(codes.size());
    s->string->gco_chars = ints(codes);
    return s;
}

} // namespace

TEST(DraftingRecords, Dimension2ModesGiveTheirKindAndAppearance)
{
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
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->record_type, GCO_DIMENSION2);
        EXPECT_EQ(d->dim_type, c.dim_type);
        EXPECT_EQ(d->sub_type, -1);
        EXPECT_EQ(d->associative, 'n');
        EXPECT_EQ(d->value_factor, 0.0);
        ASSERT_EQ(d->appearance != nullptr, c.appearance);
        if (c.appearance) {
            EXPECT_EQ(d->appearance->break_pos, c.break_pos);
            EXPECT_EQ(d->appearance->dual_value, nullptr);
            const GCO_Dim2_Value_Format* f = d->appearance->first_value;
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->value_show, c.value_show);
            std::string flags = {f->angular_precision, f->decimal_separator,
                                 f->suppress_trailing_zeros, f->tolerance_show};
            EXPECT_EQ(flags, c.flags);
            EXPECT_STREQ(f->units, c.units);
        }
        free_dimension2(&d);
        EXPECT_EQ(d, nullptr);
    }
    GCO_Dimension2* bad = nullptr;
    EXPECT_EQ(stdout_of([&] { bad = create_dimension2(5); }),
              "\n%GCO_ERR% 2 in Function [create_dimension2]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->record_type, GCO_DIMENSION2);
    free_dimension2(&bad);
    // The mode is read as 16 bits: 65534 is -2.
    GCO_Dimension2* wrapped = create_dimension2(65534);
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
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(b->orient.m[r][c], 0.0); // not the identity
    free_dimension2_text(&b);
    EXPECT_EQ(b, nullptr);

    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->string, nullptr);
    EXPECT_EQ(s->string->nchars, 0);
    EXPECT_EQ(s->string->gco_chars, nullptr);
    free_dim2_subtext(&s);

    std::string bad = gco_err(2, "create_dimension2", "BAD ARGUMENT SENT TO CREATELIB");
    EXPECT_EQ(stdout_of([] { EXPECT_EQ(create_dim2_text(1), nullptr); }), bad);
    EXPECT_EQ(stdout_of([] { EXPECT_EQ(create_dim2_subtext(-1), nullptr); }), bad);
    // Running out of memory at any allocation: reported, nothing left behind.
    std::string no_memory =
        gco_err(6, "create_dimension2", "MALLOC / REALLOC RETURNED A NULL POINTER");
    struct Creator {
        std::function<void*()> make;
        int allocations;
    } creators[] = {{[] { return static_cast<void*>(create_dimension2(-2)); }, 3},
                    {[] { return static_cast<void*>(create_dim2_subtext(0)); }, 2}};
    for (const Creator& c : creators)
        for (long budget = 0; budget < c.allocations; ++budget) {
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
    GCO_Dimension2* d = create_dimension2(-2);
    d->nvals = 2;
    d->value_factor = 25.4;
    d->value = doubles({1, 2});
    d->lower_tol_value = doubles({-0.1, -0.2});
    d->upper_tol_value = doubles({0.1, 0.2});
    d->dual_lower_tol_value = doubles({-9, -9}); // left over: there is no dual value
    d->dual_upper_tol_value = doubles({9, 9});
    GCO_Dimension2* c = copy_dimension2(&d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value_factor, 25.4);
    EXPECT_EQ(c->upper_tol_value[1], 0.2);
    EXPECT_EQ(c->dual_lower_tol_value, nullptr);
    EXPECT_EQ(c->dual_upper_tol_value, nullptr);
    free_dimension2(&c);

    d->appearance->dual_value = copy_dim2_value_format(d->appearance->first_value);
    c = copy_dimension2(&d);
    ASSERT_NE(c->dual_upper_tol_value, nullptr);
    EXPECT_EQ(c->dual_upper_tol_value[1], 9.0);
    EXPECT_NE(c->appearance->dual_value, d->appearance->dual_value);
    free_dimension2(&c);

    // Without an appearance: the three value arrays, no dual arrays.
    GCO_Dim2_Appearance* appearance = d->appearance;
    d->appearance = nullptr;
    c = copy_dimension2(&d);
    EXPECT_NE(c->value, nullptr);
    EXPECT_EQ(c->dual_lower_tol_value, nullptr);
    free_dimension2(&c);
    d->appearance = appearance;

    GCO_Dimension2* none = nullptr;
    EXPECT_EQ(stdout_of([&] { EXPECT_EQ(copy_dimension2(&none), nullptr); }), "");
    std::string said = stdout_of([&] {
        gco_fail_allocations_after(3);
        EXPECT_EQ(copy_dimension2(&d), nullptr);
        gco_fail_allocations_after(-1);
    });
    EXPECT_EQ(said, gco_err(1, "copy_dimension2", "BAD OBJECT TYPE"));
    free_dimension2(&d);
}

TEST(DraftingRecords, Utf16ToUtf8)
{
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
        in.push_back(0);
        char buffer[16];
        std::memset(buffer, 0x7f, sizeof buffer);
        char* out = buffer;
        int n = utf16_to_utf8(in.data(), &out, c.capacity);
        ASSERT_EQ(n, static_cast<int>(c.bytes.size()));
        EXPECT_EQ(std::string(buffer, n), std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(buffer[n], '\0');
        EXPECT_EQ(buffer[n + 1], 0x7f); // nothing written past the NUL
    }
    char buffer[4] = "abc";
    char* out = buffer;
    EXPECT_EQ(utf16_to_utf8(nullptr, &out, sizeof buffer), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(DraftingRecords, DrawingAndViewDefaults)
{
    GCO_Drawing* d = create_drawing(-1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, "GCODRAWING");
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
    for (const uint16_t* mask : {d->layer_mask, d->entity_mask, v->layer_mask, v->entity_mask})
        for (int w = 0; w < 16; ++w) EXPECT_EQ(mask[w], 0xffff); // 256 bits on
    EXPECT_EQ(d->layer_mask_count, 256);
    EXPECT_EQ(v->entity_mask_count, 256);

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
    const int32_t ids[1] = {5};
    const uint16_t mask[1] = {0x8001};
    // No views, no masks: null arrays, mask counts 0.
    GCO_Drawing* d = create_drawing(1000, "S", 2, 1.0, 0.0, 0.0, 10.0, 5.0, 1.0, 0, ids, 0, mask,
                                    -4, mask, 7, 8);
    EXPECT_EQ(d->view_ids, nullptr);
    EXPECT_EQ(d->view_count, 0);
    EXPECT_EQ(d->layer_mask, nullptr);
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
    ASSERT_NE(v->parms, nullptr);
    EXPECT_EQ(v->parms->hidden_line, -1);
    EXPECT_EQ(v->parms->section_xhatch, -1);
    EXPECT_EQ(v->parms->smooth_edge_width, 0.0);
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
    GCO_View3d* c = copy_view_3d(&v);
    EXPECT_TRUE(view_3d_equal(v, c));
    free_view_3d(&c);
    free_view_3d(&v);

    // The variable list: scale only without autofit, clipping planes only with zclip 1.
    const double o[3] = {1, 2, 3};
    v = create_view_3d(3402, "A", o, nullptr, nullptr, 1, 1, -2.0, 2.0, 0, 5.0, 6.0, 7.0, 8.0);
    EXPECT_EQ(v->scale, 1.0);
    EXPECT_EQ(v->zmin, -2.0);
    EXPECT_EQ(v->pdist, 1000.0);
    EXPECT_EQ(v->xmin, 5.0);
    EXPECT_EQ(v->ymax, 8.0);
    EXPECT_EQ(v->origin.z, 3.0);
    free_view_3d(&v);
    v = create_view_3d(3402, "B", o, o, o, 0, 4.0, 0, 1, 50.0, 1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(v->scale, 4.0);
    EXPECT_EQ(v->pdist, 50.0);
    EXPECT_EQ(v->xmin, 1.0);
    free_view_3d(&v);
}

TEST(DraftingRecords, FreesOfSheetRecordsRefuseOnlyWhatIsMissing)
{
    GCO_Drawing* d = create_drawing(-1);
    GCO_View* as_view = reinterpret_cast<GCO_View*>(d);
    EXPECT_EQ(stdout_of([&] { free_view(&as_view); }), ""); // another type: left alone
    EXPECT_EQ(as_view, reinterpret_cast<GCO_View*>(d));
    GCO_View* none = nullptr;
    EXPECT_EQ(stdout_of([&] { free_view(&none); }), gco_err(1, "free_view", "BAD OBJECT TYPE"));
    EXPECT_EQ(stdout_of([] { free_drawing(nullptr); }),
              gco_err(1, "free_drawing", "BAD OBJECT TYPE"));
    GCO_View3d* no_view = nullptr;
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
    for (long budget = 0; budget < 5; ++budget) {
        SCOPED_TRACE(budget);
        Progress_Capture log;
        std::string out;
        std::string messages = log.written([&] {
            out = stdout_of([&] {
                gco_fail_allocations_after(budget);
                EXPECT_EQ(create_drawing(1000, "S", 2, 1.0, 0.0, 0.0, 10.0, 5.0, 1.0, 2, ids, 16,
                                         mask, 16, mask, 7, 8),
                          nullptr);
                gco_fail_allocations_after(-1);
            });
        });
        EXPECT_EQ(messages, said[budget] != nullptr ? said[budget] : "");
        EXPECT_EQ(out, gco_err(6, "create_drawing", "MALLOC / REALLOC RETURNED A NULL POINTER"));
    }
}

TEST(DraftingRecords, ViewCreationRunningOutOfMemory)
{
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, o[3] = {0, 0, 0};
    const uint16_t mask[1] = {1};
    struct Creator {
        const char* routine;
        std::function<void*()> make;
        int allocations;
    } creators[] = {
        {"create_view",
         [&] {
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
    x->nbnd_graphics = zeroed<int32_t>(); // a boundary list of no boundaries
    GCO_Xhatch* c = copy_xhatch(&x);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->nbnd_graphics, nullptr);
    EXPECT_NE(c->nbnd_graphics, x->nbnd_graphics);
    free_xhatch(&c);
    free_xhatch(&x);
    GCO_Xhatch* bad = nullptr;
    EXPECT_EQ(stdout_of([&] { bad = create_xhatch(3); }),
              gco_err(2, "create_xhatch", "BAD ARGUMENT SENT TO CREATELIB"));
    free_xhatch(&bad);
    GCO_Xhatch* none = nullptr;
    EXPECT_EQ(stdout_of([&] { EXPECT_EQ(copy_xhatch(&none), nullptr); }), "");
}

// ---- dumps

namespace {

// A dimension2 of n line entries from (k, 0) to (k, 1).
GCO_Dimension2* lines_dimension2(int n)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->ngraphics = n;
    d->graphics = zeroed<GCO_Dim2_Graphics*>(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        d->graphics[k] = zeroed<GCO_Dim2_Graphics>();
        d->graphics[k]->visible = 'y';
        d->graphics[k]->dim_graphics.dim_line = {{double(k), 0}, {double(k), 1}};
    }
    return d;
}

} // namespace

TEST(DraftingDumps, Dimension2GraphicsAreRestrictedToTenUnlessAskedForAll)
{
    Progress_Capture log;
    GCO_Dimension2* d = lines_dimension2(11);
    const std::string colons = "\n    :      :       :       :  \n";
    const std::string restricted =
        colons + colons + " Graphics dump restricted to 1st 10 graphics\n" + colons;
    unsetenv("KW_DIM2_ALL_GRAPHICS");
    apply_store_environment();
    std::string out = log.written([&] { EXPECT_EQ(print_dimension2(d), 0); });
    EXPECT_EQ(count_of(out, "dim_graphics.dim_line.start.x = "), 10u);
    EXPECT_NE(out.find("<double> rd->graphics[9]->dim_graphics.dim_line.start.x = 9.000000 \n"),
              std::string::npos);
    EXPECT_NE(out.find(restricted), std::string::npos);
    EXPECT_EQ(out.find("graphics[10]"), std::string::npos);
    setenv("KW_DIM2_ALL_GRAPHICS", "1", 1);
    apply_store_environment(); // read once per run
    unsetenv("KW_DIM2_ALL_GRAPHICS");
    out = log.written([&] { print_dimension2(d); });
    apply_store_environment();
    EXPECT_EQ(count_of(out, "dim_graphics.dim_line.start.x = "), 11u);
    EXPECT_EQ(out.find("restricted"), std::string::npos);
    EXPECT_EQ(out.substr(0, 55), "----------- ZID DIMENSION2 OBJECT STRUCTURE ----------\n");
    EXPECT_EQ(out.substr(out.size() - 55),
              "---------------------- END ---------------------------\n");
    free_dimension2(&d);
}

TEST(DraftingDumps, Dimension2FieldsWithTheirNames)
{
    Progress_Capture log;
    GCO_Dimension2* d = lines_dimension2(3);
    d->dim_type = DIM2_LINEAR;
    d->sub_type = DIM2_SUB_RENDERED;
    d->graphics[1]->sub_type = DIM2_GEOM_FSOL_3D;
    d->graphics[1]->dim_graphics.dim_fsol = 42;
    d->graphics[2]->sub_type = 7;
    d->graphics[2]->visible = 'n';
    GCO_Dimension2* styled = create_dimension2(-2);
    std::swap(d->appearance, styled->appearance);
    free_dimension2(&styled);
    std::string out = log.written([&] { print_dimension2(d); });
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
    EXPECT_EQ(count_of(out, "dim_fsol"), 1u);
    free_dimension2(&d);
}

TEST(DraftingDumps, SubtextCharactersByFont)
{
    Progress_Capture log;
    Gco_char_block2* b = create_dim2_text(0);
    b->nstxt = 2;
    b->stxt = zeroed<GCO_Dim2_Subtext*>(2);
    b->stxt[0] = subtext_of({65, 200, 10});
    // UTF-8 "Aé" in a buffer of two units.
    b->stxt[1] = subtext_of({0, 0});
    b->stxt[1]->params.font_id = DIM2_FONT_UTF8;
    std::memcpy(b->stxt[1]->string->gco_chars, "A\xC3\xA9", 4);
    std::string out = log.written([&] { EXPECT_EQ(print_dimension2_text(b), 0); });
    EXPECT_NE(out.find("<int>    rd->stxt[0]->string->gco_chars[0] = 65  'A'\n"),
              std::string::npos);
    EXPECT_NE(out.find("<int>    rd->stxt[0]->string->gco_chars[1] = 200\n"), std::string::npos);
    EXPECT_NE(out.find("<int>    rd->stxt[0]->string->gco_chars[2] = 10\n"), std::string::npos);
    EXPECT_NE(out.find("<utf8>   rd->stxt[1]->string->chars = A\xC3\xA9\n"), std::string::npos);
    EXPECT_EQ(count_of(out, "rd->stxt[1]->string->gco_chars"), 0u);
    // A UTF-8 buffer without its NUL is read no further than its bytes.
    std::memcpy(b->stxt[1]->string->gco_chars, "ABCDEFGH", 8);
    out = log.written([&] { print_dimension2_text(b); });
    EXPECT_NE(out.find("chars = ABCDEFGH\n"), std::string::npos);
    free_dimension2_text(&b);
}

TEST(DraftingDumps, TextCrossHatchAndDimensionRecords)
{
    Progress_Capture log;
    GCO_Text* t = create_text(-1);
    t->nlines = 1;
    t->string = zeroed<Text_Line>();
    t->string[0].nchars = 3;
    t->string[0].gco_chars = ints({65, 200, 10});
    std::string out = log.written([&] { print_text(t); });
    EXPECT_NE(out.find("rd->string[0].gco_chars[0] = 65 'A'\n"), std::string::npos);
    EXPECT_NE(out.find("rd->string[0].gco_chars[1] = 200\n"), std::string::npos);
    EXPECT_NE(out.find("rd->string[0].gco_chars[2] = 10\n"), std::string::npos);
    EXPECT_EQ(out.substr(0, 50), "----------- ZID TEXT OBJECT STRUCTURE -----------\n");

    // Boundaries given by ids only: no graphics section, the ids boundary by boundary.
    GCO_Xhatch* x = create_xhatch(-1);
    x->nbnds = 2;
    x->nbnd_graphics = ints({1, 2});
    x->nents = 3;
    x->ent_list = ints({4, 5, 6});
    out = log.written([&] { print_xhatch(x); });
    EXPECT_NE(out.find("<int>    rd->hatch_type = 1 Iron/General Use\n"), std::string::npos);
    EXPECT_NE(out.find("<int>    rd->ngraphics = 0\n<int>    rd->nents = 3\n"
                       "Boundary 0 1 entities\n<int>    rd->ent_list[0] = 4\n"
                       "Boundary 1 2 entities\n<int>    rd->ent_list[1] = 5\n"
                       "<int>    rd->ent_list[2] = 6\n"),
              std::string::npos);
    // A boundary count beyond the list never reads past it.
    x->nbnd_graphics[1] = 40;
    out = log.written([&] { print_xhatch(x); });
    EXPECT_EQ(count_of(out, "rd->ent_list["), 3u);
    free_xhatch(&x);

    // The type-11 text lists stop at the first empty slot.
    GCO_Dimension* d = zeroed<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->nvals = 1;
    d->value_text = zeroed<GCO_Text*>(4);
    d->value_text[0] = t;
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
    EXPECT_NE(out.find("rd->layer_mask = 65535,65535,"), std::string::npos);
    free_view(&v);
    GCO_View3d* v3 = create_view_3d(-1);
    out = log.written([&] { print_view_3d(v3); });
    EXPECT_NE(out.find("rd->xvec =               1               0               0\n"),
              std::string::npos);
    EXPECT_NE(out.find("<double>\t rd->pdist = 1000\n"), std::string::npos);
    free_view_3d(&v3);
}

TEST(DraftingDumps, Dimension2SymbolsDatumsAndDualValues)
{
    Progress_Capture log;
    GCO_Dimension2* d = create_dimension2(-2);
    std::memset(d->appearance->first_value->units, 'X', DIM2_UNITS_SIZE); // no NUL: read bounded
    d->appearance->dual_value = copy_dim2_value_format(d->appearance->first_value);
    d->appearance->dual_value->angular_precision = 'd';
    d->appearance->dual_value->value_show = 3;
    d->nvals = 1;
    d->value = doubles({12.5});
    d->lower_tol_value = doubles({-0.1});
    d->upper_tol_value = doubles({0.2});
    d->dual_lower_tol_value = doubles({-0.004});
    d->dual_upper_tol_value = doubles({0.008});
    d->dim_type = DIM2_WELD;
    d->nsymbols = 1;
    d->term_symbols = zeroed<GCO_Dim2_Term_Symbol*>();
    d->term_symbols[0] = zeroed<GCO_Dim2_Term_Symbol>();
    d->term_symbols[0]->type = 10;
    d->term_symbols[0]->sub_type = 2;
    d->term_symbols[0]->location = 2;
    d->term_symbols[0]->ngraphics = 1;
    d->term_symbols[0]->graphics = ints({7});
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
    d->ndatum = 5;
    d->datum = zeroed<GCO_Dim2_Datum*>(5);
    for (int k = 0; k < 5; ++k) {
        d->datum[k] = zeroed<GCO_Dim2_Datum>();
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
    b->stxt = zeroed<GCO_Dim2_Subtext*>();
    b->stxt[0] = subtext_of({66});
    std::memset(b->stxt[0]->params.font_name, 'F', DIM2_FONT_NAME_SIZE);
    b->stxt[0]->score = zeroed<GCO_Text_Score>();
    b->stxt[0]->score->type = 1;
    b->frame = zeroed<GCO_Text_Frame>();
    b->frame->type = TEXT_FRAME_COMPOSITE;
    b->frame->ngraphics = 1;
    b->frame->graphics = ints({3});
    b->orientation_relative_to = DIM2_ORIENT_SCREEN;
    std::string out = log.written([&] { print_dimension2_text(b); });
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
    GCO_Dimension* d = zeroed<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->appearance = zeroed<GCO_Dim_Appearance>();
    std::memset(d->appearance->first_mode, 'M', DIM_MODE_SIZE); // no NUL: read bounded
    d->appearance->arrow_length = 2.5;
    d->ndimline = 21;
    d->dimline = zeroed<GCO_Dim_Line*>(21);
    for (int k = 0; k < 21; ++k) d->dimline[k] = zeroed<GCO_Dim_Line>();
    d->ndimarc = 1;
    d->dimarc = zeroed<GCO_Dim_Arc*>();
    d->dimarc[0] = zeroed<GCO_Dim_Arc>();
    d->dimarc[0]->radius = 4;
    std::string out = log.written([&] { print_dimension(d); });
    EXPECT_NE(out.find("<char*>\t rd->appearance->first_mode = MMMMMMMM\n"), std::string::npos);
    EXPECT_NE(out.find("<double>  rd->appearance->arrow_length = 2.500000\n"), std::string::npos);
    EXPECT_NE(out.find("<double>  rd->dimarc[0]->radius = 4.000000\n"), std::string::npos);
    EXPECT_EQ(count_of(out, "->start_arrow"), 20u + 1u); // 20 lines shown, and the arc
    free_dimension(&d);
}

TEST(DraftingDumps, SlotDumpShowsTheDraftingRecords)
{
    Progress_Capture log;
    struct Case {
        int type;
        std::function<void*()> make;
        const char* title;
    } cases[] = {
        {GCO_TEXT, [] { return static_cast<void*>(create_text(-1)); }, "ZID TEXT OBJECT"},
        {GCO_DIMENSION, [] { return static_cast<void*>(zeroed<GCO_Dimension>()); },
         "ZID DIMENSION OBJECT"},
        {GCO_DRAWING, [] { return static_cast<void*>(create_drawing(-1)); }, "ZID DRAWING OBJECT"},
        {GCO_VIEW, [] { return static_cast<void*>(create_view(-1)); }, "ZID VIEW OBJECT"},
        {GCO_DIMENSION2, [] { return static_cast<void*>(create_dimension2(0)); },
         "ZID DIMENSION2 OBJECT"},
        {GCO_XHATCH, [] { return static_cast<void*>(create_xhatch(0)); }, "ZID X_HATCH OBJECT"},
        {GCO_VIEW_3D, [] { return static_cast<void*>(create_view_3d(0)); }, "ZID VIEW 3D OBJECT"},
    };
    for (const Case& c : cases) {
        GCO_Data slot{0,       -1,      create_entity_header(601, c.type, 0, 0, 0, 0, 0),
                      nullptr, nullptr, c.make()};
        std::string out = log.written([&] { print_gco_data(&slot); });
        EXPECT_NE(out.find(c.title), std::string::npos) << c.title;
        free_gco_entity(&slot, 0);
        free_entity_header(&slot.header);
    }
}

// The variant names the dumps print, by kind: the first and last of each
// list, the undefined and rendered variants of every kind, and a variant
// beyond a list or of a kind without one.
TEST(DraftingNames, VariantNamesByKind)
{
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
    for (const auto& c : cases)
        EXPECT_STREQ(dim2_variant_name(c.kind, c.variant), c.name) << c.kind << " " << c.variant;
    EXPECT_STREQ(dim2_kind_name(6), "chamfer");
    EXPECT_STREQ(dim2_kind_name(33), "datum reference frame");
}
