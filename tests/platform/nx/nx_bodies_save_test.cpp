// Bodies saved with their part: solids and sheets of any partition of the part as transmit text,
// their face and edge objects by label (the same ids, names and colours in another process), the
// density; the checked loader refuses damaged body, face, edge and density records whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_bodies_test;

// Every body of the part with its kernel type, face and edge counts, density, and each face's
// and edge's id, name and colour in the kernel's order.
std::string describe(tag_t part)
{
    std::ostringstream out;
    tag_t body = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body) == 0 && body != NULL_TAG) {
        int type = 0, units = 0;
        double density = 0;
        UF_MODL_ask_body_type(body, &type);
        nx_body_density(body, &density, &units);
        const std::vector<tag_t> faces = faces_of(body), edges = edges_of(body);
        out << "body " << object_id(body) << " type " << type << " faces " << faces.size()
            << " edges " << edges.size() << " density " << density << "/" << units << "\n";
        for (const std::vector<tag_t>* list : {&faces, &edges})
            for (tag_t t : *list) {
                char name[UF_OBJ_NAME_BUFSIZE] = "-";
                UF_OBJ_ask_name(t, name);
                UF_OBJ_disp_props_t d;
                UF_OBJ_ask_display_properties(t, &d);
                out << " " << object_id(t) << " " << name << " " << d.color << "\n";
            }
    }
    out << "modified " << UF_PART_is_modified(part) << "\n";
    return out.str();
}

TEST(NxBodiesSaveChild, Describe)
{
    nx_test::describe_in_child("NxBodiesSave", describe);
}

class NxBodiesSave : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("solids.prt");
    }

    // A 10 x 20 x 30 mm block with names and colours on some faces and edges and a density,
    // and a second block in a partition of its own (as the open-solid writer makes them).
    void build()
    {
        block_ = body_object(kernel_block(0, 0, 0, 0.01, 0.02, 0.03));
        const std::vector<tag_t> faces = faces_of(block_), edges = edges_of(block_);
        ASSERT_EQ(UF_OBJ_set_name(faces[2], "TOP"), 0);
        ASSERT_EQ(UF_OBJ_set_color(faces[2], 42), 0);
        ASSERT_EQ(UF_OBJ_set_color(faces[5], 11), 0);
        ASSERT_EQ(UF_OBJ_set_name(edges[7], "E8"), 0);
        const double density = 7850;
        const int units = NX_DENSITY_UNITS_METRE;
        int status = -1;
        uf6548(&block_, &density, &units, &status);
        ASSERT_EQ(status, 0);
        tag_t partition = NULL_TAG;
        ASSERT_EQ(UF_PS_create_partition(&partition), 0);
        const tag_t second = body_object(kernel_block(0.1, 0, 0, 0.01, 0.01, 0.01));
        ASSERT_EQ(UF_OBJ_set_name(faces_of(second)[0], "OWN"), 0);
        EXPECT_EQ(edges_of(second).size(), 12u);
    }

    std::string saved_text()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        return quillon_test::read_all(path("solids.prt"));
    }

    tag_t part_ = NULL_TAG, block_ = NULL_TAG;
};

TEST_F(NxBodiesSave, BodiesFacesAndEdgesKeepIdsNamesAndColoursInAnotherProcess)
{
    build();
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string here = describe(part_);
    EXPECT_NE(here.find("type 5601 faces 6 edges 12 density 7850/3\n"), std::string::npos) << here;
    EXPECT_NE(here.find(" TOP 42\n"), std::string::npos) << here;
    EXPECT_NE(here.find(" OWN "), std::string::npos) << here;
    EXPECT_NE(here.find("modified 0\n"), std::string::npos) << "asking again makes nothing";
    const std::string there =
        nx_test::reopened_in_child("NxBodiesSaveChild", path("solids.prt"), path("child.txt"));
    EXPECT_EQ(there, here);
}

// The records a solid's part holds: the body with its text, its density, a face or edge record
// per object with its label.
TEST_F(NxBodiesSave, TheFileHoldsSolidFaceEdgeAndDensityRecords)
{
    build();
    const std::string text = saved_text();
    const std::string block = std::to_string(object_id(block_));
    EXPECT_NE(text.find("solid id=" + block + " body=\"QUILLON-KERNEL-TRANSMIT 1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("density of=@" + block + " value=7850 units=3\n"), std::string::npos);
    const tag_t top = faces_of(block_)[2];
    EXPECT_NE(
        text.find("face id=" + std::to_string(object_id(top)) + " body=@" + block + " label=3\n"),
        std::string::npos)
        << text;
    size_t faces = 0, edges = 0;
    for (size_t at = 0; (at = text.find("\nface id=", at)) != std::string::npos; ++at) ++faces;
    for (size_t at = 0; (at = text.find("\nedge id=", at)) != std::string::npos; ++at) ++edges;
    EXPECT_EQ(faces, 6u + 6u);
    EXPECT_EQ(edges, 12u + 12u);
}

// A face whose label the kernel body no longer holds is written consumed, so that the file always
// reads back; asking again gives the face now carrying another label a new object.
TEST_F(NxBodiesSave, AFaceWhoseLabelIsGoneIsWrittenConsumed)
{
    build();
    const std::vector<tag_t> faces = faces_of(block_);
    const int first = object_id(faces[0]), last = object_id(faces.back());
    const int relabelled = object_id(faces[1]); // a consumed object has no handle
    set_integer_attribute(ps_tag(faces[1]), "QUILLON/NX_LABEL", 1000);
    const std::string text = saved_text();
    EXPECT_EQ(UF_OBJ_ask_status(faces[1]), NX_OBJ_CONSUMED) << "its kernel face, relabelled";
    EXPECT_NE(text.find("face id=" + std::to_string(relabelled) + " body=@" +
                        std::to_string(object_id(block_)) + " label=2 consumed=1\n"),
              std::string::npos)
        << text;
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("solids.prt").c_str(), &part, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body), 0);
    const std::vector<tag_t> again = faces_of(body);
    ASSERT_EQ(again.size(), 6u);
    EXPECT_EQ(object_id(again[0]), first);
    EXPECT_GT(object_id(again[1]), last) << "a new object";
}

// Each damaged record refuses the whole part, naming its line and what is wrong.
TEST_F(NxBodiesSave, DamagedBodyFaceEdgeAndDensityRecordsAreRefused)
{
    const tag_t p = point(1, 2, 3); // written before the bodies
    build();
    const std::string pid = std::to_string(object_id(p));
    const std::string good = saved_text();
    ASSERT_EQ(UF_PART_close_all(), 0);
    struct Case {
        const char* line;          // the start of the record to change
        std::string find, replace; // a find ending in '=' replaces the field's whole value
        const char* says;
    };
    const Case cases[] = {
        {"face id=", " label=", " label=99", "no label 99"},
        {"face id=", " label=", " label=0", "bad label"},
        {"face id=", " label=", " label=2", "a second face of label 2"},
        {"edge id=", " body=", " body=@" + pid, "names no body"},
        {"edge id=", " label=", " label=-4", "bad label"},
        {"density of=", " value=", " value=-1", "above 0"},
        {"density of=", " units=", " units=2", "bad density units"},
        {"density of=", "of=", "of=@" + pid, "names no body"},
        {"solid id=", "solid id", "sheet id", "does not read"},
        {"solid id=", "TRANSMIT 1", "TRANSMIT 9", "does not read"},
    };
    for (const Case& k : cases) {
        std::string text = good;
        const size_t line = text.find(std::string("\n") + k.line);
        ASSERT_NE(line, std::string::npos) << k.line;
        const size_t at = text.find(k.find, line + 1);
        ASSERT_NE(at, std::string::npos) << k.find;
        size_t length = k.find.size();
        if (k.find.back() == '=') length = text.find_first_of(" \n", at + 1) - at;
        text.replace(at, length, k.replace);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.replace;
        EXPECT_NE(message.find(k.says), std::string::npos) << k.replace << ": " << message;
        EXPECT_EQ(part, NULL_TAG);
    }
    // Labels the kernel cannot read at the open refuse the file, and nothing of it stays.
    {
        ASSERT_EQ(kernel_inject_faults("IDCOEN=ifail:900@1"), 0);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(good.data(), good.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_NE(message.find("the labels of @"), std::string::npos) << message;
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG);
        kernel_clear_faults();
    }
    // A second density of the body.
    std::string text = good;
    const size_t density = text.find("\ndensity of=");
    const std::string record = text.substr(density, text.find('\n', density + 1) - density);
    text.insert(density, record);
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("a second density"), std::string::npos) << message;
}

// The fuzz target's seed of a solid loads whole: its faces and edges by label.
TEST_F(NxBodiesSave, TheSolidFuzzSeedLoads)
{
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/solid.prt");
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "solid.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    EXPECT_NE(described.find("type 5601 faces 6 edges 12 density 7850/3\n"), std::string::npos)
        << described;
    EXPECT_NE(described.find(" TOP 42\n"), std::string::npos) << described;
}

} // namespace
