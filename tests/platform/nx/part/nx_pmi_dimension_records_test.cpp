// PMI dimensions' class interface data, hole packages and expression types in the part file: all
// come back after a save and load and in another process, objects and expressions deleted before
// the save dropping out; damaged records refuse the file with their line (a table); the fuzz
// seeds load or fail with their reason.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

using record_edits::line_of;
using record_edits::replaced;

namespace A = NXOpen::Annotations;
namespace F = NXOpen::Features;
using Settings = A::HoleCalloutSettingsBuilder;

// A null object becomes "-", which is how a deleted associated object shows in a description. The
// buffer starts empty, so an object without a name gives an empty text.
std::string name_of(const NXOpen::NXObject* o)
{
    if (o == nullptr) return "-";
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(o->Tag(), name);
    return name;
}

// The first cast that succeeds decides. A dimension that is none of the four classes is "plain",
// as is a null pointer, since dynamic_cast of null gives null.
const char* class_of(A::Dimension* d)
{
    if (dynamic_cast<A::PmiHoleDimension*>(d) != nullptr) return "hole";
    if (dynamic_cast<A::PmiDiameterDimension*>(d) != nullptr) return "diameter";
    if (dynamic_cast<A::PmiRadiusDimension*>(d) != nullptr) return "radius";
    if (dynamic_cast<A::PmiCylindricalDimension*>(d) != nullptr) return "cylindrical";
    return "plain";
}

// The texts are quoted one by one so that an empty one stays visible: "<O>", "" and "<O>" give
// ['<O>''''<O>'].
void describe_texts(std::ostringstream& out, const std::vector<NXOpen::NXString>& texts)
{
    out << "[";
    for (const NXOpen::NXString& t : texts) out << "'" << t.GetUTF8Text() << "'";
    out << "]";
}

// Writes nothing for a dimension without a callout. Otherwise a feature type gives one brace group
// with a bracket per parameter: type, display flag, prefixes, value, suffixes and upper tolerance,
// as in (10 0[]''[]0) for the line break of "H".
void describe_callout(std::ostringstream& out, Settings* s)
{
    for (Settings::Featuretype f : s->GetListOfFeatures()) {
        out << " {" << f;
        const std::vector<Settings::Parametertype> types = s->GetListOfParameters(f);
        // Parameters are asked for by their position within the feature type, not by their own
        // type number.
        for (int n = 0; n < static_cast<int>(types.size()); ++n) {
            out << " (" << types[static_cast<size_t>(n)] << " " << s->GetNthParameterDisplay(f, n);
            describe_texts(out, s->GetNthParameterPrefix(f, n));
            out << "'" << s->GetNthParameterValue(f, n).GetUTF8Text() << "'";
            describe_texts(out, s->GetNthParameterSuffix(f, n));
            out << s->GetNthParameterStyle(f, n)->DimensionStyle()->UpperToleranceMetric() << ")";
        }
        out << "}";
    }
}

std::string describe_expression(NXOpen::Expression* e)
{
    if (e == nullptr) return "-";
    // A stream of its own with the default precision of 6 digits, so 12.7 prints as 12.7. The 17
    // digits that describe uses would print 12.699999999999999.
    std::ostringstream out;
    out << e->Equation() << ":" << e->Type() << ":" << e->Value();
    return out.str();
}

// Every dimension of the part as the class interface gives it, and every hole package's builder.
std::string describe(tag_t part)
{
    auto* p = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(part));
    std::ostringstream out;
    // 17 digits tell any two doubles apart, so a tolerance changed in its last bit by the save
    // would show. It is why 0.1 appears as 0.10000000000000001 in the expected text.
    out.precision(17);
    // The cycle starts from NULL_TAG and gives NULL_TAG again after the last dimension.
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &t) == 0 && t != NULL_TAG;) {
        auto* d = dynamic_cast<A::Dimension*>(NXOpen::NXObjectManager::Get(t));
        out << name_of(d) << " " << class_of(d) << " ref=" << d->ReferenceDimensionFlag()
            << " tol=" << d->ToleranceType();
        // The builder is opened on the existing dimension only to read it and is destroyed without
        // a commit, so describing a part does not change it and can be repeated.
        A::PmiRadialDimensionBuilder* b = p->Dimensions()->CreatePmiRadialDimensionBuilder(d);
        out << " objects=";
        // The order of the objects is part of the data and is written as it comes.
        for (A::SelectNXObject* o : b->AssociatedObjects()->Nxobjects()->GetSelectObjectArray())
            out << name_of(o->Value()) << ",";
        out << " method=" << b->Measurement()->Method() << " hole_style=" << b->IsHoleStyle();
        describe_callout(out, b->Style()->HoleCalloutSettings());
        out << "\n";
        b->Destroy();
    }
    for (F::Feature* f : p->Features()->GetFeatures()) {
        auto* h = dynamic_cast<F::HolePackage*>(f);
        // Features of other kinds are passed over; the cast gives null for them.
        if (h == nullptr) continue;
        F::HolePackageBuilder* b = p->Features()->CreateHolePackageBuilder(h);
        out << f->GetFeatureName() << " type=" << b->Type()
            << " limit=" << b->HoleDepthLimitOption()
            << " threaded=" << describe_expression(b->ThreadedHoleDepth())
            << " thread=" << describe_expression(b->ThreadDepth())
            << " drill=" << describe_expression(b->DrillSizeHoleDepth()) << " size='"
            << b->ThreadSize().GetUTF8Text() << "'\n";
        b->Destroy();
    }
    return out.str();
}

// The display flag is not an argument: it keeps its default, which is on, and a caller that wants
// it off sets it afterwards.
Nx_Hole_Callout_Parameter parameter(int type, std::string value, std::vector<std::string> prefixes,
                                    std::vector<std::string> suffixes, double tolerance)
{
    Nx_Hole_Callout_Parameter p;
    p.type = type;
    p.value = std::move(value);
    p.prefixes = std::move(prefixes);
    p.suffixes = std::move(suffixes);
    p.upper_tolerance_metric = tolerance;
    return p;
}

// make_part has to run before saved, which closes the part; after that part_ no longer names an
// open part and the tests go on from the returned text.
class Nx_Pmi_Dimension_Records : public Nx_Test {
protected:
    tag_t named_point(const char* name, double x)
    {
        const tag_t t = point(x, 0, 0);
        EXPECT_EQ(UF_OBJ_set_name(t, name), 0);
        return t;
    }

    tag_t dimension(const char* name)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_dimension_type, 0, &t), 0);
        EXPECT_EQ(UF_OBJ_set_name(t, name), 0);
        return t;
    }

    tag_t expression(const char* text)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_exp_tag(text, &t), 0) << text;
        return t;
    }

    // Dimension "H": a hole dimension on "P1" and "P2" (a third object deleted) with a callout
    // of two feature types, empty and repeated texts among them; "D" a reference diameter
    // dimension without a callout; "N" without data. A threaded hole package with a depth
    // expression typed "String" (its drill depth deleted) and a named one without expressions.
    void make_part()
    {
        part_ = new_part("pmi.prt");
        const tag_t p1 = named_point("P1", 1), p2 = named_point("P2", 2);
        const tag_t gone = named_point("GONE", 3);
        Nx_Pmi_Dimension_Data h;
        h.dimension_class = NX_PMI_DIMENSION_HOLE;
        h.measurement_method = NX_MEASUREMENT_METHOD_HOLE_CALLOUT;
        h.hole_style = true;
        // P2 stands before P1 although it was made later, so a list that was sorted on the way
        // would be noticed. GONE sits in the middle, so dropping it must close the gap without
        // disturbing the others.
        h.associated_objects = {p2, gone, p1};
        h.callout = {
            {Settings::FeaturetypeGeneralHole,
             {parameter(Settings::ParametertypeDiameter, "10", {"<O>", "", "<O>"}, {" DEEP"}, 0.1),
              parameter(Settings::ParametertypeLineBreak, "", {}, {}, 0)}},
            {Settings::FeaturetypeThreadedHole,
             {parameter(Settings::ParametertypeThreadSize, "M6 \xc3\x97 1", {""}, {}, 0.25)}}};
        // Switches off the line break, the second parameter of the general hole, so that both
        // values of the flag are saved.
        h.callout[0].parameters[1].display = false;
        ASSERT_EQ(nx_set_pmi_dimension_data(dimension("H"), h), 0);
        Nx_Pmi_Dimension_Data d;
        d.dimension_class = NX_PMI_DIMENSION_DIAMETER;
        d.reference = true;
        d.tolerance_type = NX_TOLERANCE_TYPE_REFERENCE;
        ASSERT_EQ(nx_set_pmi_dimension_data(dimension("D"), d), 0);
        // Made but given no data: it must still be described with defaults, yet write no
        // pmi_dimension record.
        dimension("N");
        Nx_Hole_Package_Spec threaded;
        threaded.type = F::HolePackageBuilder::TypesThreadedHole;
        threaded.depth_limit_option = NX_HOLE_DEPTH_LIMIT_THROUGH_ALL;
        threaded.threaded_hole_depth = expression("depth=12.7");
        // Refers to depth, so that expression must exist first. Its value is 12.7 - 2 = 10.7, and
        // it stays 10.7 when the type becomes "String" below.
        threaded.thread_depth = expression("thread=depth-2");
        threaded.drill_size_hole_depth = expression("drill=3");
        threaded.thread_size = "M6x1";
        ASSERT_EQ(nx_set_expression_type(threaded.thread_depth, "String"), 0);
        tag_t made = NULL_TAG;
        ASSERT_EQ(nx_create_hole_package(threaded, &made), 0);
        Nx_Hole_Package_Spec named;
        named.name = "PLAIN";
        named.type = F::HolePackageBuilder::TypesDrillSizeHole;
        ASSERT_EQ(nx_create_hole_package(named, &made), 0);
        // The deletions come last because the dimension and the hole package must refer to these
        // objects while they are alive; only then does the save have references to drop.
        ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
        ASSERT_EQ(UF_OBJ_delete_object(threaded.drill_size_hole_depth), 0);
    }

    // Returns the text of the file as written, so a test can load it again from memory or damage
    // it.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("pmi.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// The text for a part that was saved and loaded: GONE is no longer in the objects and the deleted
// drill depth is "-". The % stands where the unnamed hole package shows its id. It must change
// together with make_part and the fuzz seed, which are both compared with it.
constexpr const char* kDescribed =
    "H hole ref=0 tol=0 objects=P2,P1, method=9 hole_style=1 {0 (0 1['<O>''''<O>']'10'[' DEEP']"
    "0.10000000000000001) (10 0[]''[]0)} {3 (11 1['']'M6 \xc3\x97 1'[]0.25)}\n"
    "D diameter ref=1 tol=13 objects= method=0 hole_style=0\n"
    "N plain ref=0 tol=0 objects= method=0 hole_style=0\n"
    "HOLE PACKAGE(%) type=3 limit=3 threaded=depth=12.7:Number:12.7 "
    "thread=thread=depth-2:String:10.7 drill=- size='M6x1'\n"
    "PLAIN type=1 limit=0 threaded=- thread=- drill=- size=''\n";

// The description expected, the unnamed hole package's id filled in from the part's own.
std::string expected_of(const std::string& described)
{
    std::string e = kDescribed;
    const size_t at = described.find("HOLE PACKAGE(");
    // "HOLE PACKAGE(" has 13 characters, so id is the first character after the bracket: "HOLE
    // PACKAGE(42)" gives "42". If the name is not found, the % stays in the text and the
    // comparison fails with both texts shown.
    const size_t id = at + 13, end = described.find(')', id);
    if (at == std::string::npos || end == std::string::npos) return e;
    return replaced(e, "%", described.substr(id, end - id));
}

// The body run in the second process: reopened_in_child is given this suite's name. It uses the
// same describe as the parent, so the two texts can be compared whole.
TEST(Nx_Pmi_Dimension_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Pmi_Dimension_Records", describe);
}

TEST_F(Nx_Pmi_Dimension_Records, DataComeBackAfterALoadAndInAnotherProcess)
{
    make_part();
    // The object deleted answers null until the save, which leaves it out.
    const std::string before = describe(part_);
    // While the part is still open, the deleted object keeps its place in the list as "-"; after
    // the load below it is gone altogether.
    EXPECT_EQ(before, replaced(expected_of(before), "objects=P2,P1,", "objects=P2,-,P1,"));
    const std::string text = saved();
    // A dimension without data writes no record.
    size_t dims = 0;
    // The line break in front and the blank behind limit the count to lines that begin with this
    // record name. "H" and "D" have data and "N" has none, which makes 2.
    for (size_t at = text.find("\npmi_dimension "); at != std::string::npos;
         at = text.find("\npmi_dimension ", at + 1))
        ++dims;
    EXPECT_EQ(dims, 2u) << text;
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "again.prt", &part, &message), 0)
        << message;
    const std::string after = describe(part);
    // The id is filled in from this same description, so the check does not depend on which id the
    // package has.
    EXPECT_EQ(after, expected_of(after));
    UF_PART_close_all();
    // Compared with after directly, so the unnamed package must show the same id in the other
    // process too.
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Pmi_Dimension_Records_Child", path("pmi.prt"),
                                         path("child.txt")),
              after);
}

TEST_F(Nx_Pmi_Dimension_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    // The edits below rely on these being the record of "H", its first parameter (value "10") and
    // the threaded package.
    const std::string dim = line_of(good, "pmi_dimension ");
    const std::string param = line_of(good, "callout_parameter ");
    const std::string hole = line_of(good, "hole_package ");
    const std::string point = line_of(good, "point ");
    ASSERT_FALSE(dim.empty() || param.empty() || hole.empty()) << good;
    // The edit is made in the one line first and that line is then put back into the file, so a
    // text such as " class=1" elsewhere is not touched.
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // Gives the text between "key=" and the next blank; the 2 added counts the blank before the
    // key and the equals sign. It suits ids and lists but not quoted texts, which may have blanks
    // in them.
    auto field_of = [](const std::string& line, const std::string& key) {
        const size_t at = line.find(" " + key + "=") + key.size() + 2;
        return line.substr(at, line.find(' ', at) - at);
    };
    // of carries its leading @ while objects is a bare list of ids, hence the substr(1) and the
    // added "@" where one is used in place of the other.
    const std::string of = field_of(dim, "of"), objects = field_of(dim, "objects");
    const std::string point_id = "@" + field_of(point, "id");
    const std::string hole_of = field_of(hole, "of");
    // Cuts out the whole line around the type. With line breaks at 100 and 140 it takes 39
    // characters from 101, leaving out both breaks.
    const size_t typed_at = good.rfind('\n', good.find(" type=\"String\""));
    const std::string typed_line =
        good.substr(typed_at + 1, good.find('\n', typed_at + 1) - typed_at - 1);
    std::string many_prefixes = "\"";
    // Breaks separate texts, so as many breaks as the maximum make one text too many. The count
    // announced in that case is 16, and the refusal concerns the texts.
    for (int k = 0; k < NX_HOLE_CALLOUT_AFFIXES_MAX; ++k) many_prefixes += "\\n";
    many_prefixes += "\"";
    std::string too_many_ids, too_many_types, zeros;
    for (int k = 1; k <= NX_PMI_DIMENSION_OBJECTS_MAX + 1; ++k)
        too_many_ids += (k == 1 ? "" : ",") + std::to_string(k);
    // The loop runs up to and including the maximum, which gives one type too many. zeros has the
    // same number of entries, so the two lists agree and only their length is wrong.
    for (int k = 0; k <= NX_HOLE_CALLOUT_FEATURES_MAX; ++k) {
        too_many_types += (k == 0 ? "" : ",") + std::to_string(k);
        zeros += k == 0 ? "0" : ",0";
    }
    struct Case {
        std::string text;
        const char* reason;
    };
    // "H" has types 0 and 3 with 2 and 1 parameters, three records in all: parameters=1,1 leaves
    // one over and 3,1 lacks one. The first parameter has three prefixes, so the counts 4, 2 and 0
    // disagree with its texts. The bytes \xff and \xc3 before "O" are not valid UTF-8. The
    // repeated object is taken as the first character of the list, which needs a first id of one
    // digit.
    const Case cases[] = {
        {in(dim, " class=1", " class=5"), "bad PMI dimension class"},
        {in(dim, " objects=" + objects, " objects=" + too_many_ids),
         "too many PMI dimension objects"},
        {in(dim, " features=0,3 parameters=2,1",
            " features=" + too_many_types + " parameters=" + zeros),
         "too many callout feature types"},
        {in(dim, " class=1", " class=-1"), "bad PMI dimension class"},
        {in(dim, " hole_style=1", " hole_style=2"), "bad PMI dimension flag"},
        {in(dim, " reference=0", " reference=-1"), "bad PMI dimension flag"},
        {in(dim, " objects=" + objects, " objects=999"), "@999 names no object"},
        {in(dim, " objects=" + objects, " objects=" + of.substr(1)), "names no object"},
        {in(dim, " objects=" + objects, " objects=" + objects + "," + objects.substr(0, 1)),
         "an object twice in objects"},
        {in(dim, " of=" + of, " of=" + point_id), "names no dimension"},
        {in(dim, " features=0,3", " features=0,0"), "a callout feature type twice"},
        {in(dim, " parameters=2,1", " parameters=2"), "bad pmi_dimension parameters"},
        {in(dim, " parameters=2,1", " parameters=65,1"), "bad number of callout parameters"},
        {in(dim, " parameters=2,1", " parameters=-1,1"), "bad number of callout parameters"},
        {in(dim, " parameters=2,1", " parameters=1,1"),
         "more callout_parameter records than announced"},
        {in(dim, " parameters=2,1", " parameters=3,1"),
         "fewer callout_parameter records than announced"},
        {replaced(good, dim, dim + "\n" + dim), "a second pmi_dimension of the dimension"},
        {replaced(replaced(good, param + "\n", ""), dim, param + "\n" + dim),
         "a callout_parameter before its pmi_dimension"},
        {in(param, " of=" + of, " of=" + point_id), "names no dimension"},
        {in(param, " display=1", " display=2"), "bad callout parameter display"},
        {in(param, " prefixes=3", " prefixes=17"), "bad number of prefixes"},
        {in(param, " prefixes=3", " prefixes=4"), "bad prefix_texts"},
        {in(param, " prefixes=3", " prefixes=2"), "bad prefix_texts"},
        {in(param, " prefixes=3", " prefixes=0"), "bad prefix_texts"},
        {in(param, " suffixes=1 suffix_texts=\" DEEP\"",
            " suffixes=16 suffix_texts=" + many_prefixes),
         "bad suffix_texts"},
        {in(param, " value=\"10\"", " value=\"1\xff\""), "bad callout parameter value"},
        {in(param, " value=\"10\"",
            " value=\"" + std::string(NX_HOLE_CALLOUT_TEXT_MAX + 1, '1') + "\""),
         "bad callout parameter value"},
        {in(param, " prefix_texts=\"<O>\\n\\n<O>\"", " prefix_texts=\"<\xc3O>\\n\\n<O>\""),
         "bad prefix_texts"},
        {in(hole, " of=" + hole_of, " of=" + point_id), "names no hole package"},
        {replaced(good, hole, hole + "\n" + hole), "a second hole_package of the feature"},
        {in(hole, " threaded_hole_depth=" + field_of(hole, "threaded_hole_depth"),
            " threaded_hole_depth=" + point_id),
         "names no expression"},
        {in(hole, " thread_size=\"M6x1\"", " thread_size=\"M6\xff\""),
         "bad hole package thread size"},
        {in(typed_line, " type=\"String\"",
            " type=\"" + std::string(NX_EXPRESSION_TYPE_MAX + 1, 'S') + "\""),
         "bad expression type"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // An edit whose search text is not in the file leaves it unchanged; this stops such a case
        // before it is judged as a damaged one.
        ASSERT_NE(k.text, good);
        record_edits::expect_refused(k.text, k.reason);
    }
}

TEST_F(Nx_Pmi_Dimension_Records, TheFuzzSeedsLoadOrFailWithTheirReason)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "pmi_dimensions.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // The seed holds the same content as the part of make_part, so it is compared with the same
    // expected text.
    EXPECT_EQ(described, expected_of(described));
    UF_PART_close_all(); // the damaged seeds have the same file identity
    struct Seed {
        const char* file;
        const char* reason;
    };
    const Seed seeds[] = {
        {"pmi_dimensions_bad_count.prt", "fewer callout_parameter records than announced"},
        {"pmi_dimensions_bad_texts.prt", "bad prefix_texts"},
        {"pmi_dimensions_bad_hole.prt", "names no hole package"},
    };
    for (const Seed& s : seeds) {
        const std::string bad = quillon_test::read_all(dir + s.file);
        // Starts as a value other than NULL_TAG, so the check below shows that a refused load
        // resets the tag itself.
        tag_t other = 7;
        EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "seed.prt", &other, &message),
                  NX_status_file_damaged)
            << s.file;
        EXPECT_EQ(other, NULL_TAG) << s.file;
        EXPECT_NE(message.find(s.reason), std::string::npos) << s.file << ": " << message;
    }
}

} // namespace
