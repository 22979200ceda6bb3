// PMI tree names: each instance class's name by the table's order (derived classes before their
// bases, angular prefixes, datum labels, datum target label and index, region kinds), table
// sections as "Tabular Note", blank_pmi_numbers, an old TAG kept after the name, excluded tags,
// every dimension2 of one instance, slots that are not listed, no NX query without a dimension2,
// the undo mark, and an exception ending the walk; and the entity cycle's hook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/walks/pmi_tree_names.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

namespace A = NXOpen::Annotations;

// Each test makes NX annotations, hangs them on a PMI with pmi(), lists them with slot(), calls
// run() and reads the result back with tag_of(). A slot's index in slots_ is its gco id, so slots
// may be added but not reordered or removed once an id has been taken.
class Tree_Names : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // The two headers differ in entity type only, so a slot under other_ shows that the reader
        // goes by the type and not by the tag.
        dimension2_.entity_type = GCO_DIMENSION2;
        other_.entity_type = GCO_DIMENSION2 - 1;
        // Room for most tests without reallocation, but not a limit. Ids are indices, so they stay
        // valid when the vector grows; a pointer from slots_.data() does not, and is therefore
        // taken anew at each call.
        slots_.reserve(64);
        run_status.read_status = RUN_STATUS_OK;
    }
    void TearDown() override
    {
        // The name a walk gives is held in the slot's attribute list, which the vector does not
        // free. Slots that were left unnamed have a null list and are passed over.
        for (GCO_Data& s : slots_)
            if (s.attributes != nullptr) free_attributes(&s.attributes);
        // run_status is global and several tests end with it at RUN_STATUS_FAILED on purpose;
        // without the reset that result would reach whatever runs next.
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }

    // An annotation of the type and subtype refined to the class (Nx_Class::annotation: as made).
    static tag_t annotation(int type, int subtype, Nx_Class cls = Nx_Class::annotation)
    {
        tag_t t = NULL_TAG;
        // EXPECT and not ASSERT, because the function returns a value and gtest's ASSERT macros
        // need a void function. On failure the tag may still be NULL_TAG.
        EXPECT_EQ(nx_create_pmi_object(type, subtype, &t), 0);
        if (cls != Nx_Class::annotation) {
            EXPECT_EQ(nx_set_instance_class(t, cls), 0) << static_cast<int>(cls);
        }
        return t;
    }
    static tag_t dimension(Nx_Class cls)
    {
        // The subtype is vertical for every dimension, whatever the class. A "Horizontal
        // Dimension" in the results can thus come only from the instance class, and a dimension
        // left as made is plain "Dimension", not "Vertical Dimension".
        return annotation(UF_dimension_type, UF_dim_vertical_subtype, cls);
    }
    // The subtype matters for the GD&T symbols and datum targets, which pass their own; the other
    // drafting aids are told apart by class.
    static tag_t aid(Nx_Class cls, int subtype = UF_draft_label_subtype)
    {
        return annotation(UF_drafting_entity_type, subtype, cls);
    }
    static A::Annotation* as_annotation(tag_t t)
    {
        // Gives null when the tag's object is not an annotation.
        return dynamic_cast<A::Annotation*>(NXOpen::NXObjectManager::Get(t));
    }
    // A PMI displayed by the annotations: its number.
    static int pmi(const std::vector<tag_t>& shown, int kind = NX_PMI_KIND_OTHER,
                   const std::string& label = "")
    {
        std::vector<A::Annotation*> instances;
        for (tag_t t : shown) instances.push_back(as_annotation(t));
        A::Pmi* p = NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis()->CreatePmi(
            kind, instances, {}, label);
        EXPECT_NE(p, nullptr);
        // The -1 lets the test run on to a plain mismatch instead of dereferencing null. Tests
        // that rely on a certain number, such as 5 after four earlier PMIs, assert it first.
        return p != nullptr ? p->Number() : -1;
    }
    // A slot read from the NX object; its gco id.
    int slot(tag_t source, GCO_Header* header = nullptr)
    {
        // The values are positional and follow the member order of GCO_Data. The tag is stored as
        // int32_t, the same integer form in which the excluded tags are passed. The header is held
        // by pointer, so it must live as long as the slot is used.
        GCO_Data s{static_cast<int32_t>(source),
                   -1,
                   header != nullptr ? header : &dimension2_,
                   nullptr,
                   nullptr,
                   nullptr};
        slots_.push_back(s);
        return static_cast<int>(slots_.size()) - 1;
    }
    std::string tag_of(int id) const
    {
        char* t = dup_tag_attribute(slots_.data(), id);
        const std::string s = t != nullptr ? t : "<none>";
        std::free(t);
        return s;
    }
    // Returns the messages of one walk. A negative count means all slots; a smaller count leaves
    // the last ones out of the reader's sight. An empty excluded list is passed as null with
    // length 0.
    std::string run(const std::vector<int>& excluded = {}, int count = -1)
    {
        return messages([&] {
            // The return value is 0 even for walks that fail: an exception or a name that can't be
            // kept shows in run_status and in the messages, not here.
            EXPECT_EQ(read_pmi_tree_names(slots_.data(),
                                          count < 0 ? static_cast<int>(slots_.size()) : count,
                                          excluded.empty() ? nullptr : excluded.data(),
                                          static_cast<int>(excluded.size())),
                      0);
        });
    }
    static std::string numbered(const std::string& stem, int n)
    {
        // For example, "Note" and 1 give "Note (1)".
        return stem + " (" + std::to_string(n) + ")";
    }

    GCO_Header dimension2_{}, other_{};
    std::vector<GCO_Data> slots_;
};

} // namespace

TEST_F(Tree_Names, EachClassGetsItsNameByTheTableOrder)
{
    struct Case {
        const char* what;
        tag_t tag;
        std::string stem;
    };
    // Blanks count. The base angular class has a leading blank, " Angular Dimension", and the
    // minor and major ones have two blanks in the middle. The PMI perpendicular class is "Linear
    // Dimension", unlike the other two perpendicular classes, and the cylindrical one falls
    // through to "Dimension". The checks below use entry 1 (minor) and the last entry (plain aid)
    // by position, so keep those in place when adding cases.
    const std::vector<Case> cases = {
        {"horizontal", dimension(Nx_Class::base_horizontal_dimension), "Horizontal Dimension"},
        {"minor", dimension(Nx_Class::minor_angular_dimension), "Minor  Angular Dimension"},
        {"pmi minor", dimension(Nx_Class::pmi_minor_angular_dimension), "Minor  Angular Dimension"},
        {"major", dimension(Nx_Class::major_angular_dimension), "Major  Angular Dimension"},
        {"pmi major", dimension(Nx_Class::pmi_major_angular_dimension), "Major  Angular Dimension"},
        {"angular", dimension(Nx_Class::base_angular_dimension), " Angular Dimension"},
        {"hole", dimension(Nx_Class::hole_dimension), "Hole Dimension"},
        {"pmi hole", dimension(Nx_Class::pmi_hole_dimension), "Hole Dimension"},
        {"perpendicular", dimension(Nx_Class::perpendicular_dimension), "Perpendicular Dimension"},
        {"pmi perpendicular", dimension(Nx_Class::pmi_perpendicular_dimension), "Linear Dimension"},
        {"base perpendicular", dimension(Nx_Class::base_perpendicular_dimension),
         "Perpendicular Dimension"},
        {"parallel", dimension(Nx_Class::parallel_dimension), "Parallel Dimension"},
        {"base parallel", dimension(Nx_Class::base_parallel_dimension), "Parallel Dimension"},
        {"arc length", dimension(Nx_Class::arc_length_dimension), "Arc Length Dimension"},
        {"base arc length", dimension(Nx_Class::base_arc_length_dimension), "Arc Length Dimension"},
        {"radius", dimension(Nx_Class::radius_dimension), "Radius Dimension"},
        {"pmi radius", dimension(Nx_Class::pmi_radius_dimension), "Radius Dimension"},
        {"diameter", dimension(Nx_Class::diameter_dimension), "Diameter Dimension"},
        {"pmi diameter", dimension(Nx_Class::pmi_diameter_dimension), "Diameter Dimension"},
        {"vertical", dimension(Nx_Class::vertical_dimension), "Vertical Dimension"},
        {"base vertical", dimension(Nx_Class::base_vertical_dimension), "Vertical Dimension"},
        {"concentric", dimension(Nx_Class::concentric_circle_dimension),
         "Concentric Circle Dimension"},
        {"base concentric", dimension(Nx_Class::base_concentric_circle_dimension),
         "Concentric Circle Dimension"},
        {"folded", dimension(Nx_Class::folded_radius_dimension), "Folded Radius Dimension"},
        {"base folded", dimension(Nx_Class::base_folded_radius_dimension),
         "Folded Radius Dimension"},
        {"base hole", dimension(Nx_Class::base_hole_dimension), "Hole Dimension"},
        {"base radius", dimension(Nx_Class::base_radius_dimension), "Radius Dimension"},
        {"base diameter", dimension(Nx_Class::base_diameter_dimension), "Diameter Dimension"},
        {"cylindrical", dimension(Nx_Class::pmi_cylindrical_dimension), "Dimension"},
        {"plain dimension", dimension(Nx_Class::annotation), "Dimension"},
        {"surface finish", aid(Nx_Class::surface_finish), "Surface Finish"},
        {"datum reference", aid(Nx_Class::datum_reference), "Datum Reference"},
        {"label", aid(Nx_Class::label), "Label"},
        {"note", aid(Nx_Class::note), "Note"},
        {"pmi note", aid(Nx_Class::pmi_note), "Note"},
        {"balloon", aid(Nx_Class::balloon_note), "Balloon Note"},
        {"specific", aid(Nx_Class::specific_note), "Specific Note"},
        {"url", aid(Nx_Class::pmi_url_note), "Url Note"},
        {"user defined", aid(Nx_Class::pmi_user_defined), "User Defined"},
        {"custom", aid(Nx_Class::annotation_custom_symbol), "Custom Symbol"},
        {"company", aid(Nx_Class::company_proprietary_information),
         "Company Proprietary Information"},
        {"government", aid(Nx_Class::government_security_information),
         "Government Security Information"},
        {"export", aid(Nx_Class::export_control), "Export Control"},
        {"center mark", aid(Nx_Class::center_mark), "Center Mark"},
        {"base center mark", aid(Nx_Class::base_center_mark), "Center Mark"},
        {"centerline", aid(Nx_Class::pmi_centerline_3d), "CenterLine"},
        {"base centerline", aid(Nx_Class::base_centerline_3d), "CenterLine"},
        {"pmi custom", aid(Nx_Class::custom_symbol), "Custom Symbol"},
        {"coordinate", aid(Nx_Class::coordinate_note), "Coordinate Note"},
        {"cutting plane", aid(Nx_Class::cutting_plane_symbol), "Cutting Plane Symbol"},
        {"bolt circle", aid(Nx_Class::bolt_circle_centerline), "Bolt Circle Centerline"},
        {"weld", aid(Nx_Class::pmi_line_weld), "Weld"},
        {"plain aid", aid(Nx_Class::annotation), "PMI Annotation"},
    };
    // Both lists run parallel to cases: entry i holds the PMI number and the gco id of case i.
    std::vector<int> numbers, ids;
    for (const Case& c : cases) {
        numbers.push_back(pmi({c.tag}));
        ids.push_back(slot(c.tag));
    }
    // One walk names all the cases, so a class caught by the wrong row of the table shows up under
    // its own case label.
    const std::string log = run();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(tag_of(ids[i]), numbered(cases[i].stem, numbers[i])) << cases[i].what;
    // An annotation of no known class still gets a name, "PMI Annotation", but is also reported
    // with its tag and PMI number.
    const tag_t plain = cases.back().tag;
    EXPECT_TRUE(has(log, "Unknown tag (" + std::to_string(plain) + ") seq (" +
                             std::to_string(numbers.back()) + ")\n"))
        << log;
    EXPECT_TRUE(has(log, "Unknown dim type\n")) << log;
    EXPECT_TRUE(has(log, " => 'Minor  Angular Dimension (" + std::to_string(numbers[1]) + ")'\n"))
        << log;
}

TEST_F(Tree_Names, GdtSymbolsByLabelAndDatumTargetsByLabelAndIndex)
{
    // The class stays as made, so the name has to come from the PMI's kind and, for a datum, from
    // its label.
    const tag_t fcf = aid(Nx_Class::annotation, UF_draft_gdt_subtype);
    const int n_fcf = pmi({fcf}, NX_PMI_KIND_FCF);
    const tag_t datum_a = aid(Nx_Class::annotation, UF_draft_gdt_subtype);
    const int n_a = pmi({datum_a}, NX_PMI_KIND_DATUM, "A");
    const tag_t datum_none = aid(Nx_Class::annotation, UF_draft_gdt_subtype);
    const int n_none = pmi({datum_none}, NX_PMI_KIND_DATUM, "");
    // Datum targets: a label and the builder's index (set by the bag), or no label.
    const tag_t target_b = aid(Nx_Class::datum_target, UF_draft_id_symbol_subtype);
    const int n_b = pmi({target_b}, NX_PMI_KIND_OTHER, "B");
    const tag_t target_none = aid(Nx_Class::datum_target, UF_draft_id_symbol_subtype);
    const int n_target_none = pmi({target_none});
    const int ids[] = {slot(fcf), slot(datum_a), slot(datum_none), slot(target_b),
                       slot(target_none)};
    const std::string log = run();
    EXPECT_EQ(tag_of(ids[0]), numbered("Feature Control Frame", n_fcf));
    EXPECT_EQ(tag_of(ids[1]), numbered("Datum Feature Symbol A", n_a));
    EXPECT_EQ(tag_of(ids[2]), numbered("Datum Feature Symbol", n_none));
    // Label "B" and index 1 are joined without a blank. Without a label the index is dropped too,
    // as the next check shows.
    EXPECT_EQ(tag_of(ids[3]), numbered("Datum Target B1", n_b));
    EXPECT_EQ(tag_of(ids[4]), numbered("Datum Target", n_target_none));
    EXPECT_TRUE(has(log, "This tag (" + std::to_string(fcf) + ") is a FCF (" +
                             std::to_string(n_fcf) + ")\n"))
        << log;
}

TEST_F(Tree_Names, RegionsByTheirBuildersType)
{
    // Indexed by region type, in the order of the type values. The loops run up to and including
    // NX_REGION_TYPE_MAX, so a higher maximum needs another name here or the last check reads past
    // the array.
    const char* const names[] = {"Rectangular Region", "Circular Region", "Annular Region",
                                 "Cylindrical Region", "Arbitrary Region"};
    std::vector<int> numbers, ids;
    for (int type = 0; type <= NX_REGION_TYPE_MAX; ++type) {
        tag_t region = NULL_TAG;
        ASSERT_EQ(nx_create_pmi_region(nx_region_of_kind(0, type), &region), 0);
        numbers.push_back(pmi({region}));
        ids.push_back(slot(region));
    }
    run();
    for (int type = 0; type <= NX_REGION_TYPE_MAX; ++type)
        EXPECT_EQ(tag_of(ids[type]), numbered(names[type], numbers[type])) << type;
}

TEST_F(Tree_Names, MinorAngularNumberFiveHasTwoBlanks)
{
    // Four notes use up numbers 1 to 4, which makes the angular dimension number 5.
    for (int i = 0; i < 4; ++i) pmi({aid(Nx_Class::note)});
    const tag_t angular = dimension(Nx_Class::minor_angular_dimension);
    ASSERT_EQ(pmi({angular}), 5);
    const int id = slot(angular);
    run();
    EXPECT_EQ(tag_of(id), "Minor  Angular Dimension (5)");
}

TEST_F(Tree_Names, BlankPmiNumbersDropsTheBracketsButTabularNoteStays)
{
    // Six notes first, so that the datum is number 7 and a "(7)" would show if the option were
    // ignored.
    for (int i = 0; i < 6; ++i) pmi({aid(Nx_Class::note)});
    const tag_t datum = aid(Nx_Class::annotation, UF_draft_gdt_subtype);
    ASSERT_EQ(pmi({datum}, NX_PMI_KIND_DATUM, "A"), 7);
    Nx_Tabular_Note_Spec spec;
    spec.row_heights = {5};
    spec.column_widths = {10};
    spec.cells = {{Nx_Tabular_Cell_Spec{}}};
    tag_t note = NULL_TAG;
    ASSERT_EQ(nx_create_tabular_note(spec, &note), 0);
    std::vector<tag_t> sections;
    // The table is listed by its section's tag, not by the tag of the note that was created. It is
    // not put on a PMI here, so its name has no number to drop.
    for (A::TableSection* s :
         *NXOpen::Session::GetSession()->Parts()->Work()->Annotations()->TableSections())
        sections.push_back(s->Tag());
    // An assertion, because sections[0] is used right after.
    ASSERT_EQ(sections.size(), 1u);
    const int d = slot(datum), t = slot(sections[0]);
    addin_options.view.blank_pmi_numbers = 1;
    const std::string log = run();
    // Only the bracketed number goes; the blank before it stays, so the name ends in a blank.
    EXPECT_EQ(tag_of(d), "Datum Feature Symbol A ");
    EXPECT_EQ(tag_of(t), "Tabular Note");
    EXPECT_TRUE(has(log, "This tag (" + std::to_string(sections[0]) + ") is a Tabular Note\n"))
        << log;
}

TEST_F(Tree_Names, AnOldTagFollowsTheNameAndEveryDimension2OfTheInstanceIsNamed)
{
    pmi({aid(Nx_Class::note)});
    pmi({aid(Nx_Class::note)});
    const tag_t radius = dimension(Nx_Class::radius_dimension);
    ASSERT_EQ(pmi({radius}), 3);
    const int first = slot(radius), second = slot(radius);
    // Has to come before the walk, since it plays the TAG the entity already had. The walk puts it
    // in quotes after the new name: "Radius Dimension (3) 'D1'".
    ASSERT_EQ(add_tag_attribute(slots_.data(), first, "D1"), 0);
    // Not listed: a slot of another entity type, one without a header, one beyond the count.
    const int other = slot(radius, &other_);
    const int bare = slot(radius);
    slots_[bare].header = nullptr;
    const int beyond = slot(radius);
    // beyond is the last slot and its id equals the number of slots before it. The ids are 0 to 4,
    // so a count of 4 takes in all but that one.
    run({}, beyond);
    EXPECT_EQ(tag_of(first), "Radius Dimension (3) 'D1'");
    EXPECT_EQ(tag_of(second), "Radius Dimension (3)");
    EXPECT_EQ(tag_of(other), "<none>");
    EXPECT_EQ(tag_of(bare), "<none>");
    EXPECT_EQ(tag_of(beyond), "<none>");
    // The new name replaces the old TAG; a second attribute added beside it would make the count
    // 2.
    EXPECT_EQ(slots_[first].attributes->count, 1);
}

TEST_F(Tree_Names, ExcludedTagsAreLeftUnnamedInAnyOrder)
{
    const tag_t a = aid(Nx_Class::note), b = aid(Nx_Class::label), c = aid(Nx_Class::note);
    // One PMI shown by three instances: the label is still "Label (1)" although the instances on
    // both sides of it are excluded.
    pmi({a, b, c});
    const int ia = slot(a), ib = slot(b), ic = slot(c);
    // Given in the reverse of the order in which they were made, so a lookup that expects the
    // caller's list to be sorted would be caught.
    run({static_cast<int>(c), static_cast<int>(a)});
    EXPECT_EQ(tag_of(ia), "<none>");
    EXPECT_EQ(tag_of(ib), "Label (1)");
    EXPECT_EQ(tag_of(ic), "<none>");
}

TEST_F(Tree_Names, WithoutADimension2NothingIsAskedOfNx)
{
    const tag_t a = aid(Nx_Class::note);
    pmi({a});
    slot(a, &other_);
    // Making the note and its PMI has already called NX, so the journal is emptied to leave only
    // what the walk itself asks.
    nx_journal_clear();
    const std::string log = run();
    EXPECT_TRUE(has(log, "INFO : No PMI tree names read, no PMI \n")) << log;
    EXPECT_EQ(nx_journal_text(), "");
    // A null slot array is accepted even with a count above zero.
    EXPECT_EQ(read_pmi_tree_names(nullptr, 5, nullptr, 0), 0);
}

TEST_F(Tree_Names, TheWalkIsUndoneAfterwards)
{
    const tag_t a = aid(Nx_Class::note);
    pmi({a});
    const int id = slot(a);
    run();
    EXPECT_EQ(tag_of(id), "Note (1)");
    // After a walk that ends well no "Start" mark may remain. The journal check below proves that
    // a mark was set at all; without it this loop would also pass for a walk that sets none.
    for (const std::string& m : NXOpen::Session::GetSession()->UndoMarkNames())
        EXPECT_NE(m, "Start");
    EXPECT_TRUE(has(nx_journal_text(), "SetUndoMark")) << nx_journal_text();
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

TEST_F(Tree_Names, AnExceptionEndsTheWalkAndKeepsTheNamesGiven)
{
    const tag_t first = aid(Nx_Class::note), second = aid(Nx_Class::label);
    pmi({first});
    pmi({second});
    const int i1 = slot(first), i2 = slot(second);
    // Injected after both PMIs exist, since pmi() calls Number() as well and would use up the
    // count. The second call in the walk throws, so the first PMI is named and the second is not.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Pmi::Number=text:3520016/Bad PMI@2"), 0);
    // The error line is looked for in the standard output; the log that run() returns is dropped.
    std::string out = quillon_test::stdout_of([&] { run(); });
    EXPECT_EQ(tag_of(i1), "Note (1)");
    EXPECT_EQ(tag_of(i2), "<none>");
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in PMI Tag (tree name) for tag ")) << out;
    EXPECT_TRUE(has(out, " Message : Bad PMI Code : 3520016\n")) << out;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    // Unlike a walk that ends well, one ended by an exception leaves its "Start" mark in the
    // session.
    bool start_left = false;
    for (const std::string& m : NXOpen::Session::GetSession()->UndoMarkNames())
        start_left = start_left || m == "Start";
    EXPECT_TRUE(start_left);

    // Both resets are needed: the old fault must not fire again, and the failed status found below
    // must come from the second walk.
    nx_clear_faults();
    run_status.read_status = RUN_STATUS_OK;
    // This fault has a text but no code, and is reported by the other message, "Unknown
    // Exception". It strikes at the first call, before any instance is reached.
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Pmi::GetDisplayInstances=text:gone@1"), 0);
    out = quillon_test::stdout_of([&] { run(); });
    EXPECT_TRUE(has(out, "ERROR : Unknown Exception thrown for (tree name) PMI Tag ")) << out;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    // Had the second walk named the slot again, the first name would follow in quotes as the old
    // TAG.
    EXPECT_EQ(tag_of(i1), "Note (1)"); // the first walk's name, untouched
}

TEST_F(Tree_Names, ManyInstancesGrowTheListsWithoutLimit)
{
    const tag_t a = aid(Nx_Class::note);
    const int n = pmi({a});
    // All slots share one tag, so a single instance has 1500 entities to name, far more than the
    // 64 reserved in SetUp.
    for (int i = 0; i < 1500; ++i) slot(a);
    run();
    // Samples ids 0, 499, 998 and 1497; the last id, 1499, is checked on its own below.
    for (int id = 0; id < 1500; id += 499) EXPECT_EQ(tag_of(id), numbered("Note", n)) << id;
    EXPECT_EQ(tag_of(1499), numbered("Note", n));
}

TEST_F(Tree_Names, TheHookNamesThroughTheWalk)
{
    const tag_t a = aid(Nx_Class::note);
    pmi({a});
    const int id = slot(a);
    const int unread[] = {static_cast<int>(a)};
    EXPECT_EQ(get_pmi_instance_names(slots_.data(), 1, unread, 1), 0);
    EXPECT_EQ(tag_of(id), "<none>");
    EXPECT_EQ(get_pmi_instance_names(slots_.data(), 1, nullptr, 0), 0);
    EXPECT_EQ(tag_of(id), "Note (1)");
}

TEST_F(Tree_Names, ANameThatCannotBeKeptIsAnError)
{
    const tag_t a = aid(Nx_Class::note), b = aid(Nx_Class::note);
    pmi({a});
    pmi({b});
    const int ia = slot(a), ib = slot(b);
    ASSERT_EQ(add_tag_attribute(slots_.data(), ib, "OLD"), 0);
    // From here on every gco allocation fails, until -1 lifts it. It is set after the old TAG has
    // been added and lifted before the tags are read back.
    gco_fail_allocations_after(0);
    const std::string log = run();
    gco_fail_allocations_after(-1);
    EXPECT_TRUE(has(log, "ERROR : PMI tree name 'Note (1)' not kept on gco id " +
                             std::to_string(ia) + "\n"))
        << log;
    // The second error shows that the walk goes on after a name is lost. The message quotes the
    // new name alone, without the old TAG.
    EXPECT_TRUE(has(log, "ERROR : PMI tree name 'Note (2)' not kept on gco id " +
                             std::to_string(ib) + "\n"))
        << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(tag_of(ia), "<none>");
    // A failed replacement leaves the old TAG in place.
    EXPECT_EQ(tag_of(ib), "OLD");
}

TEST_F(Tree_Names, WithoutADisplayPartTheWalkEndsAtOnce)
{
    const tag_t a = aid(Nx_Class::note);
    pmi({a});
    const int id = slot(a);
    // Closed only after the note, the PMI and the slot are made, so there is a dimension2 to name
    // and the walk does go on to ask NX.
    ASSERT_EQ(UF_PART_close_all(), 0);
    const std::string out = quillon_test::stdout_of([&] { run(); });
    // The tag is 0 because the walk ends before it reaches an instance.
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in PMI Tag (tree name) for tag 0 Message : "))
        << out;
    EXPECT_EQ(tag_of(id), "<none>");
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}
