/*
 * Strokes a note into polylines in model space and hands a deep copy of them to a generic record.
 * The stroke functions first create the record, then build a frame, and tessellate_note runs it:
 * tessellate_into_attr loads the note's old graphics into the buffers, adds the new strokes placed
 * in the note's plane and stores the result in the note, from where copy_attr_graphics fills the
 * record. The note's size goes over last, since the graphics copy keeps the target's own. Memory
 * failures are gathered in an ok flag and come back as -1.
 */
#include "addin/pmi/tessellation/note_stroking.h"

#include <cstdlib>
#include <cstring>

#include "addin/pmi/tessellation/polyline_buffers.h"
#include "gco/store/memory/store_memory.h"

namespace {

constexpr const char* GENERIC_NOTE_NAME = "Generic Note";
constexpr const char* GENERIC_NOTE_KIND = "PMI";
constexpr int16_t GENERIC_KIND_SHORTS[2] = {256, 1};
constexpr int GENERIC_TYPE_CREATED = 40;
constexpr int COORDS_2D = 2;
constexpr int COORDS_3D = 3;

// A copy of n elements, null for none; *ok false when memory ran out.
template <class T>
T* copy_array(const T* from, long long n, bool* ok)
{
    // An empty source gives null without touching *ok, so null alone is no failure. The flag is
    // only ever lowered, which lets one flag collect the outcome of several copies in a row.
    if (from == nullptr || n <= 0) return nullptr;
    T* to = static_cast<T*>(gco_malloc(static_cast<size_t>(n) * sizeof(T)));
    if (to == nullptr) {
        *ok = false;
        return nullptr;
    }
    std::memcpy(to, from, static_cast<size_t>(n) * sizeof(T));
    return to;
}

// Ends are running totals, so the largest one is the number of points they cover: 0, 4, 6 gives 6.
// A null array or one without positive values gives 0.
int largest_short(const int16_t* values, int n)
{
    int largest = 0;
    for (int k = 0; values != nullptr && k < n; ++k)
        if (values[k] > largest) largest = values[k];
    return largest;
}

void free_sub_record(PMIAttrSubRecord* r)
{
    std::free(r->text);
    std::free(r->shorts3);
    std::free(r->shorts2);
    std::free(r->ints);
}

// The struct assignment first shares the source's pointers, so each of the four is then replaced
// by a copy or null. After a failure the target therefore owns whatever it points to, and
// free_sub_record can release it.
bool copy_sub_record(const PMIAttrSubRecord& from, PMIAttrSubRecord* to, bool* ok)
{
    *to = from;
    to->text = nullptr;
    if (from.text != nullptr && (to->text = gco_text_copy(from.text)) == nullptr) *ok = false;
    to->shorts3 = copy_array(from.shorts3, from.count3, ok);
    to->shorts2 = copy_array(from.shorts2, from.count2, ok);
    // The length of ints is stored nowhere and is derived: count1 2 with shorts2 values 0, 3, 5
    // gives 2 * 5 = 10 ints.
    long long nints = 1LL * from.count1 * largest_short(from.shorts2, from.count2);
    to->ints = copy_array(from.ints, nints, ok);
    return *ok;
}

Vec3 point_of(const float p[3])
{
    return {p[0], p[1], p[2]};
}

// The buffer's entries as a new array, null when empty.
int16_t* short_array(const Generic_Short_Buffer& buffer, bool* ok)
{
    if (buffer.getCount() == 0) return nullptr;
    auto* out = static_cast<int16_t*>(gco_malloc(buffer.getCount() * sizeof(int16_t)));
    if (out == nullptr) {
        *ok = false;
        return nullptr;
    }
    int k = 0;
    for (const Generic_Short_Buffer::Node* n = buffer.firstNode(); n != nullptr; n = n->next)
        out[k++] = n->value;
    return out;
}

// X and Y keep the lengths they get from the note's points and are not made unit vectors; only N
// is normalised. Plane coordinates are therefore multiples of those lengths.
struct Note_Plane {
    Vec3 origin, X, Y, N;
};

Note_Plane plane_of(const PMIAttrHead& head)
{
    Note_Plane p;
    p.origin = point_of(head.plane_origin);
    Vec3 x = point_of(head.x_point), y = point_of(head.y_point);
    vec_sub(x, p.origin, &p.X);
    vec_sub(y, p.origin, &p.Y);
    vec_cross(p.X, p.Y, &p.N);
    vec_normalise_or_zero(&p.N);
    return p;
}

// The height above the plane is 0, so N has no influence on the points placed here, even when it
// is zero because X and Y are parallel.
void add_placed_point(const Note_Plane& plane, double x, double y, Generic_Float_Buffer& coords)
{
    Vec3 p;
    plane_point_to_3d(plane.origin, plane.X, plane.Y, plane.N, x, y, 0.0, &p);
    coords.addTo(static_cast<float>(p.x));
    coords.addTo(static_cast<float>(p.y));
    coords.addTo(static_cast<float>(p.z));
}

// The note's own polylines go first; 2D points are placed in its plane like the new ones.
void load_note_graphics(const PMIAttrHead& head, const Note_Plane& plane,
                        Generic_Short_Buffer& index, Generic_Short_Buffer& prims,
                        Generic_Float_Buffer& coords)
{
    for (int k = 0; head.poly_index != nullptr && k < head.n_poly_index; ++k)
        index.addTo(head.poly_index[k]);
    for (int k = 0; head.prim_list != nullptr && k < head.n_prim_list; ++k)
        prims.addTo(head.prim_list[k]);
    // No stored count of points is used; it comes from the ends. Without a poly_index it is 0 and
    // no coordinates are taken over, even if coord_list is set.
    int points = largest_short(head.poly_index, head.n_poly_index);
    for (int k = 0; head.coord_list != nullptr && k < points; ++k) {
        const float* c = head.coord_list + static_cast<long long>(k) * head.coords_per_point;
        if (head.coords_per_point == COORDS_2D) {
            add_placed_point(plane, c[0], c[1], coords);
        } else {
            for (int j = 0; j < COORDS_3D; ++j) coords.addTo(c[j]);
        }
    }
}

} // namespace

// The record is zeroed before anything is filled in, so free_generic_attr can take it down from
// any half-built state. *out is written only on success.
int create_generic_attr(const PMIAttrEntry* attributes, int n, PMIAttrGeneric** out)
{
    auto* g = static_cast<PMIAttrGeneric*>(gco_calloc(1, sizeof(PMIAttrGeneric)));
    if (g == nullptr) return -1;
    g->attr_name = gco_text_copy(GENERIC_NOTE_NAME);
    g->attr_kind = gco_text_copy(GENERIC_NOTE_KIND);
    g->kind_shorts[0] = GENERIC_KIND_SHORTS[0];
    g->kind_shorts[1] = GENERIC_KIND_SHORTS[1];
    g->generic_type = GENERIC_TYPE_CREATED;
    bool ok = g->attr_name != nullptr && g->attr_kind != nullptr;
    if (ok && attributes != nullptr && n > 0) {
        g->attributes = static_cast<PMIAttrEntry*>(gco_calloc(n, sizeof(PMIAttrEntry)));
        ok = g->attributes != nullptr;
        // The count goes up even after an entry that failed, before ok is tested again. The
        // clean-up thus also frees a name whose value could not be copied.
        for (int k = 0; ok && k < n; ++k, ++g->n_attributes) {
            PMIAttrEntry& e = g->attributes[k];
            e.name = gco_text_copy(attributes[k].name);
            e.value = gco_text_copy(attributes[k].value);
            e.flag = attributes[k].flag;
            // A null name or value in the source stays null and is no failure; only a null copy of
            // a real text is.
            ok = (e.name != nullptr || attributes[k].name == nullptr) &&
                 (e.value != nullptr || attributes[k].value == nullptr);
        }
    }
    if (!ok) {
        free_generic_attr(&g);
        return -1;
    }
    *out = g;
    return 0;
}

// Pointers and counts are reset together, so the head can be filled again or freed a second time
// without harm. The head itself belongs to its record and is not freed.
void free_attr_graphics(PMIAttrHead* head)
{
    std::free(head->label);
    for (int k = 0; head->sub_records != nullptr && k < head->n_sub_records; ++k)
        free_sub_record(&head->sub_records[k]);
    std::free(head->sub_records);
    std::free(head->prim_list);
    std::free(head->poly_index);
    std::free(head->coord_list);
    head->label = nullptr;
    head->sub_records = nullptr;
    head->prim_list = head->poly_index = nullptr;
    head->coord_list = nullptr;
    head->n_sub_records = head->n_poly_index = head->n_prim_list = 0;
}

void free_generic_attr(PMIAttrGeneric** holder)
{
    PMIAttrGeneric* g = *holder;
    if (g == nullptr) return;
    std::free(g->attr_name);
    std::free(g->attr_kind);
    for (int k = 0; g->attributes != nullptr && k < g->n_attributes; ++k) {
        std::free(g->attributes[k].name);
        std::free(g->attributes[k].value);
    }
    std::free(g->attributes);
    free_attr_graphics(&g->head);
    std::free(g);
    *holder = nullptr;
}

// The target's old pointers are overwritten, not freed, so a target that already holds graphics
// needs free_attr_graphics first. Every array pointer taken over from the source is replaced
// before the failure path can run, so that path frees only the target's own copies.
int copy_attr_graphics(const PMIAttrHead* from, PMIAttrHead* to)
{
    float height = to->char_height, width = to->width_factor;
    int kind = to->note_kind;
    *to = *from;
    to->char_height = height;
    to->width_factor = width;
    to->note_kind = kind;
    to->label = nullptr;
    to->sub_records = nullptr;
    to->n_sub_records = 0;
    bool ok = from->label == nullptr || (to->label = gco_text_copy(from->label)) != nullptr;
    to->prim_list = copy_array(from->prim_list, from->n_prim_list, &ok);
    to->poly_index = copy_array(from->poly_index, from->n_poly_index, &ok);
    // Ends 0, 4, 6 with 3 coordinates per point need 6 * 3 = 18 floats. The product is formed in
    // 64 bits so that it cannot overflow an int.
    long long values =
        1LL * largest_short(from->poly_index, from->n_poly_index) * from->coords_per_point;
    to->coord_list = copy_array(from->coord_list, values, &ok);
    if (ok && from->sub_records != nullptr && from->n_sub_records > 0) {
        to->sub_records = static_cast<PMIAttrSubRecord*>(
            gco_calloc(from->n_sub_records, sizeof(PMIAttrSubRecord)));
        ok = to->sub_records != nullptr;
        // n_sub_records starts at 0 and grows with the loop, counting a record whose copy failed
        // as well, so free_attr_graphics reaches its parts too.
        for (int k = 0; ok && k < from->n_sub_records; ++k, ++to->n_sub_records)
            copy_sub_record(from->sub_records[k], &to->sub_records[k], &ok);
    }
    if (ok) return 0;
    free_attr_graphics(to);
    return -1;
}

void copy_note_size(const PMIAttrNote* note, PMIAttrGeneric* generic)
{
    generic->head.char_height = note->head.char_height;
    generic->head.width_factor = note->head.width_factor;
}

int tessellate_into_attr(PMITessNoteFrame_GCO& frame, PMIAttrNote* note,
                         Generic_Short_Buffer& index, Generic_Short_Buffer& prims,
                         Generic_Float_Buffer& coords)
{
    PMIAttrHead& head = note->head;
    if (head.n_sub_records > 0) return 0;
    Note_Plane plane = plane_of(head);
    load_note_graphics(head, plane, index, prims, coords);
    Generic_Float_Buffer flat;
    // The 2D points go to a buffer of their own because they still have to be placed. The ends go
    // straight to index, which already holds the note's ends, so an append that continues from the
    // last total, as append_glyph does, numbers new points after old ones.
    frame.createPolylines(index, flat);
    float* points = flat.toArray();
    // toArray gives null both for an empty buffer and when memory runs out; the count tells the
    // two apart.
    bool ok = flat.getCount() == 0 || points != nullptr;
    for (unsigned int k = 0; points != nullptr && k + 1 < flat.getCount(); k += 2)
        add_placed_point(plane, points[k], points[k + 1], coords);
    std::free(points);
    // The pair added is the number of ends, old and new together, followed by the polyline mark;
    // n_prim_list grows by the same two below.
    prims.addTo(static_cast<int>(index.getCount()));
    prims.addTo(PRIM_LIST_POLYLINES);
    // This may change only after load_note_graphics, which steps through the old points with the
    // old number of coordinates.
    head.coords_per_point = COORDS_3D;
    head.n_poly_index = static_cast<int32_t>(index.getCount());
    head.poly_index = short_array(index, &ok);
    head.n_prim_list += 2;
    head.prim_list = short_array(prims, &ok);
    head.coord_list = coords.toArray();
    ok = ok && (coords.getCount() == 0 || head.coord_list != nullptr);
    // A value the buffers could not take leaves ends that name points the list lacks.
    long long needed = 1LL * largest_short(head.poly_index, head.n_poly_index) * COORDS_3D;
    // On -1 the note has already been given its new arrays and counts; nothing is rolled back.
    return ok && needed <= coords.getCount() ? 0 : -1;
}

int tessellate_note(PMITessNoteFrame_GCO& frame, PMIAttrNote* note, PMIAttrGeneric* target)
{
    Generic_Short_Buffer index, prims;
    Generic_Float_Buffer coords(Generic_Float_Buffer::DEFAULT_BLOCK_SIZE);
    if (tessellate_into_attr(frame, note, index, prims, coords) != 0) return -1;
    return copy_attr_graphics(&note->head, &target->head);
}

// *out is set even when the stroking failed, so a result of -1 can come with a record that the
// caller has to free. Only a failed creation leaves *out untouched.
int stroke_generic_note(PMIAttrNote* note, const PMIAttrEntry* attributes, int n,
                        PMIAttrGeneric** out, int font_id)
{
    PMIAttrGeneric* g = nullptr;
    if (create_generic_attr(attributes, n, &g) != 0) return -1;
    PMITessNoteFrame_GCO frame(*note);
    frame.setFontId(font_id);
    int result = tessellate_note(frame, note, g);
    copy_note_size(note, g);
    *out = g;
    return result;
}

// The record has to exist, with its attributes, before the frame is built from it.
int stroke_generic_note_with_attrs(PMIAttrNote* note, const PMIAttrEntry* attributes, int n,
                                   PMIAttrGeneric** out)
{
    PMIAttrGeneric* g = nullptr;
    if (create_generic_attr(attributes, n, &g) != 0) return -1;
    PMITessNoteFrame_GCO frame(*note, g);
    int result = tessellate_note(frame, note, g);
    copy_note_size(note, g);
    *out = g;
    return result;
}

// The axes are used with their lengths: origin 1, X 2 and x 3 along one coordinate give 1 + 3 * 2
// = 7. Each component reads only its own index, so out may be one of the inputs.
void plane_point_to_3d(const Vec3& origin, const Vec3& X, const Vec3& Y, const Vec3& N, double x,
                       double y, double z, Vec3* out)
{
    for (int i = 0; i < 3; ++i) (*out)[i] = origin[i] + x * X[i] + y * Y[i] + z * N[i];
}

// The axes are the columns of A, so multiplying on the right mixes them with each other. The
// product goes to a matrix of its own, and the axes are overwritten only once it is complete.
void rotate_axes_by_angle(Vec3* X, Vec3* Y, Vec3* Z, double angle)
{
    if (angle == 0.0) return;
    Mat3 A, R, turned;
    for (int i = 0; i < 3; ++i) {
        A.m[i][0] = (*X)[i];
        A.m[i][1] = (*Y)[i];
        A.m[i][2] = (*Z)[i];
    }
    rotation_matrix_z(-angle, &R);
    mat3_multiply(A, R, &turned);
    for (int i = 0; i < 3; ++i) {
        (*X)[i] = turned.m[i][0];
        (*Y)[i] = turned.m[i][1];
        (*Z)[i] = turned.m[i][2];
    }
}

void combine_axes(double a, double b, double c, const Vec3& U, const Vec3& V, const Vec3& W,
                  Vec3* out)
{
    for (int i = 0; i < 3; ++i) (*out)[i] = a * U[i] + b * V[i] + c * W[i];
}
