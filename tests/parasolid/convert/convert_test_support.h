// Models for the conversion tests: a slot block of profile curves with the primitive in a slot
// of its own, and the conversion block freed with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "tests/support/breps/conversion_block_check.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/slot_block.h"

namespace convert_test {

inline GCO_String* line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return create_string(GCO_STRING_SEGMENT, x0, y0, z0, x1, y1, z1, GCO_STRING_END);
}

// A pcurve of kind n from poles (x, y, z, w) and stored knots.
inline GCO_Pcurve* nurbs(int degree, const std::vector<double>& poles,
                         const std::vector<double>& knots, int rational = 0)
{
    const double origin[3] = {0, 0, 0}, extents[2] = {knots.front(), knots.back()};
    return create_pcurve(GCO_PCURVE_NURBS, degree, (int)poles.size() / 4, poles.data(),
                         knots.data(), origin, 0, extents, 0, rational, 0, 0, 0);
}

// The rational quadratic circle of radius r about (cx, cy) at height z in four 90 degree spans.
inline GCO_Pcurve* circle4(double r, double cx = 0, double cy = 0, double z = 0)
{
    const double w = std::sqrt(0.5);
    const double xy[9][3] = {{r, 0, 1},   {r, r, w},  {0, r, 1},  {-r, r, w}, {-r, 0, 1},
                             {-r, -r, w}, {0, -r, 1}, {r, -r, w}, {r, 0, 1}};
    std::vector<double> poles;
    for (auto& p : xy) {
        poles.insert(poles.end(), {cx + p[0], cy + p[1], z, p[2]});
    }
    return nurbs(2, poles, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, 1);
}

inline Plane_Frame frame(Vec3 o, Vec3 x = {1, 0, 0}, Vec3 y = {0, 1, 0})
{
    return {o, x, y};
}

// A contour definition of solids, each a list of domains of curve ids.
inline GCO_Cont_Def* contour(const std::vector<std::vector<std::vector<int>>>& solids,
                             const Plane_Frame& plane, int closed = 1)
{
    std::vector<GCO_Cont_Sol*> sols;
    for (const auto& s : solids) {
        std::vector<GCO_Cont_Dom*> doms;
        for (const auto& d : s) {
            std::vector<double> values(d.size(), 0.0);
            std::vector<const char*> texts(d.size(), "0.0");
            doms.push_back(create_cont_dom(GCO_FEATURE_FULL, (int)d.size(), d.data(), values.data(),
                                           texts.data()));
        }
        sols.push_back(create_cont_sol(GCO_FEATURE_FULL, (int)doms.size(),
                                       const_cast<const GCO_Cont_Dom* const*>(doms.data()),
                                       closed));
        for (auto* d : doms) free_cont_dom(&d);
    }
    GCO_Cont_Def* def =
        create_cont_def(GCO_FEATURE_FULL, (int)sols.size(),
                        const_cast<const GCO_Cont_Sol* const*>(sols.data()), &plane);
    for (auto* s : sols) free_cont_sol(&s);
    return def;
}

// The conversion's block, freed at the end of the test.
struct Result {
    GCO_Data* slots = nullptr;
    int count = 0;
    ~Result() { free_conversion_block(&slots, &count); }
    template <typename T>
    T* rec(int id)
    {
        return static_cast<T*>(slots[id].entity);
    }
    int type(int id) const { return slots[id].header ? slots[id].header->entity_type : -1; }
    std::vector<std::string> check(int brep = 0, int genus = 0, double tol = 1e-6)
    {
        return conversion_check::check_brep(slots, count, brep, genus, tol);
    }
};

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

} // namespace convert_test
