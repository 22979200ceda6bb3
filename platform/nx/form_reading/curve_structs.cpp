// The curves a section resolves to as curve structures (UF_MODL_ask_output_curves_from_section)
// and their data (UF_CURVE_ask_curve_struct_data), taken from the output objects' own curves.
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using namespace nx;

// A curve's type and data, laid out as UF_CURVE_ask_curve_struct_data gives them; magic tells a
// structure of ours from anything else handed in.
struct UF_CURVE_struct_s {
    // Set only by hand_out_structs; a structure whose magic differs is refused before its type,
    // count or data is used.
    unsigned magic = 0;
    int type = 0;
    // The number of doubles at data. No call returns it, so a reader works the length out from the
    // type: 3 for a point, 9 for a line, 15 for an arc, 17 for a conic. A spline's own fourth and
    // fifth values, its pole count and order, give the length of the rest.
    std::size_t count = 0;
    // Not owned: points into the same block as the structure, so it lasts exactly as long as that
    // block.
    const double* data = nullptr;
};

namespace {

constexpr unsigned curve_struct_magic = 0x43555256; // "CURV"

// The absolute centre and the X and Y axes of an arc's or conic's plane (its matrix's rows);
// false without a matrix of nine values.
bool plane_of(const Object& curve, const double frame_centre[3], double centre[3], double x[3],
              double y[3])
{
    // The curve's reference is the tag of its matrix object, whose nine values are three rows of
    // three.
    const Object* m = find_object(store(), curve.reference);
    if (m == nullptr || m->values.size() != 9) return false;
    // The centre is stored in the matrix's frame, while the data handed out is absolute, so it has
    // to be converted; the rows are copied as they stand.
    frame_point_to_absolute(m->values.data(), frame_centre, centre);
    std::copy_n(m->values.data(), 3, x);
    std::copy_n(m->values.data() + 3, 3, y);
    return true;
}

// Fifteen values: three zeros, three of the arc's own, then centre, X axis and Y axis. The size
// test comes first in the condition, so nothing is read from an arc with the wrong number of
// values, and *d is untouched on false.
bool arc_data(const Object& o, std::vector<double>* d)
{
    const double* v = o.values.data();
    double centre[3], x[3], y[3];
    if (o.values.size() != arc_value_count || !plane_of(o, v + arc_centre_at, centre, x, y))
        return false;
    *d = {0, 0, 0, v[0], v[1], v[5]};
    d->insert(d->end(), {centre[0], centre[1], centre[2], x[0], x[1], x[2], y[0], y[1], y[2]});
    return true;
}

// A conic's axes are its plane's X and Y turned by its rotation angle.
bool conic_data(const Object& o, std::vector<double>* d)
{
    // Only the pointer is taken here; no value is read through it until the size test below has
    // passed.
    const double* v = o.values.data();
    double centre[3], x[3], y[3];
    if (o.values.size() != conic_value_count || !plane_of(o, v + conic_centre_at, centre, x, y))
        return false;
    // v[0] is the rotation in radians. At a quarter turn c is 0 and s is 1, so the first axis
    // becomes the plane's Y and the second its X reversed; at 0 both stay as they are.
    const double c = std::cos(v[0]), s = std::sin(v[0]);
    *d = {0, 0, 0, static_cast<double>(o.subtype), v[1], v[2], v[6], v[7]};
    // Eight values precede this, so the centre starts at place 8, the turned axes at 11 and 14,
    // and the total is 17.
    d->insert(d->end(), centre, centre + 3);
    for (int i = 0; i < 3; ++i) d->push_back(c * x[i] + s * y[i]);
    for (int i = 0; i < 3; ++i) d->push_back(-s * x[i] + c * y[i]);
    return true;
}

// The length varies: five leading values, count + order knots, count poles of pole_values each,
// then the start and end parameters. With 4 poles of order 4 there are 8 knots, so the poles begin
// at place 13.
bool spline_data(const Object& o, std::vector<double>* d)
{
    // The view's pointers and counts are trusted for the copies below, so the values must be
    // validated before it is made.
    if (!valid_spline_values(o.values)) return false;
    const Spline_View s = spline_view(o.values);
    *d = {0, 0, 0, static_cast<double>(s.count), static_cast<double>(s.order)};
    d->insert(d->end(), s.knots, s.knots + s.count + s.order);
    // Widened before multiplying, so the product is not computed in int.
    d->insert(d->end(), s.poles, s.poles + static_cast<std::size_t>(s.count) * pole_values);
    d->insert(d->end(), {s.start, s.end});
    return true;
}

// The curve data of an alive point or curve object; false for anything else.
bool curve_data(const Object& o, std::vector<double>* d)
{
    // On false *d keeps what it held, since the cases and their helpers test before they write.
    // Points and lines accept surplus values and ignore them, while arcs and conics need the exact
    // number.
    switch (o.type) {
    case UF_point_type:
        // A point's data is its bare coordinates, without the three leading zeros that the curve
        // types have.
        if (o.values.size() < 3) return false;
        *d = {o.values[0], o.values[1], o.values[2]};
        return true;
    case UF_line_type:
        if (o.values.size() < 6) return false;
        *d = {0, 0, 0};
        d->insert(d->end(), o.values.begin(), o.values.begin() + 6);
        return true;
    case UF_circle_type: return arc_data(o, d);
    case UF_conic_type: return conic_data(o, d);
    case UF_spline_type: return spline_data(o, d);
    default: return false;
    }
}

struct Output_Curve {
    // The place among all the section's outputs, not among the curves kept.
    int index = 0;
    int type = 0;
    std::vector<double> data;
};

std::vector<Output_Curve> output_curves(const Section_Data& section)
{
    // Walks the rules in order and numbers the outputs across them, without starting again at a
    // new rule.
    std::vector<Output_Curve> curves;
    int index = 0;
    for (const Section_Rule& rule : section.rules)
        for (const Section_Output& out : rule.outputs) {
            const Object* o = alive_object(store(), out.object);
            Output_Curve c;
            // Counted before the test below, so skipped outputs still use up a number: a line, an
            // edge and an arc give indices 0 and 2.
            c.index = index++;
            if (o == nullptr || !curve_data(*o, &c.data)) continue; // an edge, or gone
            c.type = o->type;
            curves.push_back(std::move(c));
        }
    return curves;
}

// One block of the pointers, then the structures, then their data; null when memory runs out.
UF_CURVE_struct_p_t* hand_out_structs(const std::vector<Output_Curve>& curves)
{
    // A single allocation, so releasing the returned pointer frees the structures and their data
    // too, and no structure may be released by itself. With 8-byte pointers and 24-byte
    // structures, a line and an arc take 2 * 32 + 24 * 8 = 256 bytes.
    const std::size_t n = curves.size();
    std::size_t values = 0;
    for (const Output_Curve& c : curves) values += c.data.size();
    const std::size_t size =
        n * (sizeof(UF_CURVE_struct_p_t) + sizeof(UF_CURVE_struct_s)) + values * sizeof(double);
    auto* block = static_cast<unsigned char*>(allocate(size));
    if (block == nullptr) return nullptr;
    auto* pointers = reinterpret_cast<UF_CURVE_struct_p_t*>(block);
    auto* structs = reinterpret_cast<UF_CURVE_struct_s*>(block + n * sizeof(UF_CURVE_struct_p_t));
    // Pointers, then structures, then doubles: with 8-byte pointers the first two parts are
    // multiples of 8 bytes, so the doubles stay aligned if the block is.
    auto* data = reinterpret_cast<double*>(structs + n);
    for (std::size_t k = 0; k < n; ++k) {
        // The block is raw memory, so the structure is constructed in place before its fields are
        // set.
        UF_CURVE_struct_s* s = new (structs + k) UF_CURVE_struct_s();
        s->magic = curve_struct_magic;
        s->type = curves[k].type;
        s->count = curves[k].data.size();
        s->data = data;
        // copy returns the end of what it wrote, which is where the next curve's data starts.
        data = std::copy(curves[k].data.begin(), curves[k].data.end(), data);
        pointers[k] = s;
    }
    return pointers;
}

} // namespace

int UF_MODL_ask_output_curves_from_section(tag_t section, int* n_curves, int** indices,
                                           UF_CURVE_struct_p_t** curve_structs)
{
    Call c("UF_MODL_ask_output_curves_from_section");
    c.in_tag("section", section);
    if (!c.proceed()) return c.status();
    if (n_curves == nullptr || indices == nullptr || curve_structs == nullptr)
        return c.finish(NX_status_null_argument);
    *n_curves = 0;
    *indices = nullptr;
    *curve_structs = nullptr;
    int status = 0;
    // The outputs are already cleared, so a refusal from here on leaves a zero count and null
    // arrays.
    const Object* o = alive_of_type(section, NX_section_type, &status);
    if (o == nullptr) return c.finish(status);
    const std::vector<Output_Curve> curves = output_curves(o->section);
    // A section with no curves is a success with null arrays; nothing is allocated, so the caller
    // has nothing to free.
    if (curves.empty()) return c.finish(0);
    *indices = static_cast<int*>(allocate(curves.size() * sizeof(int)));
    *curve_structs = *indices == nullptr ? nullptr : hand_out_structs(curves);
    // Null here means that either allocation failed, as the structures are not tried without the
    // indices. The caller gets both arrays or neither.
    if (*curve_structs == nullptr) {
        release(*indices);
        *indices = nullptr;
        return c.finish(NX_status_no_memory);
    }
    // Entry k of the indices belongs to structure k.
    for (std::size_t k = 0; k < curves.size(); ++k) (*indices)[k] = curves[k].index;
    *n_curves = static_cast<int>(curves.size());
    c.out("n_curves", *n_curves).out("indices", *indices, *n_curves);
    return c.finish(0);
}

// Hands out a fresh copy that the caller owns, so it outlives the block the structure came from.
// The parameter curve_data hides the helper of the same name in this function.
int UF_CURVE_ask_curve_struct_data(UF_CURVE_struct_p_t curve_struct, int* type, double** curve_data)
{
    Call c("UF_CURVE_ask_curve_struct_data");
    if (!c.proceed()) return c.status();
    if (curve_struct == nullptr || type == nullptr || curve_data == nullptr)
        return c.finish(NX_status_null_argument);
    *curve_data = nullptr;
    // Tested before *type is written, so a refused structure leaves the caller's type as it was.
    if (curve_struct->magic != curve_struct_magic) return c.finish(NX_status_bad_value);
    *type = curve_struct->type;
    *curve_data = static_cast<double*>(allocate(curve_struct->count * sizeof(double)));
    if (*curve_data == nullptr) return c.finish(NX_status_no_memory);
    std::copy_n(curve_struct->data, curve_struct->count, *curve_data);
    c.out("type", *type).out("curve_data", *curve_data, static_cast<int>(curve_struct->count));
    return c.finish(0);
}
