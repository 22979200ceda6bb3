// What the tests of the reader's filter, body checks and counting share: a stand-in session with
// one work part, the reader's settings at their defaults (every mask kind and layer on, NOSHOW
// off), its state and environment fresh, the debug channel captured, and small makers of
// points, lines, bodies and features.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "runtime/messages.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/progress_capture.h"

namespace reader_filter_test {

inline void reset_reader_settings()
{
    reset_addin_options();
    catia4_driver_settings = Catia4_Driver_Settings{};
    for (int& m : entity_mask) m = 1;
    for (int& m : layer_mask) m = 1;
    noshow_option = 0;
    ditto = 1;
    draft = -1;
    face_split_diags = 0;
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    reset_next_entity_cycle();
}

class Reader_Filter_Test : public Nx_Test {
protected:
    // The reader reads parts as NX makes them: with the standard views and layout.
    bool bare_new_parts() const override { return false; }

    void SetUp() override
    {
        Nx_Test::SetUp();
        reset_reader_settings();
        part_ = new_part("part.prt");
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        reset_reader_settings();
        Nx_Test::TearDown();
    }

    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x0;
        l.start_point[1] = y0;
        l.start_point[2] = z0;
        l.end_point[0] = x1;
        l.end_point[1] = y1;
        l.end_point[2] = z1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    // A solid block body object of the work part (edge lengths in metres).
    tag_t solid_block(double x = 0, double size = 0.01)
    {
        const double corner[3] = {x, 0, 0}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
        const double lengths[3] = {size, size, size};
        int kernel_body = 0;
        EXPECT_EQ(kernel_make_block(corner, xa, ya, lengths, &kernel_body), 0);
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body), 0);
        return body;
    }

    // A sheet body: a line swept 5 mm along z.
    tag_t sheet()
    {
        const tag_t generator = line(0, 0, 0, 10, 0, 0);
        const double limits[2] = {0, 5}, up[3] = {0, 0, 1};
        tag_t body = NULL_TAG;
        uf5340(&generator, limits, up, &body);
        EXPECT_NE(body, NULL_TAG);
        return body;
    }

    // A feature of the kind on the body, with its reference parents and a link source.
    tag_t feature(const char* kind, tag_t body, const std::vector<tag_t>& parents = {},
                  const std::vector<const char*>& descriptions = {}, tag_t source = NULL_TAG,
                  logical suppressed = 0)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = body;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &tag), 0) << kind;
        Nx_Feature_Data data;
        data.suppressed = suppressed;
        data.parents = parents.empty() ? nullptr : parents.data();
        data.descriptions = descriptions.empty() ? nullptr : descriptions.data();
        data.parent_count = static_cast<int>(parents.size());
        data.link_source = source;
        EXPECT_EQ(nx_set_feature_data(tag, &data), 0) << kind;
        return tag;
    }

    // A DATUM_PLANE feature holding a fixed datum plane through origin with the normal; the
    // feature, the plane into *plane when asked.
    tag_t datum_plane_feature(const double origin[3], const double normal[3],
                              tag_t* plane = nullptr)
    {
        tag_t object = NULL_TAG;
        EXPECT_EQ(nx_create_datum_plane(origin, normal, 25, &object), 0);
        Nx_Feature_Spec spec;
        spec.kind = NX_FEATURE_DATUM_PLANE;
        spec.objects = &object;
        spec.object_count = 1;
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        if (plane != nullptr) *plane = object;
        return f;
    }

    tag_t part_ = NULL_TAG;
    quillon_test::Progress_Capture capture_;
};

inline bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

inline int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace reader_filter_test
