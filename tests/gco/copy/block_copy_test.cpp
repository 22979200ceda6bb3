// Block copy, move and brep copy: which slots are carried, how their new ids run, every kind of
// reference rewritten (ids, signed face entries, lists, sub-records, attributes), the per-type
// rules, and the failures that must leave both blocks as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/copy/block_copy.h"
#include "gco/copy/block_copy_rules.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/store/block_copy_fixtures.h"
#include "tests/support/progress_capture.h"

namespace {

using namespace block_test;
using quillon_test::int_array;
using quillon_test::Progress_Capture;
using quillon_test::zeroed_array;

template <class T>
T* rec(GCO_Block& b, int id)
{
    return static_cast<T*>(b.gco_data[id].entity);
}

int type_of(const GCO_Block& b, int id)
{
    return b.gco_data[id].header != nullptr ? b.gco_data[id].header->entity_type : -1;
}

// The store allocations the call makes when none is refused.
long allocations_made(const std::function<void()>& call)
{
    constexpr long kPlenty = 1L << 30;
    gco_fail_allocations_after(kPlenty);
    call();
    const long used = kPlenty - gco_allocations_left;
    gco_fail_allocations_after(-1);
    return used;
}

// The result of the call with only the first `allowed` store allocations granted; the store's
// own reports (standard output) are swallowed.
int with_allocations(long allowed, const std::function<int()>& call)
{
    ::testing::internal::CaptureStdout();
    gco_fail_allocations_after(allowed);
    const int result = call();
    gco_fail_allocations_after(-1);
    ::testing::internal::GetCapturedStdout();
    return result;
}

bool slot_empty(const GCO_Data& s)
{
    return s.header == nullptr && s.relations == nullptr && s.attributes == nullptr &&
           s.entity == nullptr;
}

// ---- copy_brep_block

// Parts' he_ids -1, 0 and their own id in turn; tg_ids 100 + id.
void vary_ids(Model& m, const Lens& L)
{
    for (int id = L.first; id <= L.last(); ++id) {
        m.slot(id).tg_id = 100 + id;
        if (id != L.solid()) m.slot(id).he_id = id % 3 == 0 ? -1 : (id % 3 == 1 ? 0 : id);
    }
}

TEST(CopyBrepBlock, ASolidUsingFortyEntitiesBecomesACompactBlockWithTheSolidFirst)
{
    Model m;
    add_point(m, 0.0);
    const Lens L = add_lens_solid(m, 5, 9, 0);
    add_point(m, 1.0); // beyond the solid
    vary_ids(m, L);
    // references that leave the solid: an edge's second face and a vertex's third edge name the
    // point in slot 0
    GCO_Edge* e = m.record<GCO_Edge>(L.edge(1, 0));
    e->nface = 2;
    e->faceid[1] = 0;
    const double org[3] = {0, 0, 0};
    const int32_t three[3] = {L.edge(2, 0), 0, L.edge(2, 1)};
    replace(m, L.vertex(2, 0), GCO_VERTEX,
            create_vertex(GCO_VERTEX_FULL, org, L.solid(), 3, three));

    GCO_Block out{};
    ASSERT_EQ(copy_brep_block(&m.block, L.solid(), &out), 0);
    EXPECT_EQ(out.num_ents, 41);
    EXPECT_EQ(out.max_ents, 82);
    EXPECT_EQ(out.source_system, -1);
    auto moved = [&](int id) { return id - L.first; }; // ascending and contiguous
    ASSERT_EQ(type_of(out, 0), GCO_BREP);
    EXPECT_EQ(out.gco_data[0].he_id, 9);
    EXPECT_EQ(out.gco_data[0].tg_id, 100 + L.solid());
    GCO_Brep* solid = rec<GCO_Brep>(out, 0);
    for (int f = 0; f < 5; ++f) EXPECT_EQ(solid->faceid[f], moved(L.face(f)));
    for (int id = L.first + 1; id <= L.last(); ++id) {
        const GCO_Data& from = m.slot(id);
        const GCO_Data& to = out.gco_data[moved(id)];
        EXPECT_EQ(to.he_id, from.he_id > 0 ? from.he_id : 0) << id;
        EXPECT_EQ(to.tg_id, from.tg_id);
        EXPECT_EQ(to.header->entity_type, from.header->entity_type);
    }
    for (int f = 0; f < 5; ++f) {
        GCO_Face* face = rec<GCO_Face>(out, moved(L.face(f)));
        EXPECT_EQ(face->solid, 0);
        EXPECT_EQ(face->surfid, moved(L.plane(f)));
        EXPECT_EQ(ids_of(face->edgeptr, 2),
                  (std::vector<int32_t>{moved(L.edge(f, 0)), moved(L.edge(f, 1))}));
        GCO_Vertex* v = rec<GCO_Vertex>(out, moved(L.vertex(f, 1)));
        EXPECT_EQ(v->solid, 0);
    }
    GCO_Edge* ce = rec<GCO_Edge>(out, moved(L.edge(1, 0)));
    EXPECT_EQ(ce->curvid, moved(L.curve(1, 0)));
    EXPECT_EQ(ce->faceid[0], moved(L.face(1)));
    EXPECT_EQ(ce->faceid[1], -1); // the point is no part of the solid
    EXPECT_EQ(ce->vertid[0], moved(L.vertex(1, 0)));
    GCO_Vertex* cv = rec<GCO_Vertex>(out, moved(L.vertex(2, 0)));
    EXPECT_EQ(ids_of(cv->edgelist, cv->ncurves),
              (std::vector<int32_t>{moved(L.edge(2, 0)), moved(L.edge(2, 1))}));
    for (int i = 41; i < 82; ++i) {
        EXPECT_EQ(out.gco_data[i].he_id, 0);
        EXPECT_EQ(out.gco_data[i].tg_id, 0);
        EXPECT_EQ(out.gco_data[i].header, nullptr);
    }
    free_gco_block(&out);
}

TEST(CopyBrepBlock, AnEdgeOnAPointOrANonSolidIsRefusedAndTheOutputUntouched)
{
    Model m;
    const Lens L = add_lens_solid(m, 3, 0, 0);
    replace(m, L.curve(2, 1), GCO_POINT, point_at(1.0));
    GCO_Block out{nullptr, 7, 7, 3};
    Progress_Capture capture;
    std::string written =
        capture.written([&] { EXPECT_EQ(copy_brep_block(&m.block, L.solid(), &out), -1); });
    EXPECT_EQ(written, "Error in copy brep block - unsupported type 1\n");
    EXPECT_EQ(out.gco_data, nullptr);
    EXPECT_EQ(out.num_ents, 7);
    EXPECT_EQ(out.source_system, 3);
    EXPECT_EQ(copy_brep_block(&m.block, L.face(0), &out), -1);
    EXPECT_EQ(copy_brep_block(&m.block, 5000, &out), -1);
    EXPECT_EQ(out.num_ents, 7);
}

// A brep copy that runs out of memory anywhere fails with nothing made (the sanitizer sees a
// slot array or record left behind) and the output block untouched.
TEST(CopyBrepBlock, MemoryRunningOutFailsTheCopyAndLeavesTheOutputUntouched)
{
    Model m;
    const Lens L = add_lens_solid(m, 3, 2, 0);
    add_int_row(m.slot(L.face(1)), GCO_ATTR_ID_REFERENCE_CODE, {L.edge(1, 0)});
    m.slot(L.solid()).relations = create_relations(GCO_RELATIONS_TRIPLES, 1, 1099, 'k', 4);
    const long used = allocations_made([&] {
        GCO_Block out{};
        ASSERT_EQ(copy_brep_block(&m.block, L.solid(), &out), 0);
        free_gco_block(&out);
    });
    ASSERT_GT(used, 3 * 8);
    for (long k = 0; k < used; ++k) {
        SCOPED_TRACE(k);
        GCO_Block out{nullptr, 7, 7, 3};
        ASSERT_EQ(with_allocations(k, [&] { return copy_brep_block(&m.block, L.solid(), &out); }),
                  -1);
        EXPECT_EQ(out.gco_data, nullptr);
        EXPECT_EQ(out.num_ents, 7);
        EXPECT_EQ(out.source_system, 3);
    }
    GCO_Block out{};
    ASSERT_EQ(with_allocations(used, [&] { return copy_brep_block(&m.block, L.solid(), &out); }),
              0);
    EXPECT_EQ(out.num_ents, 1 + 3 * 8);
    EXPECT_EQ(int_row(out.gco_data[L.face(1) - L.first], GCO_ATTR_ID_REFERENCE_CODE),
              std::vector<int32_t>{L.edge(1, 0) - L.first});
    free_gco_block(&out);
}

// ---- copy_gco_block

// A destination holding three points.
struct Destination {
    Model d;
    Destination()
    {
        for (int i = 0; i < 3; ++i) add_point(d, 50.0 + i);
    }
};

TEST(CopyGcoBlock, NothingStandingAloneLeavesTheDestinationUnchanged)
{
    Model m;
    for (int i = 0; i < 4; ++i) add_point(m, i, -1);
    Destination dst;
    const int max = dst.d.block.max_ents;
    EXPECT_EQ(copy_gco_block(&m.block, &dst.d.block), 0);
    EXPECT_EQ(dst.d.block.num_ents, 3);
    EXPECT_EQ(dst.d.block.max_ents, max);
}

TEST(CopyGcoBlock, ASolidCarriesItsHiddenPartsWithIdsFromTheDestinationsEndInSourceOrder)
{
    Model m;
    for (int i = 0; i < 9; ++i) add_point(m, i, -1); // not carried
    const Lens L = add_lens_solid(m, 1, 4, -1);      // vertices 16 and 17
    ASSERT_EQ(L.vertex(0, 1), 17);
    // the face: its lens, a loop on vertex 17, and an entry without an edge
    GCO_Face* face = create_face(GCO_FACE_FULL, L.solid(), L.plane(0), 3, 4, 1);
    const int32_t nedges[3] = {2, 1, 1}, entries[4] = {L.edge(0, 0), L.edge(0, 1), -17, 0};
    std::copy(nedges, nedges + 3, face->nedges);
    std::copy(entries, entries + 4, face->edgeptr);
    replace(m, L.face(0), GCO_FACE, face);
    const int kept = add_point(m, 3.0, 0);
    m.slot(kept).relations = create_relations(GCO_RELATIONS_TRIPLES, 1, 1099, 'k', 4);

    Destination dst;
    ASSERT_EQ(copy_gco_block(&m.block, &dst.d.block), 0);
    GCO_Block& b = dst.d.block;
    auto moved = [&](int id) { return 3 + id - L.first; };
    EXPECT_EQ(b.num_ents, 3 + 9 + 1);
    EXPECT_EQ(type_of(b, moved(L.solid())), GCO_BREP);
    EXPECT_EQ(b.gco_data[moved(L.face(0))].he_id, -1); // carried with its he_id
    GCO_Face* cf = rec<GCO_Face>(b, moved(L.face(0)));
    EXPECT_EQ(cf->solid, moved(L.solid()));
    EXPECT_EQ(cf->surfid, moved(L.plane(0)));
    EXPECT_EQ(ids_of(cf->edgeptr, 4),
              (std::vector<int32_t>{moved(L.edge(0, 0)), moved(L.edge(0, 1)), -moved(17), 0}));
    GCO_Vertex* v = rec<GCO_Vertex>(b, moved(17));
    EXPECT_EQ(v->solid, moved(L.solid()));
    EXPECT_EQ(rec<GCO_Edge>(b, moved(L.edge(0, 1)))->curvid, moved(L.curve(0, 1)));
    // relations are carried as they are
    EXPECT_TRUE(relations_equal(b.gco_data[12].relations, m.slot(kept).relations));
    EXPECT_EQ(b.gco_data[12].relations->entries[0].value, 4);
}

TEST(CopyGcoBlock, ListsKeepOnlyWhatLiesInTheSourceAndIsCarried)
{
    Model m;
    const int a = add_point(m, 1.0);
    const int hidden = add_point(m, 2.0, -1);
    const int32_t ef[2] = {-1, -1}, ev[2] = {-1, -1};
    const int edge = m.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, a, 0, ef, ev));
    const double org[3] = {0, 0, 0};
    const int32_t list[3] = {edge, -3, 500};
    const int vertex = m.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org, -1, 3, list));
    const int detail = m.add(GCO_DETAIL, detail_of({a, hidden, 5000, -3}));
    const int group = m.add(GCO_GROUP, detail_of({hidden, a}, GCO_GROUP_MEMBERS));
    set_num_alloc_attribute(m.slots(), group, 8);

    Destination dst;
    ASSERT_EQ(copy_gco_block(&m.block, &dst.d.block), 0);
    GCO_Block& b = dst.d.block;
    // new ids: a 3, edge 4, vertex 5, detail 6, group 7
    GCO_Vertex* v = rec<GCO_Vertex>(b, 5);
    EXPECT_EQ(ids_of(v->edgelist, v->ncurves), (std::vector<int32_t>{4}));
    EXPECT_EQ(v->solid, -1);
    GCO_Detail* d = rec<GCO_Detail>(b, 6);
    EXPECT_EQ(ids_of(d->ents, d->num_ents), (std::vector<int32_t>{3}));
    GCO_Detail* g = rec<GCO_Detail>(b, 7);
    EXPECT_EQ(g->record_type, GCO_GROUP);
    EXPECT_EQ(ids_of(g->ents, g->num_ents), (std::vector<int32_t>{3}));
    int allocated = 0;
    get_num_alloc_attribute(b.gco_data, 7, &allocated);
    EXPECT_EQ(allocated, 1);
    // the source is left as it was
    GCO_Vertex* sv = m.record<GCO_Vertex>(vertex);
    EXPECT_EQ(ids_of(sv->edgelist, sv->ncurves), (std::vector<int32_t>{edge, -3, 500}));
    EXPECT_EQ(m.record<GCO_Detail>(detail)->num_ents, 4);
}

GCO_Dimension2* dimension_with_datum(int datum_id, int graphics_id)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    d->ndatum = 1;
    d->datum = zeroed_array<GCO_Dim2_Datum*>();
    d->datum[0] = zeroed_array<GCO_Dim2_Datum>();
    d->datum[0]->he_id = datum_id;
    GCO_Dim2_Graphics* g = quillon_test::graphics_of(DIM2_GEOM_CONIC);
    g->dim_graphics.dim_conic = graphics_id;
    quillon_test::add_graphics(d, g);
    return d;
}

int datum_of(GCO_Block& b, int id)
{
    return rec<GCO_Dimension2>(b, id)->datum[0]->he_id;
}

GCO_Sketch* sketch_listing(std::initializer_list<int32_t> dims)
{
    std::vector<int32_t> ids(dims), exps(dims.size(), -1);
    Sketch_Lists lists{};
    lists.no_of_dim2s = (int)ids.size();
    lists.dim2_ids = ids.data();
    lists.exp_ids = exps.data();
    const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    return create_sketch(GCO_SKETCH_FULL, cpln, &lists);
}

TEST(CopyGcoBlock, ReferencesBeyondTheSourceBecomeNoneOfTheirKind)
{
    Model m;
    add_point(m, 0.0); // slot 0, carried to 3
    const Lens L = add_lens_solid(m, 1, 0, 0);
    m.record<GCO_Face>(L.face(0))->edgeptr[1] = 5000;
    // a second face id past nface is no reference
    m.record<GCO_Edge>(L.edge(0, 0))->faceid[1] = 0;
    Destination dst;
    Progress_Capture capture;
    std::string written =
        capture.written([&] { ASSERT_EQ(copy_gco_block(&m.block, &dst.d.block), 0); });
    EXPECT_NE(written.find("gco id 5000 outside the block"), std::string::npos);
    GCO_Block& b = dst.d.block;
    auto moved = [&](int id) { return 3 + id; };
    GCO_Face* f = rec<GCO_Face>(b, moved(L.face(0)));
    EXPECT_EQ(ids_of(f->edgeptr, 2), (std::vector<int32_t>{moved(L.edge(0, 0)), 0}));
    // a move rewrites the record in place: the stale id past nface must stay as it is
    Destination moved_to;
    capture.written([&] { ASSERT_EQ(move_gco_block(&m.block, &moved_to.d.block), 0); });
    GCO_Edge* e = rec<GCO_Edge>(moved_to.d.block, moved(L.edge(0, 0)));
    EXPECT_EQ(e->faceid[0], moved(L.face(0)));
    EXPECT_EQ(e->faceid[1], 0);
    EXPECT_EQ(rec<GCO_Face>(moved_to.d.block, moved(L.face(0)))->edgeptr[1], 0);
}

TEST(CopyGcoBlock, DatumIdsOfDimensionsThatSketchesListAreRewrittenOnceAndOnlyThere)
{
    Model m;
    const int p = add_point(m, 1.0);
    // two sketches list dimension 4, which comes after them; one also lists the point
    m.add(GCO_SKETCH, sketch_listing({4, p}));
    m.add(GCO_SKETCH, sketch_listing({4}));
    add_point(m, 2.0, -1);
    const int listed = m.add(GCO_DIMENSION2, dimension_with_datum(p, p));
    m.add(GCO_DIMENSION2, dimension_with_datum(p, p)); // listed by none
    ASSERT_EQ(listed, 4);

    Destination dst;
    ASSERT_EQ(copy_gco_block(&m.block, &dst.d.block), 0);
    GCO_Block& b = dst.d.block;
    // new ids: p 3, sketches 4 and 5, dimensions 6 and 7
    EXPECT_EQ(datum_of(b, 6), 3);
    EXPECT_EQ(datum_of(b, 7), p); // no sketch lists it
    EXPECT_EQ(rec<GCO_Dimension2>(b, 6)->graphics[0]->dim_graphics.dim_conic, 3);
    EXPECT_EQ(rec<GCO_Dimension2>(b, 7)->graphics[0]->dim_graphics.dim_conic, 3);
    EXPECT_EQ(ids_of(rec<GCO_Sketch>(b, 4)->dim2_ids, 2), (std::vector<int32_t>{6, 3}));
    EXPECT_EQ(rec<GCO_Point>(b, 3)->x, 1.0); // a listed point is no dimension: left alone
    // the source keeps its dimensions: a second copy carries them again
    EXPECT_NE(m.slot(listed).entity, nullptr);
    ASSERT_EQ(copy_gco_block(&m.block, &dst.d.block), 0);
    EXPECT_EQ(type_of(b, 11), GCO_DIMENSION2);
    EXPECT_EQ(datum_of(b, 11), 8);
}

TEST(CopyGcoBlock, AttributeIdsFollowTheirEntitiesAndValuesOutsideTheSourceStay)
{
    Model m;
    const int a = add_point(m, 1.0);
    const int hidden = add_point(m, 2.0, -1);
    const int dim = m.add(GCO_DIMENSION2, dimension_with_datum(-1, a));
    add_int_row(m.slot(a), GCO_ATTR_ID_REFERENCE_CODE, {dim, hidden, 9999});
    add_int_row(m.slot(dim), GCO_ATTR_LINKED_DIM2_CODE, {a});
    add_int_row(m.slot(dim), GCO_ATTR_VIEW_VISIBLE_PMI_CODE, {hidden, a});

    Destination dst;
    ASSERT_EQ(copy_gco_block(&m.block, &dst.d.block), 0);
    GCO_Block& b = dst.d.block; // a 3, dim 4
    EXPECT_EQ(int_row(b.gco_data[3], GCO_ATTR_ID_REFERENCE_CODE),
              (std::vector<int32_t>{4, -1, 9999}));
    EXPECT_EQ(int_row(b.gco_data[4], GCO_ATTR_LINKED_DIM2_CODE), std::vector<int32_t>{3});
    // a copy keeps a visible-PMI value whose entity stays behind
    EXPECT_EQ(int_row(b.gco_data[4], GCO_ATTR_VIEW_VISIBLE_PMI_CODE),
              (std::vector<int32_t>{hidden, 3}));

    Destination moved;
    ASSERT_EQ(move_gco_block(&m.block, &moved.d.block), 0);
    EXPECT_EQ(int_row(moved.d.block.gco_data[4], GCO_ATTR_VIEW_VISIBLE_PMI_CODE),
              (std::vector<int32_t>{-1, 3}));
}

GCO_Psol* psol_of(int kind, void* record)
{
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, kind);
    p->prim.record = record;
    return p;
}

TEST(CopyGcoBlock, PrimitivesAndCsgSolidsRewriteWhatTheirKindHolds)
{
    Model m;
    const int curve = m.add(GCO_STRING, segment(0, 1));
    const int edge_like = add_point(m, 1.0);
    const int hidden = add_point(m, 2.0, -1);
    const Lens L = add_lens_solid(m, 1, 0, 0);
    // a volume's one id; a plane primitive holds none
    GCO_Psol* volume = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
    volume->prim.solid_id = L.solid();
    const int vol = m.add(GCO_PSOL, volume);
    const int half = m.add(GCO_PSOL, psol_of(PSOL_PLANE, plane_xy()));
    // a vase: its profile curve becomes used, its feature information's edge does not
    GCO_Feature_Info fi{};
    fi.num_edges = 1;
    fi.edge_ids = int_array({edge_like});
    const int32_t counts[1] = {1}, ids[1] = {curve};
    const Plane_Frame frame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    GCO_Cont_Def* contour = build_cont_def(1, counts, ids, 1, &frame);
    const Vec3 o{0, 0, 0}, z{0, 0, 1};
    const int vase =
        m.add(GCO_PSOL, psol_of(PSOL_VASE, create_prswp(GCO_FEATURE_FULL, &fi, contour, &o, &z,
                                                        {0, "s"}, {1, "e"}, {0, "0"}, {0, "0"})));
    free_cont_def(&contour);
    std::free(fi.edge_ids);
    // operands: a hidden entity (none left to name), the vase, an earlier result
    const Csg_Operation ops[2] = {{CSG_UNION, hidden, vase}, {CSG_SUBTRACT, -1, vol}};
    const int32_t values[2] = {0, 0}, breps[1] = {L.solid()};
    const int csol = m.add(GCO_CSOL, create_csol(GCO_CSOL_FULL, 2, ops, values, 1, breps));

    Destination dst;
    ASSERT_EQ(copy_gco_block(&m.block, &dst.d.block), 0);
    GCO_Block& b = dst.d.block;
    auto moved = [&](int id) { return 3 + (id < hidden ? id : id - 1); };
    EXPECT_EQ(rec<GCO_Psol>(b, moved(vol))->prim.solid_id, moved(L.solid()));
    GCO_Plane* plane = rec<GCO_Psol>(b, moved(half))->prim.plane;
    EXPECT_EQ(plane->c, 1.0);
    GCO_Prswp* cv = rec<GCO_Psol>(b, moved(vase))->prim.prswp;
    EXPECT_EQ(cv->contour->sols[0]->doms[0]->curve_ids[0], moved(curve));
    EXPECT_EQ(cv->feature_info->edge_ids[0], moved(edge_like));
    EXPECT_EQ(b.gco_data[moved(curve)].header->usage, 'g');
    EXPECT_EQ(b.gco_data[moved(edge_like)].header->usage, 'n');
    GCO_Csol* cs = rec<GCO_Csol>(b, moved(csol));
    EXPECT_EQ(cs->ops[0].left, 0); // not -1, which would name the first result
    EXPECT_EQ(cs->ops[0].right, moved(vase));
    EXPECT_EQ(cs->ops[1].left, -1);
    EXPECT_EQ(cs->ops[1].right, moved(vol));
    EXPECT_EQ(cs->brep_ids[0], moved(L.solid()));
}

TEST(CopyGcoBlock, AnUnsupportedCarriedTypeStopsBeforeAnythingIsWritten)
{
    Model m;
    add_point(m, 1.0);
    static int analysis_record = 0;
    const int bad = m.add(GCO_ANALYSIS, &analysis_record);
    Destination dst;
    Progress_Capture capture;
    EXPECT_EQ(capture.written([&] { EXPECT_EQ(copy_gco_block(&m.block, &dst.d.block), -1); }),
              "Error in copy block - unsupported type 43\n");
    EXPECT_EQ(dst.d.block.num_ents, 3);
    EXPECT_EQ(dst.d.block.gco_data[3].header, nullptr);
    EXPECT_EQ(capture.written([&] { EXPECT_EQ(move_gco_block(&m.block, &dst.d.block), -1); }),
              "Error in move block - unsupported type 43\n");
    EXPECT_NE(m.slot(0).entity, nullptr); // nothing handed over
    EXPECT_EQ(dst.d.block.gco_data[3].header, nullptr);
    m.slot(bad).entity = nullptr;
}

// ---- memory running out

// What every block copy carries, with parts that each allocate: a point with attributes and
// relations, a solid with its hidden parts, a detail, a group and a dimension2 that a sketch
// lists.
void fill_for_copies(Model& m)
{
    const int p = add_point(m, 1.0);
    add_int_row(m.slot(p), GCO_ATTR_ID_REFERENCE_CODE, {p});
    m.slot(p).relations = create_relations(GCO_RELATIONS_TRIPLES, 1, 1099, 'k', 4);
    const Lens L = add_lens_solid(m, 2, 7, -1);
    m.add(GCO_DETAIL, detail_of({p, L.solid()}));
    const int group = m.add(GCO_GROUP, detail_of({p}, GCO_GROUP_MEMBERS));
    set_num_alloc_attribute(m.slots(), group, 4);
    m.add(GCO_SKETCH, sketch_listing({m.block.num_ents + 1}));
    m.add(GCO_DIMENSION2, dimension_with_datum(p, p));
}

// A copy that runs out of memory anywhere fails and takes back all it made: the destination
// keeps its three points and holds nothing past them (the sanitizer sees any record left
// behind), and the source is as it was, so that the same copy succeeds with memory enough.
TEST(CopyGcoBlock, MemoryRunningOutFailsTheCopyAndLeavesNoHalfCopiedSlot)
{
    Model m;
    fill_for_copies(m);
    Destination copied;
    const long used =
        allocations_made([&] { ASSERT_EQ(copy_gco_block(&m.block, &copied.d.block), 0); });
    ASSERT_GT(used, 40);
    for (long k = 0; k < used; ++k) {
        SCOPED_TRACE(k);
        Destination dst;
        ASSERT_EQ(with_allocations(k, [&] { return copy_gco_block(&m.block, &dst.d.block); }), -1);
        const GCO_Block& b = dst.d.block;
        ASSERT_EQ(b.num_ents, 3);
        for (int id = 0; id < 3; ++id) EXPECT_EQ(rec<GCO_Point>(dst.d.block, id)->x, 50.0 + id);
        for (int id = 3; id < b.max_ents; ++id) ASSERT_TRUE(slot_empty(b.gco_data[id])) << id;
    }
    for (int id = 0; id < m.block.num_ents; ++id) ASSERT_NE(m.slot(id).entity, nullptr) << id;
    Destination dst;
    ASSERT_EQ(with_allocations(used, [&] { return copy_gco_block(&m.block, &dst.d.block); }), 0);
    EXPECT_EQ(dst.d.block.num_ents, 3 + m.block.num_ents);
    EXPECT_EQ(int_row(dst.d.block.gco_data[3], GCO_ATTR_ID_REFERENCE_CODE),
              std::vector<int32_t>{3});
}

// Slots past the destination's end may hold what no model owns: a failed copy empties them,
// never frees what it did not make.
TEST(CopyGcoBlock, AFailedCopyFreesOnlyWhatItMade)
{
    Model m;
    add_point(m, 1.0);
    add_point(m, 2.0);
    Destination dst;
    static GCO_Point stale{};
    dst.d.block.gco_data[4].entity = &stale; // not the block's: freeing it would be a fault
    ASSERT_EQ(with_allocations(1, [&] { return copy_gco_block(&m.block, &dst.d.block); }), -1);
    EXPECT_TRUE(slot_empty(dst.d.block.gco_data[3]));
    EXPECT_TRUE(slot_empty(dst.d.block.gco_data[4]));
}

// ---- move_gco_block

TEST(MoveGcoBlock, RecordsChangeHandsAndUncarriedMembersAreDroppedWithANote)
{
    Model m;
    const int a = add_point(m, 1.0);
    const int hidden = add_point(m, 2.0, -1);
    const int32_t ef[2] = {-1, -1}, ev[2] = {-1, -1};
    const int edge = m.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, a, 0, ef, ev));
    const double org[3] = {0, 0, 0};
    const int32_t list[2] = {edge, 500};
    m.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org, -1, 2, list));
    m.add(GCO_DETAIL, detail_of({hidden, a}));
    add_int_row(m.slot(a), GCO_ATTR_ID_REFERENCE_CODE, {hidden, 9999});
    GCO_Point* moved_point = m.record<GCO_Point>(a);

    Destination dst;
    Progress_Capture capture;
    std::string written;
    written = capture.written([&] { ASSERT_EQ(move_gco_block(&m.block, &dst.d.block), 0); });
    // new ids: a 3, edge 4, vertex 5, detail 6
    EXPECT_EQ(written,
              "copy_move_block_gco_block : Removed Invalid Detail Entities for Detail 6\n");
    GCO_Block& b = dst.d.block;
    EXPECT_EQ(b.num_ents, 7);
    EXPECT_EQ(rec<GCO_Point>(b, 3), moved_point); // the same record, not a copy
    EXPECT_EQ(ids_of(rec<GCO_Detail>(b, 6)->ents, rec<GCO_Detail>(b, 6)->num_ents),
              std::vector<int32_t>{3});
    GCO_Vertex* v = rec<GCO_Vertex>(b, 5);
    EXPECT_EQ(ids_of(v->edgelist, v->ncurves), (std::vector<int32_t>{4, -1}));
    EXPECT_EQ(int_row(b.gco_data[3], GCO_ATTR_ID_REFERENCE_CODE), (std::vector<int32_t>{-1, 9999}));
    for (int id : {a, edge}) {
        EXPECT_EQ(m.slot(id).header, nullptr);
        EXPECT_EQ(m.slot(id).entity, nullptr);
        EXPECT_EQ(m.slot(id).attributes, nullptr);
    }
    EXPECT_NE(m.slot(hidden).entity, nullptr); // not carried: left for the caller to free
}

// ---- copy_gco_data

TEST(CopyGcoData, RecordsByTypeWithoutRenumbering)
{
    Model m;
    const int p = add_point(m, 4.0, 6);
    m.slot(p).tg_id = 8;
    add_int_row(m.slot(p), GCO_ATTR_ID_REFERENCE_CODE, {77});
    const int group = m.add(GCO_GROUP, detail_of({40, 41, 42}, GCO_GROUP_MEMBERS));
    const int drawing = m.add(GCO_DRAWING, create_drawing(GCO_MODE_DEFAULT));
    const int lens = add_lens_solid(m, 1, 0, 0).solid();
    Model out(8);
    out.block.num_ents = 8;

    EXPECT_EQ(copy_gco_data(m.slots(), p, out.slots(), 0), 0);
    EXPECT_EQ(out.slot(0).he_id, 6);
    EXPECT_EQ(out.slot(0).tg_id, 8);
    EXPECT_TRUE(point_equal(out.record<GCO_Point>(0), m.record<GCO_Point>(p)));
    EXPECT_NE(out.record<GCO_Point>(0), m.record<GCO_Point>(p));
    EXPECT_EQ(int_row(out.slot(0), GCO_ATTR_ID_REFERENCE_CODE), std::vector<int32_t>{77});

    EXPECT_EQ(copy_gco_data(m.slots(), group, out.slots(), 1), 0);
    EXPECT_EQ(ids_of(out.record<GCO_Detail>(1)->ents, 3), (std::vector<int32_t>{40, 41, 42}));
    int allocated = 0;
    get_num_alloc_attribute(out.slots(), 1, &allocated);
    EXPECT_EQ(allocated, 3);

    Progress_Capture capture;
    for (const std::pair<int, int>& kind : {std::pair{drawing, 14}, std::pair{lens, 26}}) {
        const int id = kind.first, type = kind.second;
        const int slot = type == 14 ? 2 : 3;
        EXPECT_EQ(capture.written(
                      [&] { EXPECT_EQ(copy_gco_data(m.slots(), id, out.slots(), slot), -1); }),
                  "Error in copy gco_data entity - unsupported type " + std::to_string(type) +
                      "\n");
        ASSERT_NE(out.slot(slot).header, nullptr);
        EXPECT_EQ(out.slot(slot).header->entity_type, type);
        EXPECT_EQ(out.slot(slot).entity, nullptr);
    }
    EXPECT_EQ(copy_gco_data(nullptr, 0, out.slots(), 4), -1);
}

// A header, attribute list or record that cannot be made fails the slot copy and leaves the slot
// empty, whatever it held: nothing in it passes for a copy (the sanitizer sees anything left).
TEST(CopyGcoData, APartThatCannotBeMadeFailsTheCopyAndEmptiesTheSlot)
{
    Model m;
    const int p = add_point(m, 4.0, 6);
    add_int_row(m.slot(p), GCO_ATTR_ID_REFERENCE_CODE, {77});
    const int group = m.add(GCO_GROUP, detail_of({40, 41}, GCO_GROUP_MEMBERS));
    for (int id : {p, group}) {
        Model copied(1);
        copied.block.num_ents = 1; // freed with it
        const long used = allocations_made(
            [&] { ASSERT_EQ(copy_gco_data(m.slots(), id, copied.slots(), 0), 0); });
        ASSERT_GE(used, 3);
        for (long k = 0; k < used; ++k) {
            SCOPED_TRACE(k);
            Model out(1);
            out.block.num_ents = 1; // a copy made in spite of the budget is freed with it
            out.slot(0).he_id = 12;
            EXPECT_EQ(
                with_allocations(k, [&] { return copy_gco_data(m.slots(), id, out.slots(), 0); }),
                -1);
            EXPECT_TRUE(slot_empty(out.slot(0)));
            EXPECT_EQ(out.slot(0).he_id, -1);
        }
    }
}

TEST(GetFaceIdRange, TheFaceItsSurfaceEdgesCurvesAndVerticesOnly)
{
    Model m;
    add_point(m, 0.0);
    const Lens L = add_lens_solid(m, 2, 0, 0);
    int low = 0, high = 0;
    EXPECT_EQ(get_face_id_range(m.slots(), L.face(1), &low, &high, m.block.num_ents), 0);
    EXPECT_EQ(low, L.plane(1));
    EXPECT_EQ(high, L.vertex(1, 1));
    // an edge entry beyond the block is not followed; a vertex loop widens by its vertex
    GCO_Face* f = m.record<GCO_Face>(L.face(1));
    f->edgeptr[0] = 9000;
    f->edgeptr[1] = -1;
    EXPECT_EQ(get_face_id_range(m.slots(), L.face(1), &low, &high, m.block.num_ents), 0);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, L.face(1));
    EXPECT_EQ(get_face_id_range(m.slots(), L.plane(0), &low, &high, m.block.num_ents), -1);
    EXPECT_EQ(get_face_id_range(m.slots(), 700, &low, &high, m.block.num_ents), -1);
}

} // namespace
