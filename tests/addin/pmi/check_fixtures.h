// Small dimension2 models for the tests of the consistency check and the PMI post-processing: a
// model of one dimension2 in slot 0 with the debug channel written, clean texts (nothing for the
// check to report), the extents attribute, and a run of single steps on the slot's record.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "addin/pmi/consistency/consistency_job.h"
#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/consistency/dim_consistency.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/records.h"
#include "runtime/messages.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/progress_capture.h"

namespace check_test {

constexpr double HEIGHT = 2.0;
constexpr double WIDTH = 1.5;
constexpr double LINE_SPACING = 1.5;
constexpr double CHAR_SPACING = 1.3;

// A sub-text of the codes on the line, of the clean sizes above.
inline GCO_Dim2_Subtext* clean_subtext(Gco_char_block2* b, std::initializer_list<int32_t> codes,
                                       int line = 1)
{
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, codes);
    s->nline = line;
    s->params.height = HEIGHT;
    s->params.width = WIDTH;
    s->params.line_spacing = LINE_SPACING;
    s->params.inter_char_spacing = CHAR_SPACING;
    return s;
}

// A text of the kind at (x, y) with its justification set, one line and no sub-text yet.
inline Gco_char_block2* clean_block(GCO_Dimension2* d, int kind, double x = 0, double y = 0)
{
    Gco_char_block2* b = quillon_test::add_block(d, x, y, 0);
    b->text_type = kind;
    b->nlines = 1;
    b->params = {'l', 'b', 'l', 'y', 'n', 'l', 0.0};
    return b;
}

// A text of the kind at (x, y) holding one sub-text of the codes.
inline Gco_char_block2* clean_text(GCO_Dimension2* d, std::initializer_list<int32_t> codes,
                                   int kind = TEXT_KIND_SIMPLE, double x = 0, double y = 0)
{
    Gco_char_block2* b = clean_block(d, kind, x, y);
    clean_subtext(b, codes);
    return b;
}

inline int reports_in(const std::string& out)
{
    int n = 0;
    for (size_t at = out.find("<ERR-DIM2> : "); at != std::string::npos;
         at = out.find("<ERR-DIM2> : ", at + 1))
        ++n;
    return n;
}

inline bool has(const std::string& out, const std::string& text)
{
    return out.find(text) != std::string::npos;
}

// One dimension2 of the kind (with an appearance of a blank value format) in slot 0 of a model;
// the debug channel on and written, the banner taken as written, the check state clean.
struct Check_Model {
    quillon_test::Model model;
    quillon_test::Progress_Capture capture;
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_BLANK_STYLED);
    int id;
    explicit Check_Model(int dim_type = DIM2_TEXT)
    {
        reset_dim_check_state(&dim_check_state);
        d->dim_type = dim_type;
        d->sub_type = 0;
        id = model.add(GCO_DIMENSION2, d);
        progress_log.debug_on = 1;
        dim_check_banner_written = true;
    }
    ~Check_Model() { reset_dim_check_state(&dim_check_state); }
    Check_Model(const Check_Model&) = delete;
    Check_Model& operator=(const Check_Model&) = delete;

    GCO_Dimension2* record() { return model.record<GCO_Dimension2>(id); }
    std::string run(const std::function<void()>& call) { return capture.written(call); }
    // The check of slot 0: what it wrote; its result in *mods.
    std::string check(int* mods = nullptr)
    {
        int n = 0;
        std::string out = run([&] { n = check_dim2_consistency(model.slots(), id); });
        if (mods != nullptr) *mods = n;
        return out;
    }
    // An axis-aligned extents box from (x0, y0) to (x1, y1).
    void extents(double x0, double y0, double x1, double y1)
    {
        const double e[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
        EXPECT_EQ(set_dim_extents_attribute(model.slots(), id, e), 0);
    }
};

// A run of single check steps on the slot's record itself, with the extents box of the state.
struct Step_Job : Check_Model {
    Dim_Check_Job job;
    explicit Step_Job(int dim_type = DIM2_TEXT) : Check_Model(dim_type)
    {
        job.slots = model.slots();
        job.id = id;
        job.d = d;
    }
    // The parameter table from each text's first sub-text; characters counted as stored.
    void table()
    {
        job.tparam.assign(static_cast<size_t>(d->ntext), Dim2_Text_Param{});
        for (int t = 0; t < d->ntext; ++t) {
            init_text_param(job.table(), t);
            Dim2_Text_Param& E = job.tparam[t];
            const Gco_char_block2* b = d->text[t];
            E.origin[0] = b->origin.x, E.origin[1] = b->origin.y, E.origin[2] = b->origin.z;
            if (b->nstxt == 0) continue;
            const GCO_Dim2_Subtext_Params& p = b->stxt[0]->params;
            E.height = p.height, E.width = p.width, E.colour = p.colour;
            E.line_spacing = p.line_spacing, E.inter_char_spacing = p.inter_char_spacing;
            for (int k = 0; k < b->nstxt; ++k) E.tot_chars += b->stxt[k]->string->nchars;
            E.tot_chars_actual = E.tot_chars;
        }
    }
    // The box of the state as read from an axis-aligned extents attribute.
    void box(double x0, double y0, double x1, double y1)
    {
        Dim_Check_State& S = dim_check_state;
        const double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (int c = 0; c < 4; ++c)
            S.dim_extents[c][0] = corners[c][0], S.dim_extents[c][1] = corners[c][1];
        S.dim_ext_found = 1;
        S.box_min[0] = x0, S.box_min[1] = y0, S.box_max[0] = x1, S.box_max[1] = y1;
        S.ext_width = x1 - x0;
        S.ext_height = y1 - y0;
    }
    std::string step(const std::function<void(Dim_Check_Job&)>& call)
    {
        return run([&] { call(job); });
    }
};

} // namespace check_test
