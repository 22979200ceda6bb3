// What a drawing reader asks of a member view: reference point, borders, matrix, angle and layer
// status, each with the views and drawings it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

class NxMemberViewQueries : public Nx_Test {
protected:
    // Sets the size, scale, units and projection itself, so tests name only the sheet. A failure
    // is reported with that name and the tag is returned as it stands.
    tag_t sheet(const char* name)
    {
        UF_DRAW_info_t info;
        info.size_state = NX_DRAW_SIZE_CUSTOM;
        info.size.custom_size[0] = 210;
        info.size.custom_size[1] = 297;
        info.drawing_scale = 1;
        info.units = NX_DRAW_UNITS_METRIC;
        info.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_DRAW_create_drawing(name, &info, &tag), 0) << name;
        return tag;
    }

    // A member view "SIDE@1" of a turned model view on drawing a at (10, 20).
    tag_t placed_side(tag_t a)
    {
        // The model view has to exist before it can be placed, and the view info is initialised
        // before the import reads it.
        Nx_Model_View_Spec spec;
        spec.name = "SIDE";
        spec.matrix = SIDE;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        UF_DRAW_view_info_t info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double reference[2] = {10, 20};
        tag_t member = NULL_TAG;
        EXPECT_EQ(UF_DRAW_import_view_nocheck(a, view, reference, &info, &member), 0);
        return member;
    }

    // The rows are the absolute Y, Z and X axes: a right-handed set that differs from the
    // identity, so a default matrix cannot pass for it.
    static constexpr double SIDE[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
};

TEST_F(NxMemberViewQueries, ReferencePointBordersMatrixAndAngleOfAMemberView)
{
    new_part("q.prt");
    const tag_t a = sheet("A");
    // An empty second sheet, so that asking for the view under "B" names a real drawing that lacks
    // it.
    sheet("B");
    const tag_t member = placed_side(a);

    double reference[2] = {-1, -1};
    ASSERT_EQ(uc6483("A", "SIDE@1", reference), 0);
    EXPECT_EQ(reference[0], 10);
    EXPECT_EQ(reference[1], 20);
    ASSERT_EQ(uc6483("", "SIDE@1", reference), 0);
    EXPECT_EQ(uc6483("B", "SIDE@1", reference), NX_status_not_found);
    // Two different refusals: "SIDE" exists but is a model view, which is the wrong type, while no
    // view at all has the name "NONE".
    EXPECT_EQ(uc6483("A", "SIDE", reference), NX_status_wrong_type);
    EXPECT_EQ(uc6483("A", "NONE", reference), NX_status_not_found);

    // Never bounded: the reference point twice; then the boundary as defined.
    double borders[4] = {-1, -1, -1, -1};
    ASSERT_EQ(uc6485("SIDE@1", borders), 0);
    EXPECT_EQ(std::vector<double>(borders, borders + 4), (std::vector<double>{10, 20, 10, 20}));
    const double rect[4] = {1, 2, 30, 40};
    // Before this the borders are the point (10, 20) given twice, an empty rectangle. Afterwards
    // they are these four numbers in the same order, lower corner first.
    ASSERT_EQ(UF_DRAW_define_view_manual_rect(member, rect), 0);
    ASSERT_EQ(uc6485("SIDE@1", borders), 0);
    EXPECT_EQ(std::vector<double>(borders, borders + 4), (std::vector<double>{1, 2, 30, 40}));
    EXPECT_EQ(uc6485("SIDE", borders), NX_status_wrong_type);

    double matrix[9] = {};
    ASSERT_EQ(uc6433("SIDE@1", matrix), 0);
    EXPECT_EQ(std::vector<double>(matrix, matrix + 9), std::vector<double>(SIDE, SIDE + 9));
    EXPECT_NE(uc6433("NONE", matrix), 0);
    EXPECT_EQ(uc6433("SIDE@1", nullptr), NX_status_null_argument);

    double angle = -1;
    ASSERT_EQ(UF_DRAW_ask_view_angle(member, &angle), 0);
    EXPECT_EQ(angle, 0);
    ASSERT_EQ(UF_DRAW_set_view_angle(member, 30), 0);
    ASSERT_EQ(UF_DRAW_ask_view_angle(member, &angle), 0);
    EXPECT_EQ(angle, 30);
    // The drawing's own tag is alive but names no member view.
    EXPECT_EQ(UF_DRAW_ask_view_angle(a, &angle), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_ask_view_angle(member, nullptr), NX_status_null_argument);
}

TEST_F(NxMemberViewQueries, LayerVisibilityComesWithTheViewsOwnStatus)
{
    new_part("q.prt");
    placed_side(sheet("A"));
    std::vector<int> flags(NX_LAYER_MAX, 1);
    // Layers count from 1, so index 9 is layer 10. One layer that differs from the rest shows that
    // the flags come back in their places.
    flags[9] = 0;
    ASSERT_EQ(uc6447("SIDE@1", flags.data(), NX_VIEW_LAYERS_FROM_FLAGS), 0);
    int status = -1;
    std::vector<int> shown(NX_LAYER_MAX, -1);
    ASSERT_EQ(uc6446("SIDE@1", &status, shown.data()), 0);
    EXPECT_EQ(status, NX_VIEW_LAYERS_FROM_FLAGS);
    EXPECT_EQ(shown, flags);
    EXPECT_EQ(uc6446("NONE", &status, shown.data()), NX_status_not_found);
    // A view that is not found leaves 0 here, not the status of the query before.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(uc6446("SIDE@1", nullptr, shown.data()), NX_status_null_argument);
}

} // namespace
