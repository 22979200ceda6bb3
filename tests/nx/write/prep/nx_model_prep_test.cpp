/*
 * Builds small model blocks, runs the steps that ready a model for the NX writer and compares the
 * records, names and messages they leave. Tests of a single step call it directly; others go
 * through prepare_model_for_nx, where global settings and units_factor decide what is done, so a
 * test sets those before the call. The steps edit the block in place and may append slots, so the
 * solid tests note num_ents first and look for new records from that index. The surface tests
 * build a real B-rep shell and swap its surface, because the face's edges must survive the change.
 */
#include "nx/write/prep/nx_model_prep.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/output_prep.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/memory/store_memory.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/store/drafting_fixtures.h"

using writer_test::has;
using writer_test::Writer_Test;

namespace {

// Adds makers and readers for details and CSG solids to the base fixture, whose block, slots and
// message capture they work on.
class Prep_Test : public Writer_Test {
protected:
    int add_detail(const char* name)
    {
        const int id = add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 0, nullptr));
        if (name != nullptr) {
            EXPECT_EQ(add_tag_attribute(slots(), id, name), 0);
        }
        return id;
    }
    // Points up to (not including) the gco id, so that the next slot has it.
    void pad_to(int id)
    {
        while (block_.num_ents < id) add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    }
    // The text comes back as a heap copy, or null for a slot without a name, so it is copied into
    // the string before it is freed.
    std::string name_of(int id)
    {
        char* text = dup_tag_attribute(slots(), id);
        std::string s = text != nullptr ? text : "<none>";
        std::free(text);
        return s;
    }
    int add_csol(const std::vector<Csg_Operation>& ops)
    {
        // The operation values start at 0, so the numbers from 1 that the rewrite gives a new
        // solid stand out.
        std::vector<int32_t> values(ops.size(), 0);
        return add(GCO_CSOL, create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()), ops.data(),
                                         values.data(), 0, nullptr));
    }
    // Copies the list out, so that it can be compared whole with an expected vector, in order and
    // length.
    std::vector<Csg_Operation> ops_of(int id)
    {
        const auto* s = static_cast<const GCO_Csol*>(slot(id).entity);
        return std::vector<Csg_Operation>(s->ops, s->ops + s->num_ops);
    }
};

// A negative operand names an operation of the same solid counted from 1, so -2 is the second one;
// a positive operand is a slot id.
Csg_Operation op(int code, int left, int right)
{
    return Csg_Operation{code, left, right};
}

} // namespace

// When a name is repeated its first holder is renumbered too: the three bolts become 1, 2 and 3 on
// the base BOLT::, while a name used once stays as it is.
TEST_F(Prep_Test, DuplicatedDetailNamesAreNumbered)
{
    const int a = add_detail("BOLT"), b = add_detail("BOLT"), c = add_detail("BOLT"),
              other = add_detail("NUT");
    std::string out = messages([&] { EXPECT_EQ(make_detail_names_unique(&block_), 0); });
    EXPECT_EQ(name_of(a), "BOLT::1");
    EXPECT_EQ(name_of(b), "BOLT::2");
    EXPECT_EQ(name_of(c), "BOLT::3");
    EXPECT_EQ(name_of(other), "NUT");
    EXPECT_TRUE(has(out, "Uniqueness check : all details have names\n"));
    // The ids in the message are slot indices: the first two details went into slots 0 and 1 of an
    // empty block.
    EXPECT_TRUE(has(out, "Duplicate names for id 0 and id 1 : BOLT\nTry BOLT::\nUsing BOLT::\n"))
        << out;
    EXPECT_TRUE(has(out, "Further match found BOLT::3 : count 3\n")) << out;
}

// The usual base BOLT:: is already a detail's name, so one more colon is added before numbering.
// The detail that holds it keeps its name and takes no number, though it lies between the two
// duplicates.
TEST_F(Prep_Test, ADetailNamedLikeTheBaseLengthensIt)
{
    const int a = add_detail("BOLT"), taken = add_detail("BOLT::"), b = add_detail("BOLT");
    EXPECT_EQ(make_detail_names_unique(&block_), 0);
    EXPECT_EQ(name_of(a), "BOLT:::1");
    EXPECT_EQ(name_of(b), "BOLT:::2");
    EXPECT_EQ(name_of(taken), "BOLT::");
}

TEST_F(Prep_Test, UnnamedDetailsGetAPrefixAndTheirId)
{
    // The number in a made name is the slot id and not a running count, so gaps are left on
    // purpose: 12, then 40 and 41.
    pad_to(12);
    const int d12 = add_detail(nullptr);
    pad_to(40);
    const int d40 = add_detail(nullptr), d41 = add_detail(nullptr);
    // Distinct values per slot, so that an identifier lost or swapped during the naming would show
    // in the loop at the end.
    for (int id = 0; id < block_.num_ents; ++id) slot(id).tg_id = 100 + id;
    std::string out = messages([&] { EXPECT_EQ(make_detail_names_unique(&block_), 0); });
    EXPECT_EQ(name_of(d12), "Inst::12");
    EXPECT_EQ(name_of(d40), "Inst::40");
    EXPECT_EQ(name_of(d41), "Inst::41");
    EXPECT_TRUE(has(out, "Uniqueness check : not all details have names\n"));
    // Every slot's identifiers are as they were.
    for (int id = 0; id < block_.num_ents; ++id) {
        EXPECT_EQ(slot(id).he_id, id);
        EXPECT_EQ(slot(id).tg_id, 100 + id);
    }
}

// Inst::7 begins with the usual prefix Inst::, so the prefix grows to Inst::: and the unnamed
// detail in slot 0 becomes Inst:::0.
TEST_F(Prep_Test, ANamedDetailAfterTheFirstThatBeginsWithThePrefixLengthensIt)
{
    const int unnamed = add_detail(nullptr);
    add_detail("Inst::7");
    EXPECT_EQ(make_detail_names_unique(&block_), 0);
    EXPECT_EQ(name_of(unnamed), "Inst:::0");
}

TEST_F(Prep_Test, PrefixCheckRefusesAtItsLimit)
{
    const int first = add_detail("A");
    add_detail("XY");
    add_detail("XY:");
    // The candidate is lengthened in place. XY begins both later names and XY: begins one of them,
    // so the first free prefix is XY::, four characters long.
    char candidate[16] = "XY";
    EXPECT_EQ(detail_name_prefix_is_free(&block_, first, candidate, 10), 0);
    EXPECT_STREQ(candidate, "XY::");
    // The same search needs four characters, which a limit of 3 does not allow, so it is refused
    // with -1.
    char short_one[16] = "XY";
    EXPECT_EQ(detail_name_prefix_is_free(&block_, first, short_one, 3), -1);
}

// The union moves into a new solid, a detail holds that solid and a ditto places the detail. The
// old solid is left with one operation, a transform of the ditto.
TEST_F(Prep_Test, TransformOfAUnionBecomesTransformOfADitto)
{
    catia4_driver_settings.smart = 1;
    // Slots without a record are enough here, as the solids refer to them by id only.
    const int a = add(GCO_POINT, nullptr), b = add(GCO_POINT, nullptr), t = add(GCO_POINT, nullptr);
    const int s = add_csol({op(CSG_UNION, a, b), op(CSG_TRANSFORM, -1, t)});
    const int before = block_.num_ents;
    EXPECT_EQ(csg_transforms_to_dittos(&block_), 0);
    ASSERT_EQ(block_.num_ents, before + 3);
    // The order of the new slots is fixed: solid, detail, ditto. The other transform tests find
    // the ditto at the old count plus 2 in the same way.
    const int n = before, detail = before + 1, ditto = before + 2;
    EXPECT_EQ(ops_of(s), std::vector<Csg_Operation>({op(CSG_TRANSFORM, ditto, t)}));
    EXPECT_EQ(ops_of(n), std::vector<Csg_Operation>({op(CSG_UNION, a, b)}));
    // The value of an operation in the new solid is its number, counted from 1.
    EXPECT_EQ(static_cast<GCO_Csol*>(slot(n).entity)->op_values[0], 1);
    const auto* d = static_cast<const GCO_Detail*>(slot(detail).entity);
    ASSERT_EQ(d->num_ents, 1);
    EXPECT_EQ(d->ents[0], n);
    const auto* dt = static_cast<const GCO_Ditto*>(slot(ditto).entity);
    EXPECT_EQ(dt->detail_id, detail);
    EXPECT_DOUBLE_EQ(dt->scale, 1.0);
    for (int id : {n, detail, ditto}) {
        EXPECT_EQ(slot(id).he_id, 0);
        EXPECT_EQ(slot(id).header->usage, 'g');
        EXPECT_EQ(slot(id).header->realm, 'm');
    }
    EXPECT_EQ(slot(n).header->layer_number, 1);
    EXPECT_EQ(slot(ditto).header->layer_number, 0);
}

// The transform takes operation 2, which uses operation 1, so both move to the new solid and -1
// stays right there. The rest close up: 3 becomes 1, 4 becomes 2 and 5 becomes 3, so the last
// union's operands -4 and -3 turn into -2 and -1.
TEST_F(Prep_Test, TransformOfASubtreeRenumbersBothSolids)
{
    const int a = add(GCO_POINT, nullptr), b = add(GCO_POINT, nullptr), c = add(GCO_POINT, nullptr),
              d = add(GCO_POINT, nullptr), e = add(GCO_POINT, nullptr), t = add(GCO_POINT, nullptr);
    const int s = add_csol({op(CSG_UNION, a, b), op(CSG_SUBTRACT, -1, c), op(CSG_INTERSECT, d, e),
                            op(CSG_TRANSFORM, -2, t), op(CSG_UNION, -4, -3)});
    const int before = block_.num_ents;
    EXPECT_EQ(csg_transforms_to_dittos(&block_), 0);
    const int n = before, ditto = before + 2;
    EXPECT_EQ(ops_of(n),
              std::vector<Csg_Operation>({op(CSG_UNION, a, b), op(CSG_SUBTRACT, -1, c)}));
    const auto* nv = static_cast<GCO_Csol*>(slot(n).entity)->op_values;
    EXPECT_EQ(nv[0], 1);
    EXPECT_EQ(nv[1], 2);
    EXPECT_EQ(ops_of(s),
              std::vector<Csg_Operation>(
                  {op(CSG_INTERSECT, d, e), op(CSG_TRANSFORM, ditto, t), op(CSG_UNION, -2, -1)}));
}

TEST_F(Prep_Test, TransformOfAGcoIdAndOperandsThatCannotMove)
{
    pad_to(1); // operand 0 is none: gco ids from 1
    const int a = add(GCO_POINT, nullptr), c = add(GCO_POINT, nullptr), t = add(GCO_POINT, nullptr);
    // The operand is an entity and not an operation, so the new solid gets a single CSG_NULL
    // operation that holds it.
    const int s = add_csol({op(CSG_TRANSFORM, a, t)});
    // The union feeds the transform and the subtraction: it cannot move, so this one stays.
    const int shared =
        add_csol({op(CSG_UNION, a, c), op(CSG_TRANSFORM, -1, t), op(CSG_SUBTRACT, -1, -2)});
    // No transform entity: nothing to do.
    const int untouched = add_csol({op(CSG_TRANSFORM, a, 0)});
    const int before = block_.num_ents;
    EXPECT_EQ(csg_transforms_to_dittos(&block_), 0);
    // Three solids hold a transform but only one is rewritten, hence three new slots and not six
    // or nine.
    ASSERT_EQ(block_.num_ents, before + 3);
    EXPECT_EQ(ops_of(before), std::vector<Csg_Operation>({op(CSG_NULL, a, 0)}));
    EXPECT_EQ(ops_of(s), std::vector<Csg_Operation>({op(CSG_TRANSFORM, before + 2, t)}));
    EXPECT_EQ(ops_of(shared).size(), 3u);
    EXPECT_EQ(ops_of(untouched), std::vector<Csg_Operation>({op(CSG_TRANSFORM, a, 0)}));
}

// Runs the whole preparation twice on one block. The solid is the same both times and only the
// settings differ, so they alone decide whether the three new slots appear.
TEST_F(Prep_Test, WithoutSmartNoSolidIsRewritten)
{
    pad_to(1);
    const int a = add(GCO_POINT, nullptr), t = add(GCO_POINT, nullptr);
    const int s = add_csol({op(CSG_TRANSFORM, a, t)});
    const int before = block_.num_ents;
    EXPECT_EQ(prepare_model_for_nx(&block_), 0);
    EXPECT_EQ(block_.num_ents, before);
    EXPECT_EQ(ops_of(s), std::vector<Csg_Operation>({op(CSG_TRANSFORM, a, t)}));
    catia4_driver_settings.smart = 1;
    nx_write_settings.convert_untils = 0;
    EXPECT_EQ(prepare_model_for_nx(&block_), 0);
    EXPECT_EQ(block_.num_ents, before + 3);
}

// Conics are told apart by their type letter: 'a' answers to the arc mask and 'e' to the conic
// mask. An entity has to pass by kind and by layer.
TEST_F(Prep_Test, MaskTestByKindAndLayer)
{
    GCO_Conic* arc = create_conic(0);
    arc->type = 'a';
    GCO_Conic* ellipse = create_conic(0);
    ellipse->type = 'e';
    const int arc_id = add(GCO_CONIC, arc, 3), ellipse_id = add(GCO_CONIC, ellipse, 3),
              ditto = add(GCO_DITTO, nullptr, 3), point = add(GCO_POINT, nullptr, 4);
    // No mask file: everything passes.
    for (int id : {arc_id, ellipse_id, ditto, point}) EXPECT_NE(entity_passes_masks(&slot(id)), 0);
    // Until this entry is set the masks are ignored, which is why the loop above passes
    // everything.
    entity_mask[MASK_FILE_READ] = 1;
    entity_mask[MASK_ARC] = 0;
    entity_mask[MASK_CONIC] = 1;
    entity_mask[MASK_POINT] = 1;
    layer_mask[3] = 1;
    layer_mask[4] = 0;
    EXPECT_EQ(entity_passes_masks(&slot(arc_id)), 0);
    EXPECT_NE(entity_passes_masks(&slot(ellipse_id)), 0);
    // No mask is set here for dittos, and the ditto passes on its layer alone.
    EXPECT_NE(entity_passes_masks(&slot(ditto)), 0);
    EXPECT_EQ(entity_passes_masks(&slot(point)), 0); // its layer is off
}

// Covers both places that carry a text size, the sub-texts of a dimension and a text entity, with
// height and width multiplied by the same factor.
TEST_F(Prep_Test, TextSizesScale)
{
    GCO_Dimension2* d = create_dimension2(0);
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(quillon_test::add_block(d, 0, 0, 0), {65});
    s->params.height = 2.5;
    s->params.width = 1.5;
    add(GCO_DIMENSION2, d);
    GCO_Text* t = create_text(0);
    t->params.height = 3.0;
    t->params.width = 2.0;
    add(GCO_TEXT, t);
    EXPECT_EQ(scale_dimension_text(&block_, 2.0), 0);
    EXPECT_DOUBLE_EQ(s->params.height, 5.0);
    EXPECT_DOUBLE_EQ(s->params.width, 3.0);
    EXPECT_DOUBLE_EQ(t->params.height, 6.0);
    EXPECT_DOUBLE_EQ(t->params.width, 4.0);
}

TEST_F(Prep_Test, MetresAreScaledToMillimetresWithTheirCheckPointsOnce)
{
    // Set before the preparation, so that the scaling is tried with surface checking on.
    surf_check = 1;
    const int p = add(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    const double org[3] = {0, 0, 0}, uvec[3] = {1, 0, 0}, vvec[3] = {0, 1, 0};
    const int face =
        add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, uvec, vvec));
    const double check[3] = {0.5, 0.25, 1.0};
    ASSERT_EQ(add_named_double_array_attribute(slots(), face, GCO_ATTR_FACET_POINT_CODE,
                                               "FACET_POINT", 3, check),
              0);
    // With 1000 millimetres to the unit the coordinates are multiplied by 1000 and the factor goes
    // to 1, so the data and its unit still agree.
    units_factor = 1000.0;
    const std::string out = messages([&] { EXPECT_EQ(prepare_model_for_nx(&block_), 0); });
    EXPECT_EQ(out, "INFO : Scaling ZID data to millimetres\n");
    EXPECT_DOUBLE_EQ(units_factor, 1.0);
    const auto* point = static_cast<const GCO_Point*>(slot(p).entity);
    EXPECT_DOUBLE_EQ(point->x, 1000.0);
    int row = -1;
    ASSERT_EQ(find_attribute(slots(), face, GCO_ATTR_FACET_POINT_CODE, &row), 0);
    double values[3];
    // Goes in as the room in the array, one entry for each coordinate of the check point.
    int n = 3;
    ASSERT_EQ(get_double_attribute_values(slots(), face, row, &n, values), 0);
    // 0.5 * 1000 = 500; scaling the check point a second time would give 500000.
    EXPECT_DOUBLE_EQ(values[0], 500.0);
    EXPECT_DOUBLE_EQ(values[2], 1000.0);
}

TEST_F(Prep_Test, InchAndMillimetreModelsAreNotScaled)
{
    const int p = add(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    // The same point goes through both rounds, so a scaling in the first would still show in the
    // second.
    for (double units : {25.4, 1.0}) {
        units_factor = units;
        EXPECT_EQ(messages([&] { prepare_model_for_nx(&block_); }), "");
        EXPECT_DOUBLE_EQ(units_factor, units);
        EXPECT_DOUBLE_EQ(static_cast<const GCO_Point*>(slot(p).entity)->x, 1.0);
    }
}

TEST_F(Prep_Test, GdtRelationsBecomeFaceDatums)
{
    const int f1 = add(GCO_FACE, nullptr), f2 = add(GCO_FACE, nullptr);
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = DIM2_GDT;
    const int id = add(GCO_DIMENSION2, d);
    // After the count come triples of code, 'k' and value. Only the two REL_APPLIES_TO entries
    // become datums, in list order, yet the whole list is removed, the REL_NEXT_FRAME entry with
    // it.
    slot(id).relations = create_relations(1700, 3, REL_APPLIES_TO, 'k', f1, REL_NEXT_FRAME, 'k', 0,
                                          REL_APPLIES_TO, 'k', f2);
    EXPECT_EQ(convert_gdt_relations_to_datums(slots(), block_.num_ents, id), 0);
    EXPECT_EQ(slot(id).relations, nullptr);
    ASSERT_EQ(d->ndatum, 2);
    EXPECT_EQ(d->datum[0]->he_id, f1);
    EXPECT_EQ(d->datum[0]->type, DATUM_FACE);
    EXPECT_EQ(d->datum[0]->picture, 0);
    EXPECT_EQ(d->datum[0]->dim_point, 0);
    EXPECT_EQ(d->datum[1]->he_id, f2);
    // A second conversion does nothing.
    EXPECT_EQ(convert_gdt_relations_to_datums(slots(), block_.num_ents, id), 0);
    EXPECT_EQ(d->ndatum, 2);
}

// For linear and radial annotations the relations only fill up what is lacking: two datums are
// left as they are, and a single one is joined by a face it does not name yet.
TEST_F(Prep_Test, GdtFallbackKeepsDatumsThatAreThere)
{
    const int f1 = add(GCO_FACE, nullptr), f2 = add(GCO_FACE, nullptr);
    const auto with_datums = [&](int kind, std::vector<int> datums) {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = kind;
        // The array has room for just the datums listed, so the conversion has to make more room
        // before it can add one.
        d->datum = static_cast<GCO_Dim2_Datum**>(std::calloc(datums.size(), sizeof(void*)));
        for (int he : datums) {
            d->datum[d->ndatum] =
                static_cast<GCO_Dim2_Datum*>(std::calloc(1, sizeof(GCO_Dim2_Datum)));
            d->datum[d->ndatum++]->he_id = he;
        }
        const int id = add(GCO_DIMENSION2, d);
        slot(id).relations =
            create_relations(1700, 2, REL_APPLIES_TO, 'k', f1, REL_APPLIES_TO, 'k', f2);
        return d;
    };
    // Linear with two datums keeps them; only its relations go.
    GCO_Dimension2* linear = with_datums(DIM2_LINEAR, {f2, f2});
    // The annotation was added last, so its id is the last index; the lambda returns the record
    // and not the id.
    EXPECT_EQ(convert_gdt_relations_to_datums(slots(), block_.num_ents, block_.num_ents - 1), 0);
    EXPECT_EQ(linear->ndatum, 2);
    EXPECT_EQ(slot(block_.num_ents - 1).relations, nullptr);
    // A face already a datum is not added twice.
    GCO_Dimension2* radial = with_datums(DIM2_RADIAL, {f2});
    EXPECT_EQ(convert_gdt_relations_to_datums(slots(), block_.num_ents, block_.num_ents - 1), 0);
    // The relations name f1 and f2, and f2 is there already, so only f1 is added, behind it.
    ASSERT_EQ(radial->ndatum, 2);
    EXPECT_EQ(radial->datum[1]->he_id, f1);
}

TEST_F(Prep_Test, APlanarFourPointSurfaceBecomesAPlane)
{
    // A square face on a plane whose surface slot then takes a 2x2 net over the same square.
    for (double z : {0.0, 1.0}) {
        brep_fixtures::Brep_Model model;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                      {brep_fixtures::plane_face(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0},
                                                 UvBox{0, 0, 10, 10})},
                      &model),
                  0);
        const int face = model.face_ids[0];
        GCO_Data& surface = model.slots()[model.rec<GCO_Face>(face)->surfid];
        auto* plane = static_cast<GCO_Plane*>(surface.entity);
        free_plane(&plane);
        // Only the last corner takes the height z: at 0 the four points are flat and the surface
        // becomes a plane, at 1 the net is bent and stays a psurface.
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, z, 1};
        const double U[4] = {0, 0, 1, 1}, V[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
        surface.entity = create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, poles, 0.0, U, V, origin,
                                         0, 0, 0, 0, 0, 0, 0);
        // The slot's header has to name the new kind of record, since readers choose their cast by
        // it.
        surface.header->entity_type = GCO_PSURFACE;
        nx_write_settings.plane_create = 1;
        EXPECT_EQ(prepare_model_for_nx(&model.block), 0);
        EXPECT_EQ(surface.header->entity_type, z == 0.0 ? GCO_PLANE : GCO_PSURFACE) << z;
        // Looked up after the call, because the conversion may put a new face record in the slot.
        const GCO_Face* f = model.rec<GCO_Face>(face);
        EXPECT_EQ(f->nedges[0], 4);
        for (int i = 0; i < 4; ++i) EXPECT_NE(f->edgecurve[i], nullptr);
    }
}

TEST_F(Prep_Test, ADegeneratePlanarSurfaceLosesItsEdgesWithoutGeometry)
{
    brep_fixtures::Brep_Model model;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::plane_face(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0},
                                             UvBox{0, 0, 10, 10})},
                  &model),
              0);
    const int face_id = model.face_ids[0];
    GCO_Face* face = model.rec<GCO_Face>(face_id);
    GCO_Data& surface = model.slots()[face->surfid];
    auto* plane = static_cast<GCO_Plane*>(surface.entity);
    free_plane(&plane);
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    const double U[4] = {0, 0, 1, 1}, V[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
    auto* ps = create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, poles, 0.0, U, V, origin, 0, 0, 0, 0,
                               0, 0, 0);
    ps->degenerate_code = 2; // a degenerate side in u, as the reader marks it
    surface.entity = ps;
    surface.header->entity_type = GCO_PSURFACE;
    // An entry without geometry after the first edge of the loop.
    const int n = face->nedges[0];
    ASSERT_EQ(n, 4);
    // The three loop arrays run in parallel, one entry per edge, so they grow together by one.
    face->edgeptr = static_cast<int32_t*>(std::realloc(face->edgeptr, (n + 1) * sizeof(int32_t)));
    face->direction =
        static_cast<int32_t*>(std::realloc(face->direction, (n + 1) * sizeof(int32_t)));
    face->edgecurve =
        static_cast<GCO_Pcurve**>(std::realloc(face->edgecurve, (n + 1) * sizeof(GCO_Pcurve*)));
    // Runs from the end down, so that an entry is moved before its place is overwritten: 3 goes to
    // 4, 2 to 3 and 1 to 2, which frees index 1.
    for (int i = n; i > 1; --i) {
        face->edgeptr[i] = face->edgeptr[i - 1];
        face->direction[i] = face->direction[i - 1];
        face->edgecurve[i] = face->edgecurve[i - 1];
    }
    // An edge id of 0 with no edge curve makes an entry without geometry; the direction is filled
    // in like the others.
    face->edgeptr[1] = 0;
    face->direction[1] = 1;
    face->edgecurve[1] = nullptr;
    face->nedges[0] = n + 1;
    // The four real edges in loop order, with the new entry at index 1 left out; this is what must
    // remain.
    const std::vector<int> edges = {face->edgeptr[0], face->edgeptr[2], face->edgeptr[3],
                                    face->edgeptr[4]};
    EXPECT_EQ(convert_planar_psurfaces(&model.block), 0);
    // The earlier pointer may be out of date after the conversion, so the face is fetched again.
    face = model.rec<GCO_Face>(face_id);
    EXPECT_EQ(surface.header->entity_type, GCO_PLANE);
    ASSERT_EQ(face->nedges[0], 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(face->edgeptr[i], edges[i]) << i;
}

// Even with no solids in the block the report is written and the call succeeds, with the write
// status still 0.
TEST_F(Prep_Test, SimplificationReportsAndAnEmptyModelNeedsNoParasolidWork)
{
    nx_write_settings.simplify = 1;
    int count = 0;
    const std::string out = messages([&] { EXPECT_EQ(prepare_solids_for_nx(&block_, &count), 0); });
    EXPECT_TRUE(has(out, "INFO : Following simplification:-\n")) << out;
    EXPECT_EQ(run_status.write_status, 0);
}

// The return value is not looked at; the failure shows in the two messages and in a write status
// of 1. Names and identifiers must come out as they went in.
TEST_F(Prep_Test, NamesThatCannotBeSetLeaveTheModelAsItWas)
{
    const int a = add_detail("BOLT"), b = add_detail("BOLT"), unnamed = add_detail(nullptr);
    // Differs from he_id in all slots but 0, so that identifiers put back in the wrong field would
    // be noticed.
    for (int id = 0; id < block_.num_ents; ++id) slot(id).tg_id = 7 * id;
    gco_fail_allocations_after(0);
    std::string out;
    out = messages([&] { make_detail_names_unique(&block_); });
    // Lifted before name_of is used, because reading a name makes a heap copy of it.
    gco_fail_allocations_after(-1);
    EXPECT_TRUE(has(out, "Error : Failure to add tag name to detail " + std::to_string(unnamed)))
        << out;
    EXPECT_TRUE(has(out, "Error in attempt to make instance name unique\n")) << out;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(name_of(a), "BOLT");
    EXPECT_EQ(name_of(b), "BOLT");
    for (int id = 0; id < block_.num_ents; ++id) {
        EXPECT_EQ(slot(id).he_id, id);
        EXPECT_EQ(slot(id).tg_id, 7 * id);
    }
}
