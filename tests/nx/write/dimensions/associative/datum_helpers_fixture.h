// A writer session for the tests of the datum helpers: neutral drawings, views, strings,
// conics, pcurves and dimension2 records in slots, and NX drawings with member views named as
// the views writer names them ("<VIEW>_D@<n>").
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/entities/wireframe.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace datum_helpers_test {

using writer_test::has;
using writer_test::occurrences;

// A view's placement: rows of model_to_draw, its scale and the sheet point of the model origin.
struct View_Frame {
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double scale = 1;
    double ox = 0, oy = 0;
};

class Datum_Helpers_Test : public writer_test::Writer_Test {
protected:
    void TearDown() override
    {
        unsetenv("KWL_SIMPLIFY_TOL");
        Writer_Test::TearDown();
    }

    // A neutral drawing of the name.
    int add_drawing(const char* name)
    {
        return add(GCO_DRAWING,
                   create_drawing(GCO_DRAWING_FULL, name, 1, 1.0, 0.0, 0.0, 400.0, 300.0, 1.0, 0,
                                  nullptr, 0, nullptr, 0, nullptr, 0, 0));
    }

    // A neutral view numbered number, of the sheet extents (x0, y0)-(x1, y1).
    int add_view(const char* name, int number, double x0, double y0, double x1, double y1,
                 const View_Frame& frame = {})
    {
        return add(GCO_VIEW, create_view(GCO_VIEW_FULL, name, number, 0, x0, y0, x1, y1, -10.0,
                                         10.0, frame.scale, frame.scale, frame.ox, frame.oy,
                                         frame.matrix, 0, nullptr, 0, nullptr));
    }

    // The NX drawing of the name, open, its tag in the drawing slot's tg_id.
    tag_t nx_drawing(int drawing_slot, const char* nx_name)
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_drawing(nx_name, &tag), 0);
        EXPECT_EQ(UF_DRAW_open_drawing(tag), 0);
        slot(drawing_slot).tg_id = static_cast<int32_t>(tag);
        return tag;
    }

    // A member view of the drawing placed from a new model view of the name; its tag in the
    // view slot's tg_id when one is given.
    tag_t member_view(tag_t drawing, const char* model_name, int view_slot = -1)
    {
        Nx_Model_View_Spec spec;
        spec.name = model_name;
        tag_t model = NULL_TAG, member = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &model), 0);
        UF_DRAW_view_info_t info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double reference[2] = {100, 100};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(drawing, model, reference, &info, &member), 0);
        if (view_slot >= 0) slot(view_slot).tg_id = static_cast<int32_t>(member);
        return member;
    }

    // A one-section string from a to b in the realm.
    int add_line(const double a[3], const double b[3], char realm = GCO_REALM_MODEL)
    {
        const int id = add(GCO_STRING, create_string(GCO_STRING_SEGMENT, a[0], a[1], a[2], b[0],
                                                     b[1], b[2], GCO_STRING_END));
        slot(id).header->realm = realm;
        return id;
    }

    // An arc conic about the centre in the xy plane.
    int add_arc(double cx, double cy, double r, double a0, double a1, char realm = GCO_REALM_MODEL)
    {
        const double centre[3] = {cx, cy, 0};
        const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int id = add(GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, r, a0, a1, axes));
        slot(id).header->realm = realm;
        return id;
    }

    // A cubic Bezier pcurve of the four control points (x, y; z 0).
    int add_bezier(const std::vector<double>& xy, char realm = GCO_REALM_MODEL)
    {
        std::vector<double> points;
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            points.insert(points.end(), {xy[i], xy[i + 1], 0, 1});
        const int id =
            add(GCO_PCURVE, create_pcurve(GCO_PCURVE_BEZIER, 3, static_cast<int>(xy.size() / 2),
                                          points.data()));
        slot(id).header->realm = realm;
        return id;
    }

    // A dimension2 of the kind, its datums (he_id, picture, type, dim_point) and values.
    int add_dimension(int dim_type, int sub_type, const std::vector<GCO_Dim2_Datum>& datums,
                      const std::vector<double>& values = {}, double dim_angle = 0, int picture = 0)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        d->dim_angle = dim_angle;
        d->picture_number = picture;
        d->ndatum = static_cast<int>(datums.size());
        d->datum = quillon_test::zeroed_array<GCO_Dim2_Datum*>(datums.size() + 1);
        for (size_t i = 0; i < datums.size(); ++i) {
            d->datum[i] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
            *d->datum[i] = datums[i];
        }
        d->nvals = static_cast<int>(values.size());
        d->value = quillon_test::zeroed_array<double>(values.size() + 1);
        for (size_t i = 0; i < values.size(); ++i) d->value[i] = values[i];
        return add(GCO_DIMENSION2, d);
    }

    int count() const { return block_.num_ents; }

    static int display_state()
    {
        int state = 0;
        EXPECT_EQ(UF_DRAW_ask_display_state(&state), 0);
        return state;
    }

    static tag_t current_drawing()
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_DRAW_ask_current_drawing(&tag), 0);
        return tag;
    }

    static std::string name_of(tag_t tag)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_OBJ_ask_name(tag, name) != 0) return "";
        return name;
    }

    static int type_of(tag_t tag)
    {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) != 0) return -1;
        return type;
    }

    static bool blanked(tag_t tag)
    {
        UF_OBJ_disp_props_t props;
        return UF_OBJ_ask_display_properties(tag, &props) == 0 &&
               props.blank_status == UF_OBJ_BLANKED;
    }

    static bool has_blanked_attribute(tag_t tag)
    {
        int type = 0;
        return UF_ATTR_find_attribute(tag, NX_ATTR_any, NX_BLANKED_TITLE, &type) == 0 && type != 0;
    }

    // How many objects of the NX type the work part holds.
    int objects_of_type(int type) const
    {
        int n = 0;
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, type, &o) == 0 && o != NULL_TAG) ++n;
        return n;
    }
};

inline GCO_Dim2_Datum datum(int he_id, int type, int dim_point = 0, int picture = 0)
{
    return GCO_Dim2_Datum{he_id, picture, type, dim_point};
}

inline UF_DRF_object_s drf_object(tag_t tag, int type, int modifier, tag_t view = NULL_TAG)
{
    UF_DRF_object_s o;
    o.object_tag = tag;
    o.object_view_tag = view;
    o.object_assoc_type = type;
    o.object_assoc_modifier = modifier;
    return o;
}

} // namespace datum_helpers_test
