// NX facet models read into facetted solids. The first form takes the model's facets as they
// are; the second has NX facet the model's solid again and groups the new facets by face.
// Coincident vertices become one point (with their normals, when kept); a facet's buffers are
// sized from its own vertex count, since an imported model bounds nothing.
#include "nx/read/bodies/facetted_bodies.h"

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "maths/point_matching.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/facets/fsol_writer.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/bridge_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_facets.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <climits>
#include <vector>

namespace {

constexpr double MERGE_DISTANCE = 1e-5;   // over units_factor
constexpr double NORMAL_TOLERANCE = 1e-4; // merged vertices' normals agree within it
constexpr double NORMALS_IGNORED = -1;    // match positions alone
constexpr int REFACET_MAX_EDGES = 30;
constexpr int FSOL_TRIANGLE = 1, FSOL_POLYGON = -2;
constexpr int FSOL2_TRIANGLE = FSOL2_STRIP, FSOL2_POLYGON = FSOL2_FAN;
constexpr int TRIANGLE_VERTICES = 3;
constexpr int READ_FAILED = 1;
constexpr const char* NO_MEMORY = "Memory allocation failure malloc'ing facet points\n";

// Vertex by vertex, facet by facet: positions scaled to the model's units, normals as NX gives.
struct Facet_Vertices {
    std::vector<int> facet_ids, counts; // NX facet ids and their vertex counts, in order
    std::vector<Vec3> points, normals;
    std::vector<int> map; // each vertex's representative
};

// The merged points: for each vertex its point number, and the representatives in order.
struct Merged_Points {
    std::vector<int> point_of;
    std::vector<int> representatives;
};

double merge_distance()
{
    return units_factor > 0 ? MERGE_DISTANCE / units_factor : MERGE_DISTANCE;
}

void set_scale_factor()
{
    scale_factor = units_factor > 0 ? 1000 / units_factor : 1000;
}

// KWL_DEBUG above 1: a line per vertex and normal.
constexpr int VERTEX_DEBUG_LEVEL = 1;
bool vertex_debugging()
{
    return nx_reader_environment.debug_level > VERTEX_DEBUG_LEVEL;
}

void set_read_failed()
{
    run_status.read_status = READ_FAILED;
}

// Room for the vertices of total vertices; false when the total cannot be held.
bool reserve_vertices(Facet_Vertices* v, long long total)
{
    if (total <= 0 || total > INT_MAX / 2) return false;
    try {
        v->points.reserve(static_cast<size_t>(total));
        v->normals.reserve(static_cast<size_t>(total));
        v->map.assign(static_cast<size_t>(total), 0);
    } catch (...) {
        return false;
    }
    return true;
}

// The per-vertex debug lines of each form.
struct Vertex_Formats {
    const char* first;  // facet number, vertex, x, y, z
    const char* vertex; // vertex, x, y, z
    const char* normal;
};
constexpr Vertex_Formats MODEL_FORMATS = {"INFO : Facet %-8d Vertex %d: (%f %f %f)\n",
                                          "INFO :                Vertex %d: (%f %f %f)\n",
                                          "INFO :                Normal %d: (%f %f %f)\n"};
constexpr Vertex_Formats BODY_FORMATS = {nullptr, "INFO :       Vertex %d: (%f %f %f)\n",
                                         "INFO :       Normal %d: (%f %f %f)\n"};

// One facet's vertices and normals appended, read into buffers of its own count.
void read_facet_vertices(tag_t model, int facet, int count, int number, const Vertex_Formats& fm,
                         Facet_Vertices* v)
{
    std::vector<double> xyz(3 * static_cast<size_t>(count), 0.0);
    std::vector<double> nxyz(3 * static_cast<size_t>(count), 0.0);
    auto* vertices = reinterpret_cast<double(*)[3]>(xyz.data());
    auto* normals = reinterpret_cast<double(*)[3]>(nxyz.data());
    int got = 0;
    report_uf_failure("UF_FACET_ask_vertices_of_facet",
                      UF_FACET_ask_vertices_of_facet(model, facet, &got, vertices));
    report_uf_failure("UF_FACET_ask_normals_of_facet",
                      UF_FACET_ask_normals_of_facet(model, facet, &got, normals));
    const double scale = nx_length_factor();
    for (int i = 0; i < count; ++i) {
        const double* p = vertices[i];
        const double* n = normals[i];
        v->points.push_back(Vec3{p[0] * scale, p[1] * scale, p[2] * scale});
        v->normals.push_back(Vec3{n[0], n[1], n[2]});
        if (!vertex_debugging()) continue;
        if (i == 0 && fm.first != nullptr)
            print_debug_message(fm.first, number, i, p[0], p[1], p[2]);
        else
            print_debug_message(fm.vertex, i, p[0], p[1], p[2]);
        print_debug_message(fm.normal, i, n[0], n[1], n[2]);
    }
}

// The merged points of the matched vertices: a representative takes the next number.
Merged_Points merge_points(const Facet_Vertices& v)
{
    Merged_Points m;
    m.point_of.assign(v.map.size(), 0);
    std::vector<int> number(v.map.size(), -1);
    for (size_t i = 0; i < v.map.size(); ++i)
        if (v.map[i] == static_cast<int>(i)) {
            number[i] = static_cast<int>(m.representatives.size());
            m.representatives.push_back(static_cast<int>(i));
        }
    for (size_t i = 0; i < v.map.size(); ++i) m.point_of[i] = number[static_cast<size_t>(v.map[i])];
    return m;
}

// A vertex list: the count, then the point numbers; a polygon of the first form is followed by
// an empty second loop, since its kind counts two loops for every reader of the record.
int32_t* vertex_list(const Merged_Points& m, size_t first, int count, bool empty_loop)
{
    const size_t size = 1 + static_cast<size_t>(count) + (empty_loop ? 1 : 0);
    auto* loops = static_cast<int32_t*>(gco_calloc(size, sizeof(int32_t)));
    if (loops == nullptr) return nullptr;
    loops[0] = count;
    for (int k = 0; k < count; ++k) loops[1 + k] = m.point_of[first + static_cast<size_t>(k)];
    return loops;
}

// --- The first form

// First pass: the facets in cycle order with their vertex counts; false when a facet is not a
// triangle (the normals are then not kept).
bool count_model_facets(tag_t model, Facet_Vertices* v, long long* total)
{
    int n_facets = 0;
    report_uf_failure("UF_FACET_ask_n_facets_in_model",
                      UF_FACET_ask_n_facets_in_model(model, &n_facets));
    bool triangles = true;
    int facet = NX_FACET_CYCLE_END;
    *total = 0;
    for (;;) {
        const int before = facet;
        if (report_uf_failure("UF_FACET_cycle_facets", UF_FACET_cycle_facets(model, &facet)) != 0)
            break;
        // A cycle that does not move on would never end.
        if (facet == NX_FACET_CYCLE_END || facet <= before) break;
        int count = 0;
        report_uf_failure("UF_FACET_ask_num_verts_in_facet",
                          UF_FACET_ask_num_verts_in_facet(model, facet, &count));
        if (count < 0) count = 0;
        triangles = triangles && count == TRIANGLE_VERTICES;
        v->facet_ids.push_back(facet);
        v->counts.push_back(count);
        *total += count;
    }
    return triangles;
}

bool fill_fsol_facets(GCO_Fsol* fsol, const Facet_Vertices& v, const Merged_Points& m)
{
    size_t first = 0;
    for (size_t f = 0; f < v.counts.size(); ++f) {
        const int count = v.counts[f];
        const bool polygon = count > TRIANGLE_VERTICES;
        Fsol_Facet& out = fsol->facets[f];
        out.nloops = polygon ? FSOL_POLYGON : FSOL_TRIANGLE;
        out.loops = vertex_list(m, first, count, polygon);
        if (out.loops == nullptr) return false;
        Vec3 sum{0, 0, 0};
        for (int k = 0; k < count; ++k) {
            const Vec3& n = v.normals[static_cast<size_t>(v.map[first + static_cast<size_t>(k)])];
            sum.x += n.x, sum.y += n.y, sum.z += n.z;
        }
        // The mean over the facet's own vertices, whatever their number.
        const double d = count > 0 ? count : 1;
        out.normal = Vec3{sum.x / d, sum.y / d, sum.z / d};
        first += static_cast<size_t>(count);
    }
    return true;
}

GCO_Fsol* make_fsol(const Facet_Vertices& v, bool normals)
{
    const Merged_Points m = merge_points(v);
    const int merged = static_cast<int>(m.representatives.size());
    GCO_Fsol* fsol = create_fsol(GCO_FSOL_SIZES, normals ? 2 * merged : merged,
                                 static_cast<int>(v.counts.size()));
    if (fsol == nullptr) return nullptr;
    for (int i = 0; i < merged; ++i) {
        const size_t r = static_cast<size_t>(m.representatives[static_cast<size_t>(i)]);
        for (int k = 0; k < 3; ++k) {
            fsol->points[3 * i + k] = v.points[r][k];
            if (normals) fsol->points[3 * (merged + i) + k] = v.normals[r][k];
        }
    }
    if (!fill_fsol_facets(fsol, v, m)) free_fsol(&fsol);
    return fsol;
}

// --- The second form

struct Face_Record {
    tag_t face = NULL_TAG;
    int facet_face = 0; // NX's facet face id
    int face_id = 0;    // what the fsol2 records: the gco id of its ZID face, or facet_face
    int rgb = 0;
    std::vector<int> facets; // the facets' numbers in the fsol2
};

struct Body_Facets {
    tag_t model = NULL_TAG;
    std::vector<Face_Record> faces;
    Facet_Vertices v;
};

bool slot_of_type(const GCO_Data& slot, int a, int b)
{
    return slot.header != nullptr &&
           (slot.header->entity_type == a || slot.header->entity_type == b);
}

// The last slot of the block of the type whose he_id is the tag, or -1.
int slot_of_tag(const GCO_Data* slots, int capacity, int type, int other_type, tag_t tag)
{
    int found = -1;
    for (int i = 0; i < capacity; ++i)
        if (slots[i].he_id == static_cast<int32_t>(tag) && slot_of_type(slots[i], type, other_type))
            found = i;
    return found;
}

std::vector<tag_t> body_faces(tag_t solid)
{
    std::vector<tag_t> faces;
    uf_list_p_t list = nullptr;
    if (report_uf_failure("calling UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(solid, &list)) !=
        0)
        return faces;
    int count = 0;
    UF_MODL_ask_list_count(list, &count);
    for (int i = 0; i < count; ++i) {
        tag_t face = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &face) == 0) faces.push_back(face);
    }
    UF_MODL_delete_list(&list);
    return faces;
}

// The solid faceted again into a new model of facets of at most 30 edges that keep their faces.
tag_t refacet_solid(tag_t solid)
{
    UF_FACET_parameters_s parameters;
    report_uf_failure("UF_FACET_ask_default_parameters",
                      UF_FACET_ask_default_parameters(&parameters));
    parameters.max_facet_edges = REFACET_MAX_EDGES;
    parameters.store_face_tags = 1;
    report_uf_failure("UF_FACET_set_default_parameters",
                      UF_FACET_set_default_parameters(&parameters));
    tag_t model = NULL_TAG;
    report_uf_failure("calling UF_FACET_facet_solid to re-facet solid",
                      UF_FACET_facet_solid(solid, &parameters, &model));
    return model;
}

// The face's record: its colour, facet face id and the id the fsol2 gives it.
Face_Record face_record(tag_t model, tag_t face, const GCO_Data* slots, int capacity, bool read)
{
    Face_Record r;
    r.face = face;
    int type = 0, subtype = 0, layer = 0, take = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(face, &type, &subtype, &layer, &take, &colour, &font, &width);
    print_debug_message("INFO : face id (%d) has colour (%d), ptype (%d), stype (%d)\n",
                        static_cast<int>(face), colour, type, subtype);
    r.rgb = ug_colour_to_rgb(colour);
    report_uf_failure("UF_FACET_ask_face_id_of_solid_face",
                      UF_FACET_ask_face_id_of_solid_face(model, face, &r.facet_face));
    r.face_id = r.facet_face;
    for (int i = 0; read && i < capacity; ++i)
        if (slots[i].he_id == static_cast<int32_t>(face) &&
            slot_of_type(slots[i], GCO_FACE, GCO_FACE)) {
            print_debug_message("INFO : Facet face id (%d), tag (%d) is gco id %d\n", r.facet_face,
                                static_cast<int>(face), i);
            r.face_id = i;
        }
    return r;
}

// The face's facets numbered on from *number, their vertex counts added; false when NX cannot
// count them (the reading is then abandoned).
bool count_face_facets(Body_Facets* b, Face_Record* r, int* number, long long* total)
{
    int n = 0;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&r->face, &length, name);
    if (UF_FACET_ask_num_facets_in_face(b->model, r->facet_face, &n) != 0) {
        print_error_message("ERROR: from UF_FACET_ask_num_facets_in_face\n");
        print_error_message("     :  facet (%d) processing aborted \n", r->facet_face);
        return false;
    }
    print_debug_message("INFO :   face %d ('%s') has %d facets\n", r->facet_face, name, n);
    int facet = NX_FACET_CYCLE_END;
    for (;;) {
        const int before = facet;
        if (report_uf_failure("UF_FACET_cycle_facets_in_face",
                              UF_FACET_cycle_facets_in_face(b->model, r->facet_face, &facet)) != 0)
            break;
        if (facet == NX_FACET_CYCLE_END || facet <= before) break;
        int count = 0;
        report_uf_failure("UF_FACET_ask_num_verts_in_facet",
                          UF_FACET_ask_num_verts_in_facet(b->model, facet, &count));
        if (count < 0) count = 0;
        print_debug_message("INFO :     >> Facet (%d) id %d, has %d vertices\n", *number, facet,
                            count);
        r->facets.push_back((*number)++);
        b->v.facet_ids.push_back(facet);
        b->v.counts.push_back(count);
        *total += count;
    }
    return true;
}

bool fill_fsol2(GCO_Fsol2* fsol2, const Body_Facets& b, const Merged_Points& m)
{
    std::vector<size_t> first(b.v.counts.size() + 1, 0);
    for (size_t f = 0; f < b.v.counts.size(); ++f)
        first[f + 1] = first[f] + static_cast<size_t>(b.v.counts[f]);
    for (size_t f = 0; f < b.v.counts.size(); ++f) {
        Facet2& out = fsol2->facets[f];
        out.facet_type = b.v.counts[f] > TRIANGLE_VERTICES ? FSOL2_POLYGON : FSOL2_TRIANGLE;
        out.nloops = 1;
        out.loops = vertex_list(m, first[f], b.v.counts[f], false);
        if (out.loops == nullptr) return false;
    }
    fsol2->ffac = static_cast<Face_facets**>(gco_calloc(b.faces.size() + 1, sizeof(Face_facets*)));
    if (fsol2->ffac == nullptr) return false;
    fsol2->nfaces = static_cast<int32_t>(b.faces.size());
    for (size_t i = 0; i < b.faces.size(); ++i) {
        const Face_Record& r = b.faces[i];
        auto* ff = static_cast<Face_facets*>(gco_calloc(1, sizeof(Face_facets)));
        if (ff == nullptr) return false;
        fsol2->ffac[i] = ff;
        ff->face_id = r.face_id;
        ff->facets = static_cast<int32_t*>(gco_calloc(r.facets.size() + 1, sizeof(int32_t)));
        if (ff->facets == nullptr) return false;
        ff->nfacets = static_cast<int32_t>(r.facets.size());
        for (size_t k = 0; k < r.facets.size(); ++k) {
            ff->facets[k] = r.facets[k];
            fsol2->facets[r.facets[k]].face_id = r.face_id;
            fsol2->facets[r.facets[k]].colour = r.rgb;
        }
    }
    return true;
}

GCO_Fsol2* make_fsol2(const Body_Facets& b)
{
    const Merged_Points m = merge_points(b.v);
    const int merged = static_cast<int>(m.representatives.size());
    print_debug_message("INFO : populating point/normal array (%d of each)\n", merged);
    GCO_Fsol2* fsol2 = create_fsol2(GCO_FSOL2_SIZES, merged, static_cast<int>(b.v.counts.size()));
    if (fsol2 == nullptr) return nullptr;
    for (int i = 0; i < merged; ++i) {
        const size_t r = static_cast<size_t>(m.representatives[static_cast<size_t>(i)]);
        if (vertex_debugging())
            print_debug_message("INFO : i = %d, j = %d\n", i, static_cast<int>(r));
        for (int k = 0; k < 3; ++k) {
            fsol2->points[3 * i + k] = b.v.points[r][k];
            fsol2->normals[3 * i + k] = b.v.normals[r][k];
        }
    }
    if (!fill_fsol2(fsol2, b, m)) free_fsol2(&fsol2);
    return fsol2;
}

// The solid behind the facetted body, faceted again, its faces and facets counted. False when a
// face's facets cannot be counted.
bool count_body_facets(tag_t body, GCO_Data* slots, int capacity, Body_Facets* b, long long* total)
{
    tag_t solid = NULL_TAG;
    report_uf_failure("UF_FACET_ask_available_solid", UF_FACET_ask_available_solid(body, &solid));
    if (solid == NULL_TAG) {
        print_debug_message("INFO : Facetted body (tag %d) has NO available solid\n",
                            static_cast<int>(body));
        return true;
    }
    print_debug_message("INFO : Facetted body (tag %d) has available solid (tag %d)\n",
                        static_cast<int>(body), static_cast<int>(solid));
    const bool read = slot_of_tag(slots, capacity, GCO_BREP, GCO_OPEN_SOLID, solid) >= 0;
    int type = 0, subtype = 0, layer = 0, take = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(solid, &type, &subtype, &layer, &take, &colour, &font, &width);
    print_debug_message("body id (%d) has colour (%d), ptype (%d), stype (%d)\n",
                        static_cast<int>(solid), colour, type, subtype);
    const std::vector<tag_t> faces = body_faces(solid);
    if (faces.empty()) return true;
    b->model = refacet_solid(solid);
    print_debug_message("INFO solid tag has %d faces\n", static_cast<int>(faces.size()));
    int number = 0;
    for (tag_t face : faces) {
        b->faces.push_back(face_record(b->model, face, slots, capacity, read));
        if (!count_face_facets(b, &b->faces.back(), &number, total)) return false;
    }
    print_debug_message("INFO : Total facets in %d faces = %d\n", static_cast<int>(faces.size()),
                        number);
    return true;
}

// Second pass: every face's facets' vertices and normals.
void read_body_vertices(Body_Facets* b)
{
    size_t f = 0;
    for (const Face_Record& r : b->faces) {
        print_debug_message("INFO :   face %d has %d facets\n", r.facet_face,
                            static_cast<int>(r.facets.size()));
        for (size_t k = 0; k < r.facets.size(); ++k, ++f) {
            print_debug_message("INFO :     >> Facet (%d) id %d\n", r.facets[k], b->v.facet_ids[f]);
            read_facet_vertices(b->model, b->v.facet_ids[f], b->v.counts[f], r.facets[k],
                                BODY_FORMATS, &b->v);
        }
        print_debug_message("INFO : Total facets in face %d = %d\n", r.facet_face,
                            static_cast<int>(r.facets.size()));
    }
}

} // namespace

int read_facet_model_ug(tag_t model, int, GCO_Data* slots, int capacity, const int* count)
{
    if (slots == nullptr || count == nullptr || *count < 0 || *count >= capacity) return -1;
    set_scale_factor();
    Facet_Vertices v;
    long long total = 0;
    const bool normals = count_model_facets(model, &v, &total) && addin_options.body.fsol_cgr != 0;
    if (total == 0) {
        print_debug_message("INFO : No verts returned for facets - ignoring\n");
        return -1;
    }
    if (!reserve_vertices(&v, total)) {
        print_error_message("%s", NO_MEMORY);
        set_read_failed();
        return -1;
    }
    for (size_t f = 0; f < v.facet_ids.size(); ++f)
        read_facet_vertices(model, v.facet_ids[f], v.counts[f], static_cast<int>(f), MODEL_FORMATS,
                            &v);
    if (match_points_and_normals(v.points.data(), v.normals.data(), static_cast<int>(total),
                                 merge_distance(), normals ? NORMAL_TOLERANCE : NORMALS_IGNORED,
                                 v.map.data()) != 0) {
        print_error_message("%s", NO_MEMORY);
        set_read_failed();
        return -1;
    }
    GCO_Fsol* fsol = make_fsol(v, normals);
    if (fsol == nullptr) {
        print_error_message("%s", NO_MEMORY);
        set_read_failed();
        return -1;
    }
    slots[*count].entity = fsol;
    if (normals && add_named_text_attribute(slots, *count, FSOL_CGR_ATTR_CODE, FSOL_CGR_ATTR_NAME,
                                            FSOL_CGR_ATTR_VALUE) != 0)
        fsol->npts /= 2; // without the flag the normals would be taken for points
    return 0;
}

int read_facetted_body_ug(tag_t model, int, GCO_Data* slots, int capacity, const int* count)
{
    if (slots == nullptr || count == nullptr || *count < 0 || *count >= capacity) return -1;
    set_scale_factor();
    int n_faces = 0;
    report_uf_failure("UF_FACET_ask_num_faces", UF_FACET_ask_num_faces(model, &n_faces));
    print_debug_message("INFO : Facetted body (tag %d) has %d faces\n", static_cast<int>(model),
                        n_faces);
    Body_Facets b;
    long long total = 0;
    if (!count_body_facets(model, slots, capacity, &b, &total)) return -1;
    if (total == 0) {
        print_error_message("No verts returned for facets\n");
        set_read_failed();
        return -1;
    }
    print_debug_message("INFO : Total verts read (incl duplicates) = %lld\n", total);
    if (!reserve_vertices(&b.v, total)) {
        print_error_message("%s", NO_MEMORY);
        set_read_failed();
        return -1;
    }
    read_body_vertices(&b);
    GCO_Fsol2* fsol2 = nullptr;
    if (match_points_and_normals(b.v.points.data(), b.v.normals.data(), static_cast<int>(total),
                                 merge_distance(), NORMAL_TOLERANCE, b.v.map.data()) == 0)
        fsol2 = make_fsol2(b);
    if (fsol2 == nullptr) {
        print_error_message("%s", NO_MEMORY);
        set_read_failed();
        return -1;
    }
    slots[*count].entity = fsol2;
    return 0;
}
