// A detail's sub-part file per scale and mirror sign: the file written with the detail's
// entities (scaled when the scale or sign asks), the sub-part list, existing parts used again,
// nested details first, and what a failed sub-part leaves: its write status, its failure flag,
// the errors of its entities, and no node for a file that was never saved.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "nx/write/driver/subparts.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/files.h"
#include "tests/nx/write/driver/subpart_fixture.h"

namespace {

using subpart_test::has;
using subpart_test::IDENTITY;
using subpart_test::MIRROR_X;
using subpart_test::Subpart_Test;

// Tolerance for coordinates that were scaled, saved and read back.
constexpr double EPS = 1e-9;

class SubpartWriter : public Subpart_Test {
protected:
    // Writes the sub-part for one ditto. With the default arguments the matrix and scale are the
    // ditto's own; a scale of zero or less also counts as not given. The result is 0 on success,
    // but a 0 does not rule out failed entities, which show in run_status and nx_write_run.
    int write(int ditto_id, const double* matrix = nullptr, double scale = -1)
    {
        const GCO_Ditto& d = ditto_record(ditto_id);
        return create_scaled_detail_part_ug(slots(), block_.num_ents, ditto_id, d.detail_id,
                                            matrix != nullptr ? matrix : &d.matrix.m[0][0],
                                            scale > 0 ? scale : d.scale, 0);
    }
    // The points of a part file, opened afresh.
    std::vector<std::vector<double>> points_in(const std::string& file)
    {
        UF_PART_load_status_t status;
        tag_t part = NULL_TAG;
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns one; a failed open is reported here and the function goes on.
        EXPECT_EQ(UF_PART_open(file.c_str(), &part, &status), 0) << file;
        UF_PART_free_load_status(&status);
        std::vector<std::vector<double>> out;
        tag_t p = NULL_TAG;
        // The cycle starts when p is NULL_TAG and hands back NULL_TAG after the last point, so p
        // must not be changed inside the loop.
        while (UF_OBJ_cycle_objs_in_part(part, UF_point_type, &p) == 0 && p != NULL_TAG) {
            double xyz[3];
            EXPECT_EQ(UF_CURVE_ask_point_data(p, xyz), 0);
            out.push_back({xyz[0], xyz[1], xyz[2]});
        }
        // Closing the part makes a later call read the file from disk again and not a copy still
        // loaded in the session.
        UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED);
        return out;
    }
    // Looks a node up by its full path and returns null when there is none. The pointer goes into
    // the subpart_nodes vector, so it is good only until the next write adds a node or the list is
    // cleared.
    const Subpart_Node* node_of(const std::string& file)
    {
        for (const Subpart_Node& n : subpart_nodes)
            if (n.file_name == file) return &n;
        return nullptr;
    }
};

TEST_F(SubpartWriter, TwoDittosAtScaleOneShareAFileAndScaleTwoOrAMirrorMakeTheirOwn)
{
    const int d = detail({point_member(1, 2, 3)}, "BRACKET");
    const int a = ditto(d), b = ditto(d), twice = ditto(d, 2.0), mirrored = ditto(d, 1.0, MIRROR_X);
    for (int id : {a, b, twice, mirrored}) EXPECT_EQ(write(id), 0) << id;
    // Four dittos give three files: a and b agree in scale and sign and share one node.
    ASSERT_EQ(subpart_nodes.size(), 3u);
    const Subpart_Node* plain = node_of(path("BRACKET.prt"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ditto_ids, (std::vector<int>{a, b}));
    // node_names runs parallel to ditto_ids, with one entry per ditto even when the names are
    // equal.
    EXPECT_EQ(plain->node_names, (std::vector<std::string>{"BRACKET", "BRACKET"}));
    EXPECT_EQ(plain->detail_id, d);
    EXPECT_EQ(plain->reused, 0);
    const Subpart_Node* scaled = node_of(path("BRACKET_2.prt"));
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->ditto_ids, std::vector<int>{twice});
    EXPECT_DOUBLE_EQ(scaled->scale, 2.0);
    const Subpart_Node* mirror = node_of(path("BRACKET_-1.prt"));
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->mirror, -1);

    // Each file holds the detail's point at its own scale and sign.
    const std::vector<std::vector<double>> expected[] = {{{1, 2, 3}}, {{2, 4, 6}}, {{-1, -2, -3}}};
    const std::string files[] = {"BRACKET.prt", "BRACKET_2.prt", "BRACKET_-1.prt"};
    for (int i = 0; i < 3; ++i) {
        const auto got = points_in(path(files[i]));
        ASSERT_EQ(got.size(), 1u) << files[i];
        // The mirrored file holds the point negated on all three axes, (1, 2, 3) as (-1, -2, -3),
        // although the ditto mirrors in x alone. The file depends only on the sign and the scale,
        // so one mirrored file can serve mirrors about different planes.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[0][k], expected[i][0][k], EPS) << files[i];
    }
    // The members are generated again; the model's own point kept its place.
    const int point = members_of(d)[0];
    // Usage and coordinates are both checked because the detail is written several times here: a
    // scaling applied to the model itself would leave x at 2 or -1 and spoil the files that
    // follow.
    EXPECT_EQ(slot(point).header->usage, GCO_USAGE_GENERATOR);
    EXPECT_NEAR(static_cast<GCO_Point*>(slot(point).entity)->x, 1.0, EPS);
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_EQ(nx_write_run.subpart_write_failed, 0);
}

TEST_F(SubpartWriter, KeepDetailNameGivesTheMirroredDittoThePlainFileAndTheCallersStateStays)
{
    nx_write_settings.keep_detail_name = 1;
    const int d = detail({point_member(1, 2, 3)}, "BRACKET");
    const int a = ditto(d), mirrored = ditto(d, 1.0, MIRROR_X);
    run_status.write_status = 1; // what the run had failed and counted before this sub-part
    nx_write_run.error_count = 3;
    EXPECT_EQ(write(a), 0);
    EXPECT_EQ(write(mirrored), 0);
    // With the suffix switched off both dittos ask for BRACKET.prt, so the second one joins the
    // node of the first and no second file is written.
    ASSERT_EQ(subpart_nodes.size(), 1u);
    EXPECT_EQ(subpart_nodes[0].ditto_ids, (std::vector<int>{a, mirrored}));
    // The caller's status and count must survive the call, while the sub-part's own outcome goes
    // to subpart_write_failed. That is why the status can be 1 here with the flag at 0.
    EXPECT_EQ(run_status.write_status, 1) << "the run's failure is not forgotten";
    EXPECT_EQ(nx_write_run.error_count, 3);
    EXPECT_EQ(nx_write_run.subpart_write_failed, 0) << "the sub-part itself wrote no failure";
}

TEST_F(SubpartWriter, APartOnTheSearchPathIsUsedUnlessDeletePartsWritesItAnew)
{
    const std::string lib = path("lib");
    mkdir(lib.c_str(), 0700);
    // The content is not a real part, yet the reuse succeeds: on this path it is enough that a
    // file of that name is there.
    file("lib/BOLT.prt", "an existing part");
    setenv("KW_UG_SEARCH_PATH", lib.c_str(), 1);
    const int d = detail({point_member(0, 0, 0), point_member(1, 0, 0)}, "B1");
    text(d, NX_ATTR_MPARTNAME, "BOLT");
    const int a = ditto(d);
    const std::string text = messages([&] { EXPECT_EQ(write(a), 0); });
    // The first message names the file that would have been written, the second the one that was
    // found. The name comes from the part name BOLT and not from the tag B1.
    EXPECT_TRUE(has(text, "WARNING : Sub-part " + path("BOLT.prt") + " already exists\n")) << text;
    EXPECT_TRUE(has(text, "        : as " + lib + "/BOLT.prt\n")) << text;
    EXPECT_TRUE(has(text, "INFO : - this will be used in the assembly\n")) << text;
    ASSERT_EQ(subpart_nodes.size(), 1u);
    EXPECT_EQ(subpart_nodes[0].reused, 1);
    EXPECT_EQ(subpart_nodes[0].file_name, lib + "/BOLT.prt");
    EXPECT_FALSE(file_exists(path("BOLT.prt").c_str())) << "nothing written";

    // With the list emptied, the single node counted below can only come from the second write.
    subpart_nodes.clear();
    nx_write_settings.delete_parts = 1;
    EXPECT_EQ(write(a), 0);
    ASSERT_EQ(subpart_nodes.size(), 1u);
    EXPECT_EQ(subpart_nodes[0].reused, 0);
    // The two points show that a real part was written to the output folder, although lib/BOLT.prt
    // is still on the search path.
    EXPECT_EQ(points_in(path("BOLT.prt")).size(), 2u);
}

TEST_F(SubpartWriter, NestedDetailsAreWrittenFirstAtTheCombinedScaleAndSign)
{
    const int inner = detail({point_member(1, 0, 0)}, "INNER");
    // The nested ditto is a member of OUTER, so it carries the generator usage that members have.
    const int nested = ditto(inner, 3.0, MIRROR_X, GCO_USAGE_GENERATOR);
    const int outer = detail({point_member(0, 0, 1), nested}, "OUTER");
    const int top = ditto(outer, 1.0, MIRROR_X);
    EXPECT_EQ(write(top), 0);
    // The outer ditto mirrors, the nested one too: the inner file is plain at scale 3.
    ASSERT_NE(node_of(path("OUTER_-1.prt")), nullptr);
    const Subpart_Node* in = node_of(path("INNER_3.prt"));
    ASSERT_NE(in, nullptr);
    // Signs and scales multiply down the nesting: -1 * -1 = 1 and 1 * 3 = 3, hence INNER_3.prt
    // without a minus sign.
    EXPECT_EQ(in->mirror, 1);
    EXPECT_DOUBLE_EQ(in->scale, 3.0);
    EXPECT_EQ(in->ditto_ids, std::vector<int>{nested});
    EXPECT_TRUE(file_exists(path("INNER_3.prt").c_str()));
    EXPECT_TRUE(file_exists(path("OUTER_-1.prt").c_str()));
    // The nested ditto must get its usage back after the write, as the plain members do.
    EXPECT_EQ(slot(nested).header->usage, GCO_USAGE_GENERATOR);
    const auto got = points_in(path("INNER_3.prt"));
    ASSERT_EQ(got.size(), 1u);
    // The point at x = 1 is written at +3; a sign taken from the nested ditto alone would have
    // given -3.
    EXPECT_NEAR(got[0][0], 3.0, EPS);
}

TEST_F(SubpartWriter, ASubPartThatCannotBeCreatedFailsTheRunAndLeavesNoNode)
{
    nx_write_run.top_part_name = path("missing/engine"); // a folder that is not there
    const int d = detail({point_member(0, 0, 0)}, "BRACKET");
    const int a = ditto(d);
    int result = 0;
    const std::string text = messages([&] { result = write(a); });
    EXPECT_NE(result, 0);
    // The message gives the name without its .prt ending.
    EXPECT_TRUE(has(text, "ERROR : Error in opening a sub-part (" + path("missing/BRACKET") +
                              ") in Unigraphics system\n"))
        << text;
    EXPECT_TRUE(subpart_nodes.empty()) << "no ditto may be placed from a file never written";
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(nx_write_run.subpart_write_failed, 1);
    // The members' usage must be put back on the failing path too, or the detail would be left
    // changed in the model after the error.
    EXPECT_EQ(slot(members_of(d)[0]).header->usage, GCO_USAGE_GENERATOR);
}

TEST_F(SubpartWriter, ANestedFailureEndsTheEnclosingSubPartUnwritten)
{
    const int inner = detail({point_member(1, 0, 0)}, "INNER");
    const int nested = ditto(inner, 1.0, IDENTITY, GCO_USAGE_GENERATOR);
    const int outer = detail({point_member(0, 0, 1), nested}, "OUTER");
    const int top = ditto(outer);
    // Both files would fail in this folder, so the messages tell which was tried: only INNER is
    // named, because its failure stops OUTER before its part is created.
    nx_write_run.top_part_name = path("gone/engine"); // both files in a folder that is not there
    int result = 0;
    const std::string text = messages([&] { result = write(top); });
    EXPECT_NE(result, 0);
    EXPECT_TRUE(has(text, "ERROR : Error Creating Scaled Detail \n")) << text;
    EXPECT_TRUE(has(text, "(" + path("gone/INNER") + ")")) << text;
    EXPECT_FALSE(has(text, "(" + path("gone/OUTER") + ")")) << "the outer part is never begun";
    EXPECT_TRUE(subpart_nodes.empty()) << text;
    // The nested failure counts as a failure of the run even though the outer part was never
    // started.
    EXPECT_EQ(nx_write_run.subpart_write_failed, 1);
}

TEST_F(SubpartWriter, EveryFailedEntityCountsTheLastOneTooAndTheRunKeepsTheFailure)
{
    const int bad = member(GCO_CONIC, create_conic(0)); // no conic kind: its writer refuses
    // The bad conic is the last member on purpose: an error noted only when the next entity begins
    // would be missed here.
    const int d = detail({point_member(0, 0, 0), bad}, "BRACKET");
    const int a = ditto(d);
    nx_write_run.error_count = 4; // what the run had counted before this sub-part
    // A failed entity does not fail the sub-part: the result is 0 and the file is still saved with
    // the rest. Callers learn of the failure from the error count, the write status and the flag.
    const std::string text = messages([&] { EXPECT_EQ(write(a), 0); });
    EXPECT_TRUE(has(text, "ERROR : Error in NX write on gco id " + std::to_string(bad))) << text;
    // The caller's 4, the failed last entity, and the write status it set.
    EXPECT_EQ(nx_write_run.error_count, 6);
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(nx_write_run.subpart_write_failed, 1);
    EXPECT_TRUE(file_exists(path("BRACKET.prt").c_str()));
}

TEST_F(SubpartWriter, ADetailPlacedInsideItselfIsRefused)
{
    const int d = detail({point_member(0, 0, 0)}, "LOOP");
    // A ditto needs the id of its detail, so the detail has to exist before it can hold a ditto of
    // itself. It is first made with the point alone and then replaced by one with both members.
    const int inner = ditto(d, 1.0, IDENTITY, GCO_USAGE_GENERATOR);
    std::vector<int> members = {members_of(d)[0], inner};
    GCO_Detail* fresh = create_detail(GCO_DETAIL_MEMBERS, 2, members.data());
    GCO_Detail* old = static_cast<GCO_Detail*>(slot(d).entity);
    free_detail(&old);
    // Only the entity is swapped. The slot and its header stay as they were, so id d still refers
    // to this detail.
    slot(d).entity = fresh;
    // The nested ditto scales by 2, so that its name differs and the writer meets it again.
    ditto_record(inner).scale = 2.0;
    // The top ditto asks for LOOP.prt at scale 1 and the nested one for LOOP_2.prt at scale 2. As
    // no node has that second name, the writer goes into the same detail again and must stop
    // there; without the refusal each level would double the scale and ask for yet another file.
    const int top = ditto(d);
    int result = 0;
    const std::string text = messages([&] { result = write(top); });
    EXPECT_NE(result, 0);
    EXPECT_TRUE(has(text, "is placed inside itself")) << text;
}

TEST_F(SubpartWriter, AnEmptyDetailGetsTheAssemblyReferenceSet)
{
    nx_write_settings.assy_ref_set = "ASSY";
    const int d = detail({}, "EMPTY");
    const int a = ditto(d);
    const std::string text = messages([&] { EXPECT_EQ(write(a), 0); });
    EXPECT_FALSE(has(text, "in creating ref set")) << text;
    UF_PART_load_status_t status;
    tag_t part = NULL_TAG;
    ASSERT_EQ(UF_PART_open(path("EMPTY.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    tag_t set = NULL_TAG;
    bool found = false;
    while (UF_OBJ_cycle_objs_in_part(part, UF_reference_set_type, &set) == 0 && set != NULL_TAG) {
        char name[NX_REFSET_NAME_MAX + 1] = "";
        double origin[3], matrix[9];
        // The count starts at -1 so that the 0 expected below must come from the call.
        int count = -1;
        tag_t* members = nullptr;
        ASSERT_EQ(UF_ASSEM_ask_ref_set_data(set, name, origin, matrix, &count, &members), 0);
        // UF allocates the member list and the caller has to free it, for each reference set and
        // not only for the one looked for.
        UF_free(members);
        if (std::string(name) == "ASSY") {
            found = true;
            EXPECT_EQ(count, 0);
        }
    }
    // An empty set and a missing one are different results, so finding the set is checked apart
    // from its count of 0.
    EXPECT_TRUE(found);
}

// The child part occurrences' files of a part file, opened afresh.
std::vector<std::string> component_files(const std::string& file)
{
    UF_PART_load_status_t status;
    tag_t part = NULL_TAG;
    EXPECT_EQ(UF_PART_open(file.c_str(), &part, &status), 0) << file;
    UF_PART_free_load_status(&status);
    std::vector<std::string> files;
    const tag_t root = UF_ASSEM_ask_root_part_occ(part);
    tag_t* children = nullptr;
    // A part without components has no root occurrence, and the list then comes back empty. The
    // caller relies on this to show that no ditto was placed.
    const int n = root != NULL_TAG ? UF_ASSEM_ask_part_occ_children(root, &children) : 0;
    for (int i = 0; i < n; ++i) {
        char name[MAX_FSPEC_BUFSIZE], refset[NX_REFSET_NAME_BUFSIZE], inst[UF_OBJ_NAME_BUFSIZE];
        double origin[3], matrix[9], transform[4][4];
        // A component whose data cannot be read is left out of the list.
        if (UF_ASSEM_ask_component_data(children[i], name, refset, inst, origin, matrix,
                                        transform) == 0)
            files.push_back(name);
    }
    UF_free(children);
    // Opening an assembly can load its components as well, so everything is closed and not only
    // the part opened here.
    UF_PART_close_all();
    return files;
}

TEST_F(SubpartWriter, ANestedDittoIsPlacedAsAComponentUnlessItIsAMacroOperand)
{
    const int inner = detail({point_member(1, 0, 0), point_member(0, 1, 0)}, "INNER");
    const int nested = ditto(inner, 1.0, IDENTITY, GCO_USAGE_GENERATOR);
    const int outer = detail({point_member(0, 0, 1), nested}, "OUTER");
    const int placed = ditto(outer);
    const std::string written = messages([&] { EXPECT_EQ(write(placed), 0); });
    std::vector<std::string> files = component_files(path("OUTER.prt"));
    ASSERT_EQ(files.size(), 1u) << written;
    // Only the end of the path is looked for, since the component may be stored with or without
    // its folder.
    EXPECT_NE(files[0].find("INNER.prt"), std::string::npos) << files[0];

    // A CSG solid whose operand is a ditto: its detail is written, at the operand's own scale,
    // and no ditto of the holding detail becomes a component.
    const int tool = detail({point_member(2, 0, 0), point_member(0, 2, 0)}, "TOOL");
    const int operand = ditto(tool, 4.0, IDENTITY, GCO_USAGE_GENERATOR);
    // The operation refers to the operand by its gco id, here the ditto of TOOL at scale 4.
    const Csg_Operation op{CSG_NULL, operand, 0};
    const int32_t value = 0;
    const int csol = member(GCO_CSOL, create_csol(GCO_CSOL_FULL, 1, &op, &value, 0, nullptr));
    // The last of a ditto and a CSG solid among the members decides: here the solid.
    const int holder = detail({point_member(0, 0, 3), nested, csol}, "HOLDER");
    subpart_nodes.clear();
    const std::string text = messages([&] { write(ditto(holder)); });
    // The holder is placed at scale 1 and the operand at 4, so the file is TOOL_4.prt. INNER.prt
    // is written too, because nested is still a member; it just does not become a component.
    EXPECT_NE(node_of(path("TOOL_4.prt")), nullptr) << text;
    EXPECT_TRUE(file_exists(path("TOOL_4.prt").c_str())) << text;
    EXPECT_NE(node_of(path("INNER.prt")), nullptr) << "the nested ditto's file is written";
    EXPECT_TRUE(component_files(path("HOLDER.prt")).empty()) << text;
}

TEST_F(SubpartWriter, AFailedSaveOrCloseFailsTheSubPartAndOnlyAFileNeverSavedLosesItsNode)
{
    // The number after "@" tells which call of the function fails. A failed second save loses the
    // node because the writer has not yet saved its own content; at the third the file is on disk
    // and the node stays. The tolerance row does not fail the result, but it still sets the write
    // status and the failure flag.
    struct Case {
        const char* fault;
        const char* message;
        bool fails;     // the result
        bool node_kept; // the file was saved once
    } cases[] = {
        // The new part is saved once while it is made; the writer's own saves come after.
        {"UF_PART_save=ifail:947004@2", "in saving a sub-part in Unigraphics system", true, false},
        {"UF_PART_save=ifail:947004@3", "in saving a sub-part in Unigraphics system", true, true},
        {"UF_PART_close=ifail:947004@2", "in closing a sub-part in Unigraphics system", true, true},
        {"UF_MODL_set_distance_tolerance=ifail:947004@2",
         "in setting distance tolerance in Unigraphics system", false, true},
    };
    for (const Case& c : cases) {
        // The list, the status and the flag keep their values from one case to the next, so each
        // case has to start from clean ones.
        subpart_nodes.clear();
        run_status.write_status = 0;
        nx_write_run.subpart_write_failed = 0;
        const int d = detail({point_member(0, 0, 0), point_member(1, 1, 1)}, "BRACKET");
        const int a = ditto(d);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        int result = 0;
        const std::string text = messages([&] { result = write(a); });
        // The faults are lifted before the cleanup, or the injected close error could hit the call
        // below, which closes what a failed case left open.
        nx_clear_faults();
        UF_PART_close_all();
        EXPECT_EQ(result != 0, c.fails) << c.fault << text;
        EXPECT_TRUE(has(text, "ERROR : Error 947004 " + std::string(c.message) + "\n"))
            << c.fault << text;
        EXPECT_EQ(subpart_nodes.size(), c.node_kept ? 1u : 0u) << c.fault;
        EXPECT_EQ(run_status.write_status, 1) << c.fault;
        EXPECT_EQ(nx_write_run.subpart_write_failed, 1) << c.fault;
        // A BRACKET.prt left on disk would be taken as an existing part by the next case, and the
        // writer's saves would never be reached.
        std::remove(path("BRACKET.prt").c_str());
    }
}

TEST_F(SubpartWriter, ADetailThatCannotBeCopiedForItsScaleIsNotWritten)
{
    // A detail among the members: the copy for scale 2 refuses it.
    const int inside = member(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 0, nullptr));
    const int d = detail({point_member(0, 0, 0), inside}, "BRACKET");
    // At scale 1 the copy would not be needed; the scale of 2 forces it, and with it the refusal.
    const int a = ditto(d, 2.0);
    int result = 0;
    const std::string text = messages([&] { result = write(a); });
    EXPECT_NE(result, 0);
    EXPECT_TRUE(has(text, "ERROR : Error copying detail to gco block\n")) << text;
    // The copy is made before anything is listed or saved, so its failure leaves neither a node
    // nor a file.
    EXPECT_TRUE(subpart_nodes.empty());
    EXPECT_FALSE(file_exists(path("BRACKET_2.prt").c_str()));
    EXPECT_EQ(nx_write_run.subpart_write_failed, 1);
}

TEST_F(SubpartWriter, ADetailThatCannotBeScaledIsNotWrittenAtTheWrongSize)
{
    // A scale whose cube overflows: the copy's transform is refused.
    const int d = detail({point_member(1, 2, 3)}, "BRACKET");
    // 1e200 itself fits a double, but its cube of 1e600 lies far beyond the largest one, about
    // 1.8e308.
    const int a = ditto(d, 1e200);
    int result = 0;
    const std::string text = messages([&] { result = write(a); });
    EXPECT_NE(result, 0);
    EXPECT_TRUE(has(text, "ERROR : Error scaling detail \n")) << text;
    // No node may remain, or dittos would be placed from a part of the wrong size.
    EXPECT_TRUE(subpart_nodes.empty());
    EXPECT_EQ(nx_write_run.subpart_write_failed, 1);
}

TEST_F(SubpartWriter, TheDesignsLayerStatesReachTheSubPart)
{
    // Slot 0: the design, its 256 layer flags: shown on layers 3 and 7.
    free_gco_block(&block_);
    // The block is emptied first so that the design becomes entity 0, with the detail and its
    // ditto added after it.
    block_ = GCO_Block{};
    const int design = add(GCO_DESIGN, nullptr);
    std::vector<int32_t> states(256, 0);
    // Layers count from 1 and the array from 0: index 2 is layer 3 and index 6 is layer 7.
    states[2] = states[6] = 1;
    ASSERT_EQ(add_named_int_array_attribute(slots(), design, 20150422, "KW_GCO_PART_LAYMASK", 256,
                                            states.data()),
              0);
    const int d = detail({point_member(0, 0, 0), point_member(1, 0, 0)}, "LAYERED");
    const std::string text = messages([&] { EXPECT_EQ(write(ditto(d)), 0); });
    UF_PART_load_status_t status;
    tag_t part = NULL_TAG;
    ASSERT_EQ(UF_PART_open(path("LAYERED.prt").c_str(), &part, &status), 0) << text;
    UF_PART_free_load_status(&status);
    // The flags set the states before the entities; each entity then made its own layer (1)
    // the work layer.
    const std::pair<int, int> expected[] = {{3, NX_LAYER_STATUS_SELECTABLE},
                                            {7, NX_LAYER_STATUS_SELECTABLE},
                                            {5, NX_LAYER_STATUS_INVISIBLE},
                                            {1, NX_LAYER_STATUS_WORK}};
    // The layer query takes no part and answers for the work part, which is the file just opened.
    // Layer 5 stands for the layers without a flag: it must be hidden, not left at its default.
    for (const auto& [layer, expected_status] : expected) {
        int got = -1;
        ASSERT_EQ(UF_LAYER_ask_status(layer, &got), 0);
        EXPECT_EQ(got, expected_status) << layer << text;
    }
}

TEST_F(SubpartWriter, AReusedPartIsOpenedForItsMassPropertiesWithMprops)
{
    const int d = detail({point_member(0, 0, 0), point_member(1, 0, 0)}, "BRACKET");
    const int a = ditto(d);
    EXPECT_EQ(write(a), 0); // a part file of that name now exists
    UF_PART_close_all();
    // mprops is a global outside the write settings, so its old value is kept and put back at the
    // end.
    const int kept_mprops = mprops;
    mprops = MPROPS_ON;
    struct Case {
        bool damaged;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        // Replaces the good part with text that cannot be opened as one, while the file name still
        // exists and is still found.
        if (c.damaged) file("BRACKET.prt", "no part");
        // With an empty list the writer has to find the part on disk again and cannot take it from
        // the node of the run before.
        subpart_nodes.clear();
        int result = -1;
        const std::string text = messages([&] { result = write(a); });
        EXPECT_EQ(result, 0) << text;
        EXPECT_TRUE(has(text, "WARNING : Sub-part " + path("BRACKET.prt") + " already exists\n"))
            << text;
        ASSERT_EQ(subpart_nodes.size(), 1u);
        EXPECT_EQ(subpart_nodes[0].reused, 1);
        // Both sides are bools: the message must appear for the damaged file and must be absent
        // for the good one. Either way the result stays 0 and the part is still used, so missing
        // mass properties do not stop the assembly.
        EXPECT_EQ(has(text, "ERROR : Error getting Mass Props for part " + path("BRACKET.prt")),
                  c.damaged)
            << text;
        UF_PART_close_all();
    }
    mprops = kept_mprops;
}

} // namespace
