// A writer session for the checks of created dimensions: created dimensions stood in for by notes
// (whose texts NX gives back as value texts), and neutral dimension2 records with a value, its
// value format, tolerances, value texts, an arc and arrows.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace check_test {

// A dimension2 freed with the test.
struct Record {
    GCO_Dimension2* d = nullptr;
    Record() : d(create_dimension2(GCO_DIM2_LINEAR_STYLED)) {}
    ~Record() { free_dimension2(&d); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    GCO_Dimension2* operator->() { return d; }
    GCO_Dimension2* get() { return d; }

    // The first value, with tolerances when given.
    Record& value(double v)
    {
        d->nvals = 1;
        d->value = quillon_test::double_array({v});
        return *this;
    }
    Record& tolerances(double lower, double upper)
    {
        d->lower_tol_value = quillon_test::double_array({lower});
        d->upper_tol_value = quillon_test::double_array({upper});
        return *this;
    }
    Record& precision(int p)
    {
        d->appearance->first_value->linear_precision = p;
        return *this;
    }
    Record& units(const char* u)
    {
        std::snprintf(d->appearance->first_value->units, DIM2_UNITS_SIZE, "%s", u);
        return *this;
    }
    // A text block of the kind whose one sub-text holds the characters of the text (as codes).
    Gco_char_block2* text(const std::string& chars, int kind = TEXT_KIND_VALUE)
    {
        Gco_char_block2* b = quillon_test::add_block(d, 0, 0, 0);
        b->text_type = kind;
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, {});
        std::free(s->string->gco_chars);
        s->string->nchars = static_cast<int32_t>(chars.size());
        s->string->gco_chars = quillon_test::zeroed_array<int32_t>(chars.size() + 1);
        for (size_t i = 0; i < chars.size(); ++i)
            s->string->gco_chars[i] = static_cast<unsigned char>(chars[i]);
        return b;
    }
    // A dimension arc (graphics of the dimension role) and arrows.
    Record& arc(double cx, double cy, double radius)
    {
        quillon_test::add_graphics(d, quillon_test::arc_of(cx, cy, radius, 0, 1));
        return *this;
    }
    Record& arrow(double x, double y)
    {
        quillon_test::add_symbol(d, TERM_ARROW, TERM_FILLED, x, y);
        return *this;
    }
    // A value text of the character codes.
    void codes(std::initializer_list<int32_t> c)
    {
        Gco_char_block2* b = quillon_test::add_block(d, 0, 0, 0);
        b->text_type = TEXT_KIND_VALUE;
        quillon_test::add_subtext(b, c);
    }
};

// An end point association of the object.
inline UF_DRF_object_s end_of(tag_t object, int end)
{
    UF_DRF_object_s o;
    EXPECT_EQ(UF_DRF_init_object_structure(&o), 0);
    o.object_tag = object;
    o.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    o.object_assoc_modifier = end;
    return o;
}

// The variables these tests set besides the writer fixture's.
inline void clear_check_variables()
{
    for (const char* name :
         {"KWL_CHECK_ARROW_POS", "KWL_ANGULAR_DIM_TOL", "KWL_ANGULAR_DIM_ARROW_TOL"})
        unsetenv(name);
}

class Check_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        clear_check_variables();
        Writer_Test::SetUp();
    }
    void TearDown() override
    {
        clear_check_variables();
        Writer_Test::TearDown();
    }

    // A note in a part of its own, the display part: one text per entry (one line each; no text
    // for an empty list). Its tag.
    tag_t note(const std::vector<std::string>& texts)
    {
        const std::string id = std::to_string(++notes_); // each part its own identity
        std::string text = "QPRT version=1\npart file_id=\"chk" + id +
                           "\" units=1 tolerance=0.01 modified=0 next_id=2 objects=1\n"
                           "note id=1\n";
        for (const std::string& t : texts)
            text += "note_text of=@1 type=1 font=0 origin=1,2,0 size=2.5 height=3 gap=0.5 "
                    "line_spacing=1 lines=\"" +
                    t + "\" angle=0\n";
        tag_t part = NULL_TAG;
        std::string message;
        const std::string name = path("note" + id + ".prt");
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), name.c_str(), &part, &message), 0)
            << message;
        EXPECT_EQ(UF_PART_set_display_part(part), 0);
        tag_t note = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note), 0);
        return note;
    }

    int notes_ = 0;
};

} // namespace check_test
