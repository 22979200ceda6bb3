// Session structure: the master workspace walk in id and no-id mode, the model
// references (file, nickname, both), instances with and without their
// transformation, the candidate paths of a model, and walks made to run away.
#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include "catia4/read/driver_settings.h"
#include "catia4/read/structure/session_structure.h"
#include "gco/attributes/file_attributes.h"
#include "gco/store/curve_records.h"
#include "tests/support/catia4/catia4_structure_test_support.h"

namespace {

// Nine matrix values row by row, then the offset. A point (1, 2, 3) goes to (2 + 10, 4 + 20, 6 +
// 30) = (12, 24, 36), the result expected for an exploded instance further down.
const std::vector<double> DOUBLED = {2, 0, 0, 0, 2, 0, 0, 0, 2, 10, 20, 30};
// A rotation scaled by 2: its first row has length 2.
const std::vector<double> SCALED_TURN = {0, 2, 0, -2, 0, 0, 0, 0, 2, 1, 2, 3};

// The Index entry's bytes of an element of the built session.
size_t entry_at(const Catia4SessionBuilder& b, size_t element)
{
    // Pointers count units of 8 bytes from 1, so pointer 1 is byte 0 and pointer 7 is byte 48.
    return (static_cast<size_t>(b.elements[element].pointer) - 1) * 8;
}

} // namespace

// The fixture turns a builder into a file, reads it into the shared block and lists the points
// that arrive there. Tests that read more than once free the block in between, as slot numbers are
// compared directly.
class Catia4SessionStructureTest : public Catia4StructureTest {
protected:
    // The default name is the same for all calls, so a later session replaces an earlier one in
    // the test's folder.
    std::string session(Catia4SessionBuilder& b, const std::string& name = "s.session")
    {
        return put(name, catia4_file_bytes({catia4_session_structure(b)}));
    }

    int read(const std::string& path) { return get_catses_gco(path.c_str(), &block); }

    // The points are sorted by x, then y, then z, so that expectations do not depend on the order
    // in which models were added to the block.
    std::vector<std::array<double, 3>> points() const
    {
        std::vector<std::array<double, 3>> out;
        for (int id : slots_of_type(GCO_POINT)) {
            const GCO_Point* p = static_cast<const GCO_Point*>(block.gco_data[id].entity);
            out.push_back({p->x, p->y, p->z});
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Catia4SessionStructureTest, ThreeInstancesOfOneModelInBothIdModes)
{
    put("WHEEL.model", point_model_bytes(1, 2, 3, "WHEEL"));
    // Everything below must come out the same in both modes, down to slots and he_ids. The block
    // and the reader's state are cleared first, because a model remembered from the first pass
    // would not be read again.
    for (bool no_id : {false, true}) {
        SCOPED_TRACE(no_id);
        free_gco_block(&block);
        reset_structure_read_state();
        Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION, no_id);
        const size_t m = catia4_session_add_model(b, "WHEELS", catia4_file_reference("WHEEL", dir));
        catia4_session_add_instance(b, m, "I1", DOUBLED);
        catia4_session_add_instance(b, m, "I2", {});
        catia4_session_add_instance(b, m, "I3", SCALED_TURN);
        capture_all();
        EXPECT_EQ(read(session(b)), 0);
        // Slots 0 and 1 hold the model's design and point, 2 the detail, and 3 to 5 the dittos.
        ASSERT_EQ(block.num_ents, 6);
        // The model's design and point are the detail's members.
        ASSERT_EQ(slots_of_type(GCO_DETAIL), std::vector<int>{2});
        EXPECT_EQ(detail_at(2)->num_ents, 2);
        EXPECT_EQ(block.gco_data[1].header->usage, 'g');
        EXPECT_EQ(block.gco_data[2].he_id, 1);
        EXPECT_EQ(tag_of(2), "WHEEL");
        EXPECT_EQ(text_attribute(2, 21101), dir + "/WHEEL.model");
        EXPECT_EQ(text_attribute(2, MPARTNAME_ATTRIBUTE_CODE), "WHEEL");
        int row = 0;
        EXPECT_EQ(find_attribute(block.gco_data, 2, FILE_NAME_ATTRIBUTE_CODE, &row), 0);
        // Three dittos: he_id the first new gco id of their reference + 1.
        ASSERT_EQ(slots_of_type(GCO_DITTO), (std::vector<int>{3, 4, 5}));
        // I1 brings in the model, so its first new slot is 0 and its he_id 1. I2 and I3 add
        // nothing but their dittos in slots 4 and 5, which gives 5 and 6.
        const int he_ids[] = {1, 5, 6};
        const char* tags[] = {"I1", "I2", "I3"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(block.gco_data[3 + k].he_id, he_ids[k]);
            EXPECT_EQ(tag_of(3 + k), tags[k]);
            EXPECT_EQ(block.gco_data[3 + k].header->usage, 'n');
            EXPECT_EQ(ditto_at(3 + k)->detail_id, 2);
        }
        EXPECT_EQ(ditto_at(3)->scale, 2.0);
        EXPECT_EQ(ditto_at(3)->offset.y, 20.0);
        EXPECT_EQ(ditto_at(4)->scale, 1.0); // no transformation: the identity
        EXPECT_EQ(ditto_at(4)->matrix.m[1][1], 1.0);
        EXPECT_EQ(ditto_at(4)->offset.x, 0.0);
        // The scale is taken out of the matrix: the first row (0, 2, 0) has length 2, so the
        // stored rows are divided by 2 and become (0, 1, 0), (-1, 0, 0) and (0, 0, 1). The offset
        // is kept as given.
        const GCO_Ditto* turned = ditto_at(5);
        EXPECT_EQ(turned->scale, 2.0);
        EXPECT_EQ(turned->matrix.m[0][1], 1.0);
        EXPECT_EQ(turned->matrix.m[1][0], -1.0);
        EXPECT_EQ(turned->matrix.m[2][2], 1.0);
        EXPECT_EQ(turned->offset.z, 3.0);
        const std::string log = take_log();
        EXPECT_NE(log.find(" Leaf node WHEEL " + dir + "/WHEEL\n"), std::string::npos);
        EXPECT_NE(log.find("Add detail 2 WHEEL\n   containing 2 dittos 0 1 \n"), std::string::npos);
        EXPECT_NE(log.find("Add ditto 5 I3 inst detail 2 WHEELS in file WHEEL\n"),
                  std::string::npos);
        // The title appears once for three instances: the model file is read for the first one,
        // and the other two share its detail.
        EXPECT_EQ(count_of(log, "CATIA title   : WHEEL"), 1u);
    }
}

TEST_F(Catia4SessionStructureTest, ModelNamesAndTheirCandidatePaths)
{
    // The literal is split because a hex escape in C++ takes in all hex digits that follow.
    // Written together, \xB4 and the letter A would be read as one escape. The P after \xB1 is no
    // hex digit and needs no split.
    const std::string mapped = "MY\xB1PART\xB4"
                               "A";
    // The x value of each point tells which file was really opened. N1 exists in two folders for
    // that reason: reading the wrong one gives 3 where 2 is expected.
    put(mapped + ".model", point_model_bytes(1, 0, 0, "MAPPED"));
    put("sf/N1.model", point_model_bytes(2, 0, 0, "SEARCHED"));
    put("other/N1.model", point_model_bytes(3, 0, 0, "FOLDER OF THE FILE"));
    put("other/F1.model", point_model_bytes(4, 0, 0, "FILE NAME"));
    setenv("KW_CATIA_SEARCH_PATH", (dir + "/sf").c_str(), 1);
    struct Case {
        const char* what;
        Bytes reference;
        std::string location, refassyname;
        double x;
    };
    // When a reference has both names, the nickname wins and the folder of the file name is not
    // used: N1 comes from the search folder although other/N1.model exists. A file reference
    // without nickname is looked up in its own folder.
    const Case cases[] = {
        {"blanks and slashes mapped", catia4_nick_reference("MY PART/A"), mapped, mapped + ".model",
         1},
        {"a nickname has no folder", catia4_nick_reference("N1"), "N1", dir + "/sf/N1.model", 2},
        {"file and nickname: the nickname, no folder",
         catia4_nick_and_file_reference("N1", "F1", dir + "/other"), "N1", dir + "/sf/N1.model", 2},
        {"file in its folder", catia4_file_reference("F1", dir + "/other"), "F1",
         dir + "/other/F1.model", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        free_gco_block(&block);
        Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
        catia4_session_add_instance(b, catia4_session_add_model(b, "E", c.reference), "I", {});
        // A spool reference without a nickname names no model.
        Bytes spool(8, 0);
        spool.insert(spool.end(), {'T', 'Y', 'P', 'E', 'C', '1', ' ', ' ', 'S', 'P',
                                   'O', 'L', 0,   0,   0,   0,   0,   0,   0,   0});
        // This second model is in the session to show that a nameless reference is reported and
        // skipped while the first model is still read. That is why exactly one detail is expected
        // below.
        catia4_session_add_instance(b, catia4_session_add_model(b, "U", spool), "J", {});
        capture_all();
        read(session(b));
        EXPECT_NE(take_log().find("Error: Failed to locate filename in session\n"),
                  std::string::npos);
        ASSERT_EQ(slots_of_type(GCO_DETAIL).size(), 1u);
        const int d = slots_of_type(GCO_DETAIL)[0];
        EXPECT_EQ(tag_of(d), c.location);
        EXPECT_EQ(text_attribute(d, 21101), c.refassyname);
        ASSERT_EQ(points().size(), 1u);
        EXPECT_EQ(points()[0][0], c.x);
    }
    // The search path is an environment variable of the process and would otherwise send later
    // tests to this folder.
    unsetenv("KW_CATIA_SEARCH_PATH");
}

TEST_F(Catia4SessionStructureTest, ModelFoundOnNoPathStillGetsItsDetailAndDitto)
{
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    catia4_session_add_instance(
        b, catia4_session_add_model(b, "E", catia4_file_reference("GONE", dir + "/nowhere")), "I",
        {});
    const std::string p = session(b);
    capture_all();
    progress_log.screen_on = 1;
    testing::internal::CaptureStdout();
    read(p);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("    Error Locating: GONE\n"),
              std::string::npos);
    EXPECT_NE(take_log().find("Error: Failed to locate catia model\nGONE\n"), std::string::npos);
    // A missing model does not drop its instance: an empty detail in slot 0 and a ditto in slot 1
    // keep the place in the structure.
    ASSERT_EQ(block.num_ents, 2);
    EXPECT_EQ(detail_at(0)->num_ents, 0);
    EXPECT_EQ(text_attribute(0, 21101), "GONE.model"); // the last path tried
    EXPECT_EQ(text_attribute(0, MPARTNAME_ATTRIBUTE_CODE), "GONE");
    EXPECT_EQ(ditto_at(1)->detail_id, 0);
    // Search folders only, and none: no path at all, so no REFASSYNAME.
    free_gco_block(&block);
    // With search folders required and none given, there is no candidate path to record. The
    // detail and its part name are still made, since they come from the reference and not from a
    // file.
    only_use_search_path = 1;
    read(p);
    ASSERT_EQ(block.num_ents, 2);
    EXPECT_EQ(text_attribute(0, 21101), "<none>");
    EXPECT_EQ(text_attribute(0, MPARTNAME_ATTRIBUTE_CODE), "GONE");
}

TEST_F(Catia4SessionStructureTest, InstanceWithoutScaleGetsNoDitto)
{
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    const size_t m = catia4_session_add_model(b, "E", catia4_nick_reference("GONE"));
    // The scale is the length of the first matrix row, which is 0 here although the other two rows
    // are sound. Dividing by it is impossible, so the instance is reported and left out, while
    // GOOD still gets the slot after the detail.
    catia4_session_add_instance(b, m, "FLAT", {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    catia4_session_add_instance(b, m, "GOOD", {});
    capture_all();
    read(session(b));
    EXPECT_EQ(slots_of_type(GCO_DITTO), std::vector<int>{1}); // after the detail
    EXPECT_EQ(tag_of(1), "GOOD");
    // The skipped instance does not stop the reading, but it is recorded in the read status.
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_NE(take_log().find("Error: transformation of instance FLAT has no scale - not placed\n"),
              std::string::npos);
}

TEST_F(Catia4SessionStructureTest, OffDittoExplodesAndComponentReadsOneModelAsItIs)
{
    put("A.model", point_model_bytes(1, 2, 3, "A"));
    put("B.model", point_model_bytes(5, 5, 5, "B"));
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    catia4_session_add_instance(b, catia4_session_add_model(b, "EA", catia4_nick_reference("A")),
                                "IA", DOUBLED);
    catia4_session_add_instance(b, catia4_session_add_model(b, "EB", catia4_nick_reference("B")),
                                "IB", {});
    const std::string p = session(b);
    catia4_driver_settings.ditto_structure = 0;
    read(p);
    EXPECT_EQ(catia4_driver_settings.ditto_structure, 0);
    EXPECT_TRUE(slots_of_type(GCO_DITTO).empty());
    // Without dittos the transformation is applied to the geometry itself: A's point (1, 2, 3)
    // arrives as (12, 24, 36). B has no transformation and keeps (5, 5, 5). The setting itself
    // must be unchanged after the read.
    EXPECT_EQ(points(), (std::vector<std::array<double, 3>>{{5, 5, 5}, {12, 24, 36}}));
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> points;
    };
    struct Mode_Case {
        int mode;
        const char* name;
        std::vector<std::array<double, 3>> points;
    };
    // subassy reads the structure only: the model is opened, nothing added.
    for (const Mode_Case& c :
         {Mode_Case{COMPONENT_ONLY, "A", {{1, 2, 3}}}, Mode_Case{COMPONENT_ONLY, "NOT THERE", {}},
          Mode_Case{COMPONENT_SUBASSY, "A", {}}}) {
        SCOPED_TRACE(c.name);
        free_gco_block(&block);
        // All four settings are set again on each pass, so that neither the exploded read above
        // nor the previous mode can influence the result.
        catia4_driver_settings.ditto_structure = 1;
        catia4_driver_settings.struct_read = 0;
        catia4_driver_settings.component_mode = c.mode;
        catia4_driver_settings.component_name = c.name;
        capture_all();
        read(p);
        // The title line is logged when a model is opened, so the count shows that A was opened
        // once and that a name matching no model opens nothing.
        EXPECT_EQ(count_of(take_log(), "CATIA title   : A\n"),
                  std::string(c.name) == "A" ? 1u : 0u);
        // A component is read without its instance's transformation: A's point stays at (1, 2, 3)
        // although IA doubles it. The entities are ordinary ones with usage 'n', not members of a
        // detail.
        EXPECT_EQ(points(), c.points);
        EXPECT_TRUE(slots_of_type(GCO_DETAIL).empty());
        EXPECT_TRUE(slots_of_type(GCO_DITTO).empty());
        for (int id = 0; id < block.num_ents; ++id)
            EXPECT_EQ(block.gco_data[id].header->usage, 'n');
    }
}

TEST_F(Catia4SessionStructureTest, NothingAddedWithoutASession)
{
    capture_all();
    // A plain model opens without message; nothing is read from it.
    read(put("m.model", point_model_bytes(1, 2, 3, "PLAIN")));
    EXPECT_EQ(block.num_ents, 0);
    // The block gets its first 1000 slots even when there is nothing to put into them.
    EXPECT_EQ(block.max_ents, 1000);
    EXPECT_EQ(take_log(), "");
    read(dir + "/none.session");
    EXPECT_EQ(block.num_ents, 0);
    EXPECT_NE(take_log().find("Error failed to open CATIA session " + dir + "/none.session\n"),
              std::string::npos);
    // A model element whose ring holds only itself: no reference.
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    catia4_session_add_model(b, "LONE", catia4_nick_reference("LONE"));
    EXPECT_TRUE(collect_session_references(session(b).c_str()).empty());
}

TEST_F(Catia4SessionStructureTest, RunawayWalksAreBounded)
{
    // The damage is a plain function pointer, so the lambdas below cannot capture anything; what
    // they need comes in through the builder, the Index bytes and the heads.
    struct Case {
        const char* what;
        void (*damage)(const Catia4SessionBuilder&, Bytes& index, uint32_t ira[10]);
        size_t references;
        const char* line; // an error line expected, or null
    };
    const Case cases[] = {
        {"sound", [](const Catia4SessionBuilder&, Bytes&, uint32_t*) {}, 3, nullptr},
        {"chain that never returns",
         [](const Catia4SessionBuilder& b, Bytes& index, uint32_t*) {
             // The last chain element is linked to the first one and not back to the master
             // workspace. The walk then circles between E and F without meeting its start, and
             // only a limit on the steps ends it.
             put_be16(index, entry_at(b, b.chain.back()) + 42, catia4_session_link(b, b.chain[0]));
         },
         0, "Error master work space chain does not return to its start\n"},
        {"ring that never returns",
         [](const Catia4SessionBuilder& b, Bytes& index, uint32_t*) {
             const std::vector<size_t>& ring = b.elements[b.chain[0]].ring;
             // The same fault one level down: the last instance leads back to the first one and no
             // longer to the model element that the ring belongs to.
             put_be16(index, entry_at(b, ring.back()) + 30, catia4_session_link(b, ring[0]));
         },
         0, nullptr},
        {"an instance id beyond the map",
         [](const Catia4SessionBuilder& b, Bytes& index, uint32_t*) {
             put_be32(index, entry_at(b, b.elements[b.chain[0]].ring[1]) + 36, 0x7FFFFFF0u);
         },
         2, nullptr}, // I1's ring ends at it; J
        {"a step of 0",
         [](const Catia4SessionBuilder&, Bytes& index, uint32_t*) { index[1] = index[2] = 0; }, 0,
         "Error failed to read record\n"},
        {"master workspace with one extra pointer",
         [](const Catia4SessionBuilder&, Bytes& index, uint32_t*) { index[33] = index[34] = 1; }, 0,
         "Error < 2 extra ptrs on mwsp record\n"},
        {"chain element with one extra pointer",
         [](const Catia4SessionBuilder& b, Bytes& index, uint32_t*) {
             // Too few extra pointers on a chain element are reported, yet all three references
             // are still collected. On the master workspace the same fault ends the read, because
             // the chain starts there.
             index[entry_at(b, b.chain[0]) + 33] = index[entry_at(b, b.chain[0]) + 34] = 1;
         },
         3, "Error < 2 extra ptrs on record\n"},
        {"master workspace out of the Index",
         [](const Catia4SessionBuilder&, Bytes&, uint32_t* ira) { ira[2] = 99999; }, 0,
         "Error failed to read master work space record\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
        const size_t m = catia4_session_add_model(b, "E", catia4_nick_reference("GONE"));
        catia4_session_add_instance(b, m, "I1", {});
        catia4_session_add_instance(b, m, "I2", {});
        catia4_session_add_instance(b, catia4_session_add_model(b, "F", catia4_nick_reference("X")),
                                    "J", {});
        Catia4Structure s = catia4_session_structure(b);
        // Head 2 points at the master workspace in entry 1. The Model section is built from these
        // heads after the damage has run, as one case changes the head itself.
        uint32_t ira[10] = {0, 0, 1};
        c.damage(b, s.sections[3], ira);
        s.sections[1] = catia4_session_model_section(ira);
        const std::string p = put("w.session", catia4_file_bytes({s}));
        capture_all();
        const std::vector<Part_Reference> refs = collect_session_references(p.c_str());
        const std::string log = take_log();
        // The wording of the case matters here: those with "never" in their text and 0 references
        // are held to an upper limit, the others to an exact count. Rewording such a case changes
        // what is tested.
        if (c.references > 0 || !std::strstr(c.what, "never")) {
            EXPECT_EQ(refs.size(), c.references);
        } else {
            // Bounded by the entries walked: each pass of the loop adds at most its ring.
            EXPECT_LE(refs.size(), 5u * 5u);
        }
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        }
    }
}

namespace {

// Each byte is widened to unsigned before the shift; as a plain int, a first byte of 0x80 or more
// would not fit after moving up 24 bits. There is no range check, so the caller must pass an
// offset inside the section.
uint32_t be32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The byte of sub-record k (0: the identifier) of an element's Data record.
size_t subrecord_at(const Catia4SessionBuilder& b, const Bytes& data, size_t element, int k)
{
    // The record's head takes 16 bytes. Each sub-record has its length in units of 8 bytes in its
    // second word, so a length of 4 moves 32 bytes on. The lengths are followed as they stand:
    // find the position before damaging a length in front of it.
    size_t at = (static_cast<size_t>(b.elements[element].data) - 1) * 8 + 16;
    for (int i = 0; i < k; ++i) at += be32(data, at + 4) * 8;
    return at;
}

} // namespace

TEST_F(Catia4SessionStructureTest, DamagedDataRecordsGiveNoReferenceOrNoValue)
{
    // E (two instances, I1 doubled) and F (one instance J) on the chain.
    struct Case {
        const char* what;
        void (*damage)(const Catia4SessionBuilder&, Bytes& data);
        std::vector<std::string> identifiers; // of the references, "-" for none
        // A value of 0 means the scale is not compared, which is used where I1 gives no reference.
        // A 1 is the identity, used when the transformation cannot be read.
        double i1_scale;                      // I1's first transform value
    };
    const Case cases[] = {
        {"sound", [](const Catia4SessionBuilder&, Bytes&) {}, {"I1", "I2", "J"}, 2},
        {"E's record owned by no entry",
         [](const Catia4SessionBuilder& b, Bytes& data) {
             // The first word of a Data record names the Index entry that owns it. With an owner
             // that does not exist, E has no record, hence no model name, and both of its
             // instances disappear. F is not affected.
             put_be32(data, (b.elements[b.chain[0]].data - 1) * 8, 0x00FFFFFFu);
         },
         {"J"},
         0},
        {"E's model reference running out of its record",
         [](const Catia4SessionBuilder& b, Bytes& data) {
             // Sub-record 1 of a model element is its model reference. A length of 1000 units, or
             // 8000 bytes, leaves the record, so the reference is refused.
             put_be32(data, subrecord_at(b, data, b.chain[0], 1) + 4, 1000);
         },
         {"J"},
         0},
        {"E's record counting no sub-records",
         [](const Catia4SessionBuilder& b, Bytes& data) {
             // The halfword at byte 10 of the head counts the sub-records. At 0 the model
             // reference is not looked for, even though its bytes are still there.
             put_be16(data, (b.elements[b.chain[0]].data - 1) * 8 + 10, 0);
         },
         {"J"},
         0},
        {"I1's identifier running out of its record",
         [](const Catia4SessionBuilder& b, Bytes& data) {
             // The sub-records are found one after the other, so a bad length in the identifier
             // also hides the transformation behind it. I1 remains a reference, but without
             // identifier and with the identity.
             put_be32(data, subrecord_at(b, data, b.elements[b.chain[0]].ring[0], 0) + 4, 1000);
         },
         {"-", "I2", "J"},
         1}, // nor is its transformation found behind it
        {"F's record claiming E's owner after E's own",
         [](const Catia4SessionBuilder& b, Bytes& data) {
             put_be32(data, (b.elements[b.chain[1]].data - 1) * 8, b.elements[b.chain[0]].pointer);
         },
         {"I1", "I2"},
         2}, // the first record of an owner counts; F has none
        {"I1's transformation too short for its 12 values",
         [](const Catia4SessionBuilder& b, Bytes& data) {
             // A length of 2 units is 16 bytes, too little for twelve values. The identity is
             // taken in place of a partly read matrix, and the identifier in front stays valid.
             put_be32(data, subrecord_at(b, data, b.elements[b.chain[0]].ring[0], 1) + 4, 2);
         },
         {"I1", "I2", "J"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
        const size_t e = catia4_session_add_model(b, "E", catia4_nick_reference("M"));
        catia4_session_add_instance(b, e, "I1", DOUBLED);
        catia4_session_add_instance(b, e, "I2", {});
        catia4_session_add_instance(b, catia4_session_add_model(b, "F", catia4_nick_reference("N")),
                                    "J", {});
        Catia4Structure s = catia4_session_structure(b);
        c.damage(b, s.sections[2]);
        const std::string p = put("d.session", catia4_file_bytes({s}));
        const std::vector<Part_Reference> refs = collect_session_references(p.c_str());
        std::vector<std::string> ids;
        for (const Part_Reference& r : refs) ids.push_back(r.identifier.value_or("-"));
        EXPECT_EQ(ids, c.identifiers);
        if (c.i1_scale != 0 && !refs.empty()) {
            EXPECT_EQ(refs[0].transform[0][0], c.i1_scale);
        }
        for (const Part_Reference& r : refs)
            if (r.identifier != "J") {
                EXPECT_EQ(r.location, "M"); // E's own nickname
            }
    }
}

TEST_F(Catia4SessionStructureTest, ManyInstancesGrowTheBlock)
{
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION, true);
    const size_t m = catia4_session_add_model(b, "E", catia4_nick_reference("GONE"));
    // One detail and 1000 dittos need 1001 slots, one more than the block starts with, so it has
    // to grow while dittos are being added.
    for (int k = 0; k < 1000; ++k) catia4_session_add_instance(b, m, "I" + std::to_string(k), {});
    read(session(b));
    ASSERT_EQ(block.num_ents, 1001);
    EXPECT_GT(block.max_ents, 1001);
    EXPECT_EQ(block.gco_data[0].he_id, 1);
    // The detail was the first new entity of this reference, in slot 0, so the first ditto also
    // has he_id 1. From the second ditto on, the he_id is the slot plus 1, up to 1001 in slot
    // 1000.
    EXPECT_EQ(block.gco_data[1].he_id, 1);
    EXPECT_EQ(block.gco_data[1000].he_id, 1001);
    EXPECT_EQ(tag_of(1000), "I999");
}

TEST_F(Catia4SessionStructureTest, DetailsOfAModelGetItsModificationTime)
{
    Catia4Builder m = catia4_builder(CATIA4_WORKSTATION);
    // The model has a workspace of its own, HUB, holding a point, and a ditto that places it. Read
    // through a session, it therefore gives two levels of details.
    Catia4Ring wheel = catia4_add_named_workspace(m, "HUB");
    Catia4Entry point = catia4_typed_entry(1);
    point.flags = 0x84;
    catia4_add_element_to(m, wheel, point, {{2, model_doubles({1, 0, 0}, CATIA4_WORKSTATION)}});
    catia4_add_ditto(m, nullptr, wheel.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5});
    put("WHEEL.model", catia4_file_bytes({catia4_structure(m, "WHEEL")}));
    Catia4SessionBuilder b = catia4_session_builder(CATIA4_WORKSTATION);
    catia4_session_add_instance(b, catia4_session_add_model(b, "E", catia4_nick_reference("WHEEL")),
                                "I", {});
    read(session(b));
    const std::vector<int> details = slots_of_type(GCO_DETAIL);
    ASSERT_EQ(details.size(), 2u); // the model's detail, then the model's own
    EXPECT_EQ(tag_of(details[0]), "HUB");
    struct stat st;
    // The path is relative, so the test relies on running inside the folder that put writes to.
    // The expected time is taken from the same file that the reader opened, and the attribute
    // holds it as decimal text.
    ASSERT_EQ(stat("WHEEL.model", &st), 0);
    EXPECT_EQ(text_attribute(details[0], GCO_ATTR_MTIME_CODE),
              std::to_string(static_cast<long long>(st.st_mtime)));
    // The model's standalone entities, its ditto among them, are the members.
    const GCO_Detail* own = detail_at(details[1]);
    // The ditto of HUB must be a member of the detail made for the whole model. If it were left
    // out, placing that detail would lose the geometry of HUB.
    bool ditto_member = false;
    for (int k = 0; k < own->num_ents; ++k)
        ditto_member |= block.gco_data[own->ents[k]].header->entity_type == GCO_DITTO;
    EXPECT_TRUE(ditto_member);
}
