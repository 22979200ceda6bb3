// A fresh NX stand-in session with a new part for each test of the entity writers, the debug
// channel on, and builders of the records they take: conics, pcurves, planes and faces.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gco/store/records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "nx/write/session/nx_part_setup.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/driver/driver_test_support.h"

namespace entities_test {

using driver_test::has;
using driver_test::occurrences;

class Entities_Test : public driver_test::Driver_Test {
protected:
    void SetUp() override
    {
        for (const char* v : blank_variables()) unsetenv(v);
        Driver_Test::SetUp();
        progress_log.debug_on = 1;
        ASSERT_EQ(
            create_new_part_ug(path("ent").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part_),
            0);
    }

    void TearDown() override
    {
        Driver_Test::TearDown();
        for (const char* v : blank_variables()) unsetenv(v);
        read_nx_write_environment();
    }

    static std::vector<const char*> blank_variables()
    {
        return {"KW_BLANK_POINTS", "KW_BLANK_WCS_SYMBOL", "KW_BLANK_PLANES", "KWL_DEBUG"};
    }

    // The alive objects of the type in the part.
    int count_of(int type)
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, type, &t) == 0 && t != NULL_TAG) ++n;
        return n;
    }

    int type_of(tag_t tag)
    {
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
        return type;
    }

    // A conic in the XY plane of the model.
    static GCO_Conic* conic(char type, double start, double end, double a = 5, double b = 2)
    {
        GCO_Conic* c = create_conic(0);
        c->type = type;
        c->hmajor = a;
        c->hminor = b;
        c->start_angle = start;
        c->end_angle = end;
        for (int i = 0; i < 3; ++i) c->orient.m[i][i] = 1;
        return c;
    }

    // A kind 'n' pcurve: poles (x, y, z, w), the stored knots, the origin.
    static GCO_Pcurve* nurbs(int degree, const std::vector<double>& poles,
                             const std::vector<double>& knots, const double origin[3] = nullptr,
                             int trim = 0, const double* extents = nullptr)
    {
        const double zero[3] = {0, 0, 0}, no_extents[2] = {0, 0};
        return create_pcurve(GCO_PCURVE_NURBS, degree, static_cast<int>(poles.size() / 4),
                             poles.data(), knots.data(), origin != nullptr ? origin : zero, trim,
                             extents != nullptr ? extents : no_extents, 0, 0, 0, 0, 0);
    }

    // A face of one loop on the surface slot: each entry's edge (0 for none) and (u, v) curve
    // (owned by the face after the call).
    int add_face(int surface_id, const std::vector<int>& edges,
                 const std::vector<GCO_Pcurve*>& uv_curves, int dirn = 1)
    {
        const int n = static_cast<int>(edges.size());
        GCO_Face* f = create_face(GCO_FACE_FULL, -1, surface_id, 1, n, dirn);
        f->nedges[0] = n;
        for (int i = 0; i < n; ++i) {
            f->edgeptr[i] = edges[i];
            f->direction[i] = 1;
            f->edgecurve[i] = uv_curves[i];
        }
        return add(GCO_FACE, f);
    }

    // An edge whose 3D curve is the slot curve_id.
    int add_edge(int curve_id)
    {
        const int faces[2] = {-1, -1}, vertices[2] = {-1, -1};
        return add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve_id, 0, faces, vertices));
    }

    // A straight (u, v) curve from a to b.
    static GCO_Pcurve* uv_line(double u0, double v0, double u1, double v1)
    {
        return nurbs(1, {u0, v0, 0, 1, u1, v1, 0, 1}, {0, 1});
    }

    // A model line from a to b as a string slot.
    int add_line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        const double a[3] = {x0, y0, z0}, b[3] = {x1, y1, z1};
        return add_string(a, b, nullptr);
    }

    tag_t part_ = NULL_TAG;
};

} // namespace entities_test
