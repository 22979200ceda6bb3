// The CSG road of the reader: the primitive reader's dispatch, the history
// walk into a CSG solid or into details and dittos, the splicing of nested
// CSG solids and the CSG solid reader over a workspace.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/solids/csg/csg_primitive_reader.h"
#include "catia4/read/solids/csg/csg_solid_reader.h"
#include "catia4/read/solids/csg/csg_walk.h"
#include "catia4/read/solids/solid_phases.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "runtime/messages.h"
#include "tests/support/catia4/catia4_primitive_test_support.h"

namespace {

// These are type numbers in the model's elements. The reader logs and dispatches on kind numbers
// of its own: a cuboid is 3 here but kind 9 to set_csg_kind_reader_v4, a chamfer is 30 here and
// kind 28, a limit trim 48 and kind 44. Mixing the two numberings selects the wrong reader.
constexpr int CUBOID_STYPE = 3, SPLIT_PLANE_STYPE = 99, CHAMFER_STYPE = 30, SKIN_STYPE = 106,
              LIMIT_TRIM_STYPE = 48, POLYHEDRAL_STYPE = 100, CLOSE_STYPE = 18;

// The doubles start at byte 24, and 13 of them take 104 bytes, so the record is filled exactly to
// byte 128. They are encoded for the flavour given, which has to be that of the builder the record
// goes into.
Bytes cuboid_fields(Catia4Flavour f)
{
    return doubles_at(128, {{24, {0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 6, 1.5}}}, f);
}

// Returns the CATIA id, from which catia4_entry_of later makes the operand entry of a solid. The
// null argument is the place of an explicit placement, which
// PlacementsAreFourColumnsOfTheModelsNumbers fills in.
uint32_t add_cuboid(Catia4Builder& b, const std::string& ident = "", int colour = 0)
{
    return catia4_add_primitive(b, CUBOID_STYPE, cuboid_fields(b.flavour), moved(0, 0, 0), {},
                                nullptr, ident, colour);
}

// Encodes an operation code as a history item. Histories are written operator first: {op(1),
// op(3), op(1), 1, 2, 3, 4} is union(subtract(union(1, 2), 3), 4), so the innermost operator, the
// last one written, becomes step 1. A positive item is an operand counted from 1, -m is the result
// of step m, and 0 is no operand.
int op(int code)
{
    return catia4_history_operator(code);
}

// Slot 0 of the block holds no entity, so a gco id of 0 means "nothing made", and a block with
// num_ents 1 is empty. Many tests read several models in one body; these free the block and reset
// the reader at the end of each turn so that slot numbers start from 1 again.
class Catia4CsgTest : public Catia4PrimitiveTest {
protected:
    void SetUp() override
    {
        Catia4PrimitiveTest::SetUp();
        capture_all();
        // The walk raises this global on a warning, and several tests compare it with 1, so a
        // value left by an earlier test would spoil them.
        read_warning_status = 0;
    }
    void TearDown() override
    {
        // Tests change these globals freely and may leave early on a failed ASSERT, so they are
        // put back here and not at the end of each body. Kind readers set with
        // set_csg_kind_reader_v4 are not among them; a test that replaces one has to restore it
        // itself.
        catia4_driver_settings.smart = 0;
        csg_entity = 0;
        catia4_solid_settings.mprops = 0;
        csg_primitive_services_v4 = default_csg_primitive_services_v4();
        csg_history_map_services_v4 = default_csg_history_map_services_v4();
        Catia4PrimitiveTest::TearDown();
    }

    // A solid of the history whose operands are the primitives (CATIA ids).
    uint32_t solid_of(Catia4Builder& b, const std::vector<int>& items,
                      const std::vector<uint32_t>& primitives, const std::string& ident = "")
    {
        // Item k of the history names the k-th primitive of the list, counted from 1, whatever its
        // CATIA id: with items {1, 2} and primitives {split, box}, item 2 is the box.
        Catia4HistorySolid s;
        s.items = items;
        for (uint32_t p : primitives) s.operand_entries.push_back(catia4_entry_of(b, p));
        s.ident = ident;
        return catia4_add_history_solid(b, s);
    }

    // Reads one solid of model 1 by its CATIA id. New slots go in at block.num_ents, which the
    // reader advances, so in a fresh block the CSG solid is slot 1 and its first primitive slot 2.
    // The result is 0 or -1, and 0 does not prove that a solid was made: see
    // HistoriesThatMakeNoSolid.
    int walk(uint32_t solid)
    {
        return read_csg_history(1, static_cast<int>(solid), 0, 0, entity_mask, gco_ids.data(),
                                &block, &block.num_ents);
    }

    // Null for a slot of another type, so a test can ask whether a CSG solid was made without
    // first checking the slot.
    const GCO_Csol* csol_at(int id) const
    {
        return type_at(id) == GCO_CSOL ? static_cast<const GCO_Csol*>(block.gco_data[id].entity)
                                       : nullptr;
    }

    // Copies the operations out, so a comparison prints whole lists on failure. A slot without a
    // CSG solid gives an empty list, which then fails the comparison instead of following a null
    // pointer.
    std::vector<Csg_Operation> ops_of(int id) const
    {
        const GCO_Csol* c = csol_at(id);
        return c ? std::vector<Csg_Operation>(c->ops, c->ops + c->num_ops)
                 : std::vector<Csg_Operation>{};
    }

    std::string tag_of(int id) const
    {
        char tag[300];
        return get_tag_attribute(block.gco_data, id, tag, sizeof tag) == 0 ? tag : "<none>";
    }

    bool has_attributes(int id) const { return block.gco_data[id].attributes != nullptr; }
};

// Each search starts one character past the previous match, so overlapping matches would count
// too. The line must not be empty, since an empty text is found at every position.
size_t count_of(const std::string& log, const std::string& line)
{
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
}

} // namespace

// ---------------------------------------------------------------- dispatch

TEST_F(Catia4CsgTest, PrimitiveKindsReadRefusedOrUnsupported)
{
    // In status and kind, -99 means "not compared": those rows check the log alone, because what
    // the reader returns for a record of zeros is not the point of the row.
    struct Case {
        const char* name;
        int stype;
        bool smart, polyhedral;
        int status, kind;
        const char* line;   // a line the log must hold ("" none)
        const char* absent; // a line it must not hold
    };
    // The rows pair settings with a log line to show which way the dispatch went. A chamfer, for
    // one, is refused with status -1 without smart solids but reaches its feature reader with
    // them, and then fails with 1 for lack of values.
    const Case cases[] = {
        {"chamfer without smart solids", CHAMFER_STYPE, false, false, -1, 28,
         "ERROR  : Unsupported primitive type 28 chamfer\n", "<FEAT> : chamfer\n"},
        // With smart solids the feature kinds go to their readers: a chamfer without values
        // makes nothing (status 1), and none is called unsupported.
        {"chamfer with smart solids", CHAMFER_STYPE, true, false, 1, 28, "<FEAT> : chamfer\n",
         "Unsupported primitive type"},
        {"skin without its skin", SKIN_STYPE, true, false, -1, 3,
         "ERROR  : Unsupported primitive type 3 skin\n", "INFO : catia csol"},
        {"limit trim without smart solids", LIMIT_TRIM_STYPE, false, false, -1, 44,
         "ERROR  : Unsupported primitive type 44 limit trim\n", "<FEAT> : limit trim\n"},
        {"polyhedral refused", POLYHEDRAL_STYPE, true, false, V4_UNSUPPORTED_PRIMITIVE, -99,
         "ERROR  : reading primitive - unsupported type ", "<FEAT> : prim type"},
        {"polyhedral read as an isolate", POLYHEDRAL_STYPE, false, true, -99, 0,
         "<FEAT> : isolate\n", "reading primitive - unsupported type"},
        {"volume without its volume", 16, false, false, -99, 48,
         "Error: reading volume data - solid 9999\n", "INFO : catia csol"},
        {"draft", 28, true, false, -99, 27, "<FEAT> : prim type 27", "Unsupported primitive type"},
        {"shell", 32, true, false, -99, 29, "<FEAT> : prim type 29", "Unsupported primitive type"},
        {"thickness", 40, true, false, -99, 33, "<FEAT> : prim type 33",
         "Unsupported primitive type"},
        {"transform", 44, true, false, -99, 35, "<FEAT> : prim type 35",
         "Unsupported primitive type"},
        {"macro", 20, false, false, -99, 100, "<FEAT> : prim type 100",
         "Unsupported primitive type"},
        {"parallelepiped", CUBOID_STYPE, false, false, 0, 9,
         "INFO : catia csol id 9999 - gco id 1 - parallelepiped primitive processed\n", "ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        // The cuboid row must succeed and so gets real fields. The other kinds get 96 zero bytes,
        // enough to reach the dispatch, which is what their rows look at.
        const uint32_t p = c.stype == CUBOID_STYPE
                               ? add_cuboid(b)
                               : catia4_add_primitive(b, c.stype, Bytes(96, 0), moved(0, 0, 0));
        load(b);
        catia4_read_environment.allow_polyhedral = c.polyhedral;
        debug_level = PRIMITIVE_FEATURE_DEBUG;
        // Throws away what loading wrote, so the search for an absent line sees the messages of
        // the step alone.
        take_log();
        // The solid id 9999 belongs to no element of the model; it is there to be recognised in
        // the messages, as in "catia csol id 9999 - gco id 1".
        const Csg_Step_Result r = step(9999, p, c.smart);
        const std::string log = take_log();
        if (c.status != -99) {
            EXPECT_EQ(r.status, c.status) << log;
        }
        if (c.kind != -99) {
            EXPECT_EQ(r.kind, c.kind);
        }
        // An empty line would be found at position 0 and pass, which is how "" comes to mean no
        // requirement. The absent text needs the test for emptiness below for the same reason:
        // searching for "" would always fail it.
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        if (*c.absent) {
            EXPECT_EQ(log.find(c.absent), std::string::npos) << log;
        }
        if (c.status == V4_UNSUPPORTED_PRIMITIVE) {
            EXPECT_NE(log.find(" - solid id 9999\n"), std::string::npos) << log;
        }
        // Without this the next case would go on in the same block, and the parallelepiped row,
        // which expects gco id 1 in its message, would get a higher slot.
        free_gco_block(&block);
        block = GCO_Block{};
        reset_catia4_reader_v4();
    }
}

TEST_F(Catia4CsgTest, PrimitiveWithoutItsParametersIsReported)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // The element is put together by hand with sub-record 14 alone, since catia4_add_primitive
    // takes a placement and would add more than this test wants.
    const uint32_t p = catia4_add_element(b, catia4_typed_entry(232, CUBOID_STYPE),
                                          {{14, cuboid_fields(b.flavour)}});
    load(b);
    const Csg_Step_Result r = step(9999, p);
    EXPECT_NE(r.status, 0);
    // A damaged primitive must stay distinguishable from a kind the reader does not support, so it
    // is not enough that the status is non-zero.
    EXPECT_NE(r.status, V4_UNSUPPORTED_PRIMITIVE);
    EXPECT_NE(take_log().find(" reading primitive characteristics 9999- solid id "),
              std::string::npos);
}

TEST_F(Catia4CsgTest, PrimitiveGetsItsIdentifierAndColour)
{
    Catia4Builder b = catia4_builder(CATIA4_MAINFRAME);
    const uint32_t named = add_cuboid(b, "BOX1", 5);
    const uint32_t plain = add_cuboid(b);
    load(b);
    const Csg_Step_Result a = step(9, named), c = step(9, plain);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(tag_of(a.gco_id), "BOX1");
    EXPECT_EQ(tag_of(c.gco_id), "<none>");    // no identifier: no TAG
    int first = 0, colour = -1, expected = 5; // the colour index as the element gives it
    // Converts in place: expected goes in as the colour index 5 and comes out as the RGB value
    // that the attribute holds. Comparing the attribute with 5 itself would be wrong.
    colour_index_to_rgb_v4(1, &expected);
    ASSERT_EQ(get_colour_attribute(block.gco_data, a.gco_id, &first, &colour), 0);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(colour, expected);
    // The primitive added with colour 0 gets a colour attribute as well, unlike the TAG, which is
    // left out when there is no identifier.
    EXPECT_EQ(get_colour_attribute(block.gco_data, c.gco_id, &first, &colour), 0);
}

namespace {

// Succeeds without making a slot. Status 0 together with gco_id 0 is the pair the caller has to
// understand as "read, but no entity".
void until_reader(Csg_Primitive_Call_V4& c)
{
    c.status = 0;
    c.gco_id = 0;
}

} // namespace

// Both primitives carry an identifier and a colour on purpose: the reader has something to attach
// and must see that there is no entity to attach it to.
TEST_F(Catia4CsgTest, UntilAndLimitTrimMakeNoEntity)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t trim = catia4_add_primitive(b, LIMIT_TRIM_STYPE, Bytes(96, 0), moved(0, 0, 0),
                                               {}, nullptr, "TRIM", 3);
    const uint32_t until =
        catia4_add_primitive(b, 36, Bytes(96, 0), moved(0, 0, 0), {}, nullptr, "UNTIL", 3);
    load(b);
    Csg_Step_Result r = step(9, trim, true);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.gco_id, 0);
    // The setter returns the reader it replaces. It is put back directly after the step, before
    // any check, because TearDown does not restore kind readers and later tests would run with the
    // stub.
    const Csg_Kind_Reader_V4 previous = set_csg_kind_reader_v4(31, until_reader);
    const Csg_Step_Result u = step(9, until, true);
    set_csg_kind_reader_v4(31, previous);
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.kind, 31);
    EXPECT_EQ(u.gco_id, 0);
    EXPECT_EQ(block.num_ents, 1); // nothing made, so nothing tagged or coloured
    // If gco id 0 were taken for a real slot, the tag and colour would land on slot 0, which is
    // why its attributes are looked at.
    EXPECT_FALSE(has_attributes(0));
    EXPECT_NE(take_log().find("limit trim primitive processed\n"), std::string::npos);
}

TEST_F(Catia4CsgTest, PlacementsAreFourColumnsOfTheModelsNumbers)
{
    // The two flavours encode numbers differently, so equal output for both shows that the
    // placement went through the conversion and was not copied raw.
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        Catia4Builder b = catia4_builder(f);
        const std::vector<double> placement = moved(1, 2, 3);
        // The transform is written column by column: numbers 0, 3, 6 and 9 of the list are 2, 0, 0
        // and 10, which is the first row printed under trasfc. The explicit placement moves by (1,
        // 2, 3), so its inverse under traspa has -1, -2 and -3 in the last column.
        const uint32_t p =
            catia4_add_primitive(b, CUBOID_STYPE, cuboid_fields(f),
                                 {2, 0, 0, 0, 2, 0, 0, 0, 2, 10, 11, 12}, {}, &placement);
        load(b);
        debug_level = PRIMITIVE_FEATURE_DEBUG;
        take_log();
        // The result is not looked at, because both matrices reach the test through the debug log
        // alone.
        step(9, p);
        const std::string log = take_log();
        // Row j holds numbers j, j+3, j+6, j+9; traspa is the inverse of the placement.
        EXPECT_NE(log.find("<FEAT> : trasfc \n"
                           "<FEAT> :     2.000000     0.000000     0.000000    10.000000 \n"
                           "<FEAT> :     0.000000     2.000000     0.000000    11.000000 \n"
                           "<FEAT> :     0.000000     0.000000     2.000000    12.000000 \n"
                           "<FEAT> : traspa \n"
                           "<FEAT> :     1.000000     0.000000     0.000000    -1.000000 \n"
                           "<FEAT> :     0.000000     1.000000     0.000000    -2.000000 \n"
                           "<FEAT> :     0.000000     0.000000     1.000000    -3.000000 \n"),
                  std::string::npos)
            << log;
        free_gco_block(&block);
        block = GCO_Block{};
        reset_catia4_reader_v4();
    }
}

namespace {

int skin_element_read = 0, skin_colour_read = -1;

// A skin "read" into a slot that no placement can move.
int unmovable_skin(int, int skin, int, int colour, int, int, int*, GCO_Block* block, int* next,
                   double*)
{
    // Keeps the arguments for the test, which has no other view of what the dispatch passes to the
    // skin service.
    skin_element_read = skin;
    skin_colour_read = colour;
    if (!primitive_room_v4(block, next, 1)) return -1;
    // The slot gets a header that says B-rep but no entity behind it, so there is nothing for the
    // placement step to transform. The function still returns 0: the failure has to come from the
    // placing, not from the reading.
    block->gco_data[*next].header =
        create_entity_header(GCO_HEADER_FULL, GCO_BREP, 0, 'm', 'y', 'y', 'n');
    ++*next;
    return 0;
}

} // namespace

// The service reports success, so a non-zero status can come only from the step after it. The test
// guards against a skin being kept at the wrong place when its transform fails.
TEST_F(Catia4CsgTest, SkinThatCannotBePlacedFailsItsPrimitive)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t face = catia4_add_element(b, catia4_typed_entry(6), {{2, Bytes(16, 0)}});
    const uint32_t skin = catia4_add_primitive(b, SKIN_STYPE, Bytes(96, 0), moved(0, 0, 0),
                                               {catia4_entry_of(b, face)}, nullptr, "", 8);
    load(b);
    csg_primitive_services_v4.skin = unmovable_skin;
    const Csg_Step_Result r = step(9, skin, true);
    // The service is handed the face that the primitive designates, not the primitive's own
    // element, while the colour passed along is the primitive's.
    EXPECT_EQ(skin_element_read, static_cast<int>(face));
    EXPECT_EQ(skin_colour_read, 8);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(take_log().find("ERROR  : Error reading primitive type 3 skin\n"), std::string::npos);
}

namespace {

int imported_brep = 0;

// Makes a close psol whose pclos names no body yet and raises import_request. That flag is what
// makes the primitive reader call the import service next, with this psol already in its slot.
void close_asking_for_import(int, int solid, int, const Transform4x3&, const Transform4x3&, int*,
                             GCO_Block* block, int* next, int* import_request, int* ier)
{
    GCO_Psol* psol = psol_holding_v4(PSOL_CLOSE, create_pclos(GCO_MODE_EMPTY));
    *ier = new_psol_slot_v4(block, next, psol, 0, solid) < 0 ? -1 : 0;
    *import_request = 1;
}

void import_of_a_volume(int, int solid, int, const Transform4x3&, const Transform4x3&, int placed,
                        int*, GCO_Block* block, int* next, int* result_id, int* ier)
{
    *ier = placed == 1 ? 0 : -1; // the close's import is placed
    // Two slots are needed, one for the B-rep and one for the psol naming it, and both are asked
    // for before the first is written.
    if (!primitive_room_v4(block, next, 2)) return;
    imported_brep = (*next)++;
    block->gco_data[imported_brep].header =
        create_entity_header(GCO_HEADER_FULL, GCO_BREP, 0, 'm', 'y', 'y', 'g');
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
    // The new psol holds the B-rep's id here. The primitive reader has to carry this id over to
    // the close's pclos before it drops the psol, or the imported body would be left with nothing
    // naming it.
    psol->prim.solid_id = imported_brep;
    *result_id = new_psol_slot_v4(block, next, psol, 0, solid);
}

} // namespace

// The import comes back with a psol of its own, but a primitive may hold just one, so the close
// takes over the B-rep and the second psol is removed.
TEST_F(Catia4CsgTest, CloseAskingForAnImportKeepsOnlyItsOwnPsol)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t close = catia4_add_primitive(b, CLOSE_STYPE, Bytes(96, 0), moved(0, 0, 0));
    load(b);
    csg_primitive_services_v4.close = close_asking_for_import;
    csg_primitive_services_v4.import = import_of_a_volume;
    const Csg_Step_Result r = step(9, close);
    ASSERT_EQ(r.status, 0) << take_log();
    // Slots: 1 the close psol, 2 the imported B-rep; the import's psol (3) went.
    EXPECT_EQ(block.num_ents, 3);
    EXPECT_EQ(r.gco_id, 1);
    const GCO_Psol* psol = psol_at(1);
    ASSERT_NE(psol, nullptr);
    ASSERT_EQ(psol->prim_type, PSOL_CLOSE);
    // ref_id was empty after the close service ran, so the value found here must have been filled
    // in from the import's psol.
    EXPECT_EQ(psol->prim.pclos->ref_id, imported_brep);
    // The count alone would not show the removal, since a slot past num_ents could still hold a
    // header that is later taken for an entity.
    EXPECT_EQ(block.gco_data[3].header, nullptr);
}

// ---------------------------------------------------------------- the walk

TEST_F(Catia4CsgTest, SinglePrimitiveIsOneOperationInTheSlotReservedBeforeIt)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t box = add_cuboid(b);
    const uint32_t solid = solid_of(b, {1}, {box});
    load(b);
    ASSERT_EQ(walk(solid), 0) << take_log();
    // A lone primitive is written as operation 0 with the primitive on the left and 0, no operand,
    // on the right. The solid has slot 1 because its slot is reserved before the primitive is read
    // into slot 2.
    ASSERT_EQ(ops_of(1), (std::vector<Csg_Operation>{{0, 2, 0}}));
    EXPECT_EQ(csol_at(1)->op_values[0], 0);
    // Usage 'g' marks what another entity is built from, 'n' what stands by itself. The primitive
    // would otherwise count as a body beside its solid.
    EXPECT_EQ(block.gco_data[1].header->usage, 'n');
    EXPECT_EQ(block.gco_data[2].header->usage, 'g');
    EXPECT_EQ(block.gco_data[1].he_id, static_cast<int>(solid));
    // The map leads from the CATIA id to the slot; he_id, checked above, leads back.
    EXPECT_EQ(gco_ids[solid], 1);
    EXPECT_NE(take_log().find("csg solid catia id " + std::to_string(solid)), std::string::npos);
}

TEST_F(Catia4CsgTest, SplitNegativeOnASplitPlaneBecomesSplitPositive)
{
    // The operands keep their order: the split plane is slot 2 and the box slot 3. The operation
    // code alone changes, from negative to positive.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes plane = doubles_at(104, {{8, {0, 1, 0, 0, 0, 1, 0, 0, 0}}});
    const uint32_t split = catia4_add_primitive(b, SPLIT_PLANE_STYPE, plane, moved(0, 0, 0));
    const uint32_t box = add_cuboid(b);
    const uint32_t solid = solid_of(b, {op(CSG_SPLIT_NEGATIVE), 1, 2}, {split, box});
    load(b);
    ASSERT_EQ(walk(solid), 0) << take_log();
    EXPECT_EQ(ops_of(1), (std::vector<Csg_Operation>{{CSG_SPLIT_POSITIVE, 2, 3}}));
}

TEST_F(Catia4CsgTest, AssociativeFormsNeedSmartSolids)
{
    // Each pair is an associative code and the plain code it turns into. 101 to 106 lose 100, but
    // 108 and 109 become 4 and 5, so the mapping cannot be replaced by a subtraction.
    const int codes[][2] = {{101, 1}, {102, 2}, {103, 3}, {104, 4},
                            {105, 5}, {106, 6}, {108, 4}, {109, 5}};
    for (const auto& code : codes)
        for (int smart : {0, 1}) {
            SCOPED_TRACE(std::to_string(code[0]) + (smart ? " smart" : ""));
            Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
            const uint32_t box1 = add_cuboid(b), box2 = add_cuboid(b);
            const uint32_t solid = solid_of(b, {op(code[0]), 1, 2}, {box1, box2});
            load(b);
            catia4_driver_settings.smart = smart;
            // A turn without smart solids leaves read_status at 1, so it is cleared for each turn
            // to make the check below mean something.
            run_status.read_status = 0;
            take_log();
            const int result = walk(solid);
            const std::string log = take_log();
            if (smart) {
                EXPECT_EQ(result, 0) << log;
                EXPECT_EQ(ops_of(1), (std::vector<Csg_Operation>{{code[1], 2, 3}}));
            } else {
                EXPECT_EQ(result, -1);
                // The one unsupported step writes its line twice, and the test holds the reader to
                // that number.
                EXPECT_EQ(count_of(log, "ERROR  : Unsupported csg operation form " +
                                            std::to_string(code[0]) + " Unknown\n"),
                          2u)
                    << log;
                // The slot reserved for the solid and those of the two boxes are given back, so
                // the block is as empty as before the walk.
                EXPECT_EQ(block.num_ents, 1);
                EXPECT_EQ(gco_ids[solid], -1);
                EXPECT_EQ(run_status.read_status, 1);
            }
            free_gco_block(&block);
            block = GCO_Block{};
            reset_catia4_reader_v4();
        }
}

TEST_F(Catia4CsgTest, LimitTrimFoldsIntoTheUnionOnItsResult)
{
    // The history reads as operator 21 on the result of operator 32 and operand 3, so 32 is the
    // limit trim of step 1 and 21 the union of step 2.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t a = add_cuboid(b), t = add_cuboid(b), c = add_cuboid(b);
    // Step 1: limit trim (a, t); step 2: union limit trim (-1, c).
    const uint32_t solid = solid_of(b, {op(21), op(32), 1, 2, 3}, {a, t, c});
    load(b);
    catia4_driver_settings.smart = 1;
    debug_level = PRIMITIVE_FEATURE_DEBUG;
    ASSERT_EQ(walk(solid), 0);
    const std::string log = take_log();
    // Slot 1 is the solid, 2 is a and 3 is c. Step 1 stays as an emptied row, which leaves the
    // step numbers as they were, and step 2 names a directly in place of -1. A reference left to
    // step 1 would point at an operation without operands.
    EXPECT_EQ(ops_of(1), (std::vector<Csg_Operation>{{0, 0, 0}, {CSG_UNION, 2, 3}})) << log;
    EXPECT_EQ(block.num_ents, 4); // t is never read
    EXPECT_NE(log.find("<FEAT> : Warning Unable to process union limit trim converting to union\n"),
              std::string::npos);
    EXPECT_NE(
        log.find("<FEAT> : Warning solid " + std::to_string(solid) + " is not a smart solid\n"),
        std::string::npos);
    // The lost trim counts as a warning, so the walk still returns 0 and the solid is kept.
    EXPECT_EQ(read_warning_status, 1);
}

namespace {

// A primitive reader that makes a slot for an element of the model and
// records it in the map, as the readers of designated elements do.
int mapped_element = 0;
// Stands in for the cuboid reader. It leaves two traces, a slot and a map entry, so that the test
// can see whether both are undone when a later primitive fails.
void mapping_reader(Csg_Primitive_Call_V4& c)
{
    c.gco_id = new_primitive_slot_v4(c.block, c.next, GCO_POINT, 0, 'n', nullptr, mapped_element);
    set_gco_id(c.gco_ids, mapped_element, c.gco_id);
    c.status = 0;
}

} // namespace

// The box is read first and succeeds; the chamfer, unsupported without smart solids, then fails
// the whole solid. What the box left behind must go with it, or the map would point at a slot that
// is no longer in use.
TEST_F(Catia4CsgTest, RejectedSolidLeavesNoSlotAndNoMapEntry)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t box = add_cuboid(b);
    const uint32_t chamfer = catia4_add_primitive(b, CHAMFER_STYPE, Bytes(96, 0), moved(0, 0, 0));
    const uint32_t solid = solid_of(b, {op(CSG_UNION), 1, 2}, {box, chamfer});
    load(b);
    // Must be set before the walk, because the stub reads it when the box is dispatched.
    mapped_element = static_cast<int>(box);
    const Csg_Kind_Reader_V4 previous = set_csg_kind_reader_v4(9, mapping_reader);
    const int result = walk(solid);
    set_csg_kind_reader_v4(9, previous);
    const std::string log = take_log();
    EXPECT_EQ(result, -1);
    EXPECT_NE(log.find("ERROR  : CSG solid primitive not read\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Error: for catia id " + std::to_string(solid) + " type 17\n"),
              std::string::npos);
    EXPECT_EQ(block.num_ents, 1);
    // The slot is emptied and not just cut off by the lower count, so the next entity put there
    // finds nothing old.
    EXPECT_EQ(block.gco_data[2].header, nullptr);
    // Without this the box would look as if it had already been read, to whoever consults the map
    // afterwards.
    EXPECT_EQ(gco_ids[box], -1);
    EXPECT_EQ(run_status.read_status, 1);
}

// These histories fail at different points, in the table, in the references or once the primitives
// are read, yet all must end the same way: a logged error, an empty block and no map entry.
TEST_F(Catia4CsgTest, HistoriesThatMakeNoSolid)
{
    struct Case {
        const char* name;
        std::vector<int> items;
        int result;
        const char* line;
    };
    // Operand 2 is the chamfer, which cannot be read here. The lone split is the one row that
    // returns 0, though it too makes no solid and logs the error. Each history has one usable step
    // at most, so -5 and -1 both break the rule that a reference names an earlier step.
    const Case cases[] = {
        // One step whose primitive fails: (0, 0, 0) once read.
        {"lone failed primitive", {op(CSG_UNION), 2, 0}, -1, "ERROR  : in csg solid read"},
        {"lone split without operand 2", {op(8), 1, 0}, 0, "ERROR  : in csg solid read"},
        {"table that cannot be read", {op(1), op(1), 1}, -1, "ERROR  : in csg solid read"},
        {"reference to a later step", {op(CSG_UNION), 1, -5}, -1, "refers to step 5"},
        {"reference to itself", {op(CSG_UNION), 1, -1}, -1, "refers to step 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t box = add_cuboid(b);
        const uint32_t chamfer =
            catia4_add_primitive(b, CHAMFER_STYPE, Bytes(96, 0), moved(0, 0, 0));
        const uint32_t solid = solid_of(b, c.items, {box, chamfer});
        load(b);
        take_log();
        EXPECT_EQ(walk(solid), c.result);
        const std::string log = take_log();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        // The closing error line names the solid in every row, including the one whose walk
        // returns 0.
        EXPECT_NE(log.find("Error: for catia id " + std::to_string(solid) + " type 17\n"),
                  std::string::npos);
        EXPECT_EQ(block.num_ents, 1);
        EXPECT_EQ(gco_ids[solid], -1);
        free_gco_block(&block);
        block = GCO_Block{};
        reset_catia4_reader_v4();
    }
}

TEST_F(Catia4CsgTest, SolidWithoutHistoryByTheIsolEntry)
{
    // The values of the mask entry choose between two readers: with 0 the solid without history is
    // passed over, with 1 both solids are read, and with 2 the isolated reader runs but the solid
    // with a history makes no CSG solid.
    for (int isol : {0, 1, 2}) {
        SCOPED_TRACE(isol);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t box = add_cuboid(b);
        Catia4HistorySolid s;
        const uint32_t bare = catia4_add_history_solid(b, s);
        const uint32_t with_history = solid_of(b, {1}, {box});
        load(b);
        entity_mask[MASK_ISOL] = isol;
        run_status.read_status = 0;
        // Empties the log before the walk, because any text in it afterwards is taken as a sign
        // that the isolated reader ran.
        take_log();
        EXPECT_EQ(walk(bare), 0);
        // The isolated solid reader ran when it made a slot or said something.
        const bool isolated = block.num_ents > 1 || !take_log().empty();
        EXPECT_EQ(isolated, isol != 0);
        // The isolated reader may have used slots, so the place of the next solid is taken from
        // the count and not assumed to be 1.
        const int first = block.num_ents;
        EXPECT_EQ(walk(with_history), 0);
        EXPECT_EQ(csol_at(first) != nullptr, isol != 2);
        free_gco_block(&block);
        block = GCO_Block{};
        reset_catia4_reader_v4();
        // The mask is not part of what the calls above reset, so it is set back by hand.
        entity_mask[MASK_ISOL] = 1;
    }
}

// One record is written per solid, also for a solid that is rejected, so an audit has the same
// number of lines as solids walked.
TEST_F(Catia4CsgTest, AuditRecordOfEachSolid)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t box = add_cuboid(b);
    const uint32_t chamfer = catia4_add_primitive(b, CHAMFER_STYPE, Bytes(96, 0), moved(0, 0, 0));
    const uint32_t good = solid_of(b, {1}, {box});
    // Step 1 an associative union (unsupported), step 2 a union with a chamfer (not read).
    const uint32_t bad = solid_of(b, {op(CSG_UNION), op(106), 1, 2, 2}, {box, chamfer});
    load(b);
    FILE* audit = std::tmpfile();
    feature_audit_file = audit;
    walk(good);
    walk(bad);
    // Cleared before the file is read and closed, so that no later walk writes to a closed stream.
    feature_audit_file = nullptr;
    // A stream opened for update needs a reposition between writing and reading; this does that
    // and goes back to the first record at once.
    std::rewind(audit);
    char line[512];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof line, audit)) lines.push_back(line);
    std::fclose(audit);
    ASSERT_EQ(lines.size(), 2u);
    // Every record ends in '#', a field of 255 blanks and a newline. With the leading fields this
    // fits the 512 bytes of line, so one fgets takes one record.
    const std::string blanks(255, ' ');
    for (size_t k = 0; k < 2; ++k) {
        const std::string& l = lines[k];
        const uint32_t solid = k == 0 ? good : bad;
        const std::string head = "#BODY_RECORD ," + std::to_string(solid) + ",";
        ASSERT_EQ(l.compare(0, head.size(), head), 0) << l;
        // The search starts at 1 to pass over the '#' that opens the record and find the one that
        // closes the counts.
        const size_t mark = l.find('#', 1);
        ASSERT_NE(mark, std::string::npos);
        EXPECT_EQ(l.substr(mark + 1), blanks + "\n");
        // Whole seconds, then n, read, failed, unsupported and 0.
        const std::string counts =
            l.substr(l.find(',', head.size()) + 1, mark - l.find(',', head.size()) - 1);
        // The numbers count steps, not primitives. The bad solid has 2 steps, of which 0 were
        // read, 1 failed on the chamfer and 1 was unsupported, although its box could be read. The
        // elapsed seconds before them vary from run to run and are cut off.
        EXPECT_EQ(counts, k == 0 ? "1,1,0,0,0" : "2,0,1,1,0") << l;
    }
}

// ---------------------------------------------------------------- nesting

namespace {

// A block of `count` slots whose slot id holds a CSG solid of the operations.
void put_csol(GCO_Block* block, int id, const std::vector<Csg_Operation>& ops)
{
    // Operation k gets the value 100 + k, so after a splice the values show which operation of
    // which list ended up where. The slot must be empty, since what it held is not released.
    std::vector<int32_t> values(ops.size());
    for (size_t k = 0; k < ops.size(); ++k) values[k] = static_cast<int32_t>(k + 100);
    GCO_Data& s = block->gco_data[id];
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_CSOL, 0, 'm', 'y', 'y', 'n');
    s.entity = create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()), ops.data(), values.data(),
                           0, nullptr);
}

} // namespace

TEST_F(Catia4CsgTest, NestedSolidSplicedInFrontOfTheStepThatUsesIt)
{
    ASSERT_EQ(expand_gco_block(&block, 40), 0);
    // Ids up to 29 now count as in use. Operands such as 10 or 22 are thus valid slots without an
    // entity, and the splicing leaves them alone as plain operands.
    block.num_ents = 30;
    put_csol(&block, 1, {{1, 10, 11}, {1, -1, 12}, {3, -2, 2}, {1, -3, 13}, {2, -4, -3}});
    put_csol(&block, 2, {{1, 20, 21}, {3, -1, 22}});
    // A value that flatten_nested_csols does not return, so a status it forgot to set would show.
    int status = -9;
    flatten_nested_csols(1, &block, &status);
    EXPECT_EQ(status, 0);
    // Step 3 of solid 1 names solid 2, whose two steps go in before it as steps 3 and 4. The inner
    // -1 becomes -3, as two steps now precede it. The using step becomes step 5 and names -4, the
    // last inner step, in place of 2. References to steps 1 and 2 stay, while -3 and -4 become -5
    // and -6.
    EXPECT_EQ(ops_of(1), (std::vector<Csg_Operation>{{1, 10, 11},
                                                     {1, -1, 12},
                                                     {1, 20, 21},
                                                     {3, -3, 22},
                                                     {3, -2, -4},
                                                     {1, -5, 13},
                                                     {2, -6, -5}}));
    const int32_t* v = csol_at(1)->op_values;
    // The values move with their operations: 100 and 101 of the outer list, then 100 and 101 of
    // the inner one, then the remaining 102 to 104.
    EXPECT_EQ(std::vector<int32_t>(v, v + 7),
              (std::vector<int32_t>{100, 101, 100, 101, 102, 103, 104}));
    // The inner solid keeps its slot but is marked as a part, so it does not show up as a body of
    // its own.
    EXPECT_EQ(block.gco_data[2].header->usage, 'g');
}

TEST_F(Catia4CsgTest, NestedPrimitiveSolidsAndCyclesFlatten)
{
    ASSERT_EQ(expand_gco_block(&block, 40), 0);
    block.num_ents = 30;
    // Solid 3 is one primitive (20); solid 4 names solid 5, which names solid 4.
    put_csol(&block, 1, {{1, 3, 4}});
    // Operation 0 with one operand adds no step when spliced; the reference to solid 3 is simply
    // replaced by 20.
    put_csol(&block, 3, {{0, 20, 0}});
    put_csol(&block, 4, {{1, 5, 21}});
    put_csol(&block, 5, {{1, 4, 22}});
    put_csol(&block, 6, {{1, 6, 23}}); // names itself
    int status = -9;
    flatten_nested_csols(1, &block, &status);
    EXPECT_EQ(status, 0);
    const std::vector<Csg_Operation> ops = ops_of(1);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().left, 20); // the primitive solid gave its primitive
    // The exact list is left open and just bounded: what matters is that solids 4 and 5, which
    // name each other, do not expand without end.
    EXPECT_LT(ops.size(), 10u);     // the cycle was spliced once
    flatten_nested_csols(6, &block, &status);
    // A solid that names itself cannot be resolved, so its list stays untouched.
    EXPECT_EQ(ops_of(6), (std::vector<Csg_Operation>{{1, 6, 23}}));
}

// ---------------------------------------------------------------- tree form

TEST_F(Catia4CsgTest, TreeFormLaysTheHistoryOutAsDetailsAndDittos)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t p1 = add_cuboid(b), p2 = add_cuboid(b), p3 = add_cuboid(b), p4 = add_cuboid(b);
    // Steps: 1 union (p1, p2); 2 subtract (-1, p3); 3 union (-2, p4).
    const uint32_t solid = solid_of(b, {op(1), op(3), op(1), 1, 2, 3, 4}, {p1, p2, p3, p4}, "PART");
    load(b);
    FILE* audit = std::tmpfile();
    feature_audit_file = audit;
    ASSERT_EQ(read_csg_history_tree(1, static_cast<int>(solid), 0, 0, entity_mask, gco_ids.data(),
                                    &block, &block.num_ents),
              0);
    feature_audit_file = nullptr;
    EXPECT_EQ(std::ftell(audit), 0); // no audit record
    std::fclose(audit);
    // Operands come before the step that uses them: p1 takes slots 1 and 2, p2 3 and 4, step 1 5
    // and 6, p3 7 and 8, step 2 9 and 10, p4 11 and 12, step 3 13 and 14. With slot 0 that makes
    // 15.
    ASSERT_EQ(block.num_ents, 15)
        << take_log(); // 4 primitives and 3 steps, a detail and a ditto each
    const int details[] = {1, 3, 5, 7, 9, 11, 13};
    for (int d : details) {
        EXPECT_EQ(type_at(d), GCO_DETAIL) << d;
        EXPECT_EQ(type_at(d + 1), GCO_DITTO) << d;
        // A ditto follows directly after the detail it places, so the pair is found from the
        // detail's slot alone.
        EXPECT_EQ(static_cast<const GCO_Ditto*>(block.gco_data[d + 1].entity)->detail_id, d);
    }
    // A tag is the name of the primitive or operation followed by its local solid number from the
    // history map, here 0. The last step takes the identifier of the solid in place of the
    // operation's name.
    EXPECT_EQ(tag_of(1), "cuboid 0");
    EXPECT_EQ(tag_of(5), "Union 0");
    EXPECT_EQ(tag_of(9), "Subtract 0");
    EXPECT_EQ(tag_of(13), "PART 0");
    EXPECT_EQ(block.gco_data[1].he_id, static_cast<int>(p1));
    // For a step there is no element to point back to, so he_id holds the operation code instead
    // of a CATIA id.
    EXPECT_EQ(block.gco_data[9].he_id, CSG_SUBTRACT);
    const GCO_Detail* last = static_cast<const GCO_Detail*>(block.gco_data[13].entity);
    ASSERT_EQ(last->num_ents, 2);
    EXPECT_EQ(last->ents[0], 10); // the ditto of step 2
    EXPECT_EQ(last->ents[1], 12); // the ditto of p4
    // Step 2's ditto is used inside the detail of step 3 and so is a part; the ditto of the last
    // step is the visible result.
    EXPECT_EQ(block.gco_data[10].header->usage, 'g');
    EXPECT_EQ(block.gco_data[14].header->usage, 'n');
    EXPECT_EQ(gco_ids[solid], -1); // no CSG solid, no map entry
}

TEST_F(Catia4CsgTest, TreeFormOfHistoriesThatCannotBeLaidOut)
{
    struct Case {
        const char* name;
        std::vector<int> items;
        const char* line;
        int slots; // slots in use after
    };
    // The tree form returns 0 in both rows, so failure shows in the log and the slot count. The
    // second row ends with 5 slots: slot 0, a detail and ditto for the box, and a detail and ditto
    // for the step.
    const Case cases[] = {
        {"table that cannot be read", {op(1), op(1), 1}, "ERROR  : in csg solid read", 1},
        // The step keeps its primitive; the reference names nothing.
        {"reference to a later step", {op(CSG_UNION), 1, -5}, "refers to step 5", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t box = add_cuboid(b);
        const uint32_t solid = solid_of(b, c.items, {box});
        load(b);
        take_log();
        debug_level = PRIMITIVE_FEATURE_DEBUG;
        EXPECT_EQ(read_csg_history_tree(1, static_cast<int>(solid), 0, 0, entity_mask,
                                        gco_ids.data(), &block, &block.num_ents),
                  0);
        debug_level = 0;
        EXPECT_NE(take_log().find(c.line), std::string::npos);
        EXPECT_EQ(block.num_ents, c.slots);
        free_gco_block(&block);
        block = GCO_Block{};
        reset_catia4_reader_v4();
    }
}

// ---------------------------------------------------------------- the reader

class Catia4CsgReaderTest : public Catia4CsgTest {
protected:
    // Runs the reader over a whole model, where walk() reads a single solid. The default model 1
    // is the one load() fills; another number stands for a model that is not there.
    int read(int model = 1)
    {
        return read_csg_gco(model, 1000, 0, entity_mask, gco_ids.data(), &block, &block.num_ents);
    }
};

TEST_F(Catia4CsgReaderTest, MasksAndOptionsChooseTheSolids)
{
    // The field entity goes into csg_entity, where 0 means no restriction and 5, which is not the
    // solid here, keeps it from being read.
    struct Case {
        const char* name;
        int csg_mask, smart, entity, solid_mask, layer_on;
        bool read;
    };
    // Smart solids outweigh a Csg mask that is off, but a layer that is off still hides the solid.
    // The Solid mask has no say in this reader.
    const Case cases[] = {
        {"defaults", 1, 0, 0, 1, 1, true},
        {"Csg off", 0, 0, 0, 1, 1, false},
        {"Csg off, smart on", 0, 1, 0, 1, 1, true},
        {"Solid off changes nothing", 1, 0, 0, 0, 1, true},
        {"layer off", 1, 0, 0, 1, 0, false},
        {"single entity", 1, 0, 5, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t box = add_cuboid(b);
        Catia4HistorySolid s;
        s.items = {1};
        s.operand_entries = {catia4_entry_of(b, box)};
        s.layer = 12;
        catia4_add_history_solid(b, s);
        load(b);
        entity_mask[MASK_CSG] = c.csg_mask;
        entity_mask[MASK_SOLID] = c.solid_mask;
        layer_mask[12] = c.layer_on;
        catia4_driver_settings.smart = c.smart;
        csg_entity = c.entity;
        // An arbitrary non-default level, there to show that the reader leaves it as it found it,
        // as it must the Solid mask.
        catia4_driver_settings.drafting_level = 2;
        // Choosing no solid is not an error, so the result is 0 in every row.
        EXPECT_EQ(read(), 0);
        EXPECT_EQ(csol_at(1) != nullptr, c.read);
        if (c.read) {
            EXPECT_EQ(block.gco_data[1].header->layer_number, 12);
        }
        EXPECT_EQ(entity_mask[MASK_SOLID], c.solid_mask);
        EXPECT_EQ(catia4_driver_settings.drafting_level, 2);
        // The flag must be down again when the reader returns, also in the rows where nothing was
        // read.
        EXPECT_EQ(reader_state_v4.reading_csg_primitives, 0);
        reset_catia4_driver_settings();
        csg_entity = 0;
        free_gco_block(&block);
        block = GCO_Block{};
        reset_catia4_reader_v4();
    }
}

TEST_F(Catia4CsgReaderTest, SolidGetsMassPropertiesTagAndColour)
{
    for (bool with_props : {true, false}) {
        SCOPED_TRACE(with_props);
        Catia4Builder b = catia4_builder(CATIA4_MAINFRAME);
        const uint32_t box = add_cuboid(b);
        Catia4HistorySolid s;
        s.items = {1};
        s.operand_entries = {catia4_entry_of(b, box)};
        s.ident = "BRACKET";
        s.colour = 3;
        // The eleven numbers are stored out of order: the attribute keeps the first, then the
        // last, which the log calls the surface area, then numbers two to four. {10, 1, 2, 3, ...,
        // 60} thus becomes {10, 60, 1, 2, 3}.
        if (with_props)
            s.subs = {{13, catia4_mass_properties({10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 60}, b.flavour)}};
        const uint32_t solid = catia4_add_history_solid(b, s);
        load(b);
        // Mass properties are read on request; TearDown switches them off again.
        catia4_solid_settings.mprops = 1;
        take_log();
        ASSERT_EQ(read(), 0);
        const std::string log = take_log();
        EXPECT_EQ(tag_of(1), "BRACKET");
        int first = 0, colour = -1, expected = 3;
        colour_index_to_rgb_v4(1, &expected);
        ASSERT_EQ(get_colour_attribute(block.gco_data, 1, &first, &colour), 0);
        EXPECT_EQ(colour, expected);
        double props[5] = {};
        // n goes in as the number of values wanted and is passed by address, so it is set anew for
        // each turn of the loop.
        int row = -1, n = 5;
        const bool has = find_attribute(block.gco_data, 1, GCO_ATTR_MPROPS_CODE, &row) == 0 &&
                         get_double_attribute_values(block.gco_data, 1, row, &n, props) == 0;
        // A solid without the record gets no attribute at all, not one of zeros, and the missing
        // values are reported as a warning.
        EXPECT_EQ(has, with_props);
        if (with_props) {
            EXPECT_EQ(std::vector<double>(props, props + 5),
                      (std::vector<double>{10, 60, 1, 2, 3}));
            EXPECT_NE(
                log.find("Mass props for solid BRACKET catia id " + std::to_string(solid) + "\n"),
                std::string::npos);
            EXPECT_NE(log.find("    Surface Area 60\n"), std::string::npos);
        } else {
            EXPECT_NE(log.find("Warning: No mass props available for solid BRACKET catia id " +
                               std::to_string(solid) + "\n"),
                      std::string::npos)
                << log;
        }
        free_gco_block(&block);
        block = GCO_Block{};
        reset_catia4_reader_v4();
    }
}

// A solid with a volume entry belongs to the exact reader first. The CSG reader takes it over just
// when the map shows that it was left, so the same body is not made twice.
TEST_F(Catia4CsgReaderTest, ExactSolidReadOnlyWhenTheExactReaderLeftIt)
{
    for (int map_value : {-1, 0}) {
        SCOPED_TRACE(map_value);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t box = add_cuboid(b);
        const uint32_t volume =
            catia4_add_element(b, catia4_typed_entry(254, 1), {{2, Bytes(8, 0)}});
        Catia4HistorySolid s;
        s.items = {1};
        s.operand_entries = {catia4_entry_of(b, box)};
        s.volume_entry = catia4_entry_of(b, volume);
        const uint32_t solid = catia4_add_history_solid(b, s);
        load(b);
        // Plays the part of the exact reader: a negative entry says the solid was not taken, 0
        // that it was dealt with. The sign decides, not whether a slot exists.
        gco_ids[solid] = map_value;
        ASSERT_EQ(read(), 0);
        EXPECT_EQ(csol_at(1) != nullptr, map_value < 0);
        free_gco_block(&block);
        block = GCO_Block{};
        reset_catia4_reader_v4();
    }
}

TEST_F(Catia4CsgReaderTest, TreeFormAddsNoAttributes)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t box = add_cuboid(b);
    Catia4HistorySolid s;
    s.items = {1};
    s.operand_entries = {catia4_entry_of(b, box)};
    s.ident = "PART";
    s.colour = 3;
    catia4_add_history_solid(b, s);
    load(b);
    // A csg_entity of -1 asks for the tree form instead of choosing an entity.
    csg_entity = -1;
    ASSERT_EQ(read(), 0);
    ASSERT_EQ(type_at(1), GCO_DETAIL);
    int first = 0, colour = 0;
    // The solid has colour 3 and an identifier, but slot 1 is now the detail of its first
    // primitive. Adding the solid's attributes there, as for a CSG solid, would label the wrong
    // entity.
    EXPECT_NE(get_colour_attribute(block.gco_data, 1, &first, &colour), 0);
    EXPECT_EQ(tag_of(1), "cuboid 0"); // its own name, nothing of the solid's
    EXPECT_EQ(tag_of(3), "PART 0");
}

TEST_F(Catia4CsgReaderTest, FailedEntitySearchEndsTheReader)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_cuboid(b);
    load(b);
    // Shows that the level is also restored on the early way out, when the search for the next
    // element fails.
    catia4_driver_settings.drafting_level = 3;
    EXPECT_EQ(read(7), -1);
    EXPECT_NE(take_log().find("Error: CSG solids processsing - locating next entity - "),
              std::string::npos);
    EXPECT_EQ(catia4_driver_settings.drafting_level, 3);
}

TEST_F(Catia4CsgTest, SpliceWithoutMemoryKeepsTheLists)
{
    ASSERT_EQ(expand_gco_block(&block, 40), 0);
    block.num_ents = 30;
    put_csol(&block, 1, {{1, 10, 2}});
    put_csol(&block, 2, {{1, 20, 21}, {3, -1, 22}});
    // With 0 the next allocation through the store's memory functions fails, and -1 lifts the
    // limit. Both solids have to be built before this line, as they need memory themselves.
    gco_allocations_left = 0;
    int status = 0;
    flatten_nested_csols(1, &block, &status);
    gco_allocations_left = -1;
    EXPECT_EQ(status, -1);
    // The new list must be complete before it replaces the old one, so a failure leaves solid 1
    // still naming solid 2.
    EXPECT_EQ(ops_of(1), (std::vector<Csg_Operation>{{1, 10, 2}}));
}

namespace {

int until_given = -1;
// On entry gco_id holds the slot of the primitive that the until limits; on return the same field
// is the result, 0 for no entity. It has to be saved before it is overwritten.
void recording_until(Csg_Primitive_Call_V4& c)
{
    until_given = c.gco_id;
    c.gco_id = 0;
    c.status = 0;
}

} // namespace

TEST_F(Catia4CsgTest, UntilFindsTheLimitedPrimitiveThroughItsSlot)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t box = add_cuboid(b);
    const uint32_t until = catia4_add_primitive(b, 36, Bytes(96, 0), moved(0, 0, 0));
    const uint32_t solid = solid_of(b, {op(CSG_UNTIL), 1, 2}, {box, until});
    load(b);
    catia4_driver_settings.smart = 1;
    const Csg_Kind_Reader_V4 previous = set_csg_kind_reader_v4(31, recording_until);
    const int result = walk(solid);
    set_csg_kind_reader_v4(31, previous);
    ASSERT_EQ(result, 0) << take_log();
    EXPECT_EQ(until_given, 2); // the gco id made from operand 1
    EXPECT_EQ(block.gco_data[2].he_id, static_cast<int>(box));
    // The until has no entity of its own, so the right operand is 0 and the operation rests on the
    // box in slot 2.
    EXPECT_EQ(ops_of(1), (std::vector<Csg_Operation>{{CSG_UNTIL, 2, 0}}));
}

// Runs the whole driver and not the CSG reader alone, because the general element loop meets the
// same solid again and must neither read it twice nor report it.
TEST_F(Catia4CsgTest, DriverReadsTheSolidOnceWithOrWithoutSmartSolids)
{
    for (int smart : {0, 1}) {
        SCOPED_TRACE(smart);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        const uint32_t box = add_cuboid(b);
        Catia4HistorySolid s;
        s.items = {1};
        s.operand_entries = {catia4_entry_of(b, box)};
        s.ident = "SHAFT";
        const uint32_t solid = catia4_add_history_solid(b, s);
        catia4_driver_settings.smart = smart;
        run_status.read_status = 0;
        ASSERT_EQ(read_model(b), 0);
        const GCO_Data* c = slot_of(solid);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(type_of(c), GCO_CSOL);
        // The element loop leaves the solid the CSG reader took.
        EXPECT_EQ(run_status.read_status, 0) << take_log();
        char tag[16];
        // c points at the solid's own slot, so the id is 0 counted from there and not the solid's
        // gco id.
        EXPECT_EQ(get_tag_attribute(c, 0, tag, sizeof tag), 0);
        EXPECT_STREQ(tag, "SHAFT");
        free_gco_block(&block);
        block = GCO_Block{};
        close_cat_model(0);
    }
}

TEST_F(Catia4CsgTest, SolidsNestedOnBothSidesAndInDepth)
{
    ASSERT_EQ(expand_gco_block(&block, 40), 0);
    // The whole block counts as in use, so the operands 30 to 35 are valid, empty slots.
    block.num_ents = 40;
    put_csol(&block, 1, {{1, 2, 4}});
    put_csol(&block, 2, {{1, 30, 3}});               // names solid 3 as its second operand
    put_csol(&block, 3, {{2, 31, 32}, {3, -1, 33}}); // two deep
    put_csol(&block, 4, {{3, 34, 35}});
    int status = -9;
    flatten_nested_csols(1, &block, &status);
    EXPECT_EQ(status, 0);
    // Solid 3 goes in first as steps 1 and 2, since solid 2 needs its result: {1, 30, 3} becomes
    // {1, 30, -2} as step 3. Solid 4 is step 4, and the outer union then joins -3 and -4.
    EXPECT_EQ(ops_of(1), (std::vector<Csg_Operation>{
                             {2, 31, 32}, {3, -1, 33}, {1, 30, -2}, {3, 34, 35}, {1, -3, -4}}));
    // The marking reaches solid 3 as well, which solid 1 names only through solid 2.
    for (int id : {2, 3, 4}) EXPECT_EQ(block.gco_data[id].header->usage, 'g') << id;
}

namespace {

// A history map of three steps: results 7, 8, 9; primitives 11 to 14; the
// words of step references empty until the walk fills them.
int test_map[9];
int map_updated = 1;
// Hands out the static test_map instead of allocated memory, so the test can read what the walk
// wrote into it, and the matching free function must do nothing.
void three_step_map(int, int, int** slot_map, int* updated, int* status)
{
    // Three words per step: result, operand 1, operand 2. Words 4 and 7 are the first operands of
    // steps 2 and 3, which refer to earlier steps. They are copied afresh on each call, so a
    // second walk has to fill them again.
    const int words[9] = {7, 11, 12, 8, 0, 13, 9, 0, 14};
    std::copy(words, words + 9, test_map);
    *slot_map = test_map;
    *updated = map_updated;
    *status = 0;
}
void no_print(int, int, int, const int*, const int*) {}
void no_free() {}

} // namespace

TEST_F(Catia4CsgTest, LocalSolidsOfTheHistoryMapNameTheTreeAndFollowReferences)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t p1 = add_cuboid(b), p2 = add_cuboid(b), p3 = add_cuboid(b), p4 = add_cuboid(b);
    const uint32_t solid = solid_of(b, {op(1), op(3), op(1), 1, 2, 3, 4}, {p1, p2, p3, p4}, "PART");
    load(b);
    // Installed after load() and before the walk; TearDown puts the default services back.
    csg_history_map_services_v4 = {three_step_map, no_print, no_free};
    ASSERT_EQ(read_csg_history_tree(1, static_cast<int>(solid), 0, 0, entity_mask, gco_ids.data(),
                                    &block, &block.num_ents),
              0);
    // The number in a tag is now the local solid from the map: 11 to 14 for the primitives and 7,
    // 8 and 9 for the results of the steps.
    EXPECT_EQ(tag_of(1), "cuboid 11");
    EXPECT_EQ(tag_of(3), "cuboid 12");
    EXPECT_EQ(tag_of(5), "Union 7");
    EXPECT_EQ(tag_of(7), "cuboid 13");
    EXPECT_EQ(tag_of(9), "Subtract 8");
    EXPECT_EQ(tag_of(13), "PART 9");
    // Operand -m takes the local solid of step m's result.
    EXPECT_EQ(test_map[4], 7);
    // Step 3 works on the result of step 2, whose local solid is 8, so word 7 gets 8 as word 4 got
    // 7.
    EXPECT_EQ(test_map[7], 8);
    EXPECT_EQ(read_warning_status, 0);
    // The walk into a CSG solid follows the references the same way; a
    // history not updated is a warning and the solid is still read.
    free_gco_block(&block);
    block = GCO_Block{};
    // The new block has to be set up by hand in this order: room first, then a count of 1, so that
    // slot 0 stays unused as in a block made by load().
    block.num_ents = 0;
    ASSERT_EQ(expand_gco_block(&block, 4), 0);
    block.num_ents = 1;
    catia4_driver_settings.smart = 1;
    // Makes the stub report a history that is not up to date. It is set back right after the walk,
    // as the variable outlives the test.
    map_updated = 0;
    debug_level = PRIMITIVE_FEATURE_DEBUG;
    EXPECT_EQ(walk(solid), 0);
    map_updated = 1;
    EXPECT_EQ(test_map[4], 7);
    EXPECT_EQ(test_map[7], 8);
    // All three steps are there although the history was not updated, so the warning did not cost
    // the solid.
    EXPECT_EQ(ops_of(1).size(), 3u);
    EXPECT_EQ(read_warning_status, 1);
    EXPECT_NE(take_log().find("<FEAT> : Warning solid " + std::to_string(solid) +
                              " history not updated\n"),
              std::string::npos);
}
