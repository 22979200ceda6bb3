// The part file's datum plane, trace line and PMI object records and an expression's group:
// loaded and checked, written back as read, reopened in another process as made, and every
// damaged record refusing the file with its line and what is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// %a writes a double exactly in hexadecimal, 1 as 0x1p+0, so equal texts mean equal values with no
// rounding hidden. The longest such text is about 24 characters and fits the buffer.
std::string hex(const double* v, int n)
{
    std::string s;
    char buffer[40];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buffer, sizeof buffer, "%a", v[i]);
        s += (i ? "," : "") + std::string(buffer);
    }
    return s;
}

// The id of an object in its part (from its handle "<file_id>:<id>").
std::string id_of(tag_t t)
{
    // The caller owns the handle text, so it is copied into a string before UF_free.
    char* handle = UF_TAG_ask_handle_of_tag(t);
    const std::string text = handle == nullptr ? "?" : handle;
    UF_free(handle);
    // Cuts after the last colon, so a colon inside the file id does no harm. For "?" there is
    // none: rfind gives npos, npos + 1 wraps to 0 and the whole text is kept.
    return text.substr(text.rfind(':') + 1);
}

// Adds what the reading calls tell of a datum plane or trace line, then the feature that holds the
// object. Other objects are named by id, not by tag, because the text is compared with one made in
// another process, where tags need not agree.
void describe_datum(std::ostream& out, tag_t t, int type)
{
    if (type == UF_datum_plane_type) {
        auto* p = dynamic_cast<NXOpen::DatumPlane*>(NXOpen::NXObjectManager::Get(t));
        const NXOpen::Point3d o = p->Origin();
        const NXOpen::Vector3d n = p->Normal();
        NXOpen::Point3d c[4];
        p->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]);
        const double v[6] = {o.X, o.Y, o.Z, n.X, n.Y, n.Z};
        // The third corner is origin + size * (u + n x u), so this one point carries the size,
        // which is not printed by itself.
        const double corner[3] = {c[2].X, c[2].Y, c[2].Z};
        out << " plane " << hex(v, 6) << " corner3 " << hex(corner, 3) << " colour " << p->Color()
            << " layer " << p->Layer() << " blanked " << p->IsBlanked();
    }
    if (type == UF_traceline_type) {
        auto* trace = dynamic_cast<NXOpen::AutomaticTraceline*>(NXOpen::NXObjectManager::Get(t));
        out << " shape " << id_of(trace->AskShape()->Tag()) << " blanked " << trace->IsBlanked();
    }
    tag_t feature = NULL_TAG;
    // Nothing is added for an object without a feature, so its line ends after the data; the load
    // test relies on that when it looks for "blanked 0" followed by a line break.
    if (UF_MODL_ask_object_feat(t, &feature) == 0 && feature != NULL_TAG)
        out << " feature " << id_of(feature);
}

// Every object of the part: id, type, subtype, name and what the reading calls give of it;
// then the expression groups.
std::string describe(tag_t part)
{
    std::ostringstream out;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        // Starts as an empty string, so an object without a name prints as ''.
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        UF_OBJ_ask_name(t, name);
        out << id_of(t) << " " << type << "/" << subtype << " '" << name << "'";
        describe_datum(out, t, type);
        out << "\n";
    }
    // An expression outside any group is listed under the group with the empty name, so the groups
    // cover all expressions that are checked here.
    auto* p = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(part));
    for (NXOpen::ExpressionGroup* g : p->ExpressionGroups()->GetAllExpressionGroupsInPart()) {
        out << "group '" << g->Name() << "':";
        for (NXOpen::Expression* e : g->GetExpressions()) out << " " << e->Equation();
        out << "\n";
    }
    return out.str();
}

// A part text of the records (the object count and next id made to fit).
std::string part_text(const std::vector<std::string>& records)
{
    // An object's own record has " id=", while display and name records point to one with " of="
    // and are not counted. The good records give 11. The header takes two lines, which puts record
    // i on line i + 3.
    int objects = 0;
    for (const std::string& r : records)
        if (r.find(" id=") != std::string::npos && r.find(" of=") == std::string::npos) ++objects;
    std::string text = "QPRT version=1\npart file_id=\"datums\" units=1 tolerance=0.01 "
                       "modified=0 next_id=20 objects=" +
                       std::to_string(objects) + "\n";
    for (const std::string& r : records) text += r + "\n";
    return text;
}

// The tests depend on the positions and ids: record 7 is the trace line that one damaged case
// replaces, object 3 is the plane, and 12 is the first free id. The normal is written with 17
// digits, as 0.59999999999999998 for 0.6, because the saved text must match this one character for
// character.
const std::vector<std::string> good_records = {
    "point id=1 at=0,0,0",
    "display of=@1 layer=1 color=1 blank=0 font=1 width=0",
    "line id=2 start=0,0,0 end=1,0,0",
    "display of=@2 layer=1 color=1 blank=0 font=1 width=0",
    "dplane id=3 origin=1,2,3 normal=0,0.59999999999999998,0.80000000000000004 size=50",
    "display of=@3 layer=61 color=36 blank=1 font=1 width=0",
    "name of=@3 text=\"DP1\"",
    "traceline id=4 shape=@2",
    "display of=@4 layer=1 color=6 blank=0 font=1 width=0",
    "pmi_object id=5 type=251 subtype=2",
    "display of=@5 layer=1 color=1 blank=0 font=1 width=0",
    "pmi_object id=6 type=158 subtype=0",
    "display of=@6 layer=1 color=1 blank=0 font=1 width=0",
    "pmi_object id=7 type=25 subtype=3",
    "display of=@7 layer=1 color=1 blank=0 font=1 width=0",
    "expression id=8 text=\"p2=5\" value=5 group=\"Sizes\"",
    "expression id=9 text=\"p1=10*p2\" value=50",
    "expression id=10 text=\"p3=p1+1\" value=51 group=\"Sizes\"",
    "feature id=11 kind=\"DATUM_PLANE\" inputs= parameters= objects=3 body=@0",
};

class NxDatumRecords : public Nx_Test {};

TEST_F(NxDatumRecords, TheRecordsLoadAsWrittenAndWriteBackTheSame)
{
    const std::string text = part_text(good_records);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "datums.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // The normal (0, 0.6, 0.8) as written; corner 3 = origin + 50 (u + n x u), u = X.
    EXPECT_NE(
        described.find("3 197/0 'DP1' plane 0x1p+0,0x1p+1,0x1.8p+1,0x0p+0,0x1.3333333333333p-1,"
                       "0x1.999999999999ap-1"),
        std::string::npos)
        << described;
    EXPECT_NE(described.find("colour 36 layer 61 blanked 1 feature 11"), std::string::npos)
        << described;
    EXPECT_NE(described.find("4 164/0 '' shape 2 blanked 0\n"), std::string::npos) << described;
    EXPECT_NE(described.find("5 251/2"), std::string::npos) << described;
    EXPECT_NE(described.find("6 158/0"), std::string::npos) << described;
    EXPECT_NE(described.find("7 25/3"), std::string::npos) << described;
    // The named group comes first with p2 and p3 in file order; p1 has no group in its record and
    // so stands under ''.
    EXPECT_NE(described.find("group 'Sizes': p2=5 p3=p1+1\ngroup '': p1=10*p2\n"),
              std::string::npos)
        << described;
    // Three steps of the cycle reach the third object, which is the plane with id 3. Adding a
    // record before it in good_records would shift this.
    auto* p = dynamic_cast<NXOpen::DatumPlane*>(NXOpen::NXObjectManager::Get(
        UF_OBJ_cycle_all(part, UF_OBJ_cycle_all(part, UF_OBJ_cycle_all(part, NULL_TAG)))));
    ASSERT_NE(p, nullptr);
    NXOpen::Point3d c[4];
    p->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]);
    // With n = (0, 0.6, 0.8) and u = X, n x u is (0, 0.8, -0.6), so corner 3 is (1 + 50, 2 + 40, 3
    // - 30) = (51, 42, -27).
    EXPECT_NEAR(c[2].X, 51, 1e-12);
    EXPECT_NEAR(c[2].Y, 2 + 50 * 0.8, 1e-12);
    EXPECT_NEAR(c[2].Z, 3 - 50 * 0.6, 1e-12);

    // Saved under a new name the part takes a new file identity; all else as read.
    ASSERT_EQ(UF_PART_save_as(path("datums.prt").c_str()), 0);
    std::string saved = quillon_test::read_all(path("datums.prt"));
    // 9 is the length of the searched text up to and including the opening quote, so id is where
    // the identity starts. It is replaced up to the closing quote before the texts are compared.
    const size_t id = saved.find("file_id=\"") + 9;
    saved.replace(id, saved.find('"', id) - id, "datums");
    EXPECT_EQ(saved, text) << "written as it was read";
}

// The other process runs this test. The parent asks for it by the suite name "NxDatumRecordsChild"
// given as a string, so renaming the suite means changing that string too. Both sides use the same
// describe, which is what makes their texts comparable.
TEST(NxDatumRecordsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxDatumRecords", describe);
}

// Made by the creation calls, saved, and reopened by another process: the same objects.
TEST_F(NxDatumRecords, MadeObjectsReopenInAnotherProcessAsMade)
{
    const tag_t part = new_part("made.prt");
    // Values with no exact double, and a normal of length 3 whose thirds have none either, so
    // digits lost in writing or reading would change the %a text.
    const double o[3] = {0.1, -2.5, 1e-3}, n[3] = {1, 2, 2};
    tag_t plane = NULL_TAG, trace = NULL_TAG, pmi = NULL_TAG, arc = NULL_TAG, m = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(o, n, 0.3, &plane), 0);
    ASSERT_EQ(UF_OBJ_set_name(plane, "SLANTED"), 0);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &m), 0);
    UF_CURVE_arc_t a;
    a.matrix_tag = m;
    a.end_angle = 2;
    a.radius = 1.0 / 3;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
    ASSERT_EQ(nx_create_traceline(arc, &trace), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(trace, UF_OBJ_BLANKED), 0);
    for (int type : {UF_dimension_type, UF_drafting_region_type, UF_tabular_note_type})
        ASSERT_EQ(nx_create_pmi_object(type, 1, &pmi), 0);
    // A drafting entity with the note subtype is saved as a "note" record and not as a pmi_object,
    // although it was made by the same call.
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &pmi), 0);
    tag_t e = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("w=1", &e), 0);
    // The quotes in the group's name have to survive being written inside a quoted field.
    ASSERT_EQ(nx_set_expression_group(e, "Widths \"in\" mm"), 0);
    ASSERT_EQ(UF_MODL_create_exp_tag("v=w*2", &e), 0);
    Nx_Feature_Spec spec;
    spec.kind = "DATUM_CSYS";
    // The spec only points at plane, so the variable has to stay alive until nx_create_feature has
    // run.
    spec.objects = &plane;
    spec.object_count = 1;
    tag_t f = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &f), 0);
    // Taken while the part is open; closing it ends the tags that describe reads through.
    const std::string expected = describe(part);
    ASSERT_NE(expected.find("164/0 '' shape 3 blanked 1"), std::string::npos) << expected;
    ASSERT_NE(expected.find("25/1"), std::string::npos) << "the note of no texts" << expected;
    ASSERT_NE(expected.find("group 'Widths \"in\" mm': w=1\ngroup '': v=w*2"), std::string::npos)
        << expected;
    // Saved before closing, so that all the child process can see is what reached the file.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    const std::string saved = quillon_test::read_all(path("made.prt"));
    EXPECT_NE(saved.find("\nnote id=8\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\npmi_object id=5 type=26 subtype=1\n"), std::string::npos) << saved;
    EXPECT_EQ(
        nx_test::reopened_in_child("NxDatumRecordsChild", path("made.prt"), path("child.txt")),
        expected);
}

// One damaged record after the good ones (or one replaced): refused whole, its line named.
TEST_F(NxDatumRecords, DamagedRecordsRefuseTheFileNamingTheirLine)
{
    struct Case {
        // A std::string and not a literal, because one case builds its record with 129 letters.
        std::string record;
        const char* reason;
        int replaces = -1; // the index of the good record it replaces, else added at the end
    };
    // The added records use the free id 12 unless the id itself is the damage, so the intended
    // fault is what gets reported. A normal of (0, 0, 2) is refused here, though the creation call
    // would make it unit. The large numbers are 2^32 + 251 and 2^32 + 1: cut to 32 bits they would
    // pass as 251 and 1, so the range has to be checked before narrowing.
    const Case cases[] = {
        {"dplane id=12 origin=0,0,0 normal=0,0,0 size=1", "bad datum plane"},
        {"dplane id=12 origin=0,0,0 normal=0,0,2 size=1", "bad datum plane"},
        {"dplane id=12 origin=0,0,0 normal=0,0,1 size=0", "bad datum plane"},
        {"dplane id=12 origin=0,0,0 normal=0,0,1 size=-5", "bad datum plane"},
        {"dplane id=12 origin=1e308,0,0 normal=0,0,1 size=1e308", "bad datum plane"},
        {"dplane id=12 origin=0,0,0 normal=0,0,1", "size"},
        {"dplane id=12 origin=0,0 normal=0,0,1 size=1", "origin"},
        {"traceline id=12 shape=@3", "@3 names no curve"},
        {"traceline id=12 shape=@13", "@13 names no curve"},
        {"traceline id=12 shape=@0", "@0 names no curve"},
        {"traceline id=4 shape=@4", "@4 names no curve", 7},
        {"pmi_object id=12 type=2 subtype=0", "bad PMI object"},
        {"pmi_object id=12 type=251 subtype=1000", "bad PMI object"},
        {"pmi_object id=12 type=251 subtype=-1", "bad PMI object"},
        {"pmi_object id=12 type=4294967547 subtype=0", "field \"type\""}, // 2^32 + 251
        {"pmi_object id=12 type=251 subtype=4294967297", "field \"subtype\""},
        {"pmi_object id=3 type=251 subtype=0", "object id given twice"},
        {"display of=@8 layer=1 color=1 blank=0 font=1 width=0", "not displayable"},
        {"expression id=12 text=\"z=1\" value=1 group=\"a\\nb\"", "bad expression group"},
        {"expression id=12 text=\"z=1\" value=1 group=\"" + std::string(129, 'g') + "\"",
         "bad expression group"},
        {"expression id=12 text=\"z=1\" value=1 group=Sizes", "group"},
    };
    for (const Case& k : cases) {
        // A fresh copy for each case, so one case's damage does not reach the next.
        std::vector<std::string> records = good_records;
        int line = 0;
        if (k.replaces >= 0) {
            records[static_cast<size_t>(k.replaces)] = k.record;
            line = k.replaces + 3;
        } else {
            records.push_back(k.record);
            line = static_cast<int>(records.size()) + 2;
        }
        const std::string text = part_text(records);
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.record;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << k.record << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.record << ": " << message;
        // No part may stay open after a refusal, even though the records before the damaged line
        // were good.
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG) << "nothing kept";
    }
}

TEST_F(NxDatumRecords, TheDatumsFuzzSeedLoads)
{
    // The seed has to load whole: if the loader refused it early, the records after that point
    // would not be read at all. The checks ask for one plane, one trace line and one group and
    // leave the rest of the file free to change.
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/datums.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "datums.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    EXPECT_NE(described.find("197/0"), std::string::npos) << described;
    EXPECT_NE(described.find("164/0"), std::string::npos) << described;
    EXPECT_NE(described.find("group 'G'"), std::string::npos) << described;
}

} // namespace
