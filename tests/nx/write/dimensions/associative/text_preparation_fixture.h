// Dimension2 records for the tests of the text preparation: a styled linear dimension of one
// value and its tolerances, texts of typed characters placed and sized as a test needs, the
// settings the preparation reads (the QEX profile on), and the messages of a call with the debug
// channel on.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/text_preparation.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/progress.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace text_preparation_test {

constexpr double VALUE_HEIGHT = 3.5;
constexpr double VALUE_WIDTH = 3.0;
constexpr double SMALL_HEIGHT = 2.5;

inline Nx_Env_Text env_set(const char* value)
{
    return Nx_Env_Text{true, value};
}

// A sub-text of the characters (one code each) appended to the text, its origin and size; the
// text's line count follows its sub-texts.
inline GCO_Dim2_Subtext* add_line(Gco_char_block2* t, const std::string& chars, double x = 0,
                                  double y = 0, double height = VALUE_HEIGHT,
                                  double width = VALUE_WIDTH)
{
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(t, {});
    gco_free(s->string->gco_chars);
    s->string->gco_chars = quillon_test::zeroed_array<int32_t>(chars.size() + 1);
    for (size_t k = 0; k < chars.size(); ++k)
        s->string->gco_chars[k] = static_cast<unsigned char>(chars[k]);
    s->string->nchars = static_cast<int32_t>(chars.size());
    s->origin = {x, y};
    s->params.height = height;
    s->params.width = width;
    s->nline = t->nstxt;
    t->nlines = t->nstxt;
    return s;
}

class Text_Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_settings_ = nx_write_settings;
        fresh();
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        free_dimension2(&copy_);
        nx_write_environment = Nx_Write_Environment{};
        nx_write_settings = saved_settings_;
        progress_log.debug_on = 0;
    }

    // A new record (value 25, tolerances 0, two decimals) and the settings' defaults, QEX on.
    void fresh(int mode = GCO_DIM2_LINEAR_STYLED)
    {
        free_dimension2(&d_);
        free_dimension2(&copy_);
        d_ = create_dimension2(mode);
        nx_write_environment = Nx_Write_Environment{};
        nx_write_settings.qex = 1;
        d_->nvals = 1;
        d_->value_factor = 1.0;
        d_->value = quillon_test::double_array({25.0});
        d_->upper_tol_value = quillon_test::double_array({0.0});
        d_->lower_tol_value = quillon_test::double_array({0.0});
        if (d_->appearance != nullptr) format()->linear_precision = 2;
    }

    GCO_Dim2_Value_Format* format() { return d_->appearance->first_value; }

    // A text of the type with one sub-text of the characters.
    Gco_char_block2* text(int type, const std::string& chars, double x = 0, double y = 0,
                          double height = VALUE_HEIGHT)
    {
        Gco_char_block2* t = quillon_test::add_block(d_, x, y, 0);
        t->text_type = type;
        add_line(t, chars, x, y, height);
        return t;
    }
    // A text of the type and no sub-text.
    Gco_char_block2* empty_text(int type)
    {
        Gco_char_block2* t = quillon_test::add_block(d_, 0, 0, 0);
        t->text_type = type;
        return t;
    }
    int type_of(int i) const { return d_->text[i]->text_type; }

    // What the call writes with the debug channel on.
    std::string messages(const std::function<void()>& call)
    {
        progress_log.debug_on = 1;
        std::string written = capture_.written(call);
        progress_log.debug_on = 0;
        return written;
    }
    static bool has(const std::string& written, const std::string& part)
    {
        return written.find(part) != std::string::npos;
    }

    GCO_Dimension2* d_ = nullptr;
    GCO_Dimension2* copy_ = nullptr;
    Nx_Write_Settings saved_settings_;
    quillon_test::Progress_Capture capture_;
};

} // namespace text_preparation_test
