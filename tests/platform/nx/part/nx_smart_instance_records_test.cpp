// Smart model instance records: a part holding instances (one with a whole product definition,
// one without an attribute record or lines, one without a definition) comes back in another
// process answering every call as made; a reference deleted before the save is left out; a
// damaged record (a count, type, flag, plane or text out of its rules, a record out of its order
// or not announced, an announced one missing, a reference to nothing) refuses the file with its
// line, as the fuzz seeds show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

// Writes every property of each smart model instance into one text, so that a part as made and the
// same part reopened in a child process can be compared as strings. describe walks the instances
// and hands each to describe_annotation, then to describe_definition if it has a product
// definition, which in turn uses describe_attribute and describe_titled. The fixture's make_part
// builds three instances, and saved writes, closes and reads back the file. The damage test takes
// that saved text, edits single record lines and expects each edited file to be refused for a
// given reason. A part has to be described before saved is called, as its tag is closed there.
void describe_titled(std::ostringstream& out, const UF_PD_titled_strings_s& t)
{
    out << " '" << t.title << "'[";
    for (int k = 0; k < t.dat.num_strings; ++k) out << (k > 0 ? "|" : "") << t.dat.strings[k];
    out << "]";
}

void describe_attribute(std::ostringstream& out, const UF_PD_product_attribute_t& a)
{
    out << "  attribute " << a.type << " '" << a.type_name << "' '" << a.name << "'";
    for (int k = 0; k < a.num_values; ++k) {
        const UF_PD_attribute_value_s& v = a.values[k];
        // Only values of types 2, 3 and 4 come back with a string in the expected text. A null one
        // is shown as "-", since streaming a null char pointer is undefined behaviour.
        out << " (" << v.type << " '" << v.title << "' " << v.integer_value << " " << v.number_value
            << " '" << (v.string_value != nullptr ? v.string_value : "-") << "')";
    }
    for (int k = 0; k < a.num_value_dats; ++k) describe_titled(out, a.value_dats[k]);
    out << "\n";
}

// A reference by what it is: a point by its coordinates.
void describe_definition(std::ostringstream& out, tag_t pd)
{
    UF_PD_product_definition_data_t* data = nullptr;
    // On failure nothing is printed for the definition, so the missing "references" line makes the
    // comparison fail.
    if (UF_PD_ask_product_definition_data(pd, &data) != 0) return;
    out << "  references";
    for (int k = 0; k < data->num_geometry_references; ++k) {
        double at[3] = {};
        // Tags are not comparable between processes, so a reference is told by its coordinates.
        // The expected order is that of the list, not sorted.
        UF_CURVE_ask_point_data(data->geometry_references[k], at);
        out << " (" << at[0] << "," << at[1] << "," << at[2] << ")";
    }
    out << "\n";
    // The attribute record is a null pointer when the definition was made without one, and then
    // the "record" line is left out, as for BARE.
    if (const UF_PD_attribute_record_s* r = data->attribute) {
        out << "  record " << r->type << " '" << r->group << "' '" << r->name << "' '"
            << r->symbol_display << "'";
        for (int k = 0; k < r->num_texts; ++k) describe_titled(out, r->texts[k]);
        out << "\n";
    }
    UF_PD_free_product_definition_data(&data);
    int count = 0;
    UF_PD_product_attribute_t* attributes = nullptr;
    // The attributes come from a call of their own, with an array of their own to free; the
    // definition data has already been freed by then.
    if (UF_PD_ask_product_attribues(pd, &count, &attributes) != 0) return;
    for (int k = 0; k < count; ++k) describe_attribute(out, attributes[k]);
    UF_free(attributes);
}

void describe_annotation(std::ostringstream& out, tag_t o)
{
    double origin[3] = {}, values[9] = {};
    tag_t matrix = NULL_TAG;
    UF_DRF_ask_origin(o, origin);
    UF_CSYS_ask_matrix_of_object(o, &matrix);
    UF_CSYS_ask_matrix_values(matrix, values);
    // Only the first three matrix values are printed, the x axis. For the quarter-turned plane of
    // FINISH that is 0,1,0.
    out << " origin=" << origin[0] << "," << origin[1] << "," << origin[2] << " x=" << values[0]
        << "," << values[1] << "," << values[2];
    double corner[3] = {}, length = 0, height = 0;
    // The box, size, assoc and layer parts are printed only if their call succeeds. A missing part
    // is therefore a result in itself: BARE and PLAIN have no box because they have no lines.
    if (UF_DRF_ask_annotation_text_box(o, corner, &length, &height) == 0)
        out << " box=" << length << "x" << height;
    logical display = 0;
    UF_DRF_is_pmi_display_instance(o, &display);
    out << " display=" << display;
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    if (UF_DRF_ask_object_preferences(o, integers, reals, radius, diameter) == 0)
        out << " size=" << reals[NX_NOTE_SIZE_REAL];
    int n = 0;
    UF_DRF_assoc_data_t* entries = nullptr;
    // Only the first entry's point is shown, and only its x and y, which is enough for the single
    // entry that make_part sets.
    if (UF_DRF_ask_associativity_data(o, &n, &entries) == 0 && n > 0)
        out << " assoc=" << entries[0].assoc_point[0] << "," << entries[0].assoc_point[1];
    UF_free(entries);
    int children = 0;
    tag_t* kids = nullptr;
    // Only the count is kept, so the returned array is freed at once.
    UF_SO_ask_children(o, UF_SO_ASK_CHILDREN_ALL, &children, &kids);
    UF_free(kids);
    out << " children=" << children;
    UF_OBJ_disp_props_t d;
    if (UF_OBJ_ask_display_properties(o, &d) == 0) out << " layer=" << d.layer;
    if (auto* a = dynamic_cast<NXOpen::Annotations::Annotation*>(NXOpen::NXObjectManager::Get(o)))
        for (NXOpen::View* v : a->GetViews()) out << " view=" << v->Name();
    out << "\n";
}

std::string describe(tag_t part)
{
    std::ostringstream out;
    tag_t o = NULL_TAG;
    // o is both the cursor and the result: it starts as NULL_TAG, and each call moves it to the
    // next object until NULL_TAG comes back. Only smart objects are asked for, so the points they
    // refer to get no line of their own.
    while (UF_OBJ_cycle_objs_in_part(part, UF_smart_object_type, &o) == 0 && o != NULL_TAG) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        UF_OBJ_ask_name(o, name);
        out << name << " subtype=" << subtype;
        describe_annotation(out, o);
        tag_t pd = NULL_TAG;
        UF_PD_ask_product_definition_from_instance(o, &pd);
        // An instance without a definition, such as PLAIN, ends after its annotation line.
        if (pd != NULL_TAG) describe_definition(out, pd);
    }
    return out.str();
}

Nx_Pd_Value_Spec value(int type, const char* title, int i, double d, const char* s)
{
    // All the slots are filled whatever the type, so the expected text also shows what an unused
    // slot reads back as.
    Nx_Pd_Value_Spec v;
    v.type = type;
    v.title = title;
    v.integer_value = i;
    v.number_value = d;
    v.string_value = s;
    return v;
}

class Nx_Smart_Instance_Records : public Nx_Test {
protected:
    // FINISH: a whole definition (a text with a quote and a line break among its strings, every
    // value type, value data with an empty entry) in the quarter-turned plane, with an
    // associativity entry; BARE: a definition without a record, one attribute of no values, no
    // lines; PLAIN: no definition.
    void make_part()
    {
        // The ASSERT macros return from this function only, so a test goes on after a failure
        // here. The damage test edits the exact values set below (subtype 1, record type 9, two
        // lines, two texts, five values), so changing one means changing its cases.
        part_ = new_part("smart.prt");
        // Texts of size 3.5, aspect 0.6, gap 0.1, line spacing 1.5: the lines "   " and " " lay
        // out 3 x 2.1 + 2 x 0.35 = 7 wide and 3.5 + 3.5 x 1.5 = 8.75 high.
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        // The current preferences are read first so that only the four reals set below differ when
        // they are written back.
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        reals[NX_NOTE_SIZE_REAL] = 3.5;
        reals[NX_NOTE_ASPECT_REAL] = 0.6;
        reals[NX_NOTE_GAP_REAL] = 0.1;
        reals[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        // Has to come before the instances are made: no spec names a size, yet all three report
        // size=3.5. The test that skips this step expects size=0.
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
        const tag_t p = point(1, 2, 3), q = point(4, 5, 6);
        Nx_Smart_Instance_Spec s;
        s.subtype = 1;
        s.record = {
            9, "Finish", "SF1", "pmi:iso_surfin", {{"Note", {"a \"b\"", "c\nd"}}, {"", {}}}};
        // The later point is put first on purpose, so the expected "(4,5,6) (1,2,3)" shows that
        // the order of the list is kept and not that of creation.
        s.geometry_references = {q, p};
        Nx_Pd_Attribute_Spec a;
        a.type = 1;
        a.type_name = "Coordinate Note";
        a.name = "A1";
        // One value of each type from 0 to 4, which makes values=5 in the saved pd_attribute
        // record.
        a.values = {
            value(UF_PD_VALUE_INTEGER, "I", -7, 0, ""), value(UF_PD_VALUE_NUMBER, "N", 0, 0.1, ""),
            value(UF_PD_VALUE_STRING, "S", 0, 0, "text"), value(UF_PD_VALUE_LIST, "L", 0, 0, "x,y"),
            value(UF_PD_VALUE_URL_NOTE, "U", 0, 0, "http://q/")};
        Nx_Pd_Attribute_Spec b;
        b.type = 9;
        // The second attribute is the opposite of the first: value data and no plain values. P0
        // has two strings, which gives the strings=2 that the damage test changes.
        b.value_dats = {{"P0", {"1.6", ""}}, {"P1", {}}};
        s.attributes = {a, b};
        s.origin[0] = 5, s.origin[1] = 7, s.origin[2] = 2;
        // The rows are the axes: x is (0,1,0), y is (-1,0,0) and z is (0,0,1). They must stay unit
        // length and perpendicular, since the load refuses a plane whose x axis is 0,2,0.
        const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        std::copy_n(quarter, 9, s.matrix);
        s.lines = {"   ", " "};
        s.display_instance = true;
        tag_t t = NULL_TAG;
        ASSERT_EQ(nx_create_smart_model_instance(s, &t), 0);
        ASSERT_EQ(UF_OBJ_set_name(t, "FINISH"), 0);
        ASSERT_EQ(UF_OBJ_set_layer(t, 12), 0);
        Nx_Model_View_Spec view;
        view.name = "FINISH_VIEW";
        tag_t v = NULL_TAG;
        ASSERT_EQ(nx_create_model_view(&view, &v), 0);
        ASSERT_EQ(nx_set_annotation_views(t, {v}), 0);
        UF_DRF_assoc_data_s entry;
        entry.assoc_object_1 = p;
        entry.assoc_point[0] = 1, entry.assoc_point[1] = 2;
        ASSERT_EQ(nx_set_associativity_data(t, 1, &entry), 0);
        Nx_Smart_Instance_Spec bare;
        bare.has_record = false;
        bare.attributes = {Nx_Pd_Attribute_Spec{}};
        // t is reused for each instance, so whatever belongs to FINISH has to be set before this
        // line.
        ASSERT_EQ(nx_create_smart_model_instance(bare, &t), 0);
        ASSERT_EQ(UF_OBJ_set_name(t, "BARE"), 0);
        Nx_Smart_Instance_Spec plain;
        plain.subtype = 2;
        plain.has_product_definition = false;
        ASSERT_EQ(nx_create_smart_model_instance(plain, &t), 0);
        ASSERT_EQ(UF_OBJ_set_name(t, "PLAIN"), 0);
    }

    std::string saved()
    {
        // EXPECT is used here because ASSERT needs a function returning void. After the close
        // part_ no longer names an open part and must not be used.
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("smart.prt"));
    }

    // Set by make_part, or by the test itself, before saved is called.
    tag_t part_ = NULL_TAG;
};

// reopened_in_child is given this suite name as a string, so the two have to be changed together.
TEST(Nx_Smart_Instance_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Smart_Instance_Records", describe);
}

TEST_F(Nx_Smart_Instance_Records, InstancesComeBackInAnotherProcessAsMade)
{
    make_part();
    // Taken before saved closes the part. The literal checks the instances as made; the child's
    // answer is then compared with the same string.
    const std::string expected = describe(part_);
    EXPECT_EQ(expected,
              "FINISH subtype=1 origin=5,7,2 x=0,1,0 box=7x8.75 display=1 size=3.5 assoc=1,2 "
              "children=3 layer=12 view=FINISH_VIEW\n"
              "  references (4,5,6) (1,2,3)\n"
              "  record 9 'Finish' 'SF1' 'pmi:iso_surfin' 'Note'[a \"b\"|c\nd] ''[]\n"
              "  attribute 1 'Coordinate Note' 'A1' (0 'I' -7 0 '-') (1 'N' 0 0.1 '-') (2 'S' 0 "
              "0 'text') (3 'L' 0 0 'x,y') (4 'U' 0 0 'http://q/')\n"
              "  attribute 9 '' '' 'P0'[1.6|] 'P1'[]\n"
              "BARE subtype=0 origin=0,0,0 x=1,0,0 display=0 size=3.5 children=2 layer=1\n"
              "  references\n"
              "  attribute 0 '' ''\n"
              "PLAIN subtype=2 origin=0,0,0 x=1,0,0 display=0 size=3.5 children=0 layer=1\n");
    const std::string text = saved();
    EXPECT_NE(text.find("smart_instance id="), std::string::npos) << text;
    EXPECT_NE(text.find("pd_value_data of="), std::string::npos) << text;
    // Smart instances are written as smart_instance records only, not also as pmi_object.
    EXPECT_EQ(text.find("pmi_object"), std::string::npos) << text;
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Smart_Instance_Records_Child", path("smart.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(Nx_Smart_Instance_Records, AReferenceDeletedBeforeTheSaveIsLeftOut)
{
    // saved closes the part through part_, so it has to be set even though make_part is not used.
    part_ = new_part("smart.prt");
    const tag_t p = point(1, 2, 3), q = point(4, 5, 6);
    Nx_Smart_Instance_Spec s;
    s.geometry_references = {p, q};
    tag_t t = NULL_TAG;
    ASSERT_EQ(nx_create_smart_model_instance(s, &t), 0);
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    // Only the save and the close are wanted here; the returned text is not used.
    saved();
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("smart.prt").c_str(), &reopened, &status), 0);
    // Of the two references only q, at (4,5,6), is left. The deleted one is dropped and does not
    // make the file refuse to load.
    EXPECT_EQ(describe(reopened),
              " subtype=0 origin=0,0,0 x=1,0,0 display=0 size=0 children=1 layer=1\n"
              "  references (4,5,6)\n"
              "  record 0 '' '' ''\n");
}

using record_edits::expect_refused;
using record_edits::line_of;
using record_edits::replaced;

TEST_F(Nx_Smart_Instance_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    // The edits below fit the records of FINISH, the first instance made, which is the one with
    // subtype=1, lines=2 and definition=1.
    const std::string instance = line_of(good, "smart_instance ");
    const std::string line = line_of(good, "smart_line ");
    const std::string pd = line_of(good, "product_definition ");
    const std::string text = line_of(good, "pd_text ");
    const std::string attribute = line_of(good, "pd_attribute ");
    const std::string value = line_of(good, "pd_value ");
    const std::string data = line_of(good, "pd_value_data ");
    const std::string string = line_of(good, "pd_string ");
    // A record kind absent from the saved file would leave its cases with nothing to edit, so the
    // test stops here and shows the text.
    for (const std::string* l : {&instance, &line, &pd, &text, &attribute, &value, &data, &string})
        ASSERT_FALSE(l->empty()) << good;
    auto in = [&](const std::string& l, const std::string& what, const std::string& with) {
        // The inner call changes the one record line and the outer call puts that line back into
        // the whole file. Fields such as " type=" or " strings=" occur in many records, so an edit
        // of the whole text could hit the wrong one.
        return replaced(good, l, replaced(l, what, with));
    };
    // One character over the limit, 1025 for a limit of 1024, with the quotes of the record around
    // it.
    const std::string too_long =
        "\"" + std::string(static_cast<size_t>(NX_PD_TEXT_MAX) + 1, 'x') + "\"";
    struct Case {
        std::string text;
        const char* reason;
    };
    // Announced counts are tested from both sides. With lines=1 the second smart_line is one too
    // many. With lines=3 the shortage shows only when the product_definition arrives, so that is
    // the record named. With attributes=3 nothing follows to show it, and the check comes at the
    // end. Writing of=@9 puts a 9 before the id, turning for example 12 into 912, which no object
    // has.
    const Case cases[] = {
        {in(instance, " subtype=1", " subtype=3"), "bad smart_instance subtype"},
        {in(instance, " subtype=1", " subtype=-1"), "bad smart_instance subtype"},
        {in(instance, " matrix=0,1,0", " matrix=0,2,0"), "bad smart_instance plane"},
        {in(instance, " display_instance=1", " display_instance=2"), "bad display_instance flag"},
        {in(instance, " definition=1", " definition=-1"), "bad definition flag"},
        {in(instance, " lines=2", " lines=257"), "bad smart_instance lines count"},
        {in(instance, " lines=2", " lines=-1"), "bad smart_instance lines count"},
        {in(instance, " lines=2", " lines=1"), "a smart_line its instance did not announce"},
        {in(instance, " lines=2", " lines=3"), "a product_definition before its instance's lines"},
        {in(instance, " definition=1", " definition=0"), "a product_definition its instance did"},
        {in(line, "smart_line of=@", "smart_line of=@9"), "names no"},
        {in(line, " text=\"   \"", " text=" + too_long), "smart_line text longer than 1024"},
        {in(pd, " record=1", " record=2"), "bad record flag"},
        {in(pd, " record=1", " record=0"), "without a record gives record values"},
        {in(pd, " type=9", " type=1000"), "bad product_definition type"},
        {in(pd, " type=9", " type=-1"), "bad product_definition type"},
        {in(pd, " texts=2", " texts=257"), "bad product_definition texts count"},
        {in(pd, " texts=2", " texts=1"), "a pd_text its product_definition did not announce"},
        {in(pd, " texts=2", " texts=3"), "a pd_attribute before the records announced"},
        {in(pd, " attributes=2", " attributes=1"), "a pd_attribute its product_definition"},
        {in(pd, " attributes=2", " attributes=3"), "without the records it announced"},
        {in(pd, " attributes=2", " attributes=-5"), "bad product_definition attributes count"},
        {in(pd, " group=\"Finish\"", " group=" + too_long), "product_definition group longer"},
        {in(pd, " references=", " references=999,"), "@999 names no object"},
        {in(pd, " references=", " references=0,"), "bad product_definition reference @0"},
        {in(text, " strings=2", " strings=1"), "a pd_string not announced"},
        {in(text, " strings=2", " strings=3"), "a pd_text before the strings announced"},
        {in(text, " strings=2", " strings=300"), "bad pd_text strings count"},
        {in(attribute, " type=1", " type=1000"), "bad pd_attribute type"},
        {in(attribute, " values=5", " values=4"), "a pd_value its pd_attribute did not announce"},
        {in(attribute, " values=5", " values=6"), "a pd_attribute before the records announced"},
        {in(attribute, " value_dats=0", " value_dats=1"), "a pd_attribute before the records"},
        {in(attribute, " name=\"A1\"", " name=" + too_long), "pd_attribute name longer"},
        {in(value, " type=0", " type=5"), "bad pd_value type"},
        {in(value, " type=0", " type=-1"), "bad pd_value type"},
        {in(value, " number=0", " number=nan"), ""},
        {in(value, " title=\"I\"", " title=" + too_long), "pd_value title longer"},
        {in(data, " strings=2", " strings=3"), "a pd_value_data before the records announced"},
        {in(data, " strings=2", " strings=-2"), "bad pd_value_data strings count"},
        {in(string, " text=\"a \\\"b\\\"\"", " text=" + too_long), "pd_string text longer"},
        {replaced(good, pd + "\n", ""), "a pd_text before its product_definition"},
        {replaced(good, string + "\n", ""), "a pd_text before the strings announced"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // If an edit did not match anything, the text would still be the good file, and the case
        // would test nothing.
        ASSERT_NE(k.text, good);
        expect_refused(k.text, k.reason);
    }
    // A definition of an object that is no smart model instance.
    const std::string first_point = line_of(good, "point ");
    // Cuts out the digits between "id=" and the next space. In a line starting "point id=7 ",
    // "id=" is at 6 and the space at 10, so the length is 10 - 6 - 3 = 1, giving "7".
    const std::string point_id = first_point.substr(first_point.find("id=") + 3,
                                                    first_point.find(' ', first_point.find("id=")) -
                                                        first_point.find("id=") - 3);
    // The part of the line before " record=" is replaced whole, so the definition keeps its other
    // fields and only the object it belongs to is wrong. The point exists, so the refusal is about
    // its kind and not about a missing object.
    expect_refused(in(pd, pd.substr(0, pd.find(" record=")), "product_definition of=@" + point_id),
                   "names no smart model instance");
}

TEST_F(Nx_Smart_Instance_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "smart_instances.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    // There is no box= or size= part here, as those two calls do not succeed for this instance.
    EXPECT_EQ(describe(part), "NOTE subtype=0 origin=10,20,0 x=1,0,0 display=1 children=2 layer=1\n"
                              "  references (1,1,0)\n"
                              "  record 10 'General' 'GN1' '' 'Title'[line one]\n"
                              "  attribute 2 'String Note' 'S' (2 'T' 0 0 'see drawing')\n");
    // The first pair spells out its type because a bare braced pair gives the loop nothing to
    // deduce the element type from; the second is then converted to it.
    for (const auto& [file, reason] :
         {std::pair<const char*, const char*>{"smart_instances_bad_count.prt",
                                              "a pd_string not announced"},
          {"smart_instances_bad_reference.prt", "names no object"}}) {
        const std::string bad = quillon_test::read_all(dir + file);
        SCOPED_TRACE(file);
        expect_refused(bad, reason);
    }
}

} // namespace
