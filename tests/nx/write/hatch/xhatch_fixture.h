// What the cross hatch writer's tests share: a writer session with a drawing, neutral hatches on
// boundary graphics or boundary entities with their hatch lines, and the preferences and
// assorted parts the writer leaves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/read/wireframe.h"
#include "nx/write/hatch/xhatch.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace xhatch_test {

constexpr double PI = std::numbers::pi;
constexpr int SHEET_NUMBER = 3;
// The drawing's lower left corner: drawing hatches are moved by it.
constexpr double CORNER_X = 20, CORNER_Y = 10;

struct Segment {
    double x0, y0, x1, y1;
};

// The square of side s with its lower left corner at (x, y), anticlockwise.
inline std::vector<Segment> square(double x, double y, double s)
{
    return {{x, y, x + s, y}, {x + s, y, x + s, y + s}, {x + s, y + s, x, y + s}, {x, y + s, x, y}};
}

// Hatch lines at 45 degrees, distance d apart, across the square of side s at (x, y) (the lines
// through its centre and every d from it, each cut to the square).
inline std::vector<Segment> hatch_lines_45(double x, double y, double s, double d)
{
    std::vector<Segment> out;
    const double c = s / 2, step = d * std::sqrt(2.0);
    for (int k = -100; k <= 100; ++k) {
        // The line u - v = k * step in the square's own coordinates about its centre.
        const double off = k * step;
        if (std::abs(off) >= s) continue;
        const double u0 = std::max(-c, -c + off), u1 = std::min(c, c + off);
        out.push_back({x + c + u0, y + c + u0 - off, x + c + u1, y + c + u1 - off});
    }
    return out;
}

class Xhatch_Test : public writer_test::Writer_Test {
protected:
    void TearDown() override
    {
        nx_clear_faults();
        for (const char* v : variables) unsetenv(v);
        Writer_Test::TearDown();
    }

    // A hatch of the type in the realm, boundaries given by count, hatch lines as given.
    int hatch(int type, char realm, int realm_id, const std::vector<int>& counts,
              const std::vector<Segment>& lines, double angle = PI / 4, double offset = 5,
              double tolerance = 0)
    {
        GCO_Xhatch* x = create_xhatch(GCO_MODE_EMPTY);
        x->hatch_type = type;
        x->nbnds = static_cast<int32_t>(counts.size());
        x->nbnd_graphics = quillon_test::zeroed_array<int32_t>(counts.size());
        for (size_t k = 0; k < counts.size(); ++k) x->nbnd_graphics[k] = counts[k];
        x->angle = angle;
        x->offset = offset;
        x->tolerance = tolerance;
        x->nlines = static_cast<int32_t>(lines.size());
        x->lines = quillon_test::zeroed_array<Xhatch_Line*>(lines.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            x->lines[k] = quillon_test::zeroed_array<Xhatch_Line>();
            *x->lines[k] = {{lines[k].x0, lines[k].y0}, {lines[k].x1, lines[k].y1}};
        }
        const int id = add(GCO_XHATCH, x);
        slot(id).header->realm = realm;
        slot(id).header->realm_id = realm_id;
        return id;
    }
    GCO_Xhatch* x(int id) { return static_cast<GCO_Xhatch*>(slot(id).entity); }

    // Boundary graphics: straight lines (and, when asked, an arc in their midst).
    void graphics(int id, const std::vector<Segment>& lines)
    {
        GCO_Xhatch* h = x(id);
        h->ngraphics = static_cast<int32_t>(lines.size());
        h->graphics = quillon_test::zeroed_array<GCO_Dim2_Graphics*>(lines.size());
        for (size_t k = 0; k < lines.size(); ++k)
            h->graphics[k] =
                quillon_test::line_of(lines[k].x0, lines[k].y0, lines[k].x1, lines[k].y1);
    }
    // Boundary entities by he_id.
    void entities(int id, const std::vector<int>& he_ids)
    {
        GCO_Xhatch* h = x(id);
        h->nents = static_cast<int32_t>(he_ids.size());
        h->ent_list = quillon_test::zeroed_array<int32_t>(he_ids.size());
        for (size_t k = 0; k < he_ids.size(); ++k) h->ent_list[k] = he_ids[k];
    }
    // A string slot of the segment written to NX as a line (its tg_id), unless asked not to.
    int curve(const Segment& s, char realm = GCO_REALM_MODEL, bool written = true)
    {
        const double a[3] = {s.x0, s.y0, 0}, b[3] = {s.x1, s.y1, 0};
        void* record = nullptr;
        EXPECT_EQ(dr_ug_line(a, b, &record), 0);
        const int id = add(GCO_STRING, record);
        slot(id).header->realm = realm;
        if (!written) return id;
        UF_CURVE_line_s l;
        l.start_point[0] = s.x0;
        l.start_point[1] = s.y0;
        l.end_point[0] = s.x1;
        l.end_point[1] = s.y1;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        slot(id).tg_id = static_cast<int32_t>(t);
        return id;
    }

    // The drawing slot "SHEET_1" with its NX drawing "SHEET_1", open.
    int sheet()
    {
        sheet_ = add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, "SHEET_1", SHEET_NUMBER, 1.0,
                                                 CORNER_X, CORNER_Y, 430.0, 302.0, 1.0, 0, nullptr,
                                                 0, nullptr, 0, nullptr, 0, 0));
        tag_t drawing = NULL_TAG;
        EXPECT_EQ(nx_create_drawing("SHEET_1", &drawing), 0);
        EXPECT_EQ(UF_DRAW_open_drawing(drawing), 0);
        slot(sheet_).tg_id = static_cast<int32_t>(drawing);
        return sheet_;
    }
    // A view slot of the number on the sheet, named, with an NX member view (its tg_id).
    int view(const char* name, int number)
    {
        GCO_View* v = create_view(GCO_MODE_DEFAULT);
        std::free(v->name);
        v->name = strdup(name);
        v->number = number;
        v->drawing_id = slot(sheet_).he_id;
        const int id = add(GCO_VIEW, v);
        Nx_Model_View_Spec spec;
        spec.name = "FRONT_D";
        tag_t model_view = NULL_TAG, member = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &model_view), 0);
        UF_DRAW_view_info_t info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double reference[2] = {100, 100};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(static_cast<tag_t>(slot(sheet_).tg_id), model_view,
                                              reference, &info, &member),
                  0);
        slot(id).tg_id = static_cast<int32_t>(member);
        return id;
    }

    void env(const char* name, const char* value) { set_env(name, value); }

    struct Written {
        int result = 0;
        tag_t tag = NULL_TAG;
        std::string out;
    };
    Written write(int id)
    {
        Written w;
        w.out = messages([&] { w.result = wr_xhatch_ug(slots(), block_.num_ents, id, &w.tag); });
        return w;
    }

    struct Preferences {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
    };
    static Preferences preferences()
    {
        Preferences p;
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        EXPECT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, radius, diameter), 0);
        return p;
    }

    // The segments of an assorted parts dimension, as x0 y0 x1 y1 quadruples; empty when the
    // object is none.
    static std::vector<double> assorted_segments(tag_t t)
    {
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        if (nx_ask_assorted_parts(t, &arcs, &arrows, &lines, &texts) != 0) return {};
        int total = 0;
        for (int k = 0; k < lines.count; ++k) total += lines.segments[k];
        std::vector<double> out(lines.data, lines.data + NX_ASSORT_SEGMENT_VALUES * total);
        nx_free_assorted_parts(&arcs, &arrows, &lines, &texts);
        return out;
    }
    static int object_subtype(tag_t t)
    {
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        return subtype;
    }

    const char* variables[9] = {
        "KWL_NO_XHAT_ON_NBND_CHANGE", "KWL_SIMPLIFY_TOL",    "KWL_IGNORE_XHAT_TOL",
        "KWL_XHAT_MIN_LINE_LEN",      "KWL_XHAT_MIN_LINES",  "KWL_NO_XHAT_IF_MIN_LINE",
        "KWL_XHAT_OFFSET_TOL",        "KWL_XHAT_BOX_LENGTH", "KW_XHAT_NLINE_DIFF_FAC"};
    int sheet_ = -1;
};

} // namespace xhatch_test
