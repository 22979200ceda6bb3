// Small record builders for the evaluation and inversion tests. Records are
// malloc'ed like the store's, so the store's free functions release them.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"

namespace geom1_test {

// Takes the poles as a flat x, y, z list, so n is a third of its length. A non-empty weights list
// needs at least n values, as the loop reads one for each pole. The caller owns the result.
inline GCO_Pcurve* make_pcurve(char kind, int degree, const std::vector<double>& xyz,
                               const std::vector<double>& weights = {},
                               const std::vector<double>& knots = {})
{
    GCO_Pcurve* pc = (GCO_Pcurve*)calloc(1, sizeof(GCO_Pcurve));
    pc->record_type = 6;
    pc->kind = kind;
    pc->degree = (int16_t)degree;
    const int n = (int)xyz.size() / 3;
    pc->npoints = (int16_t)n;
    pc->points = (double*)malloc(sizeof(double) * 4 * n);
    for (int i = 0; i < n; ++i) {
        pc->points[4 * i] = xyz[3 * i];
        pc->points[4 * i + 1] = xyz[3 * i + 1];
        pc->points[4 * i + 2] = xyz[3 * i + 2];
        // The weight sits beside plain coordinates and is not multiplied into them: pole (1, 1, 0)
        // of weight 0.5 is stored as 1, 1, 0, 0.5.
        pc->points[4 * i + 3] = weights.empty() ? 1.0 : weights[i];
    }
    pc->rational = weights.empty() ? 0 : 1;
    if (!knots.empty()) {
        pc->knots = (double*)malloc(sizeof(double) * knots.size());
        std::memcpy(pc->knots, knots.data(), sizeof(double) * knots.size());
        pc->extents[0] = knots.front();
        pc->extents[1] = knots.back();
    } else {
        pc->extents[0] = 0.0;
        // Without knots the knots pointer stays null from calloc and only the range is set: five
        // poles of degree 3 give 0 .. 2, kind z gives 0 .. 1.
        pc->extents[1] = kind == 'z' ? 1.0 : n - degree;
    }
    return pc;
}

inline GCO_Conic* make_conic(char type, double a, double b, double s, double e,
                             const double* vertex = nullptr, double theta = 0.0)
{
    GCO_Conic* c = (GCO_Conic*)calloc(1, sizeof(GCO_Conic));
    c->record_type = 2;
    c->type = type;
    if (vertex) c->vertex = Vec3{vertex[0], vertex[1], vertex[2]};
    c->theta = theta;
    c->hmajor = a;
    c->hminor = b;
    c->start_angle = s;
    c->end_angle = e;
    // calloc left the matrix zero, so ones on the diagonal make it the identity.
    for (int i = 0; i < 3; ++i) c->orient.m[i][i] = 1.0;
    return c;
}

inline GCO_String* make_string(const std::vector<std::vector<double>>& sections)
{
    GCO_String* s = (GCO_String*)calloc(1, sizeof(GCO_String));
    s->record_type = 3;
    s->nsections = (int16_t)sections.size();
    // At least one element is requested, since an allocation of size zero may return null;
    // nsections still says 0 for an empty list.
    s->sections = (GCO_String_Section*)calloc(sections.size() ? sections.size() : 1,
                                              sizeof(GCO_String_Section));
    for (size_t i = 0; i < sections.size(); ++i) {
        s->sections[i].npts = (int16_t)(sections[i].size() / 3);
        s->sections[i].points =
            (double*)malloc(sizeof(double) * (sections[i].size() ? sections[i].size() : 1));
        std::memcpy(s->sections[i].points, sections[i].data(), sizeof(double) * sections[i].size());
    }
    return s;
}

// dirs must be at least as long as ids, as both are read with the same index; continuity stays
// zero.
inline GCO_Comp_crv* make_comp_crv(const std::vector<int>& ids, const std::vector<int>& dirs)
{
    GCO_Comp_crv* c = (GCO_Comp_crv*)calloc(1, sizeof(GCO_Comp_crv));
    c->record_type = 44;
    c->ncurves = (int)ids.size();
    const size_t n = ids.empty() ? 1 : ids.size();
    c->curve_ids = (int32_t*)calloc(n, sizeof(int32_t));
    c->directions = (int32_t*)calloc(n, sizeof(int32_t));
    c->continuity = (int32_t*)calloc(n, sizeof(int32_t));
    for (size_t i = 0; i < ids.size(); ++i) {
        c->curve_ids[i] = ids[i];
        c->directions[i] = dirs[i];
    }
    c->tolerance = -1.0;
    return c;
}

// Rational quadratic circle of the given radius about the origin, made of
// quarters (1 .. 4).
inline GCO_Pcurve* circle_quarters(double r, int quarters)
{
    const double corner[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::vector<double> xyz{r, 0, 0}, w{1.0}, knots{0, 0};
    for (int q = 0; q < quarters; ++q) {
        const double* a = corner[q % 4];
        const double* b = corner[(q + 1) % 4];
        // Each quarter adds the corner where its end tangents meet, which is the sum of the two
        // end points, and then its far end. For r = 2 the first quarter adds (2, 2, 0) with weight
        // sqrt(0.5), the cosine of half its 90 degrees, and (0, 2, 0) with weight 1.
        xyz.insert(xyz.end(), {r * (a[0] + b[0]), r * (a[1] + b[1]), 0, r * b[0], r * b[1], 0});
        w.insert(w.end(), {std::sqrt(0.5), 1.0});
        // Each knot is doubled to match the two new poles: two quarters give 0, 0, 1, 1, 2, 2 for
        // five poles, and so the range 0 .. 2.
        knots.insert(knots.end(), {q + 1.0, q + 1.0});
    }
    return make_pcurve('n', 2, xyz, w, knots);
}

// A generator record over a curve of the given type.
inline GCO_Generator* make_generator(int type, void* curve)
{
    GCO_Generator* g = (GCO_Generator*)calloc(1, sizeof(GCO_Generator));
    g->record_type = 20;
    g->curve_type = (char)type;
    // The pointer is kept, not copied, so the curve must outlive its use through the generator.
    g->curve = curve;
    return g;
}

// A block of one slot holding a record of the given entity type; the record
// stays the caller's.
struct One_Slot {
    GCO_Header header{};
    GCO_Data slot{};
    One_Slot(int type, void* rec)
    {
        header.entity_type = static_cast<uint8_t>(type);
        // slot keeps the address of this object's own header, so a copy of the struct would still
        // point into the source.
        slot = GCO_Data{0, -1, &header, nullptr, nullptr, rec};
    }
};

// A tiny model: slots with headers; each record is released by the store's
// free routine of its entity type.
struct Model {
    std::vector<GCO_Data> slots;
    explicit Model(int n) : slots(n)
    {
        for (auto& s : slots) {
            s.he_id = -1;
            s.tg_id = -1;
            s.header = nullptr;
            s.relations = nullptr;
            s.attributes = nullptr;
            s.entity = nullptr;
        }
    }
    // Hands the record to the model, whose destructor frees it, so it must be heap memory held by
    // one slot only. The id must lie below the constructor's n, since put does not grow slots.
    void put(int id, int type, void* record)
    {
        GCO_Data& s = slots[id];
        s.header = (GCO_Header*)calloc(1, sizeof(GCO_Header));
        s.header->entity_type = (uint8_t)type;
        s.entity = record;
    }
    GCO_Data* data() { return slots.data(); }
    ~Model()
    {
        for (auto& s : slots) {
            if (s.entity && s.header) {
                // The record goes before its header, because the header holds the type that picks
                // the free routine.
                Gco_Free_Routine f = gco_free_routine(s.header->entity_type);
                if (f)
                    f(&s.entity);
                else
                    free(s.entity);
            }
            gco_free(s.header);
            s.header = nullptr;
        }
    }
};

} // namespace geom1_test
