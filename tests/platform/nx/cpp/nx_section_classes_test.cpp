// A lightweight section's clip, plane and cutting plane symbol through the class interface:
// kept on Commit and given back by a new builder, the datum plane made from the active plane, the
// label the section's view lists, injected failures thrown, invalid values refused; the saved
// lwsection_symbol record reloaded as made and every damaged one refused with its line.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/support/scratch_dir.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

using Builder = NXOpen::Annotations::LightweightSectionBuilder;

// A test has to open a part with new_part before it uses the section helpers, because both work on
// the current work part.
class Nx_Section_Classes_Test : public Nx_Test {
protected:
    NXOpen::Annotations::PmiLightweightSectionCollection* sections()
    {
        return NXOpen::Session::GetSession()
            ->Parts()
            ->Work()
            ->PmiManager()
            ->PmiLightweightSections();
    }

    // A section "CUT" through (1, 2, 3) along z with a displayed symbol "A" of two arrows.
    NXOpen::NXObject* make_section(int listing = 1)
    {
        // Most of the values set below differ from a new section's defaults, such as size 5
        // against 3.5 and arrow 3 against 5, so a value lost on Commit shows up in symbol_of. The
        // clip flag and a listing of 1 equal the defaults.
        Builder* b = sections()->CreateLightweightSectionBuilder(nullptr);
        b->SetViewName("CUT");
        b->SetOrigin({1, 2, 3});
        // Given with length 2 to show that the section keeps a unit normal: GetActivePlane later
        // answers 0,0,1.
        b->SetNormal({0, 0, 2});
        b->SetShowClip(true);
        NXOpen::Annotations::CuttingPlaneSymbolBuilder* s = b->CuttingPlaneSymbol();
        s->SetDisplayCuttingPlaneSymbol(true);
        s->SetCuttingPlaneSymbolText("A");
        s->Style()->LetteringStyle()->SetGeneralTextSize(5);
        s->Style()->LetteringStyle()->SetGeneralTextFont(3);
        s->Style()->LineArrowStyle()->SetArrowheadLength(3);
        s->SetArrowDirection(
            NXOpen::Annotations::CuttingPlaneSymbolBuilder::ArrowDirectionTypeAwayFromPlane);
        s->SetUseTwoArrows(true);
        b->SetListingLabel(listing);
        NXOpen::NXObject* section = b->Commit();
        // The returned section belongs to the part and stays usable after the builder is gone.
        b->Destroy();
        return section;
    }

    // Every call writes to the same file name. The tests also check that earlier text is absent,
    // so they count on each selection of the file starting it afresh.
    std::string listing_of(tag_t object)
    {
        const std::string file = path("listing.lis");
        NXOpen::Session* s = NXOpen::Session::GetSession();
        s->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, file);
        s->Information()->DisplayObjectsDetails({as<NXOpen::NXObject>(object)});
        // Switched back before the file is read; otherwise later listing output would go on being
        // sent to it.
        s->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// What a builder on the section gives back, through the journalled getters.
std::string symbol_of(Builder* b)
{
    // The injected failures test relies on this function calling each symbol getter it lists.
    // Dropping a getter here would leave its fault without a call to hit, and that case would
    // fail.
    NXOpen::Annotations::CuttingPlaneSymbolBuilder* s = b->CuttingPlaneSymbol();
    std::ostringstream out;
    out << "clip " << b->ShowClip() << " shown " << s->DisplayCuttingPlaneSymbol() << " text '"
        << s->CuttingPlaneSymbolText() << "' size "
        << s->Style()->LetteringStyle()->GeneralTextSize() << " font "
        << s->Style()->LetteringStyle()->GeneralTextFont() << " arrow "
        << s->Style()->LineArrowStyle()->ArrowheadLength() << " direction " << s->ArrowDirection()
        << " two " << s->UseTwoArrows() << " listing " << b->ListingLabel();
    return out.str();
}

TEST_F(Nx_Section_Classes_Test, TheSymbolIsKeptOnCommitAndANewSectionHasTheDefaults)
{
    new_part("symbol.prt");
    Builder* fresh = sections()->CreateLightweightSectionBuilder(nullptr);
    EXPECT_EQ(symbol_of(fresh),
              "clip 1 shown 0 text '' size 3.5 font 1 arrow 5 direction 0 two 0 listing 1");
    fresh->Destroy();
    make_section();
    // Read through a second builder, so the values must come from the section and not from the
    // builder that set them.
    Builder* b = sections()->CreateLightweightSectionBuilder(sections()->FindObject("CUT"));
    EXPECT_EQ(symbol_of(b),
              "clip 1 shown 1 text 'A' size 5 font 3 arrow 3 direction 1 two 1 listing 1");
    // The active plane is the section's, its normal unit; the datum plane made from it has
    // that origin and normal and its corners in the plane, anticlockwise about it.
    NXOpen::Point3d origin;
    NXOpen::Vector3d normal;
    b->GetActivePlane(&origin, &normal);
    EXPECT_DOUBLE_EQ(origin.Y, 2);
    EXPECT_DOUBLE_EQ(normal.Z, 1);
    NXOpen::DatumPlane* plane = b->CreateDatumPlane(origin, normal);
    ASSERT_NE(plane, nullptr);
    EXPECT_DOUBLE_EQ(plane->Origin().Z, 3);
    EXPECT_DOUBLE_EQ(plane->Normal().Z, 1);
    NXOpen::Point3d c1, c2, c3, c4;
    plane->GetCornerPoints(&c1, &c2, &c3, &c4);
    // The corners lie at plus and minus the display size from the middle, so a side is twice the
    // constant. Going from c1 to c2 along x and from c1 to c4 along y makes the order
    // anticlockwise seen against the normal 0,0,1.
    EXPECT_DOUBLE_EQ(c2.X - c1.X, 2 * NX_FIXED_DPLANE_DISPLAY_SIZE) << "first side along x";
    EXPECT_DOUBLE_EQ(c4.Y - c1.Y, 2 * NX_FIXED_DPLANE_DISPLAY_SIZE) << "second along y";
    EXPECT_DOUBLE_EQ(c3.Z, 3);
    EXPECT_EQ(code_of([&] { b->CreateDatumPlane(origin, {0, 0, 0}); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { b->GetActivePlane(nullptr, &normal); }), NX_status_null_argument);
    // Changes the builder alone. The section keeps its normal, yet GetActivePlane must answer from
    // the builder's value and refuse it.
    b->SetNormal({0, 0, 0});
    EXPECT_EQ(code_of([&] { b->GetActivePlane(&origin, &normal); }), NX_status_bad_value)
        << "a plane not committed yet with no normal";
    // Put back so that the refusals below can come only from the symbol's values.
    b->SetNormal({0, 0, 2});
    // Values that make no symbol are refused on Commit and keep what was there.
    b->CuttingPlaneSymbol()->Style()->LetteringStyle()->SetGeneralTextSize(0);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    b->CuttingPlaneSymbol()->Style()->LetteringStyle()->SetGeneralTextSize(5);
    // One past the away-from-plane direction, which symbol_of prints as 1. The size was made valid
    // again first, so this is the one bad value.
    b->CuttingPlaneSymbol()->SetArrowDirection(2);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    b->Destroy();
    // The old builder still held the refused values, so a new one is needed to see what the
    // section itself kept.
    b = sections()->CreateLightweightSectionBuilder(sections()->FindObject("CUT"));
    EXPECT_EQ(symbol_of(b),
              "clip 1 shown 1 text 'A' size 5 font 3 arrow 3 direction 1 two 1 listing 1");
    b->Destroy();
}

TEST_F(Nx_Section_Classes_Test, InjectedFailuresOfTheGettersAreThrownWithTheirCode)
{
    new_part("faults.prt");
    make_section();
    Builder* b = sections()->CreateLightweightSectionBuilder(sections()->FindObject("CUT"));
    // Each name must be one that the calls in the loop reach, or nothing is thrown and the check
    // fails. ShowClip, GetActivePlane and CreateDatumPlane are called on a lightweight section
    // builder but are named here under DynamicSectionBuilder.
    const char* methods[] = {
        "NXOpen::Display::DynamicSectionBuilder::ShowClip",
        "NXOpen::Display::DynamicSectionBuilder::GetActivePlane",
        "NXOpen::Display::DynamicSectionBuilder::CreateDatumPlane",
        "NXOpen::Annotations::LightweightSectionBuilder::CuttingPlaneSymbol",
        "NXOpen::Annotations::CuttingPlaneSymbolBuilder::DisplayCuttingPlaneSymbol",
        "NXOpen::Annotations::CuttingPlaneSymbolBuilder::Style",
        "NXOpen::Annotations::CuttingPlaneSymbolBuilder::CuttingPlaneSymbolText",
        "NXOpen::Annotations::CuttingPlaneSymbolBuilder::ArrowDirection",
        "NXOpen::Annotations::CuttingPlaneSymbolBuilder::UseTwoArrows",
        "NXOpen::Annotations::StyleBuilder::LetteringStyle",
        "NXOpen::Annotations::StyleBuilder::LineArrowStyle",
        "NXOpen::Annotations::LetteringStyleBuilder::GeneralTextSize",
        "NXOpen::Annotations::LetteringStyleBuilder::GeneralTextFont",
        "NXOpen::Annotations::LineArrowStyleBuilder::ArrowheadLength",
    };
    for (const char* method : methods) {
        // Gives text such as NXOpen::Annotations::StyleBuilder::LetteringStyle=ifail:code@1, with
        // the number of NX_status_kernel_failed as the code.
        const std::string fault =
            std::string(method) + "=ifail:" + std::to_string(NX_status_kernel_failed) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        // The whole set of getters runs for every fault. Those before the faulty one must succeed,
        // and its exception ends the lambda, so the code caught is that of the named method.
        EXPECT_EQ(code_of([&] {
                      NXOpen::Point3d o;
                      NXOpen::Vector3d n{0, 0, 1};
                      symbol_of(b);
                      b->GetActivePlane(&o, &n);
                      b->CreateDatumPlane(o, n);
                  }),
                  NX_status_kernel_failed)
            << method;
        // Cleared on every pass, so the next method is tried with its own fault alone. The one
        // builder is used throughout and so has to survive each failure.
        nx_clear_faults();
    }
    b->Destroy();
}

TEST_F(Nx_Section_Classes_Test, AnExceptionAssertsItsOwnCodeAndRethrowsForAnother)
{
    new_part("assert.prt");
    try {
        // Must throw, since the part has no section of that name; the next line is reached only if
        // it does not.
        sections()->FindObject("NONE");
        ADD_FAILURE() << "no exception";
    } catch (const NXOpen::NXException& e) {
        EXPECT_NO_THROW(e.AssertErrorCode(NX_status_not_found));
        // On a mismatch the exception thrown carries the original code, not found, and not the one
        // that was asked about.
        EXPECT_EQ(code_of([&] { e.AssertErrorCode(NX_status_bad_value); }), NX_status_not_found);
    }
}

TEST_F(Nx_Section_Classes_Test, TheSectionsViewListsTheLabelItsSectionKeeps)
{
    new_part("listing.prt");
    NXOpen::NXObject* section = make_section(1);
    tag_t view = NULL_TAG;
    // The view has the name that make_section gave to SetViewName, which is how it is found
    // without asking the section.
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("CUT", &view), 0);
    EXPECT_NE(listing_of(view).find("\nLightweight Section View: CUT\n"), std::string::npos)
        << listing_of(view);
    // Label 1 is checked above. Label 2 gives the other heading, and 0 gives neither, shown by the
    // null line. The search for the label 1 heading at the end of the loop applies to both rows,
    // so changing the label must replace the old text.
    const struct {
        int label;
        const char* line;
    } cases[] = {{2, "\nSECTION VIEW INPUT: CUT\n"}, {0, nullptr}};
    for (const auto& k : cases) {
        // The section is handed over by its tag, which shows that committing an existing section
        // changes it in place: the same view then lists the new label.
        Builder* b = sections()->CreateLightweightSectionBuilder(
            as<NXOpen::Annotations::LightweightSection>(section->Tag()));
        b->SetListingLabel(k.label);
        b->Commit();
        b->Destroy();
        const std::string text = listing_of(view);
        if (k.line != nullptr) {
            EXPECT_NE(text.find(k.line), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("SECTION VIEW INPUT"), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("Lightweight Section View"), std::string::npos) << text;
    }
}

// ---- The part file's record.

std::string part_text(const std::vector<std::string>& records)
{
    // The header must state how many objects follow. Records with an id of their own count, while
    // names, symbols and display records refer to another object with "of" and do not. The good
    // records give 3: the view, the section and the point.
    int objects = 0;
    for (const std::string& r : records)
        if (r.find(" id=") != std::string::npos && r.find(" of=") == std::string::npos) ++objects;
    std::string text = "QPRT version=1\npart file_id=\"sym\" units=1 tolerance=0.01 "
                       "modified=0 next_id=20 objects=" +
                       std::to_string(objects) + "\n";
    for (const std::string& r : records) text += r + "\n";
    return text;
}

// The order matters twice. The damaged record test erases the symbol by its position, index 3, and
// the round trip compares the saved file with this text, so the records must stand in the order in
// which they are written.
const std::vector<std::string> good_records = {
    "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
    "name of=@2 text=\"CUT\"",
    "lwsection id=4 view=@2 origin=1,2,3 normal=0,0,1 bodies=",
    "lwsection_symbol of=@4 clip=0 displayed=1 text=\"B-B\" size=2.5 font=2 arrow_length=4 "
    "direction=1 two_arrows=1 listing=2",
    "name of=@4 text=\"CUT\"",
    "point id=6 at=0,0,0",
    "display of=@6 layer=1 color=1 blank=0 font=1 width=0",
};

// The view a section made answers the section view subtype (by UF_VIEW_ask_type and as the
// object's own subtype), also as a loaded part file has it;
// every other view the plain one, and the section's view too once the section is gone.
TEST_F(Nx_Section_Classes_Test, TheSectionsViewHasTheSectionViewSubtype)
{
    // Asks the view's subtype in two ways and checks that they agree, so each use below covers
    // both calls. The names are looked up anew every time, in whichever part is current.
    const auto subtype_of = [](const char* name) {
        tag_t view = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &view), 0) << name;
        int type = -1, subtype = -1;
        EXPECT_EQ(UF_VIEW_ask_type(view, &type, &subtype), 0) << name;
        EXPECT_EQ(type, NX_VIEW_TYPE_MODELING) << name;
        // The object's own type and subtype say the same.
        int object_type = -1, object_subtype = -1;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(view, &object_type, &object_subtype), 0) << name;
        EXPECT_EQ(object_type, UF_view_type) << name;
        EXPECT_EQ(object_subtype, subtype) << name;
        return subtype;
    };
    new_part("subtype.prt");
    NXOpen::NXObject* section = make_section();
    Nx_Model_View_Spec spec;
    spec.name = "PLAIN";
    tag_t plain = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &plain), 0);
    EXPECT_EQ(subtype_of("CUT"), NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION);
    EXPECT_EQ(subtype_of("PLAIN"), NX_VIEW_SUBTYPE_ORTHOGRAPHIC);
    // Deleting the section leaves its view in place, so the name is still found and just the
    // subtype changes.
    ASSERT_EQ(UF_OBJ_delete_object(section->Tag()), 0);
    EXPECT_EQ(subtype_of("CUT"), NX_VIEW_SUBTYPE_ORTHOGRAPHIC);

    // The view named CUT in the first part is orthographic by now, so the section subtype expected
    // below can come only from the part loaded here.
    const std::string text = part_text(good_records);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "sym.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(subtype_of("CUT"), NX_VIEW_SUBTYPE_LIGHTWEIGHT_SECTION);
}

TEST_F(Nx_Section_Classes_Test, TheSymbolRecordLoadsAsWrittenAndWritesBackTheSame)
{
    const std::string text = part_text(good_records);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "sym.prt", &part, &message), 0)
        << message;
    Builder* b = sections()->CreateLightweightSectionBuilder(sections()->FindObject("CUT"));
    EXPECT_EQ(symbol_of(b),
              "clip 0 shown 1 text 'B-B' size 2.5 font 2 arrow 4 direction 1 two 1 listing 2");
    b->Destroy();
    ASSERT_EQ(UF_PART_save_as(path("sym.prt").c_str()), 0);
    std::string saved = quillon_test::read_all(path("sym.prt"));
    // The saved file gets a file_id of its own, so it is replaced by the one in the text before
    // the two are compared. The 9 is the length of file_id=" and moves the position to the first
    // character of the value; the count runs up to the closing quote.
    const size_t id = saved.find("file_id=\"") + 9;
    saved.replace(id, saved.find('"', id) - id, "sym");
    // Every other character has to match, which covers the order of the records and the way
    // numbers such as 2.5 are written.
    EXPECT_EQ(saved, text) << "written as it was read";
}

TEST_F(Nx_Section_Classes_Test, DamagedSymbolRecordsRefuseTheFileNamingTheirLine)
{
    const std::string rest = " font=2 arrow_length=4 direction=1 two_arrows=1 listing=2";
    // Each record has one fault. A font of 99999999999 does not fit a 32-bit integer, so the
    // message names the field, while a size of 0 or a direction of 3 can be read and breaks the
    // value rules. The last record stops after its text, so the fields that should follow are
    // missing.
    const struct {
        std::string record;
        const char* reason;
    } cases[] = {
        {"lwsection_symbol of=@4 clip=1 displayed=1 text=\"A\" size=2.5" + rest,
         "a second lwsection_symbol of the section"},
        {"lwsection_symbol of=@6 clip=1 displayed=1 text=\"A\" size=2.5" + rest,
         "@6 names no lightweight section"},
        {"lwsection_symbol of=@9 clip=1 displayed=1 text=\"A\" size=2.5" + rest,
         "@9 names no object"},
        {"lwsection_symbol of=@4 clip=2 displayed=1 text=\"A\" size=2.5" + rest, "bad clip flag"},
        {"lwsection_symbol of=@4 clip=1 displayed=-1 text=\"A\" size=2.5" + rest,
         "bad displayed flag"},
        {"lwsection_symbol of=@4 clip=1 displayed=1 text=\"A\" size=0" + rest, "break their rules"},
        {"lwsection_symbol of=@4 clip=1 displayed=1 text=\"A\" size=1 font=99999999999 "
         "arrow_length=4 direction=1 two_arrows=1 listing=2",
         "\"font\""},
        {"lwsection_symbol of=@4 clip=1 displayed=1 text=\"A\" size=1 font=1 arrow_length=-4 "
         "direction=1 two_arrows=1 listing=2",
         "break their rules"},
        {"lwsection_symbol of=@4 clip=1 displayed=1 text=\"A\" size=1 font=1 arrow_length=4 "
         "direction=3 two_arrows=1 listing=2",
         "break their rules"},
        {"lwsection_symbol of=@4 clip=1 displayed=1 text=\"A\" size=1 font=1 arrow_length=4 "
         "direction=1 two_arrows=1 listing=3",
         "break their rules"},
        {"lwsection_symbol of=@4 clip=1 displayed=1 text=\"" + std::string(1025, 'x') +
             "\" size=1" + rest,
         "break their rules"},
        {"lwsection_symbol of=@4 clip=1 displayed=1 text=\"A\"", "missing field"},
    };
    for (const auto& k : cases) {
        // A fresh copy for each case, since records are erased and added below.
        std::vector<std::string> records = good_records;
        // The good record only where the case needs a second one.
        if (k.record.find("of=@4 clip=1 displayed=1 text=\"A\" size=2.5") == std::string::npos)
            records.erase(records.begin() + 3);
        records.push_back(k.record);
        const int line = static_cast<int>(records.size()) + 2;
        const std::string text = part_text(records);
        // A value other than NULL_TAG, so that the check after the load shows it was reset.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.record;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << k.record << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.record << ": " << message;
    }
}

TEST_F(Nx_Section_Classes_Test, TheSectionSymbolFuzzSeedsLoad)
{
    for (const char* folder : {"nx_part_fuzz", "nx_read_part_fuzz"}) {
        const std::string text = quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/" +
                                                        folder + "/section_symbol.prt");
        tag_t part = NULL_TAG;
        std::string message;
        ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
            << folder << ": " << message;
        Builder* b = sections()->CreateLightweightSectionBuilder(sections()->FindObject("CUT"));
        EXPECT_TRUE(b->CuttingPlaneSymbol()->DisplayCuttingPlaneSymbol()) << folder;
        b->Destroy();
        // Closed before the next folder's seed is loaded, so the section found by name belongs to
        // the file just read.
        UF_PART_close_all();
    }
}

} // namespace
