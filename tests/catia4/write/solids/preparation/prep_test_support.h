// The B-rep preparation tests: every setting the passes read put back after a test, the message
// log captured, and small models (solids from face specs, lone faces on surfaces) to run on.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "catia4/write/model/output_model.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace prep_test {

using brep_fixtures::Brep_Model;
using surface_test::Log_Capture;

// The writer's options, its environment, the model dimension (10000 by default), the unit, the
// debug level, the trimming mode and the facet tolerance as they were, put back at the end.
struct Settings_Scope {
    Catia_Write_Settings writer = catia_write_settings;
    Catia_Write_Run_Environment environment = catia_write_run_environment;
    double dimension = catia_output_model.model_dimension;
    double units = units_factor;
    int level = debug_level;
    int trim_mode = face_surf_trim_mode;
    double facet_tol = surf_facet_tol;
    std::string label = source_id_label;
    explicit Settings_Scope(double model_dimension = 10000.0)
    {
        std::snprintf(source_id_label, SOURCE_ID_LABEL_SIZE, "%s", "NX id");
        reset_catia_write_settings();
        catia_write_run_environment = Catia_Write_Run_Environment{};
        catia_output_model.model_dimension = model_dimension;
        units_factor = 1.0;
        debug_level = 0;
        face_surf_trim_mode = FACE_SURF_TRIM_FIT_FACE;
    }
    ~Settings_Scope()
    {
        catia_write_settings = writer;
        catia_write_run_environment = environment;
        catia_output_model.model_dimension = dimension;
        units_factor = units;
        debug_level = level;
        face_surf_trim_mode = trim_mode;
        surf_facet_tol = facet_tol;
        std::snprintf(source_id_label, SOURCE_ID_LABEL_SIZE, "%s", label.c_str());
    }
    Settings_Scope(const Settings_Scope&) = delete;
    Settings_Scope& operator=(const Settings_Scope&) = delete;
};

inline GCO_Data& slot(Brep_Model& m, int id)
{
    return m.block.gco_data[id];
}
inline int type_of(Brep_Model& m, int id)
{
    return m.block.gco_data[id].header ? m.block.gco_data[id].header->entity_type : -1;
}
inline GCO_Face* face(Brep_Model& m, int id)
{
    return m.rec<GCO_Face>(id);
}
inline GCO_Brep* solid(Brep_Model& m)
{
    return m.rec<GCO_Brep>(m.solid_id);
}
inline char usage(Brep_Model& m, int id)
{
    return m.block.gco_data[id].header->usage;
}

// The starts of the face's first-loop (u,v) curves, as its surface puts them in space.
inline std::vector<double> face_corners(Brep_Model& m, int face_id)
{
    std::vector<double> out;
    const GCO_Face* f = face(m, face_id);
    for (int k = 0; k < f->nedges[0]; ++k) {
        const GCO_Pcurve* pc = f->edgecurve[k];
        if (!pc) continue;
        const double uv[2] = {pc->points[0] + pc->origin.x, pc->points[1] + pc->origin.y};
        double P[3];
        EXPECT_EQ(eval_surface_pts(m.block.gco_data, f->surfid, 1, uv, P), 0);
        out.insert(out.end(), P, P + 3);
    }
    return out;
}

// A cube's edge from the origin up z (a string) moved by d along x: a gap at the origin's corner.
inline void open_corner(Brep_Model& m, double d)
{
    for (int id = 0; id < m.block.num_ents; ++id) {
        if (type_of(m, id) != GCO_STRING) continue;
        double* p = m.rec<GCO_String>(id)->sections[0].points;
        if (std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[3]) + std::fabs(p[4]) > 1e-12) continue;
        p[0] += d;
        p[3] += d;
    }
}

// A face spec on a psurface made by make (a new record per call).
inline brep_fixtures::Face_Spec psurface_spec(std::function<GCO_Psurface*()> make, UvBox box)
{
    brep_fixtures::Face_Spec s;
    s.surface_type = GCO_PSURFACE;
    s.make_surface = [make]() -> void* { return make(); };
    s.box = box;
    return s;
}

} // namespace prep_test
