// A note's bag values in the part file: a coordinate note's typed number, decimal places,
// tracking point, toggles and element texts (quotes, a backslash, a line end and bytes above 127
// among them) and a surface finish's tolerances, finish, E text, tolerance type and precision
// come back in another process through the builders that show them; a bag without them writes
// none of the new records; damaged records refuse the file with their line (a table), as the
// fuzz seeds show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace A = NXOpen::Annotations;

// Goes through the session's display part, so the part being described must be the one on display.
A::PmiAttributeCollection* attributes()
{
    return NXOpen::Session::GetSession()->Parts()->Display()->PmiManager()->PmiAttributes();
}

std::string name_of(tag_t o)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (o != NULL_TAG) UF_OBJ_ask_name(o, name);
    return name;
}

// What the builders show of each smart model instance of the part, by name.
std::string describe(tag_t part)
{
    std::ostringstream out;
    out.precision(17);
    tag_t o = NULL_TAG;
    // Objects that fit none of the three casts print nothing. That is why "PLAIN", a general note,
    // has no line in the expected text.
    while (UF_OBJ_cycle_objs_in_part(part, UF_smart_object_type, &o) == 0 && o != NULL_TAG) {
        NXOpen::TaggedObject* object = NXOpen::NXObjectManager::Get(o);
        if (auto* note = dynamic_cast<A::CoordinateNote*>(object)) {
            // A builder opened on an existing note shows the values that note holds, so the text
            // tests what a user of the builders would see after a load, not just the stored bag.
            A::CoordinateNoteBuilder* b = attributes()->CreateCoordinateNoteBuilder(note);
            const NXOpen::Point3d at = b->TrackingPoint()->Coordinates();
            // The eight toggles print as digits in the order X, Y, Z, I, J, K, label, level, so X,
            // Z and level give 10100001. The Y prefix is printed because make_part leaves it
            // unset: it must stay empty.
            out << name_of(o) << " places " << b->DecimalPlace() << " at " << at.X << "," << at.Y
                << "," << at.Z << " toggles " << b->ToggleX() << b->ToggleY() << b->ToggleZ()
                << b->ToggleI() << b->ToggleJ() << b->ToggleK() << b->ToggleLabel()
                << b->ToggleLevel() << " X [" << b->StringPrefixX().GetText() << "|"
                << b->StringSuffixX().GetText() << "] Level [" << b->StringPrefixLevel().GetText()
                << "|" << b->StringSuffixLevel().GetText() << "] Y ["
                << b->StringPrefixY().GetText() << "]\n";
            // Destroyed without a commit, so describing a part does not edit it and the same part
            // can be described again.
            b->Destroy();
        } else if (auto* number = dynamic_cast<A::PmiNumber*>(object)) {
            A::PmiNumberBuilder* b = attributes()->CreatePmiNumberBuilder(number);
            out << name_of(o) << " number " << b->NumberValue() << "\n";
            b->Destroy();
        } else if (auto* finish = dynamic_cast<A::SurfaceFinish*>(object)) {
            A::SurfaceFinishBuilder* b = attributes()->CreateSurfaceFinishBuilder(finish);
            // The tolerance type is printed as its number, which is why the expected text shows
            // -21.
            out << name_of(o) << " tolerance " << b->Tolerance() << " " << b->LowerTolerance()
                << " finish " << b->Finish() << " E [" << b->E().GetText() << "] type "
                << b->ToleranceType() << " precision "
                << b->Style()->DimensionStyle()->ToleranceValuePrecision() << "\n";
            b->Destroy();
        }
    }
    return out.str();
}

Nx_Pd_Attribute_Spec attribute(int type, const char* type_name)
{
    Nx_Pd_Attribute_Spec a;
    a.type = type;
    a.type_name = type_name;
    a.name = "a";
    return a;
}

class Nx_Note_Bag_Records : public Nx_Test {
protected:
    // Uses EXPECT and not ASSERT because the function returns a value, and gtest's ASSERT macros
    // return from the function without one. The bag can be set only once the instance exists.
    tag_t instance(const Nx_Pd_Attribute_Spec& a, const char* name, const Nx_Builder_Bag& bag)
    {
        Nx_Smart_Instance_Spec s;
        s.attributes = {a};
        s.lines = {"NOTE"};
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_smart_model_instance(s, &t), 0);
        EXPECT_EQ(UF_OBJ_set_name(t, name), 0);
        EXPECT_EQ(nx_set_builder_bag(t, bag), 0);
        return t;
    }

    // "COORD", a coordinate note; "NUMBER", a typed number; "FINISH", a surface finish; "PLAIN",
    // a general note whose bag holds none of the note values.
    void make_part()
    {
        part_ = new_part("notes.prt");
        // The common bag is copied for each note and stays unchanged itself, so the last instance,
        // "PLAIN", gets a bag with nothing but the kind and the text size.
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_NOTE;
        bag.text_size = 2.5;
        Nx_Builder_Bag coordinate = bag;
        // A reference into the copy: the lines below fill the coordinate note's bag and leave the
        // common one alone.
        Nx_Coordinate_Note_Bag& k = coordinate.coordinate;
        k.decimal_places = 4;
        k.tracking_point[0] = 1.5;
        k.tracking_point[1] = -2;
        k.toggles[NX_COORDINATE_X] = true;
        k.toggles[NX_COORDINATE_Z] = true;
        k.toggles[NX_COORDINATE_LEVEL] = true;
        // These texts are chosen for the writer's escapes: a quote inside the text, a backslash as
        // its last character, right before the closing quote of the field, and a line end that
        // must not split the record.
        k.prefixes[NX_COORDINATE_X] = "X=\"";
        k.suffixes[NX_COORDINATE_X] = " mm\\";
        k.prefixes[NX_COORDINATE_LEVEL] = "line\nend";
        // These two bytes are not valid UTF-8 together, so they come back only if the file passes
        // the bytes through as they are.
        k.suffixes[NX_COORDINATE_LEVEL] = "\xe9\xb0";
        instance(attribute(NX_PD_UNTYPED_TYPE, NX_PD_COORDINATE_NOTE_TYPE_NAME), "COORD",
                 coordinate);
        Nx_Builder_Bag number = bag;
        // -0.1 has no exact binary form, so it comes back equal only if the file keeps enough
        // digits; with 17 digits it prints as -0.10000000000000001.
        number.number_value = -0.1;
        instance(attribute(NX_PD_NUMBER_TYPE, ""), "NUMBER", number);
        Nx_Builder_Bag finish = bag;
        // In the order the builder shows them: tolerance, lower tolerance, finish, E text,
        // tolerance type and precision.
        finish.finish = {0.25, -0.125, 41, "0.8", -21, 3};
        instance(attribute(NX_PD_SURFACE_FINISH_TYPE, ""), "FINISH", finish);
        instance(attribute(NX_PD_GENERAL_NOTE_TYPE, ""), "PLAIN", bag);
    }

    // Closes the part so that the file on disk is all that is left of it; part_ is no longer valid
    // afterwards.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("notes.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// Not a test of its own: the test below names this suite to a second process, which runs describe
// on the saved file. It has no fixture because the part comes from the parent.
TEST(Nx_Note_Bag_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Note_Bag_Records", describe);
}

TEST_F(Nx_Note_Bag_Records, NoteValuesComeBackInAnotherProcess)
{
    make_part();
    const std::string expected = describe(part_);
    // Pins the text itself, not just that both sides agree; otherwise a value lost in the part and
    // in the file alike would pass.
    EXPECT_EQ(expected, "COORD places 4 at 1.5,-2,0 toggles 10100001 X [X=\"| mm\\] Level "
                        "[line\nend|\xe9\xb0] Y []\n"
                        "NUMBER number -0.10000000000000001\n"
                        "FINISH tolerance 0.25 -0.125 finish 41 E [0.8] type -21 precision 3\n");
    // The part must be described before this call, which closes it.
    const std::string text = saved();
    // The plain note's bag writes none of them; only the coordinate note's texts given.
    EXPECT_NE(text.find(" element=0 prefix=\"X=\\\"\" suffix=\" mm\\\\\"\n"), std::string::npos)
        << text;
    // Element 7 is the level and element 0 above is X. The line end is written as a backslash and
    // an n, so a record stays on one line.
    EXPECT_NE(text.find(" element=7 prefix=\"line\\nend\" "), std::string::npos) << text;
    std::size_t affixes = 0;
    // The line end in front of the key makes the search count records only, not the same word
    // inside a text.
    for (std::size_t at = text.find("\nbag_affix "); at != std::string::npos;
         at = text.find("\nbag_affix ", at + 1))
        ++affixes;
    // Two of the eight elements, X and level, were given texts; an element without any writes no
    // record.
    EXPECT_EQ(affixes, 2u);
    std::size_t notes = 0;
    for (std::size_t at = text.find("\nbag_note "); at != std::string::npos;
         at = text.find("\nbag_note ", at + 1))
        ++notes;
    EXPECT_EQ(notes, 2u); // the coordinate note's and the number's
    // The child has none of this process's memory, so what it prints can come only from the file.
    EXPECT_EQ(
        nx_test::reopened_in_child("Nx_Note_Bag_Records_Child", path("notes.prt"), path("c.txt")),
        expected);
}

using record_edits::line_of;
using record_edits::replaced;

TEST_F(Nx_Note_Bag_Records, DamagedNoteValuesRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    // The first bag_note and bag_affix lines are the coordinate note's: the cases below count on "
    // places=4" and " element=0" in them.
    const std::string note = line_of(good, "bag_note ");
    const std::string affix = line_of(good, "bag_affix ");
    const std::string finish = line_of(good, "bag_finish ");
    const std::string bag = line_of(good, "builder_bag ");
    ASSERT_FALSE(note.empty() || affix.empty() || finish.empty() || bag.empty()) << good;
    // Also checks that the line holds the words to replace, so a change in the file's format fails
    // with the line and the missing words.
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        EXPECT_NE(line.find(what), std::string::npos) << line << " lacks " << what;
        return replaced(good, line, replaced(line, what, with));
    };
    // One character over the limit, in its own quotes, so it can stand as a whole field value.
    const std::string too_long = "\"" + std::string(NX_BAG_TEXT_MAX + 1, 'x') + "\"";
    // Takes "bag_note of=@N", then swaps the record word to get "builder_bag of=@N ". The space at
    // the end keeps @1 from also matching @12.
    const std::string of = note.substr(0, note.find(" number="));
    const std::string bag_of_note =
        "builder_bag " + of.substr(std::string("bag_note ").size()) + " ";
    struct Case {
        std::string text;
        const char* reason;
    };
    // An empty reason pins no wording, just the refusal. The case " x=\"" turns the rest of the
    // old prefix into a field of its own. "of=@9" puts a 9 before the id, so @12 becomes @912,
    // which no object has. 4294967296 is 2^32 and would become 0 if cut to 32 bits. The last case
    // drops the builder_bag line, so the bag_note has no bag to go to.
    const Case cases[] = {
        {in(note, " places=4", " places=-1"), "bad bag_note places"},
        {in(note, " places=4", " places=17"), "bad bag_note places"},
        {in(note, " toggles=1,0,1,", " toggles=2,0,1,"), "bad bag_note toggles"},
        {in(note, " toggles=1,0,1,0,0,0,0,1", " toggles=1,0,1,0,0,0,0"), "field \"toggles\""},
        {in(note, " tracking=1.5,-2,0", " tracking=1.5,-2"), "field \"tracking\""},
        {in(note, " number=", " number=nan"), ""},
        {good + note + "\n", "a second bag_note"},
        {in(note, "bag_note of=@", "bag_note of=@9"), "names no annotation"},
        {in(affix, " element=0", " element=8"), "bad bag_affix element"},
        {in(affix, " element=0", " element=-1"), "bad bag_affix element"},
        {in(affix, " prefix=\"", " prefix=" + too_long + " x=\""), ""},
        {replaced(good, affix,
                  affix.substr(0, affix.find(" prefix=")) + " prefix=" + too_long + " suffix=\"\""),
         "a bag_affix text too long"},
        {good + affix + "\n", "a second bag_affix"},
        {in(finish, " precision=3", " precision=17"), "bad bag_finish precision"},
        {in(finish, " precision=3", " precision=-1"), "bad bag_finish precision"},
        {replaced(good, finish,
                  finish.substr(0, finish.find(" e=")) + " e=" + too_long +
                      finish.substr(finish.find(" tolerance_type="))),
         "a bag_finish text too long"},
        {in(finish, " finish=41", " finish=4294967296"), ""},
        {good + finish + "\n", "a second bag_finish"},
        {replaced(good, line_of(good, bag_of_note) + "\n", ""),
         "a bag_note before its builder_bag"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // Each case must differ from the good text, or it would ask for a sound file to be
        // refused.
        ASSERT_NE(k.text, good);
        record_edits::expect_refused(k.text, k.reason);
    }
}

TEST_F(Nx_Note_Bag_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "note_bags.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // Only parts of the text are compared here; the test across processes compares it whole.
    EXPECT_NE(described.find("COORD places 4 at 1.5,-2,0 toggles 10100001"), std::string::npos)
        << described;
    EXPECT_NE(described.find("FINISH tolerance 0.25 -0.125 finish 41"), std::string::npos)
        << described;
    UF_PART_close_all(); // the damaged seed has the same file identity
    const std::string bad = quillon_test::read_all(dir + "note_bags_bad_places.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "seed.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("bad bag_note places"), std::string::npos) << message;
    // One more seed for each of the other two records, the finish and the affix, so every kind of
    // bag record has a stored damaged example.
    const struct {
        const char* seed;
        const char* reason;
    } damaged[] = {{"note_bags_bad_precision.prt", "bad bag_finish precision"},
                   {"note_bags_bad_element.prt", "bad bag_affix element"}};
    for (const auto& d : damaged) {
        const std::string seed = quillon_test::read_all(dir + d.seed);
        EXPECT_EQ(nx_load_part_text(seed.data(), seed.size(), "seed.prt", &other, &message),
                  NX_status_file_damaged)
            << d.seed;
        EXPECT_NE(message.find(d.reason), std::string::npos) << message;
    }
}

} // namespace
