// The diagnostics of a cutting plane symbol: the view it depends on (a lightweight section's view
// with the section's symbol text and size), its plane, the views it is shown in, and NX's
// exceptions on standard output ending them.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "nx/read/pmi/drafting_aid_reader.h"
#include "nx/read/pmi/stroking/cutting_plane_symbol.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

namespace NXA = NXOpen::Annotations;

// Runs get_cutting_plane_symbol on objects in the fixture's part and compares the text it logs and
// prints. SetUp leaves a bare symbol in symbol_; a test then creates views, ties the symbol to one
// of them by name with uc6401, and lists the views that show it with nx_set_annotation_views.
// These two links are separate, and the diagnostics report them separately. diagnose keeps the log
// apart from standard output, because failing queries appear in the first and exceptions in the
// second.
class Cutting_Plane_Symbol : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // section_view builds in the session's work part, so the part has to be current before a
        // test calls it. A fatal failure here or below skips the test body.
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        ASSERT_EQ(
            nx_create_pmi_object(UF_drafting_entity_type, NX_DRAFT_CUTTING_PLANE_SYMBOL, &symbol_),
            0);
    }
    void TearDown() override
    {
        // A test that stops early can leave a fault armed; it is cleared first so that it can't
        // strike during the base teardown or in the next test.
        nx_clear_faults();
        Reader_Filter_Test::TearDown();
    }
    // A lightweight section whose own view is "CUT", its symbol text "B-B" of size 3.5.
    tag_t section_view()
    {
        NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
        NXA::PmiLightweightSectionCollection* sections =
            part->PmiManager()->PmiLightweightSections();
        // A null section asks for a builder that makes a new section instead of editing one.
        NXA::LightweightSectionBuilder* b = sections->CreateLightweightSectionBuilder(nullptr);
        b->SetViewName("CUT");
        b->SetNormal({0, 0, 1});
        b->CuttingPlaneSymbol()->SetDisplayCuttingPlaneSymbol(true);
        b->CuttingPlaneSymbol()->SetCuttingPlaneSymbolText("B-B");
        b->CuttingPlaneSymbol()->Style()->LetteringStyle()->SetGeneralTextSize(3.5);
        // Only the commit creates the section, and with it the view looked up below. Destroy has
        // to come after it, since it discards whatever was not committed.
        b->Commit();
        b->Destroy();
        tag_t view = NULL_TAG;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("CUT", &view), 0);
        return view;
    }
    tag_t plain_view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        return view;
    }
    // The log and the standard output of one call, which answers 0.
    std::string diagnose(tag_t tag, std::string* out = nullptr)
    {
        // googletest allows one capture of standard output at a time, so it is started and
        // collected here around the single call.
        testing::internal::CaptureStdout();
        const std::string log = messages([&] { EXPECT_EQ(get_cutting_plane_symbol(tag), 0); });
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out != nullptr) *out = printed;
        return log;
    }
    tag_t symbol_ = NULL_TAG;
};

TEST_F(Cutting_Plane_Symbol, SectionViewsSymbolPlaneAndViews)
{
    const tag_t cut = section_view();
    const tag_t other = plain_view("OTHER");
    ASSERT_EQ(uc6401("CUT", symbol_), 0);
    // The views are given in the reverse of their creation order; the log must number them as
    // listed, OTHER as 0 and CUT as 1.
    ASSERT_EQ(nx_set_annotation_views(symbol_, {other, cut}), 0);
    std::string out;
    const std::string log = diagnose(symbol_, &out);
    const std::string t = std::to_string(symbol_);
    EXPECT_TRUE(has(log, "depends on view 'CUT' (tag " + std::to_string(cut) + ")\n")) << log;
    EXPECT_TRUE(has(log, "INFO : View Type, Subtype = 0 17\n")) << log;
    EXPECT_TRUE(has(log, "INFO :  cuttingPlane Text 'B-B'\n")) << log;
    EXPECT_TRUE(has(log, "     :  cuttingPlane Text Size = 3.500000\n")) << log;
    // The symbol was given no plane, so the tag and both type numbers are logged as zeros.
    EXPECT_TRUE(has(log, "INFO : Plane Tag 0, Type 0 0\n")) << log;
    EXPECT_TRUE(has(log, "INFO : No of views for CuttingPlane Symbol = 2\n")) << log;
    EXPECT_TRUE(has(log, "INFO :   View 0, tag " + std::to_string(other) + " 'OTHER'\n")) << log;
    EXPECT_TRUE(has(log, "INFO :   View 1, tag " + std::to_string(cut) + " 'CUT'\n")) << log;
    EXPECT_EQ(out, "");
    // The section's builder was ended: the next read of it is the same.
    EXPECT_EQ(diagnose(symbol_), log);
}

TEST_F(Cutting_Plane_Symbol, PlainViewHasNoSection)
{
    plain_view("FRONTAL");
    // The link goes by name, so the tag plain_view returns isn't needed.
    ASSERT_EQ(uc6401("FRONTAL", symbol_), 0);
    const std::string log = diagnose(symbol_);
    EXPECT_TRUE(has(log, "INFO : View Type, Subtype = 0 0\n")) << log;
    EXPECT_FALSE(has(log, "cuttingPlane Text")) << log;
    // The symbol depends on FRONTAL but was never listed as shown in any view, hence the count of
    // 0.
    EXPECT_TRUE(has(log, "INFO : No of views for CuttingPlane Symbol = 0\n")) << log;
}

TEST_F(Cutting_Plane_Symbol, NotViewDependent)
{
    const std::string log = diagnose(symbol_);
    EXPECT_TRUE(has(log, "INFO : CuttingPlane Symbol " + std::to_string(symbol_) +
                             " is not view dependent\n"))
        << log;
    EXPECT_FALSE(has(log, "View Type")) << log;
    // Having no view skips only the part about the view; the plane is still reported.
    EXPECT_TRUE(has(log, "INFO : Plane Tag 0, Type 0 0\n")) << log;
}

TEST_F(Cutting_Plane_Symbol, ObjectThatIsNoAnnotation)
{
    // A line is a live object of the wrong kind. The call still answers 0 but stops before the
    // plane.
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    const std::string log = diagnose(l);
    EXPECT_TRUE(has(log, "INFO : CuttingPlane Symbol " + std::to_string(l) + " is no annotation\n"))
        << log;
    EXPECT_FALSE(has(log, "Plane Tag")) << log;
}

// A failing function-interface query is reported and its part passed over; an exception of the
// class interface ends the diagnostics on standard output.
TEST_F(Cutting_Plane_Symbol, FailuresAndExceptions)
{
    const tag_t cut = section_view();
    ASSERT_EQ(uc6401("CUT", symbol_), 0);
    ASSERT_EQ(nx_set_annotation_views(symbol_, {cut}), 0);
    const std::string t = std::to_string(symbol_);
    struct Case {
        const char* fault;
        const char* logged;     // in the log
        const char* not_logged; // not in the log
        const char* printed;    // on standard output ("" none)
    };
    // The text logged and the text absent together mark how far a run got. With FindObject
    // failing, the view type is there but the plane is not, so the exception ended everything
    // after it; with GetViews failing, the plane was already logged. A fault text of "947004/no
    // text" comes out as message "no text" and code 947004, while "broken" carries no code and
    // takes the unknown exception's line.
    const Case cases[] = {
        {"UF_VIEW_ask_type=ifail:947002@1", "UF_VIEW_ask_type", "View Type", ""},
        {"uc6409=ifail:947002@1", "uc6409", "depends on view", ""},
        {"UF_VIEW_ask_tag_of_view_name=ifail:947002@1", "UF_VIEW_ask_tag_of_view_name",
         "depends on view", ""},
        {"NXOpen::Annotations::PmiLightweightSectionCollection::FindObject=ifail:947004@1",
         "View Type, Subtype = 0 17", "Plane Tag",
         "ERROR : Exception thrown in 'get_cutting_plane_symbol' for tag "},
        {"NXOpen::Annotations::CuttingPlaneSymbolBuilder::CuttingPlaneSymbolText=text:"
         "947004/no text@1",
         "clip shown", "cuttingPlane Text '", " Message : no text Code : 947004\n"},
        {"NXOpen::Annotations::Annotation::GetViews=text:broken@1", "Plane Tag", "No of views",
         "ERROR : Unknown Exception thrown for CenterLine PMI Tag "},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.fault), 0) << c.fault;
        std::string out;
        const std::string log = diagnose(symbol_, &out);
        EXPECT_TRUE(has(log, c.logged)) << c.fault << "\n" << log;
        EXPECT_FALSE(has(log, c.not_logged)) << c.fault << "\n" << log;
        // A case with nothing to print demands complete silence on standard output; the others
        // must also name the symbol's tag.
        if (*c.printed == '\0') {
            EXPECT_EQ(out, "") << c.fault;
        } else {
            EXPECT_TRUE(has(out, c.printed)) << c.fault << "\n" << out;
            EXPECT_TRUE(has(out, t)) << c.fault << "\n" << out;
        }
        // Cleared for each case, so that a fault that never fired can't spill into the next one or
        // into the clean run after the loop.
        nx_clear_faults();
    }
    // After every fault the builder was ended: a clean run reads the section again.
    EXPECT_TRUE(has(diagnose(symbol_), "cuttingPlane Text 'B-B'")) << "builder left open";
}

TEST_F(Cutting_Plane_Symbol, DeadTagIsAnException)
{
    // symbol_ keeps the number of the deleted object. The function interface only logs its
    // failure, and the run goes on until the class interface throws, so both outputs have
    // something to show.
    ASSERT_EQ(UF_OBJ_delete_object(symbol_), 0);
    std::string out;
    const std::string log = diagnose(symbol_, &out);
    EXPECT_TRUE(has(log, "uc6409")) << log;
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'get_cutting_plane_symbol' for tag " +
                             std::to_string(symbol_) + " Message : "))
        << out;
}

} // namespace
