// The keywords each set adds: CADDS, the neutral-file words of CATIA V5, and
// 3D PDF with its publish values.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/support/scratch_dir.h"

using namespace addin_test;

namespace {

// A short name for the global CADDS settings. It is a reference, so it shows whatever the latest
// parse left there.
const Cadds_Options& cadds = cadds_options;

TEST(AddinCaddsSet, DefaultsDifferFromTheSharedOnes)
{
    parse(parse_nx_to_cadds_options, {});
    EXPECT_EQ(addin_options.assembly.concat_assy, 1);
    EXPECT_EQ(cadds.structure_form, CADDS_TEXT_STRUCTURE);
    EXPECT_EQ(cadds.ext_strip, 1);
    EXPECT_EQ(cadds.precision, 2);
    // Both sets write the same concat_assy but start it at different values. The CATIA V5 parse
    // must put back 0 after the CADDS parse left 1.
    parse(parse_nx_to_catia5_options, {});
    EXPECT_EQ(addin_options.assembly.concat_assy, 0);
}

TEST(AddinCaddsSet, SimplifyTakesAPositiveToleranceThroughTheScreenChannel)
{
    // A valid tolerance is stored without any message.
    Parse_Result r = parse(parse_nx_to_cadds_options, {"simplify", "0.01"});
    EXPECT_EQ(cadds.simplify, CADDS_SIMPLIFY_ON);
    EXPECT_EQ(cadds.simplify_tol, 0.01);
    EXPECT_EQ(r.out, "");

    // -1 stays in place and is read as a word of its own; quiet after it still counts.
    r = parse(parse_nx_to_cadds_options, {"simplify", "-1", "quiet"});
    EXPECT_EQ(r.out, "Tolerance value invalid - -1\n");
    EXPECT_EQ(cadds.simplify_tol, -1);
    EXPECT_EQ(quiet_mode, 1);

    // With no word left to read, simplification still goes on. What marks the problem is the
    // message and a read_status of 1.
    r = parse(parse_nx_to_cadds_options, {"c4simplify"});
    EXPECT_EQ(r.out, "Simplify option specified but no tolerance supplied\n");
    EXPECT_EQ(cadds.simplify, CADDS_SIMPLIFY_ON);
    EXPECT_EQ(run_status.read_status, 1);

    // The x is no tolerance, yet nothing is printed, because noscreenprint has closed the channel
    // that these messages go through.
    r = parse(parse_nx_to_cadds_options, {"noscreenprint", "SIMPLIFY_CADDS", "x"});
    EXPECT_EQ(r.out, "");
}

TEST(AddinCaddsSet, SwitchesStoreTheValuesTheWriterTestsFor)
{
    parse(parse_nx_to_cadds_options,
          {"split_brep_faces", "CADDS5", "norefit2d_x", "PREP_SOLS", "single", "ASD", "ps_attribs",
           "omra", "vprop", "absolute", "ref_assy_write", "no_ext_strip", "binstruct"});
    // These switches hold particular numbers when on, not 1. Code that compares them with 1 would
    // take them as off.
    EXPECT_EQ(cadds.split_brep, 220995);
    EXPECT_EQ(cadds.cadds5, 70296);
    EXPECT_EQ(cadds.norefit2d, 141196);
    EXPECT_EQ(cadds.prep_sols, 80102);
    // The word single lowers the precision from its default of 2.
    EXPECT_EQ(cadds.precision, 1);
    // Six flags of 1 add up to 6, so one missing word gives 5. The flag behind omra is
    // instance_attrs.
    EXPECT_EQ(cadds.asd + cadds.ps_attr + cadds.instance_attrs + cadds.vprop + cadds.absolute +
                  cadds.ref_assy_write,
              6);
    EXPECT_EQ(cadds.ext_strip, 0);
    EXPECT_EQ(cadds.structure_form, CADDS_BINARY_STRUCTURE);
    // The later structure word wins, and Absolute in mixed case is not recognised, so the flag
    // stays 0.
    parse(parse_nx_to_cadds_options, {"binstruct", "textstruct", "Absolute"});
    EXPECT_EQ(cadds.structure_form, CADDS_TEXT_STRUCTURE);
    EXPECT_EQ(cadds.absolute, 0);
    // The CADDS words mean nothing to the other sets.
    parse(parse_nx_to_3dpdf_options, {"absolute", "simplify", "0.5"});
    EXPECT_EQ(cadds.absolute, 0);
    EXPECT_EQ(cadds.simplify, 0);
}

TEST(AddinCatia5Set, FacetPreparationAndTolerancesShareOneSetting)
{
    // The word switches the facet section on and takes the number after it as the surface
    // tolerance, the same setting that soltol writes.
    parse(parse_nx_to_catia5_options, {"kvn_prep", "0.2"});
    EXPECT_EQ(facet_section_on, 1);
    EXPECT_EQ(surf_facet_tol, 0.2);
    // kvn_prep is the last word here, so there is no value to look at and the 0.1 from soltol
    // stands.
    parse(parse_nx_to_catia5_options, {"soltol", "0.1", "kvn_prep"});
    EXPECT_EQ(surf_facet_tol, 0.1);
    // Here a word does follow, but it is not a number. The tolerance becomes -1, which discards
    // the 0.1, and quiet is still read as a keyword.
    parse(parse_nx_to_catia5_options, {"soltol", "0.1", "kvn_prep", "quiet"});
    EXPECT_EQ(surf_facet_tol, -1);
    EXPECT_EQ(quiet_mode, 1);
    parse(parse_nx_to_catia5_options, {"KVN_prep"});
    EXPECT_EQ(facet_section_on, 1);
    // KVN_prep is accepted above, but none of these three spellings is, so the section stays off.
    parse(parse_nx_to_catia5_options, {"KVN_PREP", "Kvn_Prep", "ZQL_prep"});
    EXPECT_EQ(facet_section_on, 0);
    // Zero is refused with a message and leaves -1, and the parse goes on to the edge tolerance.
    const Parse_Result r = parse(parse_nx_to_catia5_options, {"soltol", "0", "edgetol", "0.3"});
    EXPECT_EQ(r.out, "Invalid SOLTOL supplied\n");
    EXPECT_EQ(surf_facet_tol, -1);
    EXPECT_EQ(edge_facet_tol, 0.3);
}

TEST(AddinCatia5Set, ForcedUnitsFormAndDiagnostics)
{
    // Both ascii and binary are given, and the later one decides the form. The factor checked
    // below, 25.4, is the number of millimetres in an inch.
    parse(parse_nx_to_catia5_options,
          {"units", "inches", "force_units_inch", "ascii", "binary", "noforce", "SOLDIAG"});
    EXPECT_EQ(force_units_code, KVN_UNITS_INCH);
    EXPECT_EQ(units_factor, 25.4);
    EXPECT_EQ(neutral_file_form, KVN_FORM_BINARY);
    EXPECT_EQ(force_continuity, 0);
    EXPECT_EQ(solid_diags, 1);
    parse(parse_nx_to_catia5_options, {"FORCE_UNITS_M", "ASCII"});
    EXPECT_EQ(force_units_code, KVN_UNITS_M);
    EXPECT_EQ(neutral_file_form, KVN_FORM_TEXT);
    // A value consumed by group 4 ends the word's turn: ascii here is the name.
    parse(parse_nx_to_catia5_options, {"single_ref_set", "ascii"});
    EXPECT_EQ(neutral_file_form, KVN_FORM_BINARY);
}

TEST(Addin3dpdfSet, DefaultsReadPmiAsRendered)
{
    parse(parse_nx_to_3dpdf_options, {});
    const Addin_View_Options& v = addin_options.view;
    EXPECT_EQ(g_3dpdf_mode, PDF3D_NONE);
    EXPECT_EQ(v.assoc, ASSOC_DIMENSIONS_ON);
    // Nine flags are on by default, so the sum must be 9. If it fails, the sum does not tell which
    // flag is off.
    EXPECT_EQ(pmi_stroke_settings.stroke + pmi_stroke_settings.preprocess + v.orient_pmi_in_view + v.ignore_std_views + v.read_views +
                  v.create_datum_plane_border + v.keep_trim_bodies + v.trim_section_bodies +
                  v.pmi_pcurves,
              9);
    EXPECT_EQ(v.read_pmi, PMI_READ_RENDERED);
    EXPECT_EQ(v.pmi_assoc, PMI_ASSOC_NEW);
    EXPECT_EQ(addin_options.body.read_attrs, 1);
    EXPECT_EQ(addin_options.assembly.ref_set_part_name, 0);
    EXPECT_EQ(addin_options.assembly.unique_occ, 1);
}

// The words of one publish request and the three settings expected from it. Both the list and the
// template name are borrowed, so what they refer to must outlive the table.
struct Publish_Case {
    std::initializer_list<std::string> words;
    int mode;
    int type;
    const char* template_file;
};

TEST(Addin3dpdfSet, PublishValues)
{
    // The rows name the template both by its full path and as plain Std, so this directory has to
    // be the working directory while they run. It is declared first and is therefore removed last.
    Temp_Dir dir(true);
    quillon_test::write_file(dir.file("Std"), "template");
    // Kept in a variable because a row below stores its c_str(); the pointer would dangle if it
    // came from a temporary string.
    const std::string readable = dir.file("Std");
    // A publish value counts in all lower or all upper case. Once u3d is chosen, the later
    // 3dpdf_publish_std does not replace it, whereas a template named after publish does replace
    // the earlier a.tpl.
    const Publish_Case cases[] = {
        {{"publish"}, PDF3D_PUBLISH, PUBLISH_NOTHING, ""},
        {{"PUBLISH", "STD"}, PDF3D_PUBLISH, PUBLISH_STD, ""},
        {{"3dpdf_publish", "off"}, PDF3D_PUBLISH, PUBLISH_OFF, ""},
        {{"publish", "prc"}, PDF3D_PUBLISH, PUBLISH_PRC, ""},
        {{"publish", "U3D"}, PDF3D_PUBLISH, PUBLISH_U3D, ""},
        {{"3DPDF_PUBLISH", "html5"}, PDF3D_PUBLISH, PUBLISH_HTML5, ""},
        // Mixed case is no publish word; a readable file of that name is the template.
        {{"publish", "Std"}, PDF3D_PUBLISH, PUBLISH_TEMPLATE_FILE, "Std"},
        {{"publish", "Html5"}, PDF3D_PUBLISH, PUBLISH_NOTHING, ""},
        {{"publish", readable}, PDF3D_PUBLISH, PUBLISH_TEMPLATE_FILE, readable.c_str()},
        // A readable path that is no regular file is no template: the word stays.
        {{"publish", dir.path()}, PDF3D_PUBLISH, PUBLISH_NOTHING, ""},
        {{"publish", "/dev/null"}, PDF3D_PUBLISH, PUBLISH_NOTHING, ""},
        {{"3dpdf_template_file", "a.tpl", "publish", "Std"},
         PDF3D_PUBLISH,
         PUBLISH_TEMPLATE_FILE,
         "Std"},
        {{"publish", "u3d", "3dpdf_publish_std"}, PDF3D_PUBLISH, PUBLISH_U3D, ""},
        {{"3dpdf_saveas"}, PDF3D_FILE, PUBLISH_NOTHING, ""},
        {{"3DPDF_TEMPLATE"}, PDF3D_TEMPLATE, PUBLISH_NOTHING, ""},
        {{"3dpdf_report", "3dpdf_Report"}, PDF3D_REPORT, PUBLISH_NOTHING, ""},
    };
    for (const Publish_Case& c : cases) {
        // The size is checked first because some rows have a single word, and reading a second one
        // would run past the list.
        SCOPED_TRACE(*c.words.begin() + " " + (c.words.size() > 1 ? *(c.words.begin() + 1) : ""));
        // The parse also has to clear what the row before left. The 3dpdf_saveas row, for example,
        // follows one that chose U3D and expects PUBLISH_NOTHING.
        parse(parse_nx_to_3dpdf_options, c.words);
        EXPECT_EQ(g_3dpdf_mode, c.mode);
        EXPECT_EQ(g_3dpdf_publishType, c.type);
        EXPECT_EQ(g_3dpdf_templateFile, c.template_file);
    }
}

TEST(Addin3dpdfSet, PlainValuesAreKeptWhole)
{
    parse(parse_nx_to_3dpdf_options, {"3dpdf_template_dir", "read_gdt", "3DPDF_SAVEAS_ARGS",
                                      "-a b  c", "3dpdf_template_file"});
    // The value is skipped once it is taken, so read_gdt is stored as the directory and never
    // tried as a keyword.
    EXPECT_EQ(g_3dpdf_templateDir, "read_gdt");
    EXPECT_EQ(addin_options.view.read_pmi, PMI_READ_RENDERED); // not the semantic mode
    EXPECT_EQ(g_3dpdf_saveasArgs, "-a b  c");
    // The word stands last with no value after it, so the name stays empty.
    EXPECT_EQ(g_3dpdf_templateFile, "");
    // The protection password is no keyword: no copy kept, no message.
    const Parse_Result r =
        parse(parse_nx_to_3dpdf_options, {"password", "secret", "launch_adobe_viewer"});
    EXPECT_EQ(r.out, "");
    // The directory and the arguments from the parse before are gone, so these strings start empty
    // again as well.
    EXPECT_EQ(g_3dpdf_templateDir, "");
    EXPECT_EQ(g_3dpdf_saveasArgs, "");
}

} // namespace
