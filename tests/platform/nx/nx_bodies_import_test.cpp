// UF_PS_import_data: a transmit file of the kernel layer into the current partition, each body a
// body object of the work part put into the list in the file's order, the attributes of faces
// and edges kept; a missing or damaged file, or one holding a body that cannot be an object,
// imports nothing and changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_bodies_test;

// Writes kernel bodies to transmit files, reads them back with UF_PS_import_data and checks the
// list, the kernel and the work part. SetUp makes the work part whose partition receives the
// bodies, and two_body_file() gives the tests a known file whose source bodies are already
// deleted. Success is judged by order, size and attributes of the imported bodies. Refusals are
// judged by the status together with an empty list, and in the file and fault tests also by an
// unchanged kernel entity count. take_items() deletes the list it reads, so it comes last in each
// use of a list.
class NxBodiesImport : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("import.prt");
    }

    // Two blocks of 10 x 10 x 10 mm and 40 x 10 x 10 mm written to a transmit file and deleted:
    // the first's third face with "KWL/HE_ID" 77, the second's first edge with 88, the second's
    // second face coloured.
    std::string two_body_file()
    {
        // The different x lengths, 0.01 and 0.04 m, are what later tells the two bodies apart in
        // the list.
        int bodies[2] = {kernel_block(0, 0, 0, 0.01, 0.01, 0.01),
                         kernel_block(0.1, 0, 0, 0.04, 0.01, 0.01)};
        set_integer_attribute(kernel_entities(bodies[0], KI_class_face)[2], "KWL/HE_ID", 77);
        set_integer_attribute(kernel_entities(bodies[1], KI_class_edge)[0], "KWL/HE_ID", 88);
        // This type has to be found, not made: attribute_type() would define a missing one with a
        // single integer field, which does not fit the three reals set below.
        const int colour = attribute_type("SDL/TYSA_COLOUR"), three = 3, none = 0;
        const double rgb[3] = {0.25, 0.5, 0.75};
        const int face = kernel_entities(bodies[1], KI_class_face)[1];
        int attribute = 0, ifail = 0;
        // The counts precede their arrays: no integers, three reals, and nothing for the remaining
        // two pairs. set_integer_attribute() cannot be used because it passes one integer.
        CREATT(&face, &colour, &none, nullptr, &three, rgb, &none, nullptr, &none, nullptr,
               &attribute, &ifail);
        EXPECT_EQ(ifail, 0);
        const std::string file = path("two.xmt_txt");
        EXPECT_EQ(kernel_transmit(file.c_str(), 2, bodies), 0);
        for (int& b : bodies) DELENT(&b, &ifail);
        return file;
    }

    // The x extent of a body object's kernel body, in metres.
    static double x_length(tag_t body)
    {
        const int kernel = ps_tag(body);
        double box[6] = {0, 0, 0, 0, 0, 0};
        int ifail = 0;
        ENBXEN(&kernel, box, &ifail);
        EXPECT_EQ(ifail, 0);
        // The box holds the three minima, then the three maxima, so 3 and 0 are the x pair. The
        // second block gives 0.14 - 0.1 = 0.04.
        return box[3] - box[0];
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(NxBodiesImport, TwoBodiesComeIntoTheListInFileOrderWithTheirAttributes)
{
    const std::string file = two_body_file();
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    // An item put in beforehand shows that the import appends: one point and two bodies make the
    // three items expected.
    const tag_t earlier = point(0, 0, 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, earlier), 0);
    ASSERT_EQ(UF_PS_import_data(file.c_str(), list), 0);
    const std::vector<tag_t> items = take_items(list);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], earlier) << "the list keeps what it held";
    for (tag_t b : {items[1], items[2]}) {
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(b, &type, &subtype), 0);
        EXPECT_EQ(type, UF_solid_type);
        EXPECT_EQ(subtype, UF_solid_body_subtype);
        ASSERT_EQ(UF_MODL_ask_body_type(b, &type), 0);
        EXPECT_EQ(type, KI_body_solid);
    }
    EXPECT_NEAR(x_length(items[1]), 0.01, 1e-9);
    EXPECT_NEAR(x_length(items[2]), 0.04, 1e-9);
    // The indexes 2, 0 and 1 are those used in two_body_file(), so these checks also need the
    // faces and edges to come back in the order they had before the transmit.
    EXPECT_EQ(attribute_value(ps_tag(faces_of(items[1])[2]), "KWL/HE_ID"), 77);
    EXPECT_EQ(attribute_value(ps_tag(edges_of(items[2])[0]), "KWL/HE_ID"), 88);
    // attribute_value() finds no integers here and reads the first real, so only the 0.25 of the
    // colour is compared.
    EXPECT_EQ(attribute_value(ps_tag(faces_of(items[2])[1]), "SDL/TYSA_COLOUR"), 0.25);
    // Into the current partition: the work part's.
    tag_t partition = NULL_TAG;
    // The part's partition is asked as a tag and the kernel's as an int, hence the cast in the
    // last comparison. The body must lie in the current partition, and that one must be the
    // part's.
    int current = 0;
    ASSERT_EQ(nx_part_partition(part_, &partition), 0);
    ASSERT_EQ(kernel_ask_current_partition(&current), 0);
    int holder = 0;
    ASSERT_EQ(kernel_partition_of(ps_tag(items[1]), &holder), 0);
    EXPECT_EQ(holder, current);
    EXPECT_EQ(static_cast<tag_t>(current), partition);
}

// Nothing of a refused file stays: no body in the kernel, no object, nothing in the list.
TEST_F(NxBodiesImport, MissingDamagedOrUnfitFilesImportNothing)
{
    const std::string good = quillon_test::read_all(two_body_file());
    const std::string damaged = path("damaged.xmt_txt"), wire = path("wire.xmt_txt");
    // Half of a good file starts correctly and then breaks off, so the reader has to notice the
    // damage partway.
    std::ofstream(damaged) << good.substr(0, good.size() / 2);
    {
        const double origin[3] = {0, 0, 0}, dir[3] = {1, 0, 0}, ends[6] = {0, 0, 0, 1, 0, 0};
        const int two = 2, noptions = 0;
        // The block goes first and the body made from a bounded line second, so the file is
        // refused although its first body could become an object on its own.
        int line = 0, bounded = 0, bodies[2] = {kernel_block(0, 0, 0, 1, 1, 1), 0}, ifail = 0;
        CRLICU(origin, dir, &line, &ifail);
        CRCUPC(&line, &two, ends, &bounded, &ifail);
        CRBYGE(&bounded, &noptions, nullptr, nullptr, &bodies[1], &ifail);
        ASSERT_EQ(kernel_transmit(wire.c_str(), 2, bodies), 0);
        for (int& b : bodies) DELENT(&b, &ifail);
        DELENT(&line, &ifail);
    }
    // The directory itself is among the cases and answers the same status as a path where no file
    // exists.
    const struct {
        std::string file;
        int status;
    } cases[] = {{path("none.xmt_txt"), NX_status_file_missing},
                 {damaged, NX_status_file_damaged},
                 {dir_, NX_status_file_missing},
                 {wire, NX_status_wrong_type}};
    for (const auto& k : cases) {
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_create_list(&list), 0);
        // Counted anew for each case, just before the import, so a body left in the kernel by one
        // file is not hidden by another.
        const int entities = kernel_entity_count();
        EXPECT_EQ(UF_PS_import_data(k.file.c_str(), list), k.status) << k.file;
        EXPECT_EQ(kernel_entity_count(), entities) << k.file;
        EXPECT_TRUE(take_items(list).empty()) << k.file;
        // The cycle starts from NULL_TAG; getting NULL_TAG back with status 0 means that the part
        // holds no object of this type.
        tag_t o = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_solid_type, &o), 0);
        EXPECT_EQ(o, NULL_TAG) << k.file;
    }
}

TEST_F(NxBodiesImport, ListWorkPartAndPartitionAreChecked)
{
    const std::string file = two_body_file();
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    // The address of a plain int stands for a list that UF_MODL_create_list never made; it must be
    // answered with a status.
    int unknown = 0;
    EXPECT_EQ(UF_PS_import_data(file.c_str(), reinterpret_cast<uf_list_p_t>(&unknown)),
              NX_status_bad_value);
    EXPECT_EQ(UF_PS_import_data(nullptr, list), NX_status_null_argument);
    // The current partition is none of the work part's.
    int other = 0;
    ASSERT_EQ(kernel_create_partition(&other), 0);
    ASSERT_EQ(kernel_set_current_partition(other), 0);
    EXPECT_EQ(UF_PS_import_data(file.c_str(), list), NX_status_bad_partition);
    tag_t partition = NULL_TAG;
    ASSERT_EQ(nx_part_partition(part_, &partition), 0);
    // The part's own partition is made current again before the parts are closed, so the next
    // refusal is about the work part and not about a foreign partition.
    ASSERT_EQ(UF_PS_set_current_partition(partition), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(UF_PS_import_data(file.c_str(), list), NX_status_no_work_part);
    // The same list went through the refusals for the null file name, the partition and the work
    // part, and must still be usable and empty.
    EXPECT_TRUE(take_items(list).empty());
}

TEST_F(NxBodiesImport, AnInjectedFaultImportsNothingAndTheJournalNamesTheFile)
{
    const std::string file = two_body_file();
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    // The fault hits the first import only: a sound file is then reported as damaged, and the
    // second call with the same file and list succeeds.
    ASSERT_EQ(nx_inject_faults("UF_PS_import_data=ifail:947009@1"), 0);
    const int entities = kernel_entity_count();
    EXPECT_EQ(UF_PS_import_data(file.c_str(), list), NX_status_file_damaged);
    EXPECT_EQ(kernel_entity_count(), entities);
    // Cleared after the failed call, so the text searched below comes from the successful one.
    nx_journal_clear();
    ASSERT_EQ(UF_PS_import_data(file.c_str(), list), 0);
    const std::vector<tag_t> items = take_items(list);
    ASSERT_EQ(items.size(), 2u);
    // The journal must name the body tags in list order, which is why the items are taken before
    // this text is built.
    const std::string expected = "UF_PS_import_data(file=\"" + file + "\") -> bodies=[" +
                                 std::to_string(items[0]) + ", " + std::to_string(items[1]) +
                                 "] status=0";
    EXPECT_NE(nx_journal_text().find(expected), std::string::npos) << nx_journal_text();
}

} // namespace
