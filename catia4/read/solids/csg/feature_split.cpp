// Fillets, chamfers and thicknesses with several values become one psol per
// distinct value; the copies follow the feature's own operation in the
// history, each acting on the result before it.
#include "catia4/read/solids/csg/feature_split.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_state.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/solids/csg/thickness_values.h"
#include "gco/store/csg_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

GCO_Csol* csol_of(GCO_Block* block, int id)
{
    if (brep_slot_type(block, id) != GCO_CSOL) return nullptr;
    return brep_record<GCO_Csol>(block, id, GCO_CSOL);
}

// Inserts `extra` operations of the code after operation L (from 0), each on
// the result of the one before and the copy's psol; later references to
// operations after L move with them.
bool insert_operations(GCO_Csol* csol, int L, int code, const std::vector<int>& copies)
{
    // An operand names the result of operation i (from 0) as -(i + 1); the right operand of an
    // added operation is a psol's gco id. The new arrays replace the old ones only after both
    // allocations succeed, so on false the solid's history is unchanged.
    const int extra = static_cast<int>(copies.size());
    if (extra == 0) return true;
    const int n = csol->num_ops + extra;
    // One entry more than the operations, for the zeroed one written after the last.
    auto* ops = static_cast<Csg_Operation*>(std::malloc(sizeof(Csg_Operation) * (n + 1)));
    auto* values = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (n + 1)));
    if (!ops || !values) {
        std::free(ops);
        std::free(values);
        return false;
    }
    int out = 0;
    for (int i = 0; i < csol->num_ops; ++i) {
        Csg_Operation op = csol->ops[i];
        if (i > L) {
            // A reference to L's own result moves too, so later operations act on the last copy's
            // result. With L = 1 and two copies, -2 becomes -4 while -1 stays.
            if (op.left <= -(L + 1)) op.left -= extra;
            if (op.right <= -(L + 1)) op.right -= extra;
        }
        ops[out] = op;
        values[out++] = csol->op_values ? csol->op_values[i] : 0;
        if (i != L) continue;
        for (int k = 1; k <= extra; ++k) {
            // With L = 1 the first copy gets left operand -2, the result of L, and the second gets
            // -3, the result of the first copy.
            ops[out] = Csg_Operation{code, -(L + k), copies[k - 1]};
            values[out++] = 1;
        }
    }
    ops[n] = Csg_Operation{};
    values[n] = 0;
    std::free(csol->ops);
    std::free(csol->op_values);
    csol->ops = ops;
    csol->op_values = values;
    csol->num_ops = n;
    return true;
}

void print_added(int extra)
{
    if (debug_level == CSG_DEBUG_FEATURES)
        print_debug_message("<FEAT> : Adding %d new lines of history\n", extra);
}

} // namespace

int next_tangent_edge(const GCO_Block* block, int edge, int count, const int* candidates,
                      bool* attached)
{
    // Edges count as joined when they share a vertex id; no directions are compared. Candidates
    // whose slot holds no edge are passed over, and an edge that cannot be read itself ends the
    // search with -1.
    const GCO_Edge* e = brep_edge(block, edge);
    if (!e) return -1;
    for (int end = 0; end < 2; ++end) {
        for (int i = 0; i < count; ++i) {
            const GCO_Edge* c = brep_edge(block, candidates[i]);
            if (attached[i] || !c) continue;
            if (c->vertid[0] == e->vertid[end] || c->vertid[1] == e->vertid[end]) {
                attached[i] = true;
                return i;
            }
        }
    }
    return -1;
}

namespace {

constexpr int CHAMFER_SINGLE = 1, CHAMFER_DOUBLE = 2, CHAMFER_ANGLE = 3;

// One value of a fillet (a: radius) or chamfer (a, b: offsets, c: angle),
// with its position in the value record.
struct Value {
    double a = 0, b = 0, c = 0;
    // Sorting moves the values, so this is what still leads from a value to its picked edge.
    int order = 0;
};

// The comparison is exact, without a tolerance: radii that differ in the last bit count as two
// values and lead to two operations.
bool same_value(const Value& x, const Value& y)
{
    return x.a == y.a && x.b == y.b && x.c == y.c;
}

// A list shorter than value_count is filled up with zeros, so the result has value_count entries
// whatever the lengths of the lists.
std::vector<Value> values_of(const Fillet_Chamfer_Values& v)
{
    std::vector<Value> out;
    const bool fillet = v.kind == FEATURE_VALUES_FILLET;
    for (int i = 0; i < v.value_count; ++i) {
        Value x;
        x.order = i;
        if (fillet) {
            x.a = i < static_cast<int>(v.radii.size()) ? v.radii[i] : 0;
        } else {
            x.a = i < static_cast<int>(v.offsets1.size()) ? v.offsets1[i] : 0;
            x.b = i < static_cast<int>(v.offsets2.size()) ? v.offsets2[i] : 0;
            x.c = i < static_cast<int>(v.angles.size()) ? v.angles[i] : 0;
        }
        out.push_back(x);
    }
    return out;
}

// Division needs one value per constraint, more than one value, an edge for each value and at
// least two values that differ. Radii 5, 5, 3 on three edges are divided; 5, 5, 5 are not, nor are
// 5, 3 on a single edge.
bool divided(const Fillet_Chamfer_Values& v, const std::vector<Value>& values, int edges)
{
    for (int n : v.numbers)
        if (n != 1) return false;
    if (v.value_count <= 1 || edges < v.value_count) return false;
    for (const Value& x : values)
        if (!same_value(x, values[0])) return true;
    return false;
}

// Descending by first value; a chamfer then within runs of equal first
// offsets by second offset or angle.
void sort_values(std::vector<Value>& v, bool chamfer)
{
    const int n = static_cast<int>(v.size());
    for (int r = 0; r < n - 1; ++r)
        for (int s = r + 1; s < n; ++s)
            if (v[s].a > v[r].a) std::swap(v[r], v[s]);
    if (!chamfer) return;
    int start = 0;
    for (int j = 0; j < n - 1; ++j) {
        // The end of a run of equal first offsets, or -1 while the run goes on. For first offsets
        // 4, 4, 2, 2 the ends are 1 (at j = 1) and 3 (at j = 2, the last pair). A last value that
        // stands alone needs no ordering and gets no run.
        const int end = v[j].a > v[j + 1].a ? j : (j + 1 == n - 1 ? n - 1 : -1);
        if (end < 0) continue;
        for (int r = start; r < end; ++r)
            for (int s = r + 1; s <= end; ++s)
                if (v[s].b > v[r].b || v[s].c > v[r].c) std::swap(v[r], v[s]);
        start = end + 1;
    }
}

void set_text(char** field, const std::string& text)
{
    // The old text is freed first, so when memory runs out the field is left null and not pointing
    // at freed text.
    std::free(*field);
    *field = static_cast<char*>(std::malloc(text.size() + 1));
    if (*field) std::memcpy(*field, text.c_str(), text.size() + 1);
}

// Writes the value into the psol's own record, as numbers and as texts. A slot without a psol, a
// psol without a record or a primitive of the other kind is left as it is.
void apply_value(GCO_Block* block, int id, const Value& x, bool chamfer)
{
    GCO_Psol* p = slot_psol(block, id);
    if (!p || !p->prim.record) return;
    if (!chamfer && p->prim_type == PSOL_FILLET) {
        p->prim.pfill->radius = x.a;
        // "%f" keeps six decimals, so 2.5 gives "2.500000"; the radius itself keeps full
        // precision.
        set_text(&p->prim.pfill->radius_exp, feature_text("%f", x.a));
        if (debug_level == CSG_DEBUG_FEATURES)
            print_debug_message("<FEAT> : Fillet %d Radius %f \n", id, x.a);
    } else if (chamfer && p->prim_type == PSOL_CHAMFER) {
        GCO_Pchmf* c = p->prim.pchmf;
        c->chamfer_type = x.a == x.b ? CHAMFER_SINGLE : (x.c > 0 ? CHAMFER_ANGLE : CHAMFER_DOUBLE);
        c->offset1 = x.a;
        c->offset2 = x.b;
        c->angle = x.c;
        set_text(&c->offset1_exp, feature_text("%f", x.a));
        set_text(&c->offset2_exp, feature_text("%f", x.b));
        set_text(&c->angle_exp, feature_text("%f", x.c));
        if (debug_level == CSG_DEBUG_FEATURES)
            print_debug_message("<FEAT> : Chamfer %d Offset1 %f Offset2 %f Offset Angle %f \n", id,
                                x.a, x.b, x.c);
    }
}

// The edges of the feature before the division: the picked ones (one per
// value, in value order), then the tangent ones; with their faces when the
// feature lists one per edge.
struct Feature_Edges {
    // Entries 0 to picked - 1 are the picked edges, and the tangent ones start at index picked.
    std::vector<int> edges;
    // Parallel to edges, or empty when the feature does not list one face per edge.
    std::vector<int> faces;
    int picked = 0;
    // One flag per entry of edges, shared by the portions, so that a tangent edge taken by one
    // portion is not given to another.
    std::unique_ptr<bool[]> attached;
};

// Frees the old list, so the values must not be read from it: feature_edges copies the edges out
// beforehand. An empty list, or one that cannot be allocated, leaves null and a count of 0.
void set_ids(int32_t** ids, int32_t* count, const std::vector<int>& values)
{
    std::free(*ids);
    *ids = nullptr;
    *count = static_cast<int32_t>(values.size());
    if (values.empty()) return;
    *ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * values.size()));
    if (!*ids) {
        *count = 0;
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) (*ids)[i] = values[i];
}

// Collects the edges, and the faces where they are listed, of one portion. The flags it sets are
// those of the shared Feature_Edges, so the order in which portions are built matters.
struct Portion_Builder {
    const GCO_Block* block;
    Feature_Edges& fe;
    int portion;
    std::vector<int> edges, faces;

    // index is a position in fe.edges, not an edge id; the face at the same position goes along
    // with the edge.
    void append(int index, const char* how)
    {
        fe.attached[index] = true;
        edges.push_back(fe.edges[index]);
        const bool with_face = !fe.faces.empty();
        if (with_face) faces.push_back(fe.faces[index]);
        if (debug_level != CSG_DEBUG_FEATURES) return;
        if (with_face)
            print_debug_message("<FEAT> : %s Edge %d (face %d) added to portion %d \n", how,
                                fe.edges[index], fe.faces[index], portion);
        else
            print_debug_message("<FEAT> : %s Edge %d added to portion %d \n", how, fe.edges[index],
                                portion);
    }

    // The chain of tangent edges from the picked edge, on one side.
    void follow(int picked)
    {
        const int tangents = static_cast<int>(fe.edges.size()) - fe.picked;
        int at = fe.edges[picked];
        for (;;) {
            // The search covers the tangent part only, so the chain cannot run into another picked
            // edge. The index found counts from fe.picked, which is added back below. Each step
            // marks one more edge as attached, so the loop ends even on a closed ring.
            const int i = next_tangent_edge(block, at, tangents, fe.edges.data() + fe.picked,
                                            fe.attached.get() + fe.picked);
            if (i < 0) return;
            append(fe.picked + i, "Tangential");
            at = fe.edges[fe.picked + i];
        }
    }
};

} // namespace

namespace {

Feature_Edges feature_edges(const GCO_Feature_Info* fi, int picked)
{
    Feature_Edges fe;
    fe.edges.assign(fi->edge_ids, fi->edge_ids + fi->num_edges);
    // Faces are taken over only when they pair off with the edges one to one; otherwise fe.faces
    // stays empty and the feature's face list is left alone later.
    if (fi->num_feat_faces == fi->num_edges && fi->feat_face_ids)
        fe.faces.assign(fi->feat_face_ids, fi->feat_face_ids + fi->num_feat_faces);
    fe.picked = picked;
    // The trailing () sets the flags to false; the extra entry keeps the array from having length
    // zero.
    fe.attached.reset(new bool[fe.edges.size() + 1]());
    return fe;
}

// Portions of equal consecutive values: their first positions, then the end.
std::vector<int> portion_starts(const std::vector<Value>& v)
{
    std::vector<int> starts = {0};
    for (size_t i = 1; i < v.size(); ++i)
        if (!same_value(v[i], v[i - 1])) starts.push_back(static_cast<int>(i));
    starts.push_back(static_cast<int>(v.size()));
    return starts;
}

// The psols of the portions: the feature's own first, then copies.
bool portion_psols(GCO_Block* block, int G, const std::vector<Value>& v,
                   const std::vector<int>& starts, bool chamfer, std::vector<int>* ids)
{
    // Psol G keeps its place in the history and takes the first, largest value. The copies start
    // with G's full edge list, which give_edges replaces. On false, ids still names the psols made
    // so far.
    ids->push_back(G);
    apply_value(block, G, v[0], chamfer);
    for (size_t p = 1; p + 1 < starts.size(); ++p) {
        const int copy = copy_feature_psol(block, G);
        if (copy < 0) return false;
        apply_value(block, copy, v[starts[p]], chamfer);
        ids->push_back(copy);
    }
    return true;
}

void give_edges(GCO_Block* block, Feature_Edges& fe, const std::vector<Value>& v,
                const std::vector<int>& starts, const std::vector<int>& ids)
{
    for (size_t p = 0; p < ids.size(); ++p) {
        Portion_Builder pb{block, fe, static_cast<int>(p), {}, {}};
        for (int i = starts[p]; i < starts[p + 1]; ++i) {
            pb.append(v[i].order, "Picked");
            // Called twice because a picked edge can have a chain at both ends. Take picked edge
            // 10 with vertices 1 and 2, and tangent edges 11 (2, 3), 12 (0, 1) and 13 (3, 4). The
            // first call takes 12 through vertex 1 and stops; the second starts again at 10, finds
            // 12 attached, and takes 11 and then 13 through vertex 2.
            pb.follow(v[i].order);
            pb.follow(v[i].order);
        }
        GCO_Feature_Info* fi = slot_feature_info(block, ids[p]);
        if (!fi) continue;
        set_ids(&fi->edge_ids, &fi->num_edges, pb.edges);
        if (!fe.faces.empty()) set_ids(&fi->feat_face_ids, &fi->num_feat_faces, pb.faces);
    }
    // Edges that no chain reached are in none of the new lists, so the division drops them from
    // the feature; the trace is the only sign of it.
    for (size_t i = 0; i < fe.edges.size(); ++i)
        if (!fe.attached[i] && debug_level == CSG_DEBUG_FEATURES)
            print_debug_message("<FEAT> : Unattached Edge %d being ignored \n", fe.edges[i]);
}

void print_division(bool chamfer)
{
    if (debug_level != CSG_DEBUG_FEATURES) return;
    const char* what = chamfer ? "Chamfer" : "Fillet";
    print_debug_message("<FEAT> : %s %s values are different and match no. of edges\n", what,
                        chamfer ? "offset" : "radius");
    print_debug_message("<FEAT> : %s will be divided into separate operations\n", what);
}

// Divides the feature of operation L when its values call for it; the number
// of operations inserted. *status -1 when a copy failed, 0 when all were made.
int divide_feature(GCO_Block* block, int csol_id, int L, const Fillet_Chamfer_Values& V,
                   int* status)
{
    const int G = csol_of(block, csol_id)->ops[L].right;
    const bool chamfer = V.kind == FEATURE_VALUES_CHAMFER;
    std::vector<Value> v = values_of(V);
    const GCO_Feature_Info* fi = slot_feature_info(block, G);
    if (!fi || !divided(V, v, fi->num_edges)) return 0;
    print_division(chamfer);
    // The lists are copied out here, while G still has them whole. value_count marks where the
    // picked edges end, and divided has checked that there are at least that many edges.
    Feature_Edges fe = feature_edges(fi, V.value_count);
    sort_values(v, chamfer);
    const std::vector<int> starts = portion_starts(v);
    std::vector<int> ids;
    const bool copied = portion_psols(block, G, v, starts, chamfer, &ids);
    // After a failed copy there are fewer psols than portions; the starts are cut to match, one
    // entry more than ids. With starts {0, 1, 2, 3} and two psols this gives {0, 1, 2}.
    give_edges(block, fe, v, std::vector<int>(starts.begin(), starts.begin() + ids.size() + 1),
               ids);
    const std::vector<int> copies(ids.begin() + 1, ids.end());
    print_added(static_cast<int>(copies.size()));
    GCO_Csol* csol = csol_of(block, csol_id);
    const int code = chamfer ? STEP_CHAMFER : STEP_FILLET;
    if (!copies.empty() || !copied) *status = copied ? 0 : -1;
    if (!insert_operations(csol, L, code, copies)) {
        *status = -1;
        return 0;
    }
    return static_cast<int>(copies.size());
}

} // namespace

void split_fillet_chamfer_operations(GCO_Block* block, int csol_id, int* status)
{
    *status = 0;
    for (int L = 0;; ++L) {
        GCO_Csol* csol = csol_of(block, csol_id);
        // The solid and its count are looked up on each turn, because a division lengthens the
        // history during the loop.
        if (!csol || L >= csol->num_ops) return;
        const Csg_Operation op = csol->ops[L];
        if (op.code != STEP_FILLET && op.code != STEP_CHAMFER) continue;
        if (debug_level == CSG_DEBUG_FEATURES)
            print_debug_message(op.code == STEP_FILLET ? "<FEAT> : Post Processing Fillet %d \n"
                                                       : "<FEAT> : Post Processing Chamfer %d \n",
                                op.right);
        // The readers store each value record under the gco id of the psol they make, which is the
        // right operand here. A feature without a record ends the whole pass, leaving later
        // operations undivided.
        const Fillet_Chamfer_Values* V = find_fillet_chamfer_values(op.right);
        if (!V) {
            *status = -1;
            return;
        }
        // Steps over the operations just added: their psols already have one value, and their new
        // ids have no value record of their own.
        L += divide_feature(block, csol_id, L, *V, status);
    }
}

namespace {

constexpr int THICKNESS_COUNT_BOUND = 1 << 20; // more constraints than a sub-record can hold

// The thickness's constraint offsets read again from the model; false after
// the failing read's message (status set).
bool thickness_offsets(int primitive, std::vector<double>* offsets, int* status)
{
    const int setting = 0;
    int n = 0;
    girsec(&setting, &primitive, &n, status);
    // The count sizes the arrays below, so it is checked before they are made. A count out of
    // range that came with status 0 is reported as status 1.
    if (*status != 0 || n < 0 || n > THICKNESS_COUNT_BOUND) {
        if (*status == 0) *status = 1;
        print_error_message("ERROR  : %d (girsec) - reading thickness %d\n", *status, primitive);
        return false;
    }
    if (debug_level == CSG_DEBUG_FEATURES)
        print_debug_message("<FEAT> : Thickness %d nbcst = %d \n", primitive, n);
    offsets->assign(static_cast<size_t>(n), 0.0);
    // One entry more than the constraints, so the array is not empty when there are none.
    std::vector<int> stacks(static_cast<size_t>(n) + 1, 0);
    int propagation = 0;
    girseg(&setting, &primitive, &n, &propagation, offsets->data(), stacks.data(), status);
    if (*status != 0) {
        print_error_message("ERROR  : %d (girseg) - reading thickness constraints\n", *status);
        return false;
    }
    if (debug_level == CSG_DEBUG_FEATURES) {
        print_debug_message("<FEAT> : Thickness %d : propag %d : Offsets : ", primitive,
                            propagation);
        for (double o : *offsets) print_message_continuation("%f ", o);
        print_message_continuation("\n");
    }
    return true;
}

// Keeps the faces b (below the constraint count) of thickness `id` whose
// offset is `keep`, and with keep_beyond also the faces past the
// constraints; every face kept takes that offset.
void keep_faces(GCO_Block* block, int id, const std::vector<double>& offsets, double keep,
                bool keep_beyond)
{
    GCO_Psol* p = slot_psol(block, id);
    GCO_Feature_Info* fi = slot_feature_info(block, id);
    if (!p || p->prim_type != PSOL_THICK || !p->prim.pthck || !fi) return;
    // Kept because refit_thickness_offsets needs the old count to free the old texts, and
    // num_faces is lowered before it runs.
    const int before = fi->num_faces;
    int out = 0;
    for (int b = 0; b < before; ++b) {
        const bool constrained = b < static_cast<int>(offsets.size());
        // For offsets {2, 5, 2} and four faces, keep = 2 with keep_beyond keeps faces 0, 2 and 3,
        // while keep = 5 without it keeps face 1. The lists are packed in place, which works
        // because out is never ahead of b.
        if (constrained ? offsets[b] != keep : !keep_beyond) continue;
        fi->face_ids[out] = fi->face_ids[b];
        if (fi->face_flags) fi->face_flags[out] = fi->face_flags[b];
        ++out;
    }
    fi->num_faces = out;
    // The single value goes to face 0 directly and to the rest because they lie past the end of
    // the values.
    refit_thickness_offsets(p->prim.pthck, before, {keep});
}

// The copies of thickness G, one per further distinct offset; the number of
// operations inserted after L.
int divide_thickness(GCO_Block* block, int csol_id, int L, int G,
                     const std::vector<double>& offsets, int* status)
{
    // Distinct offsets in order of first appearance, compared exactly. The caller passes at least
    // two offsets, so distinct[0] exists. When they are all equal no copy is made, the history
    // stays as it is, and G's faces all take that one offset.
    std::vector<double> distinct;
    for (double o : offsets)
        if (std::find(distinct.begin(), distinct.end(), o) == distinct.end()) distinct.push_back(o);
    std::vector<int> copies;
    for (size_t j = 1; j < distinct.size(); ++j) {
        const int copy = copy_feature_psol(block, G);
        *status = copy < 0 ? -1 : 0;
        if (copy < 0) continue;
        if (debug_level == CSG_DEBUG_FEATURES)
            print_debug_message("<FEAT> : Thickness %d Offset %f \n", copy, distinct[j]);
        // Faces past the constraints have no offset of their own: they stay
        // with the feature's own psol.
        keep_faces(block, copy, offsets, distinct[j], false);
        copies.push_back(copy);
    }
    // Comes after the copies: they are taken from G, and once G's faces are thinned out, a copy
    // would no longer have the faces of its own offset.
    keep_faces(block, G, offsets, distinct[0], true);
    print_added(static_cast<int>(copies.size()));
    if (!insert_operations(csol_of(block, csol_id), L, STEP_THICKNESS, copies)) *status = -1;
    return static_cast<int>(copies.size());
}

} // namespace

void split_thickness_operations(GCO_Block* block, int csol_id, int* status)
{
    *status = 0;
    for (int L = 0;; ++L) {
        GCO_Csol* csol = csol_of(block, csol_id);
        if (!csol || L >= csol->num_ops) return;
        const Csg_Operation op = csol->ops[L];
        if (op.code != STEP_THICKNESS || !slot_psol(block, op.right)) continue;
        std::vector<double> offsets;
        // The slot's he_id is the number by which girsec and girseg are asked for the thickness. A
        // failed read ends the pass, and later thicknesses stay undivided.
        if (!thickness_offsets(block->gco_data[op.right].he_id, &offsets, status)) return;
        if (offsets.size() <= 1) continue;
        // The added operations are stepped over, since their psols already hold one offset each.
        L += divide_thickness(block, csol_id, L, op.right, offsets, status);
    }
}
