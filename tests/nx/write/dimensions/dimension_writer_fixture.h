// A writer session for the tests of the dimension writer: a drawing open in NX and its ZID slot,
// dimension2 slots with texts and graphics, and creators that record their calls and answer as
// the test sets (a success makes a point, so that colours and attributes can be looked at).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/dimension_creators.h"
#include "nx/write/dimensions/dimension_writer.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace dimension_writer_test {

using writer_test::has;
using writer_test::occurrences;

constexpr int SHEET_NUMBER = 3;
constexpr const char* SHEET_NAME = "SHEET_1";
constexpr int NO_CALL = -2;

// What a fake answers: its result, and whether it makes an object (a point) for its tag.
struct Answer {
    int result = -1;
    bool make = false;
};
constexpr Answer MADE{0, true};
constexpr Answer NOTHING_MADE{0, false};

struct Fakes {
    std::vector<std::string> calls;
    std::map<std::string, Answer> answers;
    int leaders = 0, frames = 0, dimension_lines = 0, others = 0;
    int merges = 0;
    int flag_3d = NO_CALL; // the view flag the 3D assorted parts creator got
    int drawing = NO_CALL; // the drawing the last object writer got
    bool note_moves_wcs = false;
    bool prepare_copies = false;  // the preparation leaves a working copy
    bool make_dimensions = false; // a success makes an empty assorted parts dimension
    int exit_status = NO_CALL;    // what the calibration exit got
    std::map<std::string, tag_t> made;
};

inline Fakes fakes;

using writer_test::empty_assorted_dimension;

inline int answer(const char* name, tag_t* tag)
{
    fakes.calls.emplace_back(name);
    const Answer a = fakes.answers.count(name) != 0 ? fakes.answers[name] : Answer{};
    if (tag != nullptr && a.make) {
        const double at[3] = {1.0 + static_cast<double>(fakes.calls.size()), 2, 3};
        if (fakes.make_dimensions)
            *tag = empty_assorted_dimension();
        else
            EXPECT_EQ(UF_CURVE_create_point(at, tag), 0);
        fakes.made[name] = *tag;
    }
    return a.result;
}

// The WCS of a note writer working in its text's plane.
inline void move_wcs()
{
    const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double origin[3] = {5, 5, 5};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(axes, &matrix), 0);
    EXPECT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
    EXPECT_EQ(UF_CSYS_set_wcs(csys), 0);
}

template <const char* Name>
int fake_writer(GCO_Data*, int, int, int drawing, tag_t* tag)
{
    fakes.drawing = drawing;
    return answer(Name, tag);
}

inline constexpr char NOTE[] = "note";
inline constexpr char KANJI[] = "kanji";
inline constexpr char CHINESE[] = "chinese";
inline constexpr char LABEL[] = "label";
inline constexpr char FRAMED[] = "framed";
inline constexpr char ASSORTED[] = "assorted";

inline int fake_note(GCO_Data* s, int c, int id, int drawing, tag_t* tag)
{
    if (fakes.note_moves_wcs) move_wcs();
    return fake_writer<NOTE>(s, c, id, drawing, tag);
}

inline Dimension_Creators fake_creators()
{
    Dimension_Creators c;
    c.abc_font_file = [](GCO_Data*, int, int) { return answer("abc", nullptr); };
    c.merge_text_frames = [](GCO_Dimension2*) {
        ++fakes.merges;
        return 0;
    };
    c.count_graphics = [](const GCO_Dimension2*, int* l, int* f, int* d, int* o) {
        *l = fakes.leaders;
        *f = fakes.frames;
        *d = fakes.dimension_lines;
        *o = fakes.others;
        return 0;
    };
    c.leader_stub = [](GCO_Data*, int) { return answer("stub", nullptr); };
    c.note = fake_note;
    c.kanji_note = fake_writer<KANJI>;
    c.chinese_note = fake_writer<CHINESE>;
    c.label = fake_writer<LABEL>;
    c.framed_label = fake_writer<FRAMED>;
    c.assorted = fake_writer<ASSORTED>;
    c.assorted_3d = [](GCO_Data*, int, int, int flag, tag_t* tag) {
        fakes.flag_3d = flag;
        return answer("assorted_3d", tag);
    };
    c.associative_3d = [](GCO_Data*, int, int, int, tag_t* tag) { return answer("assoc_3d", tag); };
    c.associative_2d = [](GCO_Data*, int, int, int, tag_t* tag, GCO_Dimension2**,
                          Dim2_Frame_Adjustment*) { return answer("assoc_2d", tag); };
    c.prepare_pt_assoc = [](GCO_Data*, int, int, GCO_Dimension2** copy) {
        if (fakes.prepare_copies) *copy = create_dimension2(0);
        return answer("prepare", nullptr);
    };
    c.on_created_datums = [](GCO_Data*, int, int, int, tag_t* tag, GCO_Dimension2**,
                             Dim2_Frame_Adjustment*) { return answer("created", tag); };
    return c;
}

const char* const own_variables[] = {"KW_CREATE_ABC_FONT_FILE", "KWL_USE_FRAME_GRAPHICS",
                                     "KWL_IGNORE_FAKE",         "KWL_SET_INSPECTION_DIMS",
                                     "KWL_NO_POINT_ASSOC_DIMS", "KW_REAPPLY_LABEL_PREFS"};

class Dimension_Writer_Test : public writer_test::Writer_Test {
public:
    void SetUp() override
    {
        for (const char* v : own_variables) unsetenv(v);
        Writer_Test::SetUp();
        sheet_ = -1;
        reset_dimension_writer_run();
        fakes = Fakes{};
        dimension_creators = fake_creators();
        calibration_exit = [](int status) { fakes.exit_status = status; };
    }

    void TearDown() override
    {
        dimension_creators = default_dimension_creators();
        calibration_exit = std::exit;
        reset_dimension_writer_run();
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : own_variables) unsetenv(v);
        read_nx_write_environment();
    }

    // A new session for the next case of a table.
    void fresh()
    {
        TearDown();
        SetUp();
    }

    // The drawing slot and its NX drawing, open.
    int sheet()
    {
        const int id = add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, SHEET_NAME, SHEET_NUMBER,
                                                       1.0, 0.0, 0.0, 420.0, 297.0, 1.0, 0, nullptr,
                                                       0, nullptr, 0, nullptr, 0, 0));
        tag_t drawing = NULL_TAG;
        EXPECT_EQ(nx_create_drawing(SHEET_NAME, &drawing), 0);
        return id;
    }

    // A dimension2 of the kind in the realm (a drawing realm on the sheet's number).
    int dimension(char realm, int kind, char associative = DRAFT_NO)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = kind;
        d->sub_type = 0;
        d->associative = associative;
        const int id = add(GCO_DIMENSION2, d);
        slot(id).header->realm = realm;
        slot(id).header->realm_id = SHEET_NUMBER;
        return id;
    }
    int drawing_dimension(int kind, char associative = DRAFT_NO)
    {
        if (sheet_ < 0) sheet_ = sheet();
        return dimension(GCO_REALM_DRAWING, kind, associative);
    }

    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    // A text of the type with one sub-text of the characters in the font.
    GCO_Dim2_Subtext* text(int id, int type, std::initializer_list<int32_t> codes,
                           const char* font = "SIMPLEX")
    {
        Gco_char_block2* b = quillon_test::add_block(record(id), 0, 0, 0);
        b->text_type = type;
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, codes);
        std::strncpy(s->params.font_name, font, DIM2_FONT_NAME_SIZE - 1);
        return s;
    }
    void graphics(int id, int n = 1)
    {
        for (int k = 0; k < n; ++k)
            quillon_test::add_graphics(record(id), quillon_test::line_of(0, k, 10, k));
    }
    void symbol(int id) { quillon_test::add_symbol(record(id), TERM_ARROW, TERM_FILLED, 0, 0); }
    void values(int id, double v)
    {
        GCO_Dimension2* d = record(id);
        d->nvals = 1;
        d->value = quillon_test::double_array({v});
    }
    void colour(int id, int nx_colour)
    {
        ASSERT_EQ(add_colour_attribute(slots(), id, 1, nx_colour), 0);
    }

    int write(int id, tag_t* tag) { return wr_dimension_ug(slots(), block_.num_ents, id, tag); }

    // The calls of the fakes, space-separated.
    static std::string calls()
    {
        std::string s;
        for (const std::string& c : fakes.calls) s += (s.empty() ? "" : " ") + c;
        return s;
    }

    static int colour_of(tag_t tag)
    {
        UF_OBJ_disp_props_t p;
        EXPECT_EQ(UF_OBJ_ask_display_properties(tag, &p), 0);
        return p.color;
    }

    static void associative_run() { nx_write_settings.non_assoc = NX_ASSOC; }

    int sheet_ = -1;
};

} // namespace dimension_writer_test
