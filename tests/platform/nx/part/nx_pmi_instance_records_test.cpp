// The part file's PMI numbers, class refinements, region kinds, surface finish data and datum
// target index: made, saved and reopened in another process as made (the next PMI number going
// on where it stopped); loaded and written back as read; a file of before (no numbers) numbered
// in file order; every damaged record refusing the file with its line and what is wrong.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace A = NXOpen::Annotations;

// Builds parts both through the creation calls and from record text written by hand, and compares
// what the class interface reports of them with literal text. describe turns a loaded part into
// that text, in this process or in a child that has reopened the saved file. part_text puts two
// header lines before a list of records, so a test can work out which line a refusal has to name.
// good_records is the valid set: the round trip test loads it whole, and the damage test spoils
// one record of a copy or adds one. A test that loads several good parts closes each before the
// next load.
template <typename T>
T* as(tag_t t)
{
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(t));
}

// What the class interface tells of each annotation, region and PMI of the part, then the
// number a PMI made now gets.
std::string describe(tag_t part)
{
    std::ostringstream out;
    auto* p = as<NXOpen::Part>(part);
    // The walk starts from NULL_TAG and ends when NULL_TAG comes back, so the order of the printed
    // lines is the part's own object order. The casts below are not exclusive: an object fitting
    // two of these classes would print two lines, and the comparison would show it.
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        if (as<A::MinorAngularDimension>(t)) out << "minor angular\n";
        if (as<A::Note>(t)) out << "note\n";
        if (auto* target = as<A::DatumTarget>(t)) {
            // The index is only readable through a builder opened on the existing target. It is
            // destroyed without a commit once read.
            A::PmiDatumTargetBuilder* b = p->Annotations()->CreatePmiDatumTargetBuilder(target);
            out << "datum target " << b->Index() << "\n";
            b->Destroy();
        }
        if (as<A::BalloonNote>(t)) out << "balloon note\n";
        if (auto* finish = as<A::SurfaceFinish>(t)) {
            A::SurfaceFinishBuilder* b =
                p->PmiManager()->PmiAttributes()->CreateSurfaceFinishBuilder(finish);
            out << "surface finish " << b->Angle() << " " << b->Standard() << "\n";
            b->Destroy();
        }
        if (auto* region = as<A::Region>(t)) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
            A::RegionBuilder* b = p->PmiManager()->PmiRegions()->CreateRegionBuilder(region);
            // The subtype comes first, then the type: a region record of subtype 1 and type 4
            // prints "region 1/4".
            out << "region " << subtype << "/" << b->Type() << "\n";
            b->Destroy();
        }
    }
    for (A::Pmi* pmi : *p->PmiManager()->Pmis()) out << "pmi " << pmi->Number() << "\n";
    // This adds a PMI to the part and uses up a number, so describing the same part twice gives
    // different text. Save the part before describing it if the file must not hold the extra PMI.
    out << "next " << p->PmiManager()->Pmis()->CreatePmi(NX_PMI_KIND_OTHER, {}, {}, "")->Number()
        << "\n";
    return out.str();
}

std::string part_text(const std::vector<std::string>& records)
{
    int objects = 0;
    // An object record has its own id, while a record that adds to an object names it with of=.
    // The space before id= matters, and id_symbol_size= does not match because of its underscore.
    // good_records gives 6: three pmi_object, one smart_instance and two pmi.
    for (const std::string& r : records)
        if (r.find(" id=") != std::string::npos && r.find(" of=") == std::string::npos) ++objects;
    // The header takes exactly two lines, so the record at index k stands on line k + 3. The tests
    // that check line numbers rely on this.
    std::string text = "QPRT version=1\npart file_id=\"classes\" units=1 tolerance=0.01 "
                       "modified=0 next_id=20 objects=" +
                       std::to_string(objects) + "\n";
    for (const std::string& r : records) text += r + "\n";
    return text;
}

// Starts with a space because it is appended straight after the object reference, as in "display
// of=@1 layer=1".
const std::string display = " layer=1 color=1 blank=0 font=1 width=0";

// The damage test replaces entries by index (0, 2, 3, 6, 9, 12, 14 and 15), so inserting or moving
// one means renumbering its cases. Two entries, the builder_bag and the smart_instance, are each
// written as two joined literals and count once. The order and spacing also have to be what a save
// writes, since the round trip compares the whole text.
const std::vector<std::string> good_records = {
    "pmi_numbering next=7",
    "pmi_object id=1 type=25 subtype=3",
    "builder_bag of=@1 kind=2 colour=0,0,0 text_size=0 id_symbol_size=0 draw_x=0 leaders=0 "
    "lines= index=5",
    "instance_class of=@1 class=\"DatumTarget\"",
    "display of=@1" + display,
    "pmi_object id=2 type=26 subtype=1",
    "instance_class of=@2 class=\"MinorAngularDimension\"",
    "display of=@2" + display,
    "pmi_object id=3 type=151 subtype=1",
    "pmi_region of=@3 type=4",
    "display of=@3" + display,
    "smart_instance id=4 subtype=2 origin=0,0,0 matrix=1,0,0,0,1,0,0,0,1 display_instance=0 "
    "lines=0 definition=0",
    "surface_finish of=@4 angle=-12.5 standard=5",
    "display of=@4" + display,
    "pmi id=5 kind=0 instances=1 objects= label=\"\" number=2",
    "pmi id=6 kind=0 instances=2,3 objects= label=\"\" number=6",
};

class NxPmiInstanceRecords : public Nx_Test {
protected:
    // Loads the text; 0 or the status with the message.
    int load(const std::vector<std::string>& records, std::string* message, const char* name)
    {
        // The tag stays local; callers that need the loaded part take it from
        // UF_PART_ask_display_part.
        const std::string text = part_text(records);
        tag_t part = NULL_TAG;
        return nx_load_part_text(text.data(), text.size(), name, &part, message);
    }
};

// The suite name has to equal the first argument of reopened_in_child below.
TEST(NxPmiInstanceRecordsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxPmiInstanceRecords", describe);
}

TEST_F(NxPmiInstanceRecords, MadeObjectsReopenInAnotherProcessAsMade)
{
    const tag_t part = new_part("made.prt");
    tag_t dimension = NULL_TAG, aid = NULL_TAG, target = NULL_TAG, r1 = NULL_TAG, r2 = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, 1, &dimension), 0);
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 3, &aid), 0);
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 3, &target), 0);
    // The dimension and the first drafting entity get their finer class by name. The second
    // drafting entity, of the same type and subtype as the first, gets its class from the kind of
    // its builder bag instead.
    ASSERT_EQ(nx_set_instance_class(dimension, Nx_Class::minor_angular_dimension), 0);
    ASSERT_EQ(nx_set_instance_class(aid, Nx_Class::note), 0);
    Nx_Builder_Bag bag;
    bag.kind = NX_BUILDER_BAG_DATUM_TARGET;
    bag.index = 12;
    ASSERT_EQ(nx_set_builder_bag(target, bag), 0);
    ASSERT_EQ(nx_create_pmi_region(nx_region_of_kind(0, 3), &r1), 0);
    ASSERT_EQ(nx_create_pmi_region(nx_region_of_kind(1, 0), &r2), 0);
    Nx_Smart_Instance_Spec finish, balloon;
    finish.record.type = NX_PD_SURFACE_FINISH_TYPE;
    // Another record type than the finish above, so this instance can take the balloon note class.
    balloon.record.type = NX_PD_SURFACE_FINISH_TYPE + 3;
    tag_t symbol = NULL_TAG, note = NULL_TAG;
    ASSERT_EQ(nx_create_smart_model_instance(finish, &symbol), 0);
    ASSERT_EQ(nx_set_surface_finish(symbol, 30.25, A::SurfaceFinishBuilder::StandardsJis), 0);
    ASSERT_EQ(nx_create_smart_model_instance(balloon, &note), 0);
    ASSERT_EQ(nx_set_instance_class(note, Nx_Class::balloon_note), 0);
    A::PmiCollection* pmis = as<NXOpen::Part>(part)->PmiManager()->Pmis();
    for (int k = 0; k < 3; ++k) pmis->CreatePmi(NX_PMI_KIND_OTHER, {}, {}, "");
    // The second goes: numbers 1 and 3 stay, the next is 4.
    ASSERT_EQ(UF_OBJ_delete_object((*std::next(pmis->begin()))->Tag()), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // The lines follow the order in which the objects were made. "next 4" shows that the counter
    // itself was saved. Number 2 was freed by the delete and is not given again.
    const std::string expected = "minor angular\nnote\ndatum target 12\nregion 0/3\nregion 1/0\n"
                                 "surface finish 30.25 2\nballoon note\npmi 1\npmi 3\nnext 4\n";
    EXPECT_EQ(nx_test::reopened_in_child("NxPmiInstanceRecordsChild", path("made.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(NxPmiInstanceRecords, TheRecordsLoadAsWrittenAndWriteBackTheSame)
{
    const std::string text = part_text(good_records);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "classes.prt", &part, &message), 0)
        << message;
    ASSERT_EQ(UF_PART_save_as(path("classes.prt").c_str()), 0);
    std::string saved = quillon_test::read_all(path("classes.prt"));
    // 9 is the length of file_id=" with its opening quote, so id points at the first character of
    // the value. The value is put back to "classes" because the rest of the text is compared
    // character by character.
    const size_t id = saved.find("file_id=\"") + 9;
    saved.replace(id, saved.find('"', id) - id, "classes");
    EXPECT_EQ(saved, text) << "written as it was read";
    // Described only after the save, as describe adds a PMI. That PMI gets 7 from the
    // pmi_numbering record. No surface finish line is expected although @4 has a surface_finish
    // record; its angle and standard are checked by the text comparison above.
    EXPECT_EQ(describe(part), "datum target 5\nminor angular\nregion 1/4\npmi 2\npmi 6\nnext 7\n");
}

TEST_F(NxPmiInstanceRecords, AFileOfBeforeIsNumberedInFileOrderPastTheNumbersGiven)
{
    const std::vector<std::string> records = {
        "pmi_object id=1 type=25 subtype=3",
        "pmi id=2 kind=0 instances= objects= label=\"\"",
        "pmi id=3 kind=0 instances= objects= label=\"\"",
        "builder_bag of=@1 kind=2 colour=0,0,0 text_size=0 id_symbol_size=0 draw_x=0 leaders=0 "
        "lines=",
    };
    std::string message;
    ASSERT_EQ(load(records, &message, "before.prt"), 0) << message;
    tag_t part = UF_PART_ask_display_part();
    // The builder_bag has no index= here, and the target then reports index 1.
    EXPECT_EQ(describe(part), "datum target 1\npmi 1\npmi 2\nnext 3\n");
    UF_PART_close_all();
    // Numbers given and numbers missing: the missing ones come after the greatest given.
    std::vector<std::string> mixed = records;
    // The insertion moves every record up by one, so mixed[3] is the PMI with id 3, which was
    // records[2]. It keeps its given 4, the PMI before it gets 5 from the counter, and a new one
    // gets 6.
    mixed.insert(mixed.begin(), "pmi_numbering next=5");
    mixed[3] = "pmi id=3 kind=0 instances= objects= label=\"\" number=4";
    ASSERT_EQ(load(mixed, &message, "mixed.prt"), 0) << message;
    EXPECT_EQ(describe(UF_PART_ask_display_part()), "datum target 1\npmi 5\npmi 4\nnext 6\n");
}

TEST_F(NxPmiInstanceRecords, NumbersRunningOutAreRefusedNotGivenTwice)
{
    // The last number a PMI can get: the next one would wrap.
    std::string message;
    ASSERT_EQ(load({"pmi_numbering next=2147483646"}, &message, "full.prt"), 0) << message;
    A::PmiCollection* pmis = as<NXOpen::Part>(UF_PART_ask_display_part())->PmiManager()->Pmis();
    EXPECT_EQ(pmis->CreatePmi(NX_PMI_KIND_OTHER, {}, {}, "")->Number(), 2147483646);
    try {
        // The counter now stands at 2147483647, the largest int, which is never handed out.
        // Creation throws instead of wrapping.
        pmis->CreatePmi(NX_PMI_KIND_OTHER, {}, {}, "");
        ADD_FAILURE() << "a number given twice";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_tags_exhausted);
    }
    // The refused creation must leave nothing in the collection, so only the first PMI is counted.
    int count = 0;
    for (A::Pmi* p : *pmis) count += p != nullptr;
    EXPECT_EQ(count, 1);
    UF_PART_close_all();
    // A file of before whose PMIs cannot all be numbered is refused.
    EXPECT_EQ(
        load({"pmi_numbering next=2147483647", "pmi id=1 kind=0 instances= objects= label=\"\""},
             &message, "over.prt"),
        NX_status_file_damaged);
    EXPECT_NE(message.find("over.prt: line 4: PMI numbers exhausted"), std::string::npos)
        << message;
}

TEST_F(NxPmiInstanceRecords, DamagedRecordsRefuseTheFileNamingTheirLine)
{
    struct Case {
        std::string record;
        // A fragment to be found in the message, not the whole of it.
        const char* reason;
        int replaces = -1; // the index of the good record it replaces, else added at the end
    };
    // Each case breaks one rule and keeps the others, so the reason is unambiguous. With next=7,
    // number=7 is out of range because a given number must be below the counter, while the added
    // PMIs use 3, which is free, so that only their instances are at fault. Standards 0 to 5 pass
    // and 6 does not.
    const Case cases[] = {
        {"pmi_numbering next=0", "bad next PMI number", 0},
        {"pmi_numbering next=2147483648", "next", 0},
        {"pmi_numbering next=9", "a second pmi_numbering"},
        {"pmi id=5 kind=0 instances=1 objects= label=\"\" number=7", "PMI number out of range", 14},
        {"pmi id=5 kind=0 instances=1 objects= label=\"\" number=-3", "PMI number out of range",
         14},
        {"pmi id=6 kind=0 instances=2 objects= label=\"\" number=2", "a PMI number twice", 15},
        {"pmi id=7 kind=0 instances=3 objects= label=\"\" number=3", "@3 displays a second PMI"},
        {"pmi id=7 kind=0 instances=4 objects= label=\"\" number=3", "@4 names no annotation"},
        {"instance_class of=@1 class=\"Note\"", "a second instance_class of the object"},
        {"instance_class of=@3 class=\"Note\"", "does not fit"},
        {"instance_class of=@1 class=\"RadiusDimension\"", "does not fit", 3},
        {"instance_class of=@2 class=\"Note\"", "does not fit", 6},
        {"instance_class of=@1 class=\"Region\"", "unknown instance class", 3},
        {"instance_class of=@1 class=\"\"", "unknown instance class", 3},
        {"instance_class of=@19 class=\"Note\"", "@19 names no object"},
        {"pmi_region of=@3 type=5", "bad region type", 9},
        {"pmi_region of=@3 type=-1", "bad region type", 9},
        {"pmi_region of=@2 type=1", "@2 names no region"},
        {"pmi_region of=@3 type=2", "a second pmi_region of the object"},
        {"surface_finish of=@4 angle=1 standard=6", "bad surface finish standard", 12},
        {"surface_finish of=@4 angle=1 standard=-1", "bad surface finish standard", 12},
        {"surface_finish of=@4 angle=inf standard=1", "angle", 12},
        {"surface_finish of=@1 angle=1 standard=1", "@1 names no smart model instance"},
        {"surface_finish of=@4 angle=1 standard=1", "a second surface_finish of the object"},
        {"builder_bag of=@1 kind=2 colour=0,0,0 text_size=0 id_symbol_size=0 draw_x=0 leaders=0 "
         "lines= index=-2",
         "bad datum target index", 2},
        {"builder_bag of=@1 kind=2 colour=0,0,0 text_size=0 id_symbol_size=0 draw_x=0 leaders=0 "
         "lines= index=10000",
         "bad datum target index", 2},
    };
    for (const Case& k : cases) {
        std::vector<std::string> records = good_records;
        int line = 0;
        if (k.replaces >= 0) {
            records[static_cast<size_t>(k.replaces)] = k.record;
            line = k.replaces + 3;
        } else {
            records.push_back(k.record);
            line = static_cast<int>(records.size()) + 2;
        }
        std::string message;
        EXPECT_EQ(load(records, &message, "bad.prt"), NX_status_file_damaged) << k.record;
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << k.record << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.record << ": " << message;
        // A refused file leaves no part open, which is also why the loop needs no close between
        // cases.
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG) << "nothing kept";
    }
}

TEST_F(NxPmiInstanceRecords, TheFuzzSeedsLoadOrAreRefused)
{
    const std::string folder = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const struct {
        const char* file;
        int status;
        const char* reason;
    } seeds[] = {
        {"pmi_instances.prt", 0, ""},
        {"pmi_instances_bad_class.prt", NX_status_file_damaged, "does not fit"},
        {"pmi_instances_bad_number.prt", NX_status_file_damaged, "PMI number out of range"},
        {"pmi_instances_bad_region.prt", NX_status_file_damaged, "bad region type"},
    };
    for (const auto& k : seeds) {
        const std::string text = quillon_test::read_all(folder + k.file);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), k.file, &part, &message), k.status)
            << k.file << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.file << ": " << message;
        // The seed that loads would otherwise still be open when the next one is read.
        UF_PART_close_all();
    }
}

} // namespace
