// Sections, direction objects and the extrude feature as data in the part file: what a history
// reader asks of them is the same after a save and a reopen in another process, and each damage
// to their records refuses the file naming the line and the fault.
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nx_form_test::cube_face;
using nx_form_test::handle_of;
using nx_form_test::items_of;
using nx_form_test::next_of_type;
using nx_form_test::x_edge;

// Joins the handles with single spaces inside brackets, so two tags read [h1 h2] and a count of
// zero reads [] without the pointer being touched. Handles stand in for tags because a tag belongs
// to the running session, and this text is compared between two processes.
std::string handles(const tag_t* tags, int n)
{
    std::string out = "[";
    for (int k = 0; k < n; ++k) out += (k == 0 ? "" : " ") + handle_of(tags[k]);
    return out + "]";
}

// Writes the values with commas between them at the stream's default six significant digits, so
// 0.5 reads 0.5 and 100 reads 100. A difference beyond the sixth digit does not show in a
// comparison of two descriptions. The caller must pass at least n values.
std::string reals(const double* v, int n)
{
    std::ostringstream out;
    for (int k = 0; k < n; ++k) out << (k == 0 ? "" : ",") << v[k];
    return out.str();
}

// The inputs of the rule types these tests make, field by field.
std::string describe_input(int type, const UF_SC_input_data_s& d)
{
    std::ostringstream out;
    // The type number goes out first for every input, so a type with no branch below still leaves
    // its number in the text, and a changed type shows even when its fields are not described.
    out << " type " << type;
    if (type == UF_SC_CURVE_DUMB_CURVES)
        out << " curves " << handles(d.curve_dumb_input.curves, d.curve_dumb_input.num_curves);
    if (type == UF_SC_EDGE_TANGENT_EDGES) {
        const UF_SC_edge_tangent_s& e = d.edge_tangent_input;
        out << " " << handle_of(e.start_edge) << " " << handle_of(e.end_edge) << " " << e.from_start
            << " " << e.angle_tol << " " << e.same_convexity;
    }
    if (type == UF_SC_FACE_REGION_FACES) {
        const UF_SC_face_region_s& r = d.face_region_input;
        out << " seed " << handle_of(r.seed_face) << " boundary "
            << handles(r.bndary_faces, r.num_bndary_faces) << " nested {";
        // Nested inputs are described by the same function, the k-th type paired with the k-th
        // input. A region with one nested list of faces therefore reads as nested { type 16 faces
        // [...] }, which is the text the reopening test searches for.
        for (int k = 0; k < r.num_rules; ++k) out << describe_input(r.rule_types[k], r.rules[k]);
        out << " }";
    }
    if (type == UF_SC_FACE_DUMB_FACES)
        out << " faces " << handles(d.face_dumb_input.faces, d.face_dumb_input.num_faces);
    return out.str();
}

// Asks the section for its rules and writes one header line, then for each rule its own line, its
// inputs and its output objects in the order handed back. Order is part of the text, so rules or
// outputs that came back swapped after a reopen would make the comparison fail.
std::string describe_rules(tag_t section)
{
    int n = 0;
    UF_MODL_section_rule_s* rules = nullptr;
    tag_t starting = NULL_TAG;
    double point[3], direction[3];
    if (UF_MODL_ask_section(section, &n, &rules, &starting, point, direction) != 0)
        return "no section\n";
    std::ostringstream out;
    out << "section from " << handle_of(starting) << " at " << reals(point, 3) << " along "
        << reals(direction, 3) << "\n";
    for (int k = 0; k < n; ++k) {
        const UF_MODL_section_rule_s& r = rules[k];
        out << " rule " << r.chaining_tolerance << " " << r.distance_tolerance << " "
            << handle_of(r.start_connector) << " " << handle_of(r.end_connector) << " "
            << reals(r.help_point, 3) << " " << reals(r.intersection_point_2, 3) << "\n";
        for (int j = 0; j < r.num_rules; ++j)
            out << "  input" << describe_input(r.rule_types[j], r.rules[j]) << "\n";
        for (int j = 0; j < r.n_output_objects; ++j) {
            const UF_MODL_output_object_s& o = r.output_objects[j];
            out << "  output " << handle_of(o.output_object) << " "
                << handle_of(o.start_connected_object) << " " << reals(o.start_point, 3) << " "
                << handle_of(o.end_connected_object) << " " << reals(o.end_point, 3) << "\n";
        }
        // Gives back what hangs off this one rule. It has to follow the last read through r, since
        // freeing also empties the rule, and it has to come before the array itself is freed
        // below, because the pointers to those blocks live in the array.
        UF_MODL_free_section_data(&rules[k]);
    }
    UF_free(rules);
    return out.str();
}

// Writes each curve the section's output objects resolve to, with its index among those objects.
// Edges have no curve structure and leave a gap in the indices, so the index is printed from the
// array and not taken from the loop counter.
std::string describe_curves(tag_t section)
{
    int n = 0, *indices = nullptr;
    UF_CURVE_struct_p_t* structs = nullptr;
    if (UF_MODL_ask_output_curves_from_section(section, &n, &indices, &structs) != 0)
        return "no curves\n";
    std::ostringstream out;
    for (int k = 0; k < n; ++k) {
        int type = 0;
        double* data = nullptr;
        UF_CURVE_ask_curve_struct_data(structs[k], &type, &data);
        // A line prints nine values, three leading ones and then its two end points. The other
        // kinds print three, which is all that a point has, so asking for more there would read
        // past its data. For an arc those three are the leading zeros and not its centre.
        out << " curve " << indices[k] << " type " << type << " "
            << (data == nullptr ? "none" : reals(data, type == UF_line_type ? 9 : 3)) << "\n";
        // Each data block is separate from the structure it was asked from and is freed in every
        // round. The structures themselves go with the single free of their array after the loop,
        // so they need no free of their own here.
        UF_free(data);
    }
    UF_free(indices);
    UF_free(structs);
    return out.str();
}

// Takes ownership of t: the text is copied first and then freed, so the caller must not use the
// pointer again. A missing text prints as bare null while a given one is put in quotes, which
// keeps an absent value apart from an empty one.
std::string text_or_null(char* t)
{
    std::string out = t == nullptr ? "null" : "\"" + std::string(t) + "\"";
    UF_free(t);
    return out;
}

// Asks the extrude's data and prints it field by field, then the faces. Each text in the struct is
// passed to text_or_null exactly once, which both prints and frees it, so after the long statement
// below the struct's text pointers are dangling and must not be read.
std::string describe_extrude(tag_t feature)
{
    UF_MODL_mswp_extrude_s d;
    if (UF_MODL_mswp_ask_extrude(feature, &d) != 0) return "no extrude data\n";
    std::ostringstream out;
    out << "extrude " << handle_of(d.section) << " " << handle_of(d.direction) << " "
        << d.start_limit.limit_type << " " << text_or_null(d.start_limit.value) << " "
        << d.end_limit.limit_type << " " << text_or_null(d.end_limit.value) << " " << d.offset_flag
        << " " << text_or_null(d.start_offset) << " " << text_or_null(d.end_offset) << " "
        << d.taper_type << " " << text_or_null(d.taper_angle) << " faces";
    // The faces are asked from the feature because the data struct has no field for them here:
    // make_extrude hands them to nx_set_extrude_data beside the struct. The list belongs to the
    // caller and is deleted once its items are printed.
    uf_list_p_t list = nullptr;
    UF_MODL_ask_feat_faces(feature, &list);
    for (tag_t f : items_of(list)) out << " " << handle_of(f);
    UF_MODL_delete_list(&list);
    return out.str() + "\n";
}

// Every section, direction and extrude of the part as a history reader asks them.
std::string describe_sections(tag_t part)
{
    std::string out;
    // Starts from the first section and passes the previous tag back in until NULL_TAG ends the
    // walk. The text follows the order in which the part yields its objects, so the saved file
    // must keep that order as well as the contents.
    for (tag_t s = next_of_type(part, NX_section_type); s != NULL_TAG;
         s = next_of_type(part, NX_section_type, s))
        out += describe_rules(s) + describe_curves(s);
    for (tag_t d = next_of_type(part, UF_smart_object_type); d != NULL_TAG;
         d = next_of_type(part, UF_smart_object_type, d)) {
        double v[3];
        // Other objects can share the smart object type without being directions. Asking them
        // gives a status other than 0, and they are passed over without a word in the text.
        if (UF_SO_ask_direction_of_dirr(d, v) == 0) out += "direction " + reals(v, 3) + "\n";
    }
    for (tag_t f = next_of_type(part, UF_feature_type); f != NULL_TAG;
         f = next_of_type(part, UF_feature_type, f)) {
        char* kind = nullptr;
        UF_MODL_ask_feat_type(f, &kind);
        // The null check comes before the string is built, since a std::string cannot be made from
        // a null pointer. The comparison also has to finish before the kind is freed on the next
        // line.
        if (kind != nullptr && std::string(kind) == NX_FEATURE_EXTRUDE) out += describe_extrude(f);
        UF_free(kind);
    }
    return out;
}

class NxSectionRecords : public nx_form_test::Form_Reading_Test {
protected:
    // Both ends lie at z = 100, the height at which make_extrude looks up the cube's top face. The
    // check is an EXPECT because ASSERT needs a function returning void; after a failed creation
    // the caller gets whatever tag was left, NULL_TAG at the start.
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_s l{{x0, y0, 100}, {x1, y1, 100}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    // A section of two rules (curves with a nested region of faces; tangent edges, an edge as
    // its output), a direction and an extrude as data on the cube naming its top face.
    void make_extrude()
    {
        // Everything the rules point to from here on is a local array. The tests describe the
        // section after this function has returned, so the section has to hold its own copies of
        // lists, inputs and output objects.
        const tag_t a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
        const tag_t e1 = x_edge(block_, 0, 0), e2 = x_edge(block_, 100, 100);
        const tag_t top = cube_face(block_, 2, 100), side = cube_face(block_, 0, 0);
        tag_t curves[] = {a, b}, boundary[] = {side};
        int types0[] = {UF_SC_CURVE_DUMB_CURVES, UF_SC_FACE_REGION_FACES};
        int nested_types[] = {UF_SC_FACE_DUMB_FACES};
        UF_SC_input_data_s nested, in0[2], in1;
        nested.face_dumb_input = {1, boundary};
        in0[0].curve_dumb_input = {2, curves};
        // The region is seeded at the top face, bounded by the side face, and carries one nested
        // input that lists the side face again. That puts a list inside an input inside a rule,
        // the deepest shape this part saves.
        in0[1].face_region_input = {top, 1, boundary, 1, nested_types, &nested};
        int types1[] = {UF_SC_EDGE_TANGENT_EDGES};
        in1.edge_tangent_input = {e1, e2, 1, 0.5, 0};
        UF_MODL_output_object_s outs0[2], outs1[1];
        // The two lines form a chain: a ends at (10, 0, 100), where b starts, and each names the
        // other as its neighbour. Counted over both rules the outputs are a at 0, b at 1 and the
        // edge at 2, so b is the curve 1 that the test looks for.
        outs0[0] = {a, NULL_TAG, {0, 0, 100}, b, {10, 0, 100}};
        outs0[1] = {b, a, {10, 0, 100}, NULL_TAG, {10, 10, 100}};
        outs1[0] = {e1, NULL_TAG, {0, 0, 0}, NULL_TAG, {100, 0, 0}};
        UF_MODL_section_rule_s rules[2];
        // Nearly every number differs from its neighbours, tolerances and points alike, so two
        // fields exchanged on the way to the file and back would change the text. The second rule
        // covers absent connectors and points left at zero.
        rules[0] = {2, types0, in0, 0.01, 0.02, a, b, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2, outs0};
        rules[1] = {1, types1, &in1, 0.5, 0.25, NULL_TAG, NULL_TAG, {}, {}, {}, 1, outs1};
        Nx_Section_Spec spec{2, rules, a, {0, 0, 100}, {1, 0, 0}};
        tag_t section = NULL_TAG, direction = NULL_TAG;
        ASSERT_EQ(nx_create_section(&spec, &section), 0);
        // The vector has length 2 on purpose. The direction object keeps a unit vector, so the
        // description must read 0,0,1 and not 0,0,2.
        const double z[3] = {0, 0, 2};
        ASSERT_EQ(nx_create_direction(z, &direction), 0);
        const tag_t extrude = data_feature(NX_FEATURE_EXTRUDE, {}, {});
        UF_MODL_mswp_extrude_s data;
        data.section = section;
        data.direction = direction;
        // The struct's text fields are plain char pointers, so a literal needs the cast. This
        // holds only while nx_set_extrude_data reads the texts, since writing to a literal is
        // undefined behaviour.
        data.start_limit.value = const_cast<char*>("10");
        data.end_limit = {NX_EXTRUDE_LIMIT_UNTIL_SELECTED, nullptr};
        data.offset_flag = 1;
        // The offset contains quote marks of its own, so the saved record must carry them inside a
        // quoted field and give them back unchanged. The taper is left unset to cover an absent
        // text beside the given ones.
        data.start_offset = const_cast<char*>("o=\"2\"");
        data.end_offset = const_cast<char*>("3");
        ASSERT_EQ(nx_set_extrude_data(extrude, &data, &top, 1), 0);
    }
};

TEST(NxSectionRecordsChild, DescribesThePartItIsGiven)
{
    // Runs the same describer the parent uses, so the two texts differ only where the part does.
    // The parent starts this test through the suite name NxSectionRecordsChild, so renaming the
    // suite means changing that string too.
    nx_test::describe_in_child("NxSectionRecords", describe_sections);
}

// The section's rules, nested input, output objects and curves, the direction and the extrude's
// data and face read the same in another process.
TEST_F(NxSectionRecords, SectionsAndExtrudeDataReadTheSameInAnotherProcess)
{
    make_extrude();
    // The description is taken from the live part before the save. The searches that follow make
    // sure it really holds the nested input, the curve, the direction and the extrude; otherwise
    // two equally empty texts would also compare equal.
    const std::string expected = describe_sections(part_);
    EXPECT_NE(expected.find("nested { type 16 faces ["), std::string::npos) << expected;
    EXPECT_NE(expected.find(" curve 1 type 3 0,0,0,10,0,100,10,10,100"), std::string::npos)
        << expected;
    EXPECT_NE(expected.find("direction 0,0,1"), std::string::npos) << expected;
    // Read from the left: end limit type 1 without a value, offset flag 1, start offset with its
    // inner quotes, end offset 3, taper type 0 and no taper angle. The faces follow, whose handles
    // are not spelled out here.
    EXPECT_NE(expected.find(" 1 null 1 \"o=\"2\"\" \"3\" 0 null faces "), std::string::npos)
        << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxSectionRecordsChild", path("forms.prt"), path("child.txt")),
        expected);
}

// A curve deleted after it went into a section is left out of what is saved (the rest reads
// back), and a part saved with it reopens.
TEST_F(NxSectionRecords, DeletedOutputObjectsAreLeftOutOfTheFile)
{
    const tag_t a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
    // The line b is put in every kind of place that can name an object: an output of its own, the
    // neighbour of a, a member of a list, a seed curve and the starting object. Deleting it then
    // tests each place at once.
    UF_MODL_output_object_s outs[2] = {{a, b, {}, NULL_TAG, {}}, {b, NULL_TAG, {}, NULL_TAG, {}}};
    tag_t curves[] = {b, a};
    int types[] = {UF_SC_CURVE_FEAT_CHAIN_CURVES, UF_SC_CURVE_DUMB_CURVES};
    UF_SC_input_data_s in[2];
    in[0].curve_feat_chain_input = {0, nullptr, b, a, 0, 0};
    in[0].curve_dumb_input = {2, curves}; // not this type's: never kept
    in[1].curve_dumb_input = {2, curves};
    UF_MODL_section_rule_s rule;
    rule.num_rules = 2;
    rule.rule_types = types;
    rule.rules = in;
    rule.n_output_objects = 2;
    rule.output_objects = outs;
    Nx_Section_Spec spec{1, &rule, b, {}, {}};
    tag_t section = NULL_TAG;
    ASSERT_EQ(nx_create_section(&spec, &section), 0);
    // The deletion has to come after the section is made, because nx_create_section refuses a
    // deleted object. Until the save the section still refers to b, and it is the writing of the
    // file that must leave it out.
    ASSERT_EQ(UF_OBJ_delete_object(b), 0);
    reopen();
    // Tags from before the reopening no longer serve, so the curve and the section are looked up
    // again in the new part. With b deleted, a is the one line left to find.
    const tag_t a_after = next_of_type(part_, UF_line_type);
    const tag_t s = next_of_type(part_, NX_section_type);
    ASSERT_NE(s, NULL_TAG);
    int n = 0;
    UF_MODL_section_rule_s* rules = nullptr;
    // The start value 7 is neither NULL_TAG nor a tag obtained here, so the check for NULL_TAG
    // below proves that the call wrote the answer and did not just leave the variable alone.
    tag_t starting = 7;
    double point[3], direction[3];
    ASSERT_EQ(UF_MODL_ask_section(s, &n, &rules, &starting, point, direction), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(starting, NULL_TAG);
    // Two outputs went in and one comes back: the entry whose own object was b is dropped whole,
    // while the entry for a stays and merely loses its neighbour.
    ASSERT_EQ(rules[0].n_output_objects, 1);
    EXPECT_EQ(rules[0].output_objects[0].start_connected_object, NULL_TAG);
    // Losing an object never drops an input. A field that names one object turns to NULL_TAG, and
    // a list closes up, so {b, a} comes back with count 1 and a in first place.
    ASSERT_EQ(rules[0].num_rules, 2);
    const UF_SC_input_data_s& chain = rules[0].rules[0];
    EXPECT_EQ(chain.curve_feat_chain_input.seed_curve, NULL_TAG);
    EXPECT_EQ(handle_of(chain.curve_feat_chain_input.end_curve), handle_of(a_after));
    EXPECT_EQ(chain.curve_dumb_input.num_curves, 0);
    const UF_SC_curves_s& dumb = rules[0].rules[1].curve_dumb_input;
    ASSERT_EQ(dumb.num_curves, 1);
    EXPECT_EQ(dumb.curves[0], a_after);
    UF_MODL_free_section_data(&rules[0]);
    UF_free(rules);
}

// The fuzzer's seed loads; each damage to a section or extrude record refuses the file with its
// line and fault.
TEST_F(NxSectionRecords, DamagedRecordsRefuseTheFile)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string good = quillon_test::read_all(seeds + "sections.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
    // The failure texts of the describers are "no section", "no curves" and "no extrude data", so
    // one search for "no " rules all three out. The "none" printed for missing curve data does not
    // match, as no space follows its "no".
    EXPECT_EQ(describe_sections(part).find("no "), std::string::npos);
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
    // The seed of curves alone: a point and an arc among the output objects, an extrude without a
    // body.
    const std::string curves = quillon_test::read_all(seeds + "sections_curves.prt");
    ASSERT_EQ(nx_load_part_text(curves.data(), curves.size(), "curves.prt", &part, &message), 0)
        << message;
    const std::string described = describe_sections(part);
    EXPECT_NE(described.find(" curve 2 type 2 5,5,0\n curve 3 type 5 0,0,0\n"), std::string::npos)
        << described;
    EXPECT_NE(described.find("extrude "), std::string::npos) << described;
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
    // One damage: record is the start of the line to change, from the piece of that line to
    // replace and to its replacement, while reason is text the message must contain. The first
    // line that begins with record is taken, so a case aimed at a later one spells out more
    // fields.
    struct Case {
        const char* what;
        std::string record, from, to, reason;
    };
    // These cases lean on the object numbers in sections.prt: @5 must be a face, @21 a line and
    // @23 the owner of the section inputs. A seed written anew with other numbers needs them
    // adjusted. The type 2147483648 is one more than the largest 32-bit int, so it fails as a
    // number before its meaning is considered.
    const Case cases[] = {
        {"a direction not unit", "direction ", "vector=0,0,1", "vector=0,0,2", "bad direction"},
        {"a starting object that is a face", "section ", "starting=@", "starting=@5 x",
         "@5 names no point, curve or edge"},
        {"a rule of no section", "section_rule ", "of=@", "of=@1 x", "@1 names no section"},
        {"a tolerance below 0", "section_rule ", "chaining=0.01", "chaining=-1",
         "bad section rule"},
        {"a nested input too deep", "section_input of=@23 depth=2", "depth=2", "depth=9",
         "bad section input depth"},
        {"a nested input with nothing to nest in", "section_input of=@23 depth=2", "depth=2",
         "depth=3", "a nested section input with no input to nest in"},
        {"an input of a rule type past an int", "section_input ", "type=34", "type=2147483648",
         "bad value of field \"type\""},
        {"an input of a rule type below 0", "section_input ", "type=34", "type=-1",
         "bad section input type"},
        {"a list its type has none of", "section_input ", "type=34", "type=4",
         "a section input list its type has none of"},
        {"a curve list naming a face", "section_input ", "list1=", "list1=5,",
         "@5 names no object its section input takes"},
        {"a logical of 2", "section_input of=@23 depth=1 type=2", "flags=1,0", "flags=2,0",
         "a section input logical not 0 or 1"},
        {"a tolerance more than its type has", "section_input of=@23 depth=1 type=2", "reals=0.5",
         "reals=0.5,1", "bad section input"},
        {"an output object that is a face", "section_output ", "object=@", "object=@5 x",
         "@5 names no point, curve or edge"},
        {"an extrude section that is a line", "extrude_data ", "section=@", "section=@21 x",
         "@21 names no section"},
        {"an extrude limit type beyond ours", "extrude_data ", "limits=0,1", "limits=0,2",
         "bad extrude limit type"},
        {"an absent text that is given", "extrude_data ", "taper=\"\"", "taper=\"1\"",
         "an absent extrude text that is not empty"},
        {"an extrude face label no face carries", "extrude_data ", "faces=", "faces=999999 x",
         "an extrude face label that no face of its body carries"},
        {"extrude data of a made feature", "extrude_data ", "of=@", "of=@1 x",
         "extrude_data of a feature that is no EXTRUDE as data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The newline in front ties the match to the start of a line. When nothing is found, npos
        // plus 1 wraps to 0, which is the value the next check rejects, so a record missing from
        // the seed stops the test and no wrong line gets damaged.
        const size_t at = good.find("\n" + c.record) + 1;
        ASSERT_NE(at, 0u);
        const size_t end = good.find('\n', at);
        std::string r = good.substr(at, end - at);
        const size_t p = r.find(c.from);
        ASSERT_NE(p, std::string::npos) << r;
        std::string to = c.to;
        // "x" in the replacement: the rest of the old field's value is dropped.
        if (to.size() > 2 && to.substr(to.size() - 2) == " x") {
            // Cuts the marker off and replaces up to the next space, or to the end of the line if
            // there is none. With "starting=@12" in the line, "starting=@5 x" gives "starting=@5";
            // a plain replacement of "starting=@" would have left "starting=@512".
            to.resize(to.size() - 2);
            const size_t value_end = r.find(' ', p);
            r.replace(p, (value_end == std::string::npos ? r.size() : value_end) - p, to);
        } else {
            // Here the old value stays behind the new text, which some cases use: replacing
            // "list1=" by "list1=5," puts 5 at the front of the list that is already there.
            r.replace(p, c.from.size(), to);
        }
        const std::string text = good.substr(0, at) + r + good.substr(end);
        const int line = static_cast<int>(std::count(good.begin(), good.begin() + at, '\n')) + 1;
        tag_t bad = 7;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &bad, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(bad, NULL_TAG);
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // The damaged seeds.
    const std::pair<const char*, const char*> damaged[] = {
        {"sections_nested_without_input.prt",
         "line 51: a nested section input with no input to nest in"},
        {"sections_extrude_face.prt",
         "line 59: an extrude face label that no face of its body carries"}};
    // These files are damaged as they stand, and their expected texts hold fixed line numbers, 51
    // and 59. Adding or removing a line above those records in a seed means changing the number
    // here as well.
    for (const auto& [file, reason] : damaged) {
        const std::string text = quillon_test::read_all(seeds + file);
        tag_t refused = 7;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &refused, &message),
                  NX_status_file_damaged);
        EXPECT_NE(message.find(std::string("seed.prt: ") + reason), std::string::npos) << message;
    }
}

} // namespace
