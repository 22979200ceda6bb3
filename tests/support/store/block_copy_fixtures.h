// Models for the block copy and detail tests: a solid of lens-shaped faces whose slot ids follow
// from its first slot, and small builders of the records the copies rewrite.
#pragma once

#include <vector>

#include "gco/store/records.h"
#include "tests/support/store/drafting_fixtures.h"

namespace block_test {

using quillon_test::Model;

inline GCO_Plane* plane_xy()
{
    const double O[3] = {0, 0, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    return create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, O, U, V);
}

inline GCO_String* segment(double x0, double x1)
{
    return create_string(GCO_STRING_SEGMENT, x0, 0.0, 0.0, x1, 0.0, 0.0, GCO_STRING_END);
}

inline GCO_Point* point_at(double x, double y = 0.0, double z = 0.0)
{
    return create_point(GCO_POINT_XYZ, x, y, z);
}

inline int add_point(Model& m, double x, int he_id = -2)
{
    return m.add(GCO_POINT, point_at(x), GCO_REALM_MODEL, 0, he_id);
}

// A solid of nf faces from the model's next slot on: the solid, then per face its plane, the
// face, two edges (a lens between two vertices), their two line strings and the two vertices.
struct Lens {
    int first, nf;
    int solid() const { return first; }
    int plane(int f) const { return first + 1 + 8 * f; }
    int face(int f) const { return plane(f) + 1; }
    int edge(int f, int k) const { return plane(f) + 2 + k; }
    int curve(int f, int k) const { return plane(f) + 4 + k; }
    int vertex(int f, int k) const { return plane(f) + 6 + k; }
    int last() const { return first + 8 * nf; }
};

inline Lens add_lens_solid(Model& m, int nf, int solid_he_id, int part_he_id, int type = GCO_BREP)
{
    const Lens L{m.block.num_ents, nf};
    std::vector<int32_t> faces;
    for (int f = 0; f < nf; ++f) faces.push_back(L.face(f));
    const int32_t counts[1] = {nf};
    m.add(type, create_bsolid(GCO_BSOLID_FULL, 1, 1, counts, faces.data()), GCO_REALM_MODEL, 0,
          solid_he_id);
    for (int f = 0; f < nf; ++f) {
        m.add(GCO_PLANE, plane_xy(), GCO_REALM_MODEL, 0, part_he_id);
        GCO_Face* face = create_face(GCO_FACE_FULL, L.solid(), L.plane(f), 1, 2, 1);
        face->nedges[0] = 2;
        for (int k = 0; k < 2; ++k) {
            face->edgeptr[k] = L.edge(f, k);
            face->direction[k] = k == 0 ? 1 : -1;
        }
        m.add(GCO_FACE, face, GCO_REALM_MODEL, 0, part_he_id);
        for (int k = 0; k < 2; ++k) {
            const int32_t ef[2] = {L.face(f), -1};
            const int32_t ev[2] = {L.vertex(f, k), L.vertex(f, 1 - k)};
            m.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, L.curve(f, k), 1, ef, ev), GCO_REALM_MODEL,
                  0, part_he_id);
        }
        for (int k = 0; k < 2; ++k)
            m.add(GCO_STRING, segment(f, f + 1), GCO_REALM_MODEL, 0, part_he_id);
        for (int k = 0; k < 2; ++k) {
            const double org[3] = {(double)f + k, 0, 0};
            const int32_t edges[2] = {L.edge(f, 0), L.edge(f, 1)};
            m.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org, L.solid(), 2, edges),
                  GCO_REALM_MODEL, 0, part_he_id);
        }
    }
    return L;
}

// Replaces the record of a slot (freeing the old one) and its header's type.
inline void replace(Model& m, int id, int type, void* record)
{
    free_gco_entity(m.slots(), id);
    m.slot(id).header->entity_type = static_cast<uint8_t>(type);
    m.slot(id).entity = record;
}

inline GCO_Detail* detail_of(std::initializer_list<int32_t> members, int mode = GCO_DETAIL_MEMBERS)
{
    std::vector<int32_t> ids(members);
    return create_detail(mode, (int)ids.size(), ids.data());
}

// One integer attribute row of the code with the values.
inline void add_int_row(GCO_Data& slot, int32_t code, std::initializer_list<int32_t> values)
{
    std::vector<int32_t> v(values);
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, code, 'k', "ID", 'i', (int)v.size(), v.data());
    if (slot.attributes == nullptr)
        slot.attributes = row;
    else {
        modify_attributes(&slot.attributes, 'c', &row);
        free_attributes(&row);
    }
}

// The integer values of the first row of the code, or none.
inline std::vector<int32_t> int_row(const GCO_Data& slot, int32_t code)
{
    const GCO_Attributes* list = slot.attributes;
    for (int r = 0; list != nullptr && r < list->count; ++r)
        if (list->rows[r].code == code) {
            std::vector<int32_t> out;
            for (int k = 0; k < list->rows[r].nvalues; ++k)
                out.push_back(list->rows[r].values[k].i);
            return out;
        }
    return {};
}

inline std::vector<int32_t> ids_of(const int32_t* ids, int n)
{
    return ids != nullptr ? std::vector<int32_t>(ids, ids + n) : std::vector<int32_t>{};
}

} // namespace block_test
