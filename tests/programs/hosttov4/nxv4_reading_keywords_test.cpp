// hosttov4's NX reading keywords (passes A to D) through the keyword frame: each keyword reaching
// the setting the NX reader reads, the values taken, peeked or left, the spellings each pass takes
// and the messages of missing and refused values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/hosttov4/nxv4_keywords.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/settings_tables.h"
#include "store_ops/reports/entity_colour.h"
#include "tests/programs/hosttov4/nxv4_test_support.h"

namespace {

const Addin_Run_Options& run = addin_options.run;
const Addin_Assembly_Options& assy = addin_options.assembly;
const Addin_View_Options& view = addin_options.view;
const Addin_Body_Options& body = addin_options.body;

// Words, what holds after them, what the rows printed (exactly) and the read status.
struct Case {
    std::vector<std::string> words;
    std::function<bool()> holds;
    const char* printed = "";
    int read_status = 0;
};

class ReadingRowsTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        reset_run_settings();
        reset_nxv4_reading_settings();
        run_status = Run_Status{0, 0};
    }

    // Passes A to D over each word in turn, as the parser offers them: a row that takes a value
    // moves the position, and the passes after it test the word there.
    void parse(std::vector<std::string> words)
    {
        reset();
        words_ = {"hosttov4", "in.prt", "out.model", "TITLE"};
        words_.insert(words_.end(), words.begin(), words.end());
        argv_.clear();
        for (std::string& w : words_) argv_.push_back(w.data());
        char mask[8] = "";
        Option_Cursor c{static_cast<int>(argv_.size()), argv_.data(), 4, mask, nullptr};
        testing::internal::CaptureStdout();
        for (; c.position < c.argc; ++c.position)
            for (Nxv4_Pass pass : {NXV4_PASS_A, NXV4_PASS_B, NXV4_PASS_C, NXV4_PASS_D})
                apply_keyword_view(nxv4_reading_rows(pass), c);
        finish_nxv4_reading_settings();
        printed = testing::internal::GetCapturedStdout();
    }

    void check(const Case* cases, size_t n)
    {
        for (size_t k = 0; k < n; ++k) {
            const Case& t = cases[k];
            std::string trace;
            for (const std::string& w : t.words) trace += w + " ";
            SCOPED_TRACE(trace);
            parse(t.words);
            EXPECT_TRUE(t.holds());
            EXPECT_EQ(printed, t.printed);
            EXPECT_EQ(run_status.read_status, t.read_status);
        }
    }
    template <size_t N>
    void check(const Case (&cases)[N])
    {
        check(cases, N);
    }

    std::string printed;

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};

TEST_F(ReadingRowsTest, ReferenceSetsAndTheirNames)
{
    const std::string name30(30, 'r');
    const std::string name31(31, 'r');
    const Case cases[] = {
        {{"ref_sets", "A|B"},
         [] {
             return assy.ref_set == 0 && assy.ref_sets == std::vector<std::string>{"A", "B"};
         },
         "REF_SET arg disabled ignored\n"
         "'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n"},
        // Already off: the list alone, no messages; an empty name between bars is kept.
        {{"no_ref_set", "REF_SETS", "A||B"},
         [] { return assy.ref_set == 0 && assy.ref_sets.size() == 3 && assy.ref_sets[1].empty(); }},
        {{"ref_sets"},
         [] { return assy.ref_set == 1 && assy.ref_sets.empty(); },
         "REF_SETS command line argument specified with no names - ignored\n"},
        {{"single_ref_set", name30}, [name30] { return assy.single_ref_set == name30; }},
        // Refused whole and still consumed: the 31 letters are not read as a keyword after it.
        {{"single_ref_set", name31},
         [] { return assy.single_ref_set.empty(); },
         "Error - Single reference set name more than 30 characters\n"},
        {{"single_ref_set_on"},
         [] { return assy.single_ref_set.empty(); },
         "Error - Single reference set option specified but no ref set supplied\n"},
        {{"facet_ref_set", name31, "force_ref_set", "F"},
         [] { return assy.facet_ref_set.empty() && assy.force_ref_set == "F"; },
         "Error - FACET replacement reference set name more than 30 characters\n"},
        // A consumed name is offered to the later passes (noditto is pass D's), not to its own pass
        // again (read_attrs is pass C's, as force_ref_set is).
        {{"force_ref_set", "noditto"},
         [] { return assy.force_ref_set == "noditto" && ditto == 0; }},
        {{"force_ref_set", "read_attrs"},
         [] { return assy.force_ref_set == "read_attrs" && body.read_attrs == 0; }},
        {{"upload_wqx"},
         [] { return run.pipeline_mode == PIPELINE_SAVED_PART && assy.ref_set == 0; }},
        {{"ref_set_part_name_off", "vis_layers"},
         [] { return assy.ref_set_part_name == 0 && assy.layer_mode == VISIBLE_LAYERS; }},
        {{"top_layer"}, [] { return assy.layer_mode == TOP_PART_LAYERS; }},
        {{"all_layer_on"}, [] { return assy.layer_mode == ALL_LAYERS; }},
    };
    check(cases);
}

TEST_F(ReadingRowsTest, AttributeDetailsCountOnlyWhileAttributesAreRead)
{
    const Case cases[] = {
        {{"read_system_attrs", "read_null_value_attrs", "read_attrs"},
         [] {
             return body.read_attrs == 1 && body.read_system_attrs == 0 &&
                    body.read_null_value_attrs == 0;
         }},
        {{"attr_on", "ATTRS_SYSTEM_ON", "attrs_null_value_on"},
         [] { return body.read_system_attrs == 1 && body.read_null_value_attrs == 1; }},
        {{"read_attrs", "attr_off", "read_system_attrs"},
         [] { return body.read_attrs == 0 && body.read_system_attrs == 0; }},
        {{"Read_Expressions"}, [] { return body.read_expressions == 1; }},
        // The dimension-read diagnostics the PMI readers list under.
        {{"rddim_diags"}, [] { return run.rddim_diags == RDDIM_DIAGS_ON; }},
    };
    check(cases);
}

// The association settings an annotation's datums are read with: each word reaches the very
// setting dr_ug_dim2_associativity reads.
TEST_F(ReadingRowsTest, AssociationWordsReachTheAssociationSettings)
{
    const Case cases[] = {
        {{},
         [] {
             return view.pmi_assoc == PMI_ASSOC_UNSET &&
                    view.pmi_assoc_limit == PMI_ASSOC_LIMIT_DEFAULT &&
                    view.pmi_assoc_body_prefer == 0 && assy.unique_occ == 0;
         }},
        {{"pmi_assoc"}, [] { return view.pmi_assoc == PMI_ASSOC_NEW; }},
        {{"pmi_assoc_all"}, [] { return view.pmi_assoc == PMI_ASSOC_ALL; }},
        {{"pmi_assoc_off"}, [] { return view.pmi_assoc == PMI_ASSOC_NONE; }},
        {{"pmi_assoc_limit", "2"}, [] { return view.pmi_assoc_limit == 2; }},
        {{"pmi_assoc_limit_off"}, [] { return view.pmi_assoc_limit == PMI_ASSOC_LIMIT_OFF; }},
        {{"pmi_assoc_body_prefer"}, [] { return view.pmi_assoc_body_prefer == 1; }},
        {{"pmi_assoc_body_prefer", "pmi_assoc_body_prefer_off"},
         [] { return view.pmi_assoc_body_prefer == 0; }},
        {{"unique_occ"}, [] { return assy.unique_occ == 1; }},
        {{"unique_occ_on", "no_unique_occ"}, [] { return assy.unique_occ == 0; }},
    };
    check(cases);
}

// The PMI leader settings: every spelling of each keyword, either case, reaches the setting the
// The PMI tree names: names read (on by default, each of the two words' four forms), and the
// numbers left out of them.
TEST_F(ReadingRowsTest, TreeNameWordsReachTheNameSettings)
{
    const Case cases[] = {
        {{}, [] { return assy.read_name == 1 && view.blank_pmi_numbers == 0; }},
        {{"no_read_name"}, [] { return assy.read_name == 0; }},
        {{"READ_NAME_OFF"}, [] { return assy.read_name == 0; }},
        {{"no_read_names"}, [] { return assy.read_name == 0; }},
        {{"read_names_off"}, [] { return assy.read_name == 0; }},
        {{"no_read_name", "read_name"}, [] { return assy.read_name == 1; }},
        {{"no_read_name", "READ_NAME_ON"}, [] { return assy.read_name == 1; }},
        {{"no_read_name", "read_names"}, [] { return assy.read_name == 1; }},
        {{"no_read_name", "read_names_on"}, [] { return assy.read_name == 1; }},
        {{"blank_pmi_numbers"}, [] { return view.blank_pmi_numbers == 1 && assy.read_name == 1; }},
        {{"BLANK_PMI_NUMBERS"}, [] { return view.blank_pmi_numbers == 1; }},
    };
    check(cases);
}

// leader readers and graphics read, and its off forms turn it back off.
TEST_F(ReadingRowsTest, PmiLeaderWordsReachTheLeaderSettings)
{
    const Case cases[] = {
        {{},
         [] {
             return view.pmi_pcurves == 0 && view.check_stub == 0 && view.calc_dim_extents == 0;
         }},
        {{"pmi_pcurves"}, [] { return view.pmi_pcurves == 1; }},
        {{"PMI_PCURVES_ON"}, [] { return view.pmi_pcurves == 1; }},
        {{"pmi_pcurves", "no_pmi_pcurves"}, [] { return view.pmi_pcurves == 0; }},
        {{"pmi_pcurves_on", "PMI_PCURVES_OFF"}, [] { return view.pmi_pcurves == 0; }},
        {{"check_stub"}, [] { return view.check_stub == 1 && view.calc_dim_extents == 0; }},
        {{"CHECK_STUB_ON"}, [] { return view.check_stub == 1; }},
        {{"check_stub", "NO_CHECK_STUB"}, [] { return view.check_stub == 0; }},
        {{"check_stub_on", "check_stub_off"}, [] { return view.check_stub == 0; }},
        {{"calc_dim_extents"}, [] { return view.calc_dim_extents == 1 && view.check_stub == 0; }},
        {{"CALC_DIM_EXTENTS_ON"}, [] { return view.calc_dim_extents == 1; }},
        {{"calc_dim_extents", "no_calc_dim_extents"}, [] { return view.calc_dim_extents == 0; }},
        {{"calc_dim_extents_on", "CALC_DIM_EXTENTS_OFF"},
         [] { return view.calc_dim_extents == 0; }},
    };
    check(cases);
}

// The stroked drafting aid settings: each keyword and its on and off forms, either case, reach the
// setting the stroked reader reads.
TEST_F(ReadingRowsTest, StrokedAidWordsReachTheirSettings)
{
    const Case cases[] = {
        {{},
         [] {
             return view.orient_pmi_in_view == 0 && view.basic_leaders == 0 &&
                    view.check_leaders == 0 && view.pmi_attr == 0;
         }},
        {{"orient_pmi_in_view"},
         [] { return view.orient_pmi_in_view == 1 && view.basic_leaders == 0; }},
        {{"ORIENT_PMI_IN_VIEW_ON"}, [] { return view.orient_pmi_in_view == 1; }},
        {{"orient_pmi_in_view", "no_orient_pmi_in_view"},
         [] { return view.orient_pmi_in_view == 0; }},
        {{"orient_pmi_in_view_on", "ORIENT_PMI_IN_VIEW_OFF"},
         [] { return view.orient_pmi_in_view == 0; }},
        {{"basic_leaders"}, [] { return view.basic_leaders == 1 && view.check_leaders == 0; }},
        {{"BASIC_LEADERS_ON"}, [] { return view.basic_leaders == 1; }},
        {{"basic_leaders", "NO_BASIC_LEADERS"}, [] { return view.basic_leaders == 0; }},
        {{"basic_leaders_on", "basic_leaders_off"}, [] { return view.basic_leaders == 0; }},
        {{"check_leaders"}, [] { return view.check_leaders == 1 && view.basic_leaders == 0; }},
        {{"CHECK_LEADERS_ON"}, [] { return view.check_leaders == 1; }},
        {{"check_leaders", "no_check_leaders"}, [] { return view.check_leaders == 0; }},
        {{"check_leaders_on", "CHECK_LEADERS_OFF"}, [] { return view.check_leaders == 0; }},
        {{"pmi_attr"}, [] { return view.pmi_attr == 1 && view.orient_pmi_in_view == 0; }},
        {{"PMI_ATTR"}, [] { return view.pmi_attr == 1; }},
    };
    check(cases);
}

// The stroked dimension's base angle setting: each form, either case, reaches the setting its
// reorientation reads, beside the view setting it works with.
TEST_F(ReadingRowsTest, StrokedDimensionWordsReachTheirSettings)
{
    const Case cases[] = {
        {{}, [] { return view.use_pmi_text_angle == 0; }},
        {{"use_pmi_text_angle"},
         [] { return view.use_pmi_text_angle == 1 && view.orient_pmi_in_view == 0; }},
        {{"USE_PMI_TEXT_ANGLE_ON", "orient_pmi_in_view"},
         [] { return view.use_pmi_text_angle == 1 && view.orient_pmi_in_view == 1; }},
        {{"use_pmi_text_angle", "no_use_pmi_text_angle"},
         [] { return view.use_pmi_text_angle == 0; }},
        {{"use_pmi_text_angle_on", "USE_PMI_TEXT_ANGLE_OFF"},
         [] { return view.use_pmi_text_angle == 0; }},
    };
    check(cases);
}

TEST_F(ReadingRowsTest, PeekedValuesStayInPlace)
{
    const Case cases[] = {
        {{"pmi_assoc_limit"},
         [] { return view.pmi_assoc_limit == PMI_ASSOC_LIMIT_DEFAULT; },
         "pmi_assoc_limit arg specified with no value - default = 500 assumed\n"},
        {{"no_pmi_assoc_limit", "pmi_assoc_limit", "200"},
         [] { return view.pmi_assoc_limit == 200; }},
        {{"no_pmi_assoc_limit"}, [] { return view.pmi_assoc_limit == PMI_ASSOC_LIMIT_OFF; }},
        // The word after a peeked value is its own keyword, and a keyword reads as 0.
        {{"pmi_assoc_limit", "read_attrs"},
         [] { return view.pmi_assoc_limit == 0 && body.read_attrs == 1; }},
        {{"xsec_org_adjust", "2.5"},
         [] { return view.xsec_org_adjust == 1 && view.xsec_org_offset == 2.5; }},
        {{"xsec_org_adjust_on"},
         [] { return view.xsec_org_adjust == 0; },
         "XSEC origin adjust command line argument specified with no value - ignored\n"},
        {{"PORT_NO", "4711"}, [] { return run.port_no == 4711; }},
        {{"port_no"},
         [] { return run.port_no == 0; },
         "PORT_NO command line argument specified with no value - ignored\n"},
        {{"surf_check_tol", "0.5"}, [] { return body.surf_check_tol == 0.5; }},
        {{"surf_chck_tol"},
         [] { return body.surf_check_tol == 0; },
         "Error - surf_check_tol option specified but no value supplied\n",
         RUN_STATUS_FAILED},
    };
    check(cases);
}

TEST_F(ReadingRowsTest, SpellingsEachPassTakes)
{
    const Case cases[] = {
        // The mode words of pass C are exact; a spelling in another case is no keyword.
        {{"interactive"}, [] { return run.run_mode == RUN_MODE_BATCH; }},
        {{"interACTIVE"}, [] { return run.run_mode == RUN_MODE_INTERACTIVE; }},
        {{"ondemand"}, [] { return run.run_mode == RUN_MODE_ON_DEMAND; }},
        {{"OnDemand"}, [] { return run.run_mode == RUN_MODE_BATCH; }},
        // Lower and upper case only where both are listed.
        {{"noditto"}, [] { return ditto == 0; }},
        {{"NODITTO"}, [] { return ditto == 0; }},
        {{"NoDitto"}, [] { return ditto == 1; }},
        {{"Struct_Read"}, [] { return catia4_driver_settings.struct_read == 0; }},
        // Lower case only.
        {{"KEEP_KW_ATTRS"}, [] { return body.remove_kw_attrs == 1; }},
        {{"keep_kw_attrs"}, [] { return body.remove_kw_attrs == 0; }},
        // Any case: the switches listed in lower case only in passes B to D.
        {{"No_Read_Views"}, [] { return view.read_views == 0; }},
        {{"READ_JT_PARTS_OFF"}, [] { return assy.read_jt_parts == 0; }},
        {{"OFFDITTO"}, [] { return assy.off_ditto == 1 && catia_write_settings.off_ditto; }},
        // The tag_ family: lower or upper case prefix, then a member in any case.
        {{"tag_HOLES_xml"},
         [] {
             return body.hole_tagging == HOLE_TAGS_XML &&
                    body.remove_features == REMOVE_FEATURES_ORIG;
         }},
        {{"Tag_holes"}, [] { return body.hole_tagging == 0; }},
        {{"TAG_all_holes"}, [] { return body.hole_tagging == HOLE_TAGS_ALL; }},
        // Prefix keywords take any word that begins with them; map_font_stroked is its own.
        {{"MAPFIG_extra"}, [] { return view.map_fig == 1; }},
        {{"ORDERDOMAIN_faces"},
         [] { return body.order_domain == 1 && catia_write_settings.order_domain; }},
        {{"map_font_stroked", "fonts.map"}, [] { return view.map_font == 0; }},
        {{"map_fonts"}, [] { return view.map_font == 1; }},
        {{"create_default_visibility_state"}, [] { return view.visibility_state_view == 1; }},
        {{"CREATE_NAMED_VISIBILITY_STATE_VIEW", "Front"},
         [] { return view.visibility_state_view == 1 && view.visibility_view_name == "Front"; }},
        {{"remove_features_orig"}, [] { return body.remove_features == REMOVE_FEATURES_ORIG; }},
        {{"remove_features"}, [] { return body.remove_features == REMOVE_FEATURES_ALL; }},
    };
    check(cases);
}

// The settings the reader keeps elsewhere than addin_options: each keyword reaches that home.
TEST_F(ReadingRowsTest, KeywordsReachTheHomesTheReaderReads)
{
    const Case cases[] = {
        {{"density"}, [] { return density == 1; }},
        {{"mprops"}, [] { return mprops == MPROPS_ON; }},
        {{"mprops", "MPROPS_OFF"}, [] { return mprops == 0; }},
        {{"draft"},
         [] { return draft == DRAFT_ALL && catia_write_settings.drafting_mode == DRAFT_ALL; }},
        {{"validate"},
         [] { return catia4_drafting_settings.validate && catia_write_settings.validate; }},
        {{"read_native_surfaces", "RD_NATIVE_EDGE"},
         [] { return read_nurbs == 0 && rd_native_edge == 1; }},
        {{"liteprep", "checksol", "no_mergen"},
         [] { return prepsol == PREPSOL_LITE && checksol == 1 && mergen == 0; }},
        {{"noprep"}, [] { return prepsol == PREPSOL_NONE; }},
        {{"read_diags", "JT_READ_DIAGS"}, [] { return read_diags == 1 && jt_read_diags == 1; }},
        {{"smart_sketch"},
         [] { return catia4_driver_settings.smart == 1 && body.smart_sketch == 1; }},
        {{"pt_assoc", "assoc"},
         [] { return catia4_drafting_settings.pt_assoc && view.assoc == ASSOC_DIMENSIONS_ON; }},
        {{"polys_to_tris_off"}, [] { return body.polys_to_tris == 0; }},
        {{"face_feat_attr", "cycle_layer"}, [] { return cycle_layer; }},
        // The faceting's and the write driver's tolerances, through their own keyword functions.
        {{"sol_tol", "0.5"}, [] { return surf_facet_tol == 0.5; }},
        {{"SOLTOL", "0"},
         [] { return surf_facet_tol == KVN_FACET_TOL_UNSET; },
         "Invalid SOLTOL supplied\n"},
        {{"facet_tol"},
         [] { return surf_facet_tol == KVN_FACET_TOL_UNSET; },
         "SOLTOL option specified with no tolerance value\n"},
        {{"curvetol", "0.2", "noforce", "ugdiags", "soldiag"},
         [] {
             return edge_facet_tol == 0.2 && force_continuity == 0 && face_split_diags == 1 &&
                    solid_diags == 1;
         }},
        {{"edge_tol", "-3"},
         [] { return edge_facet_tol == EDGE_FACET_TOL_UNSET; },
         "Invalid EDGE_TOL supplied\n"},
        {{"entity_colour", "10", "20", "30"},
         [] {
             return entity_colour_request.red == 10 && entity_colour_request.green == 20 &&
                    entity_colour_request.blue == 30;
         }},
        {{"entity_color", "10", "20"},
         [] { return entity_colour_request.red == -1; },
         "ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - "
         "ignored"},
        {{"component", "Wheel"},
         [] {
             return catia4_driver_settings.component_mode == COMPONENT_ONLY &&
                    catia4_driver_settings.component_name == "Wheel";
         }},
        {{"SUBASSY"},
         [] { return catia4_driver_settings.component_mode == COMPONENT_NONE; },
         "SUBASSY command line argument specified with no name - ignored"},
        {{"progress_bar_rd"},
         [] { return progress_log.monitor_marker == MONITOR_MARKER_READ_ONLY; }},
    };
    check(cases);
}

// Assembly PMI (smart model instances and every other PMI of a part other than the input
// part): each spelling of both words reaches the one setting.
TEST_F(ReadingRowsTest, AssemblyPmiWordsReachTheirSetting)
{
    const Case cases[] = {
        {{"read_assy_pmi"}, [] { return view.read_assy_pmi == 1; }},
        {{"READ_ASSY_PMI_ON"}, [] { return view.read_assy_pmi == 1; }},
        {{"read_subassy_pmi"}, [] { return view.read_assy_pmi == 1; }},
        {{"read_subassy_pmi_on"}, [] { return view.read_assy_pmi == 1; }},
        {{"read_assy_pmi", "no_read_assy_pmi"}, [] { return view.read_assy_pmi == 0; }},
        {{"read_assy_pmi", "read_assy_pmi_off"}, [] { return view.read_assy_pmi == 0; }},
        {{"read_assy_pmi", "no_read_subassy_pmi"}, [] { return view.read_assy_pmi == 0; }},
        {{"read_assy_pmi", "read_subassy_pmi_off"}, [] { return view.read_assy_pmi == 0; }},
        {{"stroke_pmi"}, [] { return pmi_stroke_settings.stroke == 1; }},
    };
    check(cases);
}

TEST_F(ReadingRowsTest, TestedValuesAreTakenOrLeft)
{
    const Case cases[] = {
        {{"simplify_solids", "5"},
         [] {
             return body.simplify_faces == SIMPLIFY_FACES_ANALYTIC && body.simplify_edges == 1 &&
                    body.simplify_face_tol == 5 && body.simplify_edge_tol == 0.5;
         }},
        // Out of (0, 10): the mode is set, the word left (and, a number, no keyword).
        {{"simplify_faces_srev", "10"},
         [] { return body.simplify_faces == SIMPLIFY_FACES_SREV && body.simplify_face_tol == -1; }},
        {{"simplify_edges", "0.25"},
         [] { return body.simplify_edges == 1 && body.simplify_edge_tol == 0.25; }},
        // A word left by a tested value is read as a keyword at the next position.
        {{"analyse", "density"},
         [] { return run.analyse == 1 && run.analyse_tol == -1 && density == 1; }},
        {{"analyse", "0.01"}, [] { return run.analyse_tol == 0.01; }},
        {{"base_layer", "3"}, [] { return base_layer == 3; }},
        {{"base_layer", "0"}, [] { return base_layer == 0; }},
        {{"base_layer", "-2"},
         [] { return base_layer == -1; },
         "Error - base_layer invalid - -2\n"},
        // Past the integers: refused, never cut down to some other layer.
        {{"base_layer", "99999999999"},
         [] { return base_layer == -1; },
         "Error - base_layer invalid - 99999999999\n"},
        // A keyword after it is no layer number: reported and read as the keyword it is.
        {{"base_layer", "ditto"},
         [] { return base_layer == -1; },
         "Error - base_layer invalid - ditto\n"},
        {{"base_layer"},
         [] { return base_layer == -1; },
         "Error - base_layer option specified but no value supplied\n",
         RUN_STATUS_FAILED},
        {{"scale_datum_plane_face", "8", "0.5"},
         [] { return body.datum_face_size == 8 && body.datum_min_edge == 0.5; }},
        {{"scale_datum_plane_face", "0.5"},
         [] {
             return body.scale_datum_plane_face == 1 &&
                    body.datum_face_size == SCALE_DATUM_DEFAULT_SIZE && body.datum_min_edge == -1;
         }},
        {{"quads_feature_angle", "0"}, [] { return body.quads_feature_angle == 0; }},
        {{"quads_feature_angle", "90"}, [] { return body.quads_feature_angle == 0; }},
        {{"quads_feature_angle", "89.5"}, [] { return body.quads_feature_angle == 89.5; }},
        {{"check_tol", "9.5", "line_tol", "10"},
         [] { return assy.check_tol == 9.5 && body.line_tol == -1; }},
        {{"surf_tol", "0.02"}, [] { return surf_tol == 0.02; }},
        {{"SURFTOL", "abc"},
         [] { return surf_tol == -1; },
         "Error - SURFTOL value invalid - abc\n"},
        {{"surftol"},
         [] { return surf_tol == -1; },
         "Error - surftol option specified but no value supplied\n",
         RUN_STATUS_FAILED},
    };
    check(cases);
}

TEST_F(ReadingRowsTest, SurfaceTrimmingModes)
{
    const Case cases[] = {
        // trim_face_surfs does not replace the extended mode given before it.
        {{"trim_face_surfs_tol", "0.1", "trim_face_surfs"},
         [] {
             return face_surf_trim_mode == FACE_SURF_TRIM_FACE_BOX && face_surf_trim_tol == 0.1;
         }},
        {{"no_trim_face_surfs", "TRIM_FACE_SURFS"},
         [] { return face_surf_trim_mode == FACE_SURF_TRIM_FIT_FACE; }},
        {{"NO_TRIM_FACE_SURFS"}, [] { return face_surf_trim_mode == FACE_SURF_TRIM_SURFACE_BOX; }},
        {{"Trim_Face_Surfs_Tol", "-1"},
         [] { return face_surf_trim_mode == FACE_SURF_TRIM_FACE_BOX && face_surf_trim_tol == 0; },
         "Error - Trim_Face_Surfs_Tol value invalid - -1, default 0.000000 assumed\n"},
        {{"trim_face_surfs_tol"},
         [] { return face_surf_trim_mode == FACE_SURF_TRIM_FACE_BOX; },
         "Warning - trim_face_surfs_tol option specified but no value supplied, default 0.000000 "
         "assumed\n"},
        {{"trim_infinite_surfs_tol", "0"}, [] { return infinite_surf_trim_tol == 0; }},
        {{"trim_infinite_surfs_tol", "-1"},
         [] { return infinite_surf_trim_tol == -1; },
         "Error - trim_infinite_surfs_tol value invalid - -1, infinite surface trimming switched "
         "OFF\n"},
        {{"trim_infinite_surfs_tol"},
         [] { return infinite_surf_trim_tol == 0; },
         "Error - trim_infinite_surfs_tol option specified but no value supplied\n"},
    };
    check(cases);
}

TEST_F(ReadingRowsTest, PmiViewsAndFacetModes)
{
    const Case cases[] = {
        {{"read_pmi"}, [] { return view.read_pmi == PMI_READ_RENDERED && view.read_views == 1; }},
        // A view setting given off stays off.
        {{"no_read_views", "read_linked_pmi"},
         [] { return view.read_pmi == PMI_READ_LINKED && view.read_views == 0; }},
        {{"stroke_all_pmi", "pp_pmi", "read_semantic_pmi"},
         [] {
             return view.read_pmi == PMI_READ_SEMANTIC && pmi_stroke_settings.stroke == 0 &&
                    pmi_stroke_settings.preprocess == 0;
         }},
        {{"read_gdt"}, [] { return view.read_pmi == PMI_READ_SEMANTIC && view.read_views == 1; }},
        {{"read_gdt_on"}, [] { return view.read_pmi == PMI_READ_SEMANTIC; }},
        {{"read_gdt", "read_pmi_off"},
         [] { return view.read_pmi == PMI_READ_NONE && view.read_views == 1; }},
        {{"write_stroked_pmi"},
         [] { return pmi_stroke_settings.stroke == 1 && pmi_stroke_settings.preprocess == 1; }},
        {{"pmi_assoc_all_on"}, [] { return view.pmi_assoc == PMI_ASSOC_ALL; }},
        {{"pmi_assoc", "no_pmi_assoc"}, [] { return view.pmi_assoc == PMI_ASSOC_NONE; }},
        {{"fit_view_as_saved_on", "fit_view_off"}, [] { return view.fit_view == FIT_VIEW_OFF; }},
        {{"show_cap_off"}, [] { return view.show_cap == SHOW_CAP_NEVER; }},
        {{"SHOW_CAP"}, [] { return view.show_cap == SHOW_CAP_ALWAYS; }},
        {{"show_cap_on"}, [] { return view.show_cap == SHOW_CAP_ALWAYS; }},
        {{"show_cap", "NO_SHOW_CAP"}, [] { return view.show_cap == SHOW_CAP_NEVER; }},
        {{"show_cap", "show_cap_asis"}, [] { return view.show_cap == SHOW_CAP_CHECKBOX; }},
        {{"show_cap", "SHOW_CAP_CHECKBOX"}, [] { return view.show_cap == SHOW_CAP_CHECKBOX; }},
        {{"TRIM_SECTION_BODIES"}, [] { return view.trim_section_bodies == 1; }},
        {{"trim_section_bodies_on"}, [] { return view.trim_section_bodies == 1; }},
        {{"trim_section_bodies", "no_trim_section_bodies"},
         [] { return view.trim_section_bodies == 0; }},
        {{"trim_section_bodies", "TRIM_SECTION_BODIES_OFF"},
         [] { return view.trim_section_bodies == 0; }},
        {{"keep_trim_bodies"}, [] { return view.keep_trim_bodies == 1; }},
        {{"KEEP_TRIM_BODIES_ON"}, [] { return view.keep_trim_bodies == 1; }},
        {{"keep_trim_bodies", "NO_KEEP_TRIM_BODIES"}, [] { return view.keep_trim_bodies == 0; }},
        {{"keep_trim_bodies", "keep_trim_bodies_off"}, [] { return view.keep_trim_bodies == 0; }},
        {{"xsec_org_adjust_on", "3"},
         [] { return view.xsec_org_adjust == 1 && view.xsec_org_offset == 3; }},
        {{"xsec_org_adjust", "3", "no_xsec_org_adjust"}, [] { return view.xsec_org_adjust == 0; }},
        {{"xsec_org_adjust", "3", "XSEC_ORG_ADJUST_OFF"}, [] { return view.xsec_org_adjust == 0; }},
        {{"views_hide_child_nodes_off"},
         [] { return view.views_hide_child_nodes == CHILD_NODES_OFF; }},
        {{"create_facet_failed_brep"},
         [] {
             return body.create_facet == CREATE_FACET_FAILED_SOLID && body.facet_solid_read == 0;
         }},
        {{"facet_solid_read", "read_all_facets_on"},
         [] { return body.facet_solid_read == 1 && body.read_facet == READ_FACET_ALL; }},
        {{"no_read_facets", "fsol2_on"},
         [] { return body.read_facet == READ_FACET_NONE && body.fsol2 == 1; }},
        {{"use_body_color_on"}, [] { return assy.instance_colour == BODY_COLOURS; }},
        {{"use_instance_colour"}, [] { return assy.instance_colour == INSTANCE_COLOURS; }},
        {{"pfd_views_filter_on"}, [] { return view.pfd_views_filter == 1 && view.pfd_views == 1; }},
        {{"beautiful_quads", "aq"},
         [] { return body.beautiful_quads == 0 && body.any_quads == 1; }},
        // A value consumed in pass A is offered to passes B to D at its own position.
        {{"collapse_file", "read_pmi"},
         [] { return assy.collapse_file == "read_pmi" && view.read_pmi == PMI_READ_RENDERED; }},
    };
    check(cases);
}

TEST_F(ReadingRowsTest, PlainValuesAreTakenWhateverTheySpell)
{
    const Case cases[] = {
        {{"as_out_dir", "/tmp/out", "AS_TOP_LEVEL_NAME", "Top", "collapse_level", "3"},
         [] {
             return assy.as_texts[AS_OUT_DIR] == "/tmp/out" &&
                    assy.as_texts[AS_TOP_LEVEL_NAME] == "Top" && assy.collapse_level == 3;
         }},
        // A plain value is taken even when it is a keyword of its own pass.
        {{"attributes_file", "density"},
         [] { return body.attributes_file == "density" && density == 0; }},
        {{"n_threads", "4", "cops_data", "c.dat", "material_mapping_file", "m.txt"},
         [] {
             return body.n_threads == 4 && run.cops_data == "c.dat" &&
                    body.material_mapping_file == "m.txt";
         }},
        {{"collapse_level"}, [] { return assy.collapse_level == -1; }},
        {{"cops_data"}, [] { return run.cops_data.empty(); }},
        {{"map_font_stroked"},
         [] { return view.map_font == 0; },
         "  No 'map_font_stroked' filename given\n"},
        {{"surf_check_diags", "SURF_CHCK_DIAGS_ALL"}, [] { return body.surf_check_diags == 3; }},
        {{"mprops_tol", "0.001", "MPROPS_TOL", "-1"}, [] { return body.mprops_tol == 0.001; }},
    };
    check(cases);
}

TEST_F(ReadingRowsTest, EveryParseStartsFromTheDefaults)
{
    parse({"single_ref_set",
           "S",
           "density",
           "no_read_name",
           "read_facet_all",
           "component",
           "W",
           "stroke_pmi",
           "validate",
           "pt_assoc",
           "surf_check",
           "cycle_layer",
           "base_layer",
           "4",
           "mprops",
           "soltol",
           "0.5",
           "entity_colour",
           "1",
           "2",
           "3",
           "draft",
           "noprep"});
    ASSERT_EQ(assy.single_ref_set, "S");
    ASSERT_EQ(catia4_driver_settings.component_mode, COMPONENT_ONLY);
    parse({});
    EXPECT_EQ(catia4_driver_settings.component_mode, COMPONENT_NONE);
    EXPECT_TRUE(catia4_driver_settings.component_name.empty());
    EXPECT_EQ(pmi_stroke_settings.stroke, 0);
    EXPECT_FALSE(catia4_drafting_settings.validate);
    EXPECT_FALSE(catia_write_settings.validate);
    EXPECT_FALSE(catia4_drafting_settings.pt_assoc);
    EXPECT_EQ(surf_check, 0);
    EXPECT_FALSE(cycle_layer);
    EXPECT_EQ(base_layer, -1);
    EXPECT_EQ(mprops, 0);
    EXPECT_EQ(surf_facet_tol, KVN_FACET_TOL_UNSET);
    EXPECT_EQ(entity_colour_request.red, -1);
    EXPECT_EQ(draft, DRAFT_UNSET);
    EXPECT_EQ(prepsol, PREPSOL_FULL);
    EXPECT_TRUE(assy.single_ref_set.empty());
    EXPECT_EQ(density, 0);
    EXPECT_EQ(assy.read_name, 1);
    EXPECT_EQ(body.read_facet, READ_FACET_STANDALONE);
    EXPECT_EQ(ditto, 1);
    EXPECT_EQ(view.read_views, -1);
}

} // namespace

namespace {

// Every row can be reached: no earlier row of its pass, its own or the run unit's tried before it,
// takes its word (a prefix row placed before a longer keyword would); and it takes none of the
// CATIA V4 output unit's words of the same pass, which come after it.
TEST(ReadingRowsReach, NoRowIsShadowedAndNoneShadowsTheOutputRows)
{
    for (Nxv4_Pass pass : {NXV4_PASS_A, NXV4_PASS_B, NXV4_PASS_C, NXV4_PASS_D, NXV4_PASS_E}) {
        const Keyword_Table_View mine = nxv4_reading_rows(pass);
        for (size_t k = 0; k < mine.count; ++k) {
            const Keyword_Rule& row = mine.rows[k];
            if (row.match == PREFIX_LIST) continue; // its first text is checked by the cases
            SCOPED_TRACE(row.text);
            EXPECT_EQ(matching_rule(mine, row.text), &row);
            EXPECT_EQ(matching_rule(nxv4_run_rows(pass), row.text), nullptr);
        }
        const Keyword_Table_View output = nxv4_output_rows(pass);
        for (size_t k = 0; k < output.count; ++k) {
            const std::string word = output.rows[k].text;
            // Both units act on these two: surface trimming in pass D, the writer's in pass E.
            if (word == "trim_face_surfs" || word == "no_trim_face_surfs") continue;
            SCOPED_TRACE(word);
            EXPECT_EQ(matching_rule(mine, word.c_str()), nullptr);
        }
    }
}

} // namespace

namespace {

// Through the whole parser, beside the run and output rows: names not read turn tag names off
// once every word is seen, whatever order they came in.
TEST_F(Nxv4Test, NamesNotReadWriteNoTagNames)
{
    ASSERT_EQ(parse({"no_read_name"}), 0);
    EXPECT_EQ(addin_options.assembly.read_name, 0);
    EXPECT_FALSE(catia_write_settings.use_tag);
    ASSERT_EQ(parse({"READ_NAMES_OFF", "read_name"}), 0);
    EXPECT_TRUE(catia_write_settings.use_tag);
}

TEST_F(Nxv4Test, ReadingKeywordsReachTheirHomesThroughTheParser)
{
    ASSERT_EQ(parse({"quiet", "component", "Wheel", "read_pmi", "ref_sets", "A|B", "soltol", "0.5",
                     "density", "draft", "noditto", "interactive"}),
              0);
    EXPECT_EQ(catia4_driver_settings.component_name, "Wheel");
    EXPECT_EQ(addin_options.view.read_pmi, PMI_READ_RENDERED);
    EXPECT_EQ(addin_options.assembly.ref_set, 0);
    EXPECT_EQ(surf_facet_tol, 0.5);
    EXPECT_EQ(density, 1);
    EXPECT_EQ(draft, DRAFT_ALL);
    EXPECT_EQ(catia_write_settings.drafting_mode, DRAFT_ALL);
    EXPECT_EQ(ditto, 0);
    EXPECT_EQ(addin_options.run.run_mode, RUN_MODE_BATCH);
    EXPECT_EQ(run_status.read_status, 0);
}

} // namespace

namespace {

// The model view reader's settings: every form of the fitting, disclosure filter and internal
// words, as written and in upper case, reaches the setting the reader reads.
TEST_F(ReadingRowsTest, ModelViewReaderWordsReachTheirSettings)
{
    const Case cases[] = {
        {{"fit_view"}, [] { return view.fit_view == FIT_VIEW_ON; }},
        {{"FIT_VIEW_ON"}, [] { return view.fit_view == FIT_VIEW_ON; }},
        {{"fit_view", "no_fit_view"}, [] { return view.fit_view == FIT_VIEW_OFF; }},
        {{"fit_view", "FIT_VIEW_OFF"}, [] { return view.fit_view == FIT_VIEW_OFF; }},
        {{"fit_view", "fit_view_as_saved"}, [] { return view.fit_view == FIT_VIEW_AS_SAVED; }},
        {{"fit_view", "FIT_VIEW_AS_SAVED_ON"}, [] { return view.fit_view == FIT_VIEW_AS_SAVED; }},
        {{"publish_for_disclosure_views_filter"}, [] { return view.pfd_views_filter == 1; }},
        {{"PUBLISH_FOR_DISCLOSURE_VIEWS_FILTER_ON"}, [] { return view.pfd_views_filter == 1; }},
        {{"PFD_VIEWS_FILTER"}, [] { return view.pfd_views_filter == 1; }},
        {{"pfd_views_filter_on"}, [] { return view.pfd_views_filter == 1; }},
        {{"internal"}, [] { return run.internal_mode == 1; }},
        {{"INTERNAL"}, [] { return run.internal_mode == 1; }},
    };
    check(cases);
}

} // namespace
