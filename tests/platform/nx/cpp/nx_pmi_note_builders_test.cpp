// The product definition notes: the class a smart model instance is handed out as by its first
// product attribute (its type, a typed value's first value, the coordinate note's type name; a
// refinement given winning), each creator of the PMI attribute collection (journalled, its
// refusals, an injected exception's code and message), and what the builders show of the bag:
// the typed number, the coordinate note's decimal places, tracking point, toggles, prefixes and
// suffixes element by element, the surface finish's tolerances, finish, E text, tolerance type and
// precision; nx_set_builder_bag's checks of those values.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;

// The path goes through the display part on each call, so the result follows whichever part is
// displayed at that moment. A caller that needs one part's collection after the display changes
// has to hold on to the pointer, as the refusal test does with mine.
A::PmiAttributeCollection* attributes()
{
    return NXOpen::Session::GetSession()->Parts()->Display()->PmiManager()->PmiAttributes();
}

// Builds a specification with one value per entry of value_types, in the order given. The values
// differ in their type alone, so {UF_PD_VALUE_INTEGER, UF_PD_VALUE_STRING} gives two values with
// equal title and text, and whatever class results can come only from the order of the types.
// Without value_types the attribute has no values at all.
Nx_Pd_Attribute_Spec attribute(int type, const char* type_name = "",
                               std::vector<int> value_types = {})
{
    Nx_Pd_Attribute_Spec a;
    a.type = type;
    a.type_name = type_name;
    a.name = "a";
    for (int v : value_types) {
        Nx_Pd_Value_Spec value;
        value.type = v;
        value.title = "t";
        value.string_value = "s";
        a.values.push_back(value);
    }
    return a;
}

// Each test starts with its own part, since GoogleTest builds a new fixture object and runs SetUp
// for every test. The base SetUp has to run before the part is made.
class Pmi_Note_Builders_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("notes.prt");
    }

    // Creates the instance in the current session and returns its tag. The check is an EXPECT
    // because a GoogleTest ASSERT returns without a value and so cannot stand in a function
    // returning tag_t; the caller carries on after a failed creation. Inside this method the
    // parameter attributes hides the free function of the same name.
    tag_t instance(std::vector<Nx_Pd_Attribute_Spec> attributes, int record_type = 0)
    {
        Nx_Smart_Instance_Spec s;
        s.record.type = record_type;
        s.attributes = std::move(attributes);
        s.lines = {"NOTE"};
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_smart_model_instance(s, &t), 0);
        return t;
    }
    // Shortcut for an instance with one attribute that has neither a type name nor values, so the
    // type number is all that can decide the class.
    tag_t instance_of(int type) { return instance({attribute(type)}); }
};

// Holds when the tag is handed out both as T and as the annotation base. Each instantiation is a
// plain function of type bool(*)(tag_t), which lets the tables below store the class to test as a
// value.
template <typename T>
bool is(tag_t t)
{
    return as<T>(t) != nullptr && as<A::Annotation>(t) != nullptr;
}

// The class each first attribute gives: the class, and one near it the instance is not.
struct Class_Choice {
    const char* what;
    Nx_Pd_Attribute_Spec first;
    bool (*is_class)(tag_t);
    // A neighbouring class that must be refused. Without it a cast that accepts anything would
    // pass the positive check.
    bool (*is_other)(tag_t);
};

// Each row builds an instance and asks both questions of it. Rows with type 1 are decided by the
// first value: integer then string gives PmiInteger, string then integer gives PmiString. The
// coordinate type name is tried with types 0, 1 and 14, where it decides, and with type 10, where
// the type decides instead.
TEST_F(Pmi_Note_Builders_Test, AnInstanceGoesByTheClassOfItsFirstProductAttribute)
{
    const char* coordinate = NX_PD_COORDINATE_NOTE_TYPE_NAME;
    // clang-format off
    const Class_Choice choices[] = {
        {"2 string", attribute(2), is<A::PmiString>, is<A::PmiInteger>},
        {"3 integer", attribute(3), is<A::PmiInteger>, is<A::PmiNumber>},
        {"4 number", attribute(4), is<A::PmiNumber>, is<A::PmiInteger>},
        {"5 enterprise", attribute(5), is<A::EnterpriseIdentification>, is<A::PartIdentification>},
        {"6 part id", attribute(6), is<A::PartIdentification>, is<A::EnterpriseIdentification>},
        {"7 material", attribute(7), is<A::MaterialSpecification>, is<A::ProcessSpecification>},
        {"8 process", attribute(8), is<A::ProcessSpecification>, is<A::MaterialSpecification>},
        {"9 surface finish", attribute(9), is<A::SurfaceFinish>, is<A::GeneralNote>},
        {"10 general", attribute(10), is<A::GeneralNote>, is<A::SpecificNote>},
        {"11 specific", attribute(11), is<A::SpecificNote>, is<A::GeneralNote>},
        {"12 balloon", attribute(12), is<A::BalloonNote>, is<A::LocatorDesignator>},
        {"13 locator", attribute(13), is<A::LocatorDesignator>, is<A::BalloonNote>},
        {"15 export", attribute(15), is<A::ExportControl>, is<A::GovernmentSecurityInformation>},
        {"16 government", attribute(16), is<A::GovernmentSecurityInformation>, is<A::ExportControl>},
        {"17 proprietary", attribute(17), is<A::CompanyProprietaryInformation>, is<A::ExportControl>},
        {"1 by an integer", attribute(1, "", {UF_PD_VALUE_INTEGER, UF_PD_VALUE_STRING}), is<A::PmiInteger>, is<A::PmiString>},
        {"1 by a number", attribute(1, "", {UF_PD_VALUE_NUMBER}), is<A::PmiNumber>, is<A::PmiInteger>},
        {"1 by a string", attribute(1, "", {UF_PD_VALUE_STRING, UF_PD_VALUE_INTEGER}), is<A::PmiString>, is<A::PmiInteger>},
        {"1 by a URL", attribute(1, "", {UF_PD_VALUE_URL_NOTE}), is<A::PmiUrlNote>, is<A::PmiString>},
        {"0 coordinate", attribute(0, coordinate), is<A::CoordinateNote>, is<A::GeneralNote>},
        {"1 coordinate over its value", attribute(1, coordinate, {UF_PD_VALUE_INTEGER}), is<A::CoordinateNote>, is<A::PmiInteger>},
        {"14 coordinate", attribute(14, coordinate), is<A::CoordinateNote>, is<A::GeneralNote>},
        {"10 named coordinate stays general", attribute(10, coordinate), is<A::GeneralNote>, is<A::CoordinateNote>},
    };
    // clang-format on
    for (const Class_Choice& k : choices) {
        SCOPED_TRACE(k.what);
        // A second attribute of the balloon type follows the one under test. If a later attribute
        // had a say, rows such as "10 general" would come out as a balloon note and fail.
        const tag_t t = instance({k.first, attribute(12)});
        EXPECT_TRUE(k.is_class(t));
        EXPECT_FALSE(k.is_other(t));
    }
}

// Covers the inputs that select no class: types without one, a type 1 attribute with no value or
// with a list, and a coordinate name in different letter case. The instance must still be handed
// out as an annotation, so the fallback is the base class and not a null pointer.
TEST_F(Pmi_Note_Builders_Test, WhatNamesNoClassLeavesAPlainAnnotation)
{
    const char* coordinate = NX_PD_COORDINATE_NOTE_TYPE_NAME;
    const Nx_Pd_Attribute_Spec plain[] = {
        attribute(0),
        attribute(14),
        attribute(18),
        attribute(NX_PD_TYPE_MAX),
        attribute(1),                         // a typed value without a value
        attribute(1, "", {UF_PD_VALUE_LIST}), // a list is no typed value
        attribute(0, "Coordinate note"),      // the name as NX spells it only
    };
    for (const Nx_Pd_Attribute_Spec& a : plain) {
        SCOPED_TRACE(a.type);
        const tag_t t = instance({a});
        EXPECT_NE(as<A::Annotation>(t), nullptr);
        EXPECT_EQ(as<A::GeneralNote>(t), nullptr);
        EXPECT_EQ(as<A::CoordinateNote>(t), nullptr);
        EXPECT_EQ(as<A::PmiString>(t), nullptr);
    }
    // An empty attribute list is valid too: there is no first attribute to look at and the base
    // class remains.
    EXPECT_NE(as<A::Annotation>(instance({})), nullptr);
    // The attribute record's type names no class but a surface finish's, which wins.
    EXPECT_EQ(as<A::BalloonNote>(instance({}, 12)), nullptr);
    // Attribute type 10 alone would give a general note, so this pair of types shows that the
    // record's surface finish type is considered ahead of the first attribute.
    EXPECT_NE(as<A::SurfaceFinish>(instance({attribute(10)}, NX_PD_SURFACE_FINISH_TYPE)), nullptr);
    // Counterpart to the "Coordinate note" entry in the table: the same type 0 with the exact
    // constant does give the class, so the null result there is due to the spelling.
    EXPECT_NE(as<A::CoordinateNote>(instance({attribute(0, coordinate)})), nullptr);
}

// Walks one instance through three states: general note by its attribute, balloon note by a
// refinement, general note again. The attribute itself is never edited, so the last step shows
// that a refinement covers the derived class without replacing what it is derived from.
TEST_F(Pmi_Note_Builders_Test, ARefinementGivenWinsAndTakenBackTheAttributeDecidesAgain)
{
    const tag_t t = instance_of(10);
    ASSERT_NE(as<A::GeneralNote>(t), nullptr);
    ASSERT_EQ(nx_set_instance_class(t, Nx_Class::balloon_note), 0);
    EXPECT_NE(as<A::BalloonNote>(t), nullptr);
    EXPECT_EQ(as<A::GeneralNote>(t), nullptr);
    // Giving the base class annotation serves as taking the refinement back. It does not pin the
    // instance to a plain annotation, as the next check shows.
    ASSERT_EQ(nx_set_instance_class(t, Nx_Class::annotation), 0);
    EXPECT_NE(as<A::GeneralNote>(t), nullptr);
    // The new classes are refinements a drafting aid takes too, and a part file names them.
    tag_t aid = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 0, &aid), 0);
    ASSERT_EQ(nx_set_instance_class(aid, Nx_Class::locator_designator), 0);
    EXPECT_NE(as<A::LocatorDesignator>(aid), nullptr);
    for (const char* name :
         {"GeneralNote", "EnterpriseIdentification", "PartIdentification", "MaterialSpecification",
          "ProcessSpecification", "PmiInteger", "PmiString", "PmiNumber", "LocatorDesignator"}) {
        const Nx_Instance_Class_Entry* e = nx_find_instance_class(name);
        ASSERT_NE(e, nullptr) << name;
        // Looking the entry up by name and then by its class must lead to the same table entry,
        // compared by address. Two entries sharing a class would break this for at least one of
        // them.
        EXPECT_EQ(nx_find_instance_class(e->cls), e);
        EXPECT_FALSE(e->dimension);
    }
}

// Each creator: the attribute type that hands the note out as its class, and the creator.
struct Creator_Case {
    // Must be spelled exactly as in the creator's method name between "Create" and "Builder",
    // because the tests paste it into the journal line they search for and into the fault they
    // inject.
    const char* name;
    int type;
    std::function<A::PmiAttributeBuilder*(A::PmiAttributeCollection*, tag_t)> create;
};

// Turns a pointer to a typed creator into one common signature. N and B are deduced from the
// member pointer, the tag is resolved to N when the function is called, and the B* result converts
// to the shared base. That lets one loop drive creators whose argument and return types all
// differ.
template <typename N, typename B>
std::function<A::PmiAttributeBuilder*(A::PmiAttributeCollection*, tag_t)>
creator(B* (A::PmiAttributeCollection::*make)(N*))
{
    return [make](A::PmiAttributeCollection* c, tag_t t) { return (c->*make)(as<N>(t)); };
}

const std::vector<Creator_Case>& creator_cases()
{
    using C = A::PmiAttributeCollection;
    // Built once, on the first call, and shared by the tests. The order matters: the refusal test
    // builds its notes in table order and takes index 1 as the general note, so an entry inserted
    // before GeneralNote would shift it.
    static const std::vector<Creator_Case> cases = {
        {"SpecificNote", 11, creator(&C::CreateSpecificNoteBuilder)},
        {"GeneralNote", 10, creator(&C::CreateGeneralNoteBuilder)},
        {"EnterpriseIdentification", 5, creator(&C::CreateEnterpriseIdentificationBuilder)},
        {"PartIdentification", 6, creator(&C::CreatePartIdentificationBuilder)},
        {"MaterialSpecification", 7, creator(&C::CreateMaterialSpecificationBuilder)},
        {"ProcessSpecification", 8, creator(&C::CreateProcessSpecificationBuilder)},
        {"PmiInteger", 3, creator(&C::CreatePmiIntegerBuilder)},
        {"PmiString", 2, creator(&C::CreatePmiStringBuilder)},
        {"PmiNumber", 4, creator(&C::CreatePmiNumberBuilder)},
        {"ExportControl", 15, creator(&C::CreateExportControlBuilder)},
        {"GovernmentSecurityInformation", 16,
         creator(&C::CreateGovernmentSecurityInformationBuilder)},
        {"CompanyProprietaryInformation", 17,
         creator(&C::CreateCompanyProprietaryInformationBuilder)},
        {"BalloonNote", 12, creator(&C::CreateBalloonNoteBuilder)},
        {"LocatorDesignator", 13, creator(&C::CreateLocatorDesignatorBuilder)},
    };
    return cases;
}

// Values chosen to be told apart when read back through a builder: red 1.0 and green 0.5 differ,
// 3.5 is an exact binary fraction, and two leaders give a list length of 2.
Nx_Builder_Bag lettered_bag()
{
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_NOTE;
    bag.text_colour[0] = 1.0;
    bag.text_colour[1] = 0.5;
    bag.text_size = 3.5;
    Nx_Leader_Bag leader;
    leader.arrow[0] = 7;
    bag.leaders = {leader, leader};
    return bag;
}

// The same assertions run for each entry of the creator table, through the PmiAttributeBuilder
// base, so lettering and leaders have to be reachable there and not just on a derived builder.
TEST_F(Pmi_Note_Builders_Test, EveryCreatorMakesABuilderShowingTheBagJournalledAndNeverCommitting)
{
    for (const Creator_Case& k : creator_cases()) {
        SCOPED_TRACE(k.name);
        const tag_t t = instance_of(k.type);
        ASSERT_EQ(nx_set_builder_bag(t, lettered_bag()), 0);
        // Cleared after the instance and its bag are set up, so that what is found below was
        // written by the creator and the builder calls. The search for "Commit(" therefore covers
        // exactly the builder's life from creation to Destroy.
        nx_journal_clear();
        A::PmiAttributeBuilder* b = k.create(attributes(), t);
        ASSERT_NE(b, nullptr);
        const std::string line =
            std::string("NXOpen::Annotations::PmiAttributeCollection::Create") + k.name +
            "Builder(";
        EXPECT_NE(nx_journal_text().find(line), std::string::npos);
        const NXOpen::NXColor::Rgb rgb = b->Style()->LetteringStyle()->GeneralTextColor()->GetRgb();
        EXPECT_EQ(rgb.R, 1.0);
        EXPECT_EQ(rgb.G, 0.5);
        EXPECT_EQ(b->Style()->LetteringStyle()->GeneralTextSize(), 3.5);
        EXPECT_EQ(b->Leader()->Leaders()->Length(), 2);
        b->Destroy();
        EXPECT_NE(nx_journal_text().find("Destroy("), std::string::npos);
        EXPECT_EQ(nx_journal_text().find("Commit("), std::string::npos);
    }
    // The URL note and the coordinate note's creators likewise.
    const tag_t url = instance({attribute(1, "", {UF_PD_VALUE_URL_NOTE})});
    // No bag was set on this instance, which makes it the empty case: the leader list exists and
    // has length 0. The coordinate note below shows 0 decimal places for the same reason.
    A::PmiUrlNoteBuilder* u = attributes()->CreatePmiUrlNoteBuilder(as<A::PmiUrlNote>(url));
    EXPECT_EQ(u->Leader()->Leaders()->Length(), 0);
    u->Destroy();
    const tag_t coordinate = instance({attribute(0, NX_PD_COORDINATE_NOTE_TYPE_NAME)});
    A::CoordinateNoteBuilder* c =
        attributes()->CreateCoordinateNoteBuilder(as<A::CoordinateNote>(coordinate));
    EXPECT_EQ(c->DecimalPlace(), 0);
    c->Destroy();
}

// Runs in a fixed order: null and injected failures while the notes live in the displayed part,
// then the other part's collection, then the deleted note. The deletion comes last because the
// other-part check needs a living note.
TEST_F(Pmi_Note_Builders_Test,
       EveryCreatorRefusesNoNoteADeletedOneAndAnotherPartsAndThrowsWhatIsInjected)
{
    std::vector<tag_t> notes;
    for (const Creator_Case& k : creator_cases()) notes.push_back(instance_of(k.type));
    // Fetched while notes.prt is displayed and kept, because a later call to attributes() reaches
    // the other part's collection.
    A::PmiAttributeCollection* mine = attributes();
    for (std::size_t i = 0; i < creator_cases().size(); ++i) {
        const Creator_Case& k = creator_cases()[i];
        SCOPED_TRACE(k.name);
        EXPECT_EQ(code_of([&] { mine->CreateGeneralNoteBuilder(nullptr); }),
                  NX_status_null_argument);
        EXPECT_EQ(code_of([&] { k.create(mine, NULL_TAG); }), NX_status_null_argument);
        // The fault names the method, then a kind, a code and a message, then a count. Here
        // "text:3520016/no builder@1" makes one call throw code 3520016 with the message "no
        // builder"; the call after it succeeds, which the second create below depends on.
        const std::string fault =
            std::string("NXOpen::Annotations::PmiAttributeCollection::Create") + k.name +
            "Builder=text:3520016/no builder@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        try {
            k.create(mine, notes[i]);
            // Reached only when the creator returned normally, so a fault that never fired is
            // reported instead of passing silently.
            ADD_FAILURE() << "no exception";
        } catch (const NXOpen::NXException& e) {
            EXPECT_EQ(e.ErrorCode(), 3520016);
            EXPECT_EQ(std::string(e.Message()), "no builder");
        }
        // Once only: the next call makes the builder.
        A::PmiAttributeBuilder* b = k.create(mine, notes[i]);
        ASSERT_NE(b, nullptr);
        b->Destroy();
    }
    // Held as its class, then deleted, or handed to another part's collection.
    A::GeneralNote* general = as<A::GeneralNote>(notes[1]);
    new_part("other.prt");
    // attributes() goes through the display part, so the new work part is made the displayed one
    // before asking for its collection.
    UF_PART_set_display_part(UF_ASSEM_ask_work_part());
    EXPECT_EQ(code_of([&] { attributes()->CreateGeneralNoteBuilder(general); }),
              NX_status_bad_value);
    // The held pointer now refers to a deleted object, and its own part's collection answers with
    // a bad tag. The same pointer gave a bad value above, so the two refusals stay
    // distinguishable.
    ASSERT_EQ(UF_OBJ_delete_object(notes[1]), 0);
    EXPECT_EQ(code_of([&] { mine->CreateGeneralNoteBuilder(general); }), NX_status_bad_tag);
}

// Shows that a builder takes a copy of the number when it is created. The first builder exists
// before the bag is set and stays at 0.0 afterwards; a second one made from the same note reads
// -12.625. The value is an exact binary fraction, so plain equality is enough.
TEST_F(Pmi_Note_Builders_Test, ANumberBuilderShowsTheBagsNumberAsItWasWhenMade)
{
    const tag_t t = instance_of(4);
    A::PmiNumber* number = as<A::PmiNumber>(t);
    A::PmiNumberBuilder* none = attributes()->CreatePmiNumberBuilder(number);
    EXPECT_EQ(none->NumberValue(), 0.0);
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_NOTE;
    bag.number_value = -12.625;
    ASSERT_EQ(nx_set_builder_bag(t, bag), 0);
    EXPECT_EQ(none->NumberValue(), 0.0);
    none->Destroy();
    A::PmiNumberBuilder* b = attributes()->CreatePmiNumberBuilder(number);
    EXPECT_EQ(b->NumberValue(), -12.625);
    // A fault on a getter hits one read and leaves the value alone: the first read throws 947004
    // and the next returns -12.625 again.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::PmiNumberBuilder::NumberValue=ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { b->NumberValue(); }), 947004);
    EXPECT_EQ(b->NumberValue(), -12.625);
    b->Destroy();
}

// Fills the coordinate values so that each element can be recognised by its index: element 2, for
// example, has toggle true, prefix "p2" and suffix "s2". A getter wired to the wrong element then
// returns a text with the wrong number.
Nx_Builder_Bag coordinate_bag()
{
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_NOTE;
    Nx_Coordinate_Note_Bag& k = bag.coordinate;
    k.decimal_places = 3;
    k.tracking_point[0] = 1.5;
    k.tracking_point[1] = -2;
    k.tracking_point[2] = 0.25;
    // Every element its own toggle and texts, so that a mixed-up element shows.
    const bool toggles[NX_COORDINATE_ELEMENTS] = {true,  false, true, false,
                                                  false, true,  true, false};
    for (int e = 0; e < NX_COORDINATE_ELEMENTS; ++e) {
        k.toggles[e] = toggles[e];
        k.prefixes[e] = "p" + std::to_string(e);
        k.suffixes[e] = "s" + std::to_string(e);
    }
    // Has to follow the loop, which would otherwise overwrite it with the numbered prefix. The
    // bytes are compared through GetLocaleText, so a conversion on the way that altered them would
    // show.
    k.prefixes[NX_COORDINATE_LEVEL] = "\xe9\xa0"; // locale bytes above 127 as given
    return bag;
}

using Coordinate = A::CoordinateNoteBuilder;
// Ties one element's index in the bag to the three builder getters for it. The index selects the
// expected value in the bag's arrays and the member pointers fetch the actual one, so a single
// loop covers all eight elements.
struct Element_Case {
    const char* name;
    Nx_Coordinate_Element element;
    bool (Coordinate::*toggle)();
    NXOpen::NXString (Coordinate::*prefix)();
    NXOpen::NXString (Coordinate::*suffix)();
};

TEST_F(Pmi_Note_Builders_Test, ACoordinateNoteBuilderShowsEachElementsToggleAndTexts)
{
    // clang-format off
    const Element_Case elements[] = {
        {"X", NX_COORDINATE_X, &Coordinate::ToggleX, &Coordinate::StringPrefixX, &Coordinate::StringSuffixX},
        {"Y", NX_COORDINATE_Y, &Coordinate::ToggleY, &Coordinate::StringPrefixY, &Coordinate::StringSuffixY},
        {"Z", NX_COORDINATE_Z, &Coordinate::ToggleZ, &Coordinate::StringPrefixZ, &Coordinate::StringSuffixZ},
        {"I", NX_COORDINATE_I, &Coordinate::ToggleI, &Coordinate::StringPrefixI, &Coordinate::StringSuffixI},
        {"J", NX_COORDINATE_J, &Coordinate::ToggleJ, &Coordinate::StringPrefixJ, &Coordinate::StringSuffixJ},
        {"K", NX_COORDINATE_K, &Coordinate::ToggleK, &Coordinate::StringPrefixK, &Coordinate::StringSuffixK},
        {"Label", NX_COORDINATE_LABEL, &Coordinate::ToggleLabel, &Coordinate::StringPrefixLabel, &Coordinate::StringSuffixLabel},
        {"Level", NX_COORDINATE_LEVEL, &Coordinate::ToggleLevel, &Coordinate::StringPrefixLevel, &Coordinate::StringSuffixLevel},
    };
    // clang-format on
    const tag_t t = instance({attribute(0, NX_PD_COORDINATE_NOTE_TYPE_NAME)});
    const Nx_Builder_Bag bag = coordinate_bag();
    ASSERT_EQ(nx_set_builder_bag(t, bag), 0);
    Coordinate* b = attributes()->CreateCoordinateNoteBuilder(as<A::CoordinateNote>(t));
    for (const Element_Case& k : elements) {
        SCOPED_TRACE(k.name);
        // Clearing per element makes sure the three method names found in the journal come from
        // this pass of the loop.
        nx_journal_clear();
        EXPECT_EQ((b->*k.toggle)(), bag.coordinate.toggles[k.element]);
        EXPECT_EQ(std::string((b->*k.prefix)().GetLocaleText()),
                  bag.coordinate.prefixes[k.element]);
        EXPECT_EQ(std::string((b->*k.suffix)().GetLocaleText()),
                  bag.coordinate.suffixes[k.element]);
        const std::string journal = nx_journal_text();
        for (const char* method : {"Toggle", "StringPrefix", "StringSuffix"})
            EXPECT_NE(journal.find(std::string("CoordinateNoteBuilder::") + method + k.name + "("),
                      std::string::npos)
                << method;
        // Each is injectable by its own name.
        const std::string fault = std::string("NXOpen::Annotations::CoordinateNoteBuilder::"
                                              "StringSuffix") +
                                  k.name + "=text:3520016/no suffix@1";
        // Armed after the suffix has been read normally, because the fault takes the next call.
        // The call just below uses it up, so the following elements are read without interference.
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        EXPECT_EQ(code_of([&] { (b->*k.suffix)(); }), 3520016);
    }
    EXPECT_EQ(std::string(b->StringPrefixLevel().GetLocaleText()), "\xe9\xa0");
    // An element never given shows an empty text, not an absent one.
    Nx_Builder_Bag plain;
    plain.kind = NX_BUILDER_BAG_NOTE;
    // Replaces the note's bag while the first builder is still open; the default coordinate values
    // are then read from a second builder made afterwards.
    ASSERT_EQ(nx_set_builder_bag(t, plain), 0);
    Coordinate* fresh = attributes()->CreateCoordinateNoteBuilder(as<A::CoordinateNote>(t));
    // A stop here, not a mere failure, since the string comparison that follows is about an empty
    // text and must not be handed a null pointer by mistake.
    ASSERT_NE(fresh->StringPrefixX().GetText(), nullptr);
    EXPECT_STREQ(fresh->StringPrefixX().GetText(), "");
    EXPECT_FALSE(fresh->ToggleX());
    fresh->Destroy();
    b->Destroy();
}

// Follows one value through two builders and the bag. The first builder goes from 3 to 0 to 4,
// while a builder made later and the stored bag still say 3, so the setter works on the builder's
// own copy.
TEST_F(Pmi_Note_Builders_Test, DecimalPlacesSetChangeTheBuilderOnlyAndTheTrackingPointIsTheBuilders)
{
    const tag_t t = instance({attribute(14, NX_PD_COORDINATE_NOTE_TYPE_NAME)});
    ASSERT_EQ(nx_set_builder_bag(t, coordinate_bag()), 0);
    A::CoordinateNote* note = as<A::CoordinateNote>(t);
    Coordinate* b = attributes()->CreateCoordinateNoteBuilder(note);
    EXPECT_EQ(b->DecimalPlace(), 3);
    nx_journal_clear();
    b->SetDecimalPlace(0);
    EXPECT_NE(nx_journal_text().find("CoordinateNoteBuilder::SetDecimalPlace("), std::string::npos);
    EXPECT_EQ(b->DecimalPlace(), 0);
    b->SetDecimalPlace(4);
    EXPECT_EQ(b->DecimalPlace(), 4);
    // The note keeps its own: a new builder shows the bag's.
    Coordinate* again = attributes()->CreateCoordinateNoteBuilder(note);
    EXPECT_EQ(again->DecimalPlace(), 3);
    Nx_Builder_Bag kept;
    ASSERT_EQ(nx_ask_builder_bag(t, &kept), 0);
    EXPECT_EQ(kept.coordinate.decimal_places, 3);
    // An injected failure of the setter leaves the value.
    ASSERT_EQ(nx_inject_faults(
                  "NXOpen::Annotations::CoordinateNoteBuilder::SetDecimalPlace=ifail:947004@1"),
              0);
    // The refused value 9 differs from the current 4, so a setter that stored first and failed
    // afterwards would be caught by the next check.
    EXPECT_EQ(code_of([&] { b->SetDecimalPlace(9); }), 947004);
    EXPECT_EQ(b->DecimalPlace(), 4);

    NXOpen::Point* p = b->TrackingPoint();
    ASSERT_NE(p, nullptr);
    // Repeated calls return the same object, so the point belongs to the builder and is not made
    // anew per call. Its null tag shows that it is no object of the part.
    EXPECT_EQ(p, b->TrackingPoint());
    EXPECT_EQ(p->Tag(), NULL_TAG);
    const NXOpen::Point3d at = p->Coordinates();
    EXPECT_EQ(at.X, 1.5);
    EXPECT_EQ(at.Y, -2.0);
    EXPECT_EQ(at.Z, 0.25);
    // Both builders are still open here, which makes comparing addresses meaningful: two points
    // alive at once cannot share one.
    EXPECT_NE(again->TrackingPoint(), p);
    ASSERT_EQ(nx_inject_faults("NXOpen::Point::Coordinates=text:3520016/no point@1"), 0);
    EXPECT_EQ(code_of([&] { p->Coordinates(); }), 3520016);
    again->Destroy();
    b->Destroy();
}

// Sets a new bag on the same instance for each case and makes a new builder each time, as an
// existing builder would not be a fair reader of the later bag.
TEST_F(Pmi_Note_Builders_Test, ASurfaceFinishBuilderShowsItsBagsValuesAndPrecision)
{
    const tag_t t = instance_of(NX_PD_SURFACE_FINISH_TYPE);
    A::SurfaceFinish* symbol = as<A::SurfaceFinish>(t);
    ASSERT_NE(symbol, nullptr);
    struct Finish_Case {
        int finish;
        int tolerance_type;
        const char* e;
    };
    // Finish and tolerance types come back as they are, also those no symbol draws.
    const Finish_Case cases[] = {{3, 1, "0.8"}, {41, 0, ""}, {-21, 99, "E\xb0"}};
    for (const Finish_Case& k : cases) {
        SCOPED_TRACE(k.finish);
        Nx_Builder_Bag bag;
        bag.kind = NX_BUILDER_BAG_NOTE;
        // Positional, in the order tolerance, lower tolerance, finish, E text, tolerance type,
        // tolerance precision. For the second case this is {0.125, -0.5, 41, "", 0, 3}. Finish and
        // tolerance type are both integers, so swapping them compiles; the differing numbers in
        // each case make the swap visible.
        bag.finish = {0.125, -0.5, k.finish, k.e, k.tolerance_type, 3};
        ASSERT_EQ(nx_set_builder_bag(t, bag), 0);
        A::SurfaceFinishBuilder* b = attributes()->CreateSurfaceFinishBuilder(symbol);
        EXPECT_EQ(b->Tolerance(), 0.125);
        EXPECT_EQ(b->LowerTolerance(), -0.5);
        EXPECT_EQ(b->Finish(), k.finish);
        EXPECT_EQ(std::string(b->E().GetLocaleText()), k.e);
        EXPECT_EQ(b->ToleranceType(), k.tolerance_type);
        // The precision is read from the dimension style, unlike the other values, which have
        // getters on the builder itself.
        EXPECT_EQ(b->Style()->DimensionStyle()->ToleranceValuePrecision(), 3);
        b->Destroy();
    }
    A::SurfaceFinishBuilder* b = attributes()->CreateSurfaceFinishBuilder(symbol);
    for (const char* method : {"Tolerance", "LowerTolerance", "Finish", "E", "ToleranceType"}) {
        SCOPED_TRACE(method);
        const std::string fault =
            std::string("NXOpen::Annotations::SurfaceFinishBuilder::") + method + "=ifail:947004@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        const int code = code_of([&] {
            // Exactly one branch runs per pass, the getter whose name is in the fault. The
            // comparison is on the whole name, so "Tolerance" does not also match "LowerTolerance"
            // or "ToleranceType".
            const std::string m = method;
            if (m == "Tolerance") b->Tolerance();
            if (m == "LowerTolerance") b->LowerTolerance();
            if (m == "Finish") b->Finish();
            if (m == "E") b->E();
            if (m == "ToleranceType") b->ToleranceType();
        });
        EXPECT_EQ(code, 947004);
    }
    b->Destroy();
}

// Each case changes a copy of an accepted bag in one respect and states the expected status.
// Limits are tried on both sides: a text of NX_BAG_TEXT_MAX characters is taken and one more is
// refused, and decimal places are refused at -1 and at NX_BAG_DECIMAL_PLACES_MAX + 1.
TEST_F(Pmi_Note_Builders_Test, TheBagsNoteValuesAreCheckedAndARefusedBagChangesNothing)
{
    const tag_t t = instance_of(10);
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const std::string longest(NX_BAG_TEXT_MAX, 'x');
    struct Bag_Case {
        const char* what;
        std::function<void(Nx_Builder_Bag&)> change;
        int status;
    };
    const Bag_Case cases[] = {
        {"longest texts",
         [&](Nx_Builder_Bag& b) {
             b.coordinate.prefixes[NX_COORDINATE_LEVEL] = longest;
             b.coordinate.suffixes[NX_COORDINATE_X] = longest;
             b.finish.e = longest;
         },
         0},
        {"most places",
         [](Nx_Builder_Bag& b) {
             b.coordinate.decimal_places = NX_BAG_DECIMAL_PLACES_MAX;
             b.finish.tolerance_precision = NX_BAG_DECIMAL_PLACES_MAX;
         },
         0},
        {"prefix too long",
         [&](Nx_Builder_Bag& b) { b.coordinate.prefixes[NX_COORDINATE_LEVEL] = longest + "x"; },
         NX_status_bad_value},
        {"suffix too long",
         [&](Nx_Builder_Bag& b) { b.coordinate.suffixes[NX_COORDINATE_X] = longest + "x"; },
         NX_status_bad_value},
        {"E too long", [&](Nx_Builder_Bag& b) { b.finish.e = longest + "x"; }, NX_status_bad_value},
        {"places below", [](Nx_Builder_Bag& b) { b.coordinate.decimal_places = -1; },
         NX_status_bad_value},
        {"places above",
         [](Nx_Builder_Bag& b) { b.coordinate.decimal_places = NX_BAG_DECIMAL_PLACES_MAX + 1; },
         NX_status_bad_value},
        {"precision below", [](Nx_Builder_Bag& b) { b.finish.tolerance_precision = -1; },
         NX_status_bad_value},
        {"precision above",
         [](Nx_Builder_Bag& b) { b.finish.tolerance_precision = NX_BAG_DECIMAL_PLACES_MAX + 1; },
         NX_status_bad_value},
        {"number not a number", [&](Nx_Builder_Bag& b) { b.number_value = nan; },
         NX_status_bad_value},
        {"tracking point infinite",
         [&](Nx_Builder_Bag& b) { b.coordinate.tracking_point[2] = inf; }, NX_status_bad_value},
        {"tolerance infinite", [&](Nx_Builder_Bag& b) { b.finish.tolerance = -inf; },
         NX_status_bad_value},
        {"lower tolerance not a number", [&](Nx_Builder_Bag& b) { b.finish.lower_tolerance = nan; },
         NX_status_bad_value},
    };
    Nx_Builder_Bag before;
    before.kind = NX_BUILDER_BAG_NOTE;
    // A marker other than the default 0.0, so that a refused call which cleared the stored bag
    // would be noticed.
    before.number_value = 2.5;
    ASSERT_EQ(nx_set_builder_bag(t, before), 0);
    for (const Bag_Case& k : cases) {
        SCOPED_TRACE(k.what);
        Nx_Builder_Bag bag = before;
        k.change(bag);
        EXPECT_EQ(nx_set_builder_bag(t, bag), k.status);
        // An accepted bag has replaced the stored one, so the starting bag is put back. Otherwise
        // "longest texts" would leave a full-length E text behind and the common check below would
        // fail.
        if (k.status == 0) {
            ASSERT_EQ(nx_set_builder_bag(t, before), 0);
        }
        Nx_Builder_Bag kept;
        ASSERT_EQ(nx_ask_builder_bag(t, &kept), 0);
        // After a refusal these two values show that the earlier bag is still in place. For the "E
        // too long" case, the empty text also shows that nothing of the refused bag was stored.
        EXPECT_EQ(kept.number_value, 2.5);
        EXPECT_EQ(kept.finish.e, "");
    }
    // A bare smart object of an instance's type takes no bag.
    tag_t bare = NULL_TAG;
    // The bag itself is the one accepted above, so the wrong type status can only be about the
    // object it is offered to.
    ASSERT_EQ(nx_create_pmi_object(UF_smart_object_type, 0, &bare), 0);
    EXPECT_EQ(nx_set_builder_bag(bare, before), NX_status_wrong_type);
}

} // namespace
