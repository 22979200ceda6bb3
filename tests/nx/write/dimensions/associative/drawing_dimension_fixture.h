// A writer session for the drawing dimension tests: a drawing written to NX with its slot, neutral
// views and the member views NX made of them, datum points written to NX, and drawing dimension2
// slots with a value text, values and datums.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/store/records.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace drawing_dimension_test {

using writer_test::has;
using writer_test::occurrences;

// Passed to create_drawing() and set as the realm_id of each slot dimension() makes, so the two
// agree on the sheet; change it in this one place.
constexpr int SHEET_NUMBER = 3;
constexpr const char* SHEET_NAME = "sheet_1"; // NX's drawing is named in capitals
constexpr double CORNER_X = 10, CORNER_Y = 5;
constexpr int VALUE_TEXT = 1;
constexpr char REALM_DRAWING = 'd';

// Environment variables are process-wide, so a value set by one test would reach the next. SetUp()
// and TearDown() both clear this list; a variable that a test newly sets belongs here too.
const char* const own_variables[] = {"KW_NON_ASSOC_IDS",         "KWL_NO_SUFFIX_PROCESS",
                                     "KWL_NO_APPTEXT_PROCESS",   "KWL_USE_TOL_ORIGIN",
                                     "KWL_REAPPLY_DIM_PREFS",    "KW_USE_DIM_VIEW_FOR_DATUM",
                                     "KWL_NO_DOGLEG_RDIM",       "KWL_MIN_RAD_TEXT_ANGLE",
                                     "KWL_MAX_NUM_DIM_LINE",     "KW_MASTER_MODEL",
                                     "KW_ALLOW_ALL_DATUM_VIEWS", "KWL_TOL_ADJUST_FAC",
                                     "KWL_TOL_TEXT_SIZE_FAC",    "KWL_DEBUG"};

// A test calls sheet() first, because view() and write() go through sheet_, which is -1 until
// then. It then adds views, points and a dimension, attaches datums by slot id, and calls write().
// The helpers return slot ids rather than pointers; record() and slot() turn an id back into its
// data.
class Drawing_Dimension_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        // Cleared ahead of the base set-up, so that nothing run there sees values inherited from
        // the shell.
        for (const char* v : own_variables) unsetenv(v);
        Writer_Test::SetUp();
        // Assigned after the base set-up, so that nothing done there can replace it.
        nx_write_settings.non_assoc = NX_ASSOC;
        sheet_ = -1;
        adjustment_ = Dim2_Frame_Adjustment{};
    }

    void TearDown() override
    {
        // copy_ is filled through write() and owned by the fixture, so it is released here, before
        // the base class tears down its session. A test that never wrote leaves it null.
        if (copy_ != nullptr) free_dimension2(&copy_);
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : own_variables) unsetenv(v);
        // Read again only once the variables are gone; in the other order the settings would keep
        // what the finished test had set.
        read_nx_write_environment();
    }

    // The drawing slot (its lower left corner at CORNER) and its NX drawing, current.
    int sheet()
    {
        sheet_ = add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, SHEET_NAME, SHEET_NUMBER, 1.0,
                                                 CORNER_X, CORNER_Y, 430.0, 302.0, 1.0, 0, nullptr,
                                                 0, nullptr, 0, nullptr, 0, 0));
        std::string name = SHEET_NAME;
        // The cast to unsigned char is needed because toupper() is undefined for negative values
        // other than EOF. "sheet_1" becomes "SHEET_1".
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        tag_t drawing = NULL_TAG;
        EXPECT_EQ(nx_create_drawing(name.c_str(), &drawing), 0);
        // The slot keeps the NX tag as a signed 32-bit number; drawing_tag() casts it back.
        slot(sheet_).tg_id = static_cast<int32_t>(drawing);
        return sheet_;
    }
    tag_t drawing_tag() { return static_cast<tag_t>(slot(sheet_).tg_id); }

    // A neutral view of the number on the sheet; placed: NX has its member view "<NAME>_D@n".
    int view(const char* name, int number, bool placed = true)
    {
        GCO_View* v = create_view(GCO_MODE_DEFAULT);
        // The record's name is replaced by a heap copy from strdup(), so it doesn't depend on the
        // caller's string staying alive.
        std::free(v->name);
        v->name = strdup(name);
        v->number = number;
        // The view is tied to the drawing by its he_id, not by its slot index.
        v->drawing_id = slot(sheet_).he_id;
        const int id = add(GCO_VIEW, v);
        // An unplaced view exists only as a slot, with no model view or member view in NX.
        if (!placed) return id;
        // The model view's name is the given one plus "_D", in capitals: "front" gives "FRONT_D",
        // so member_view_of() needs a name starting "FRONT_D@".
        std::string model = std::string(name) + "_D";
        for (char& c : model) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Nx_Model_View_Spec spec;
        spec.name = model.c_str();
        tag_t model_view = NULL_TAG, member = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &model_view), 0);
        UF_DRAW_view_info_t info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double reference[2] = {100, 100};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(drawing_tag(), model_view, reference, &info, &member),
                  0);
        return id;
    }
    tag_t member_view_of(const char* name)
    {
        tag_t view = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &view), 0) << name;
        return view;
    }

    // A point written to NX (its slot's tg_id), in the realm.
    int point(double x, double y, char realm = GCO_REALM_MODEL, bool written = true)
    {
        const int id = add(GCO_POINT, create_point(GCO_POINT_XYZ, x, y, 0.0));
        slot(id).header->realm = realm;
        // With written false the slot's tg_id isn't assigned here, which gives a test a point that
        // has no NX object of its own.
        if (!written) return id;
        const double at[3] = {x, y, 0};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return id;
    }

    // A drawing dimension2 of the kind with a value text at (x, y) and the values.
    int dimension(int kind, int sub_type, std::initializer_list<double> values, double x = 60,
                  double y = 40)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = kind;
        d->sub_type = sub_type;
        d->associative = DRAFT_YES;
        d->picture_number = 0;
        d->appearance = quillon_test::zeroed_array<GCO_Dim2_Appearance>();
        d->appearance->first_value = quillon_test::zeroed_array<GCO_Dim2_Value_Format>();
        d->appearance->first_value->linear_precision = 2;
        d->appearance->first_value->tolerance_show = DRAFT_NO;
        d->value_factor = 1;
        d->nvals = static_cast<int32_t>(values.size());
        // An empty list gives nvals 0 and a null value array.
        d->value = values.size() > 0 ? quillon_test::double_array(values) : nullptr;
        const int id = add(GCO_DIMENSION2, d);
        slot(id).header->realm = REALM_DRAWING;
        slot(id).header->realm_id = SHEET_NUMBER;
        Gco_char_block2* b = quillon_test::add_block(d, x, y, 0);
        b->text_type = VALUE_TEXT;
        // The value text as the source shows it: the first value at two places.
        char shown[32] = "0";
        // Two places match linear_precision above, so the two must change together: a first value
        // of 25 gives "25.00". Without values the text stays "0".
        if (values.size() > 0) std::snprintf(shown, sizeof shown, "%.2f", *values.begin());
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {});
        s->string->nchars = static_cast<int32_t>(std::strlen(shown));
        // The subtext was made with an empty list, so its characters are put in by hand: one
        // int32_t for each, counted by nchars and with no terminator. "25.00" takes five.
        std::free(s->string->gco_chars);
        s->string->gco_chars = quillon_test::zeroed_array<int32_t>(std::strlen(shown));
        for (size_t k = 0; k < std::strlen(shown); ++k) s->string->gco_chars[k] = shown[k];
        s->origin = {x, y};
        s->params.height = 3.5;
        return id;
    }
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    void datum(int id, int he_id, int picture, int type, int dim_point)
    {
        GCO_Dimension2* d = record(id);
        GCO_Dim2_Datum* datum = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        *datum = GCO_Dim2_Datum{he_id, picture, type, dim_point};
        // Grows the pointer array by one; for a null pointer realloc() allocates afresh, which
        // covers the first datum. Datums keep the order of the calls, and each is a separate
        // allocation held by the record.
        d->datum = static_cast<GCO_Dim2_Datum**>(
            std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
        d->datum[d->ndatum++] = datum;
    }

    int write(int id, tag_t* tag)
    {
        // The writer gets the whole slot table and its current count, so everything the dimension
        // refers to must be added before this call. The copy and the adjustment land in the
        // fixture's members, where a test can inspect them afterwards.
        return create_associative_dimension2_ug(slots(), block_.num_ents, id, sheet_, tag, &copy_,
                                                &adjustment_);
    }

    // The subtype NX gives a dimension, or -1.
    static int subtype_of(tag_t dimension)
    {
        UF_DRF_dim_info_t info;
        return UF_DRF_ask_dim_info(dimension, &info) == 0 ? info.subtype : -1;
    }

    // Whether a dimension is left in the work part.
    static int dimensions_in_part()
    {
        // Counts the dimensions in the displayed part. A null tag starts the cycle, and NX hands
        // back a null tag after the last object; an error code also ends the loop, leaving the
        // count reached so far.
        int n = 0;
        tag_t object = NULL_TAG;
        const tag_t part = UF_PART_ask_display_part();
        while (UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &object) == 0 &&
               object != NULL_TAG)
            ++n;
        return n;
    }

    int sheet_ = -1;
    GCO_Dimension2* copy_ = nullptr;
    Dim2_Frame_Adjustment adjustment_;
};

} // namespace drawing_dimension_test
