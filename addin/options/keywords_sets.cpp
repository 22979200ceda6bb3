// The keywords of each option set's own: the CADDS writer's, the neutral-file
// words that the CATIA V5 and neutral sets share, and the 3D PDF output's.
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "addin/options/addin_keywords.h"
#include "addin/options/addin_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"

namespace {

// Words for three kinds of output are tied here to global settings, by rows that store a constant
// or call a handler on the argument cursor. A handler first switches its feature on where it has a
// switch, then looks at the next word and consumes it only if it fits as a number, a known type or
// a file; otherwise the word stays to be tested as a keyword. Several words share one setting,
// notably the surface facet tolerance, so their order decides the result. Four Keyword_Group
// objects at the end hand the tables out.
Cadds_Options& cadds = cadds_options;

// ---- CADDS

void apply_cadds_simplify(Addin_Option_Cursor& c)
{
    // Switched on before the tolerance is looked at, so it stays on when the value is missing or
    // invalid. Only the missing value marks the read as failed.
    cadds.simplify = CADDS_SIMPLIFY_ON;
    const char* v = c.next();
    if (v == nullptr) {
        print_screen_message("Simplify option specified but no tolerance supplied\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    if (!take_number_in(c, &cadds.simplify_tol, 0.0, HUGE_VAL))
        print_screen_message("Tolerance value invalid - %s\n", v);
}

// binstruct and textstruct write one field, so the later one wins. The other stores go one way
// only: no word in this table takes them back.
const Keyword_Row cadds_rows[] = {
    ADDIN_DO(CASE2, "c4simplify", apply_cadds_simplify),
    ADDIN_DO(CASE2, "simplify", apply_cadds_simplify),
    ADDIN_DO(CASE2, "simplify_cadds", apply_cadds_simplify),
    ADDIN_SET(CASE2, "split_brep", &cadds.split_brep, CADDS_SPLIT_BREP_ON),
    ADDIN_SET(CASE2, "split_brep_faces", &cadds.split_brep, CADDS_SPLIT_BREP_ON),
    ADDIN_SET(CASE2, "single", &cadds.precision, 1),
    ADDIN_SET(CASE2, "asd", &cadds.asd, 1),
    ADDIN_SET(CASE2, "cadds5", &cadds.cadds5, CADDS_DATABASE_ON),
    ADDIN_SET(CASE2, "binstruct", &cadds.structure_form, CADDS_BINARY_STRUCTURE),
    ADDIN_SET(CASE2, "textstruct", &cadds.structure_form, CADDS_TEXT_STRUCTURE),
    ADDIN_SET(PREFIX2, "ps_attr", &cadds.ps_attr, 1),
    ADDIN_SET(PREFIX2, "vprop", &cadds.vprop, 1),
    ADDIN_SET(PREFIX2, "instance_only", &cadds.instance_attrs, 1),
    ADDIN_SET(PREFIX2, "omra", &cadds.instance_attrs, 1),
    ADDIN_SET(PREFIX2, "absolute", &cadds.absolute, 1),
    ADDIN_SET(PREFIX2, "norefit2d", &cadds.norefit2d, CADDS_NOREFIT2D_ON),
    ADDIN_SET(PREFIX2, "prep_sols", &cadds.prep_sols, CADDS_PREP_SOLS_ON),
    ADDIN_SET(PREFIX2, "ref_assy_write", &cadds.ref_assy_write, 1),
    ADDIN_SET(PREFIX2, "no_ext_strip", &cadds.ext_strip, 0),
};

// ---- neutral file: form, facet preparation, forced units

// A following number above 0 is the facet tolerance; any other word puts the
// tolerance back to unset and stays in place. Nothing following keeps it.
void apply_facet_prep(Addin_Option_Cursor& c)
{
    // "soltol 0.05 zql_prep" keeps 0.05, as nothing follows. "soltol 0.05 zql_prep binary" puts
    // the tolerance back to unset, and "binary" is then still read as the file form.
    facet_section_on = 1;
    if (c.next() == nullptr) return;
    if (!take_number_in(c, &surf_facet_tol, 0.0, HUGE_VAL)) surf_facet_tol = KVN_FACET_TOL_UNSET;
}

// The three unit words share one code, and so do the two form words, so the last of each kind
// counts.
const Keyword_Row form_rows[] = {
    ADDIN_SET(CASE2, "ascii", &neutral_file_form, KVN_FORM_TEXT),
    ADDIN_SET(CASE2, "binary", &neutral_file_form, KVN_FORM_BINARY),
    ADDIN_DO(EXACT, "zql_prep", apply_facet_prep),
    ADDIN_DO(EXACT, "ZQL_PREP", apply_facet_prep),
    ADDIN_DO(EXACT, "kvn_prep", apply_facet_prep),
    ADDIN_DO(EXACT, "KVN_prep", apply_facet_prep),
    ADDIN_SET(CASE2, "force_units_mm", &force_units_code, KVN_UNITS_MM),
    ADDIN_SET(CASE2, "force_units_m", &force_units_code, KVN_UNITS_M),
    ADDIN_SET(CASE2, "force_units_inch", &force_units_code, KVN_UNITS_INCH),
};

// ---- neutral file: force, tolerances, diagnostics

void apply_tolerance(Addin_Option_Cursor& c, double* target, const char* invalid,
                     const char* missing)
{
    // With nothing following, the function returns before touching the target, so an earlier
    // tolerance stays in force.
    if (c.next() == nullptr) {
        missing_value(missing, false);
        return;
    }
    if (!take_number_in(c, target, 0.0, HUGE_VAL)) std::fputs(invalid, stdout);
}

// Writes the same surf_facet_tol as apply_facet_prep, so whichever comes later settles the value.
void apply_soltol(Addin_Option_Cursor& c)
{
    apply_tolerance(c, &surf_facet_tol, "Invalid SOLTOL supplied\n",
                    "SOLTOL option specified with no tolerance value\n");
}

void apply_edgetol(Addin_Option_Cursor& c)
{
    apply_tolerance(c, &edge_facet_tol, "Invalid EDGE_TOL supplied\n",
                    "EDGETOL option specified with no tolerance value\n");
}

// facet_tol is a synonym of soltol and sets the surface tolerance, while the curve words set the
// edge tolerance.
const Keyword_Row facet_rows[] = {
    ADDIN_SET(CASE2, "force", &force_continuity, 1),
    ADDIN_SET(CASE2, "force_cont", &force_continuity, 1),
    ADDIN_SET(CASE2, "noforce", &force_continuity, 0),
    ADDIN_DO(CASE2, "soltol", apply_soltol),
    ADDIN_DO(CASE2, "sol_tol", apply_soltol),
    ADDIN_DO(CASE2, "facet_tol", apply_soltol),
    ADDIN_DO(CASE2, "edgetol", apply_edgetol),
    ADDIN_DO(CASE2, "curve_tol", apply_edgetol),
    ADDIN_DO(CASE2, "curvetol", apply_edgetol),
    ADDIN_DO(CASE2, "edge_tol", apply_edgetol),
    ADDIN_SET(CASE2, "soldiags", &solid_diags, 1),
    ADDIN_SET(CASE2, "soldiag", &solid_diags, 1),
};

// ---- 3D PDF

// A template is a regular file the process may read: a folder is none, and a
// device or a pipe would hand the translator an endless or empty template.
bool readable_file(const char* path)
{
    struct stat st;
    // The order matters, as st is filled in only once stat has succeeded. stat follows symbolic
    // links, so a link to a regular file is accepted. access judges by the real user, not the
    // effective one.
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, R_OK) == 0;
}

struct Publish_Word {
    const char* word;
    int type;
};

const Publish_Word publish_words[] = {
    {"std", PUBLISH_STD}, {"off", PUBLISH_OFF},     {"prc", PUBLISH_PRC},
    {"u3d", PUBLISH_U3D}, {"html5", PUBLISH_HTML5},
};

void apply_publish(Addin_Option_Cursor& c)
{
    // Set before the next word is examined, so a bare "publish" is enough to choose publishing and
    // keeps the current type.
    g_3dpdf_mode = PDF3D_PUBLISH;
    const char* v = c.next();
    if (v == nullptr) return;
    // The fixed words are tried before the file test, so "publish prc" means the PRC type even if
    // a file named prc exists; "./prc" would reach the file test.
    for (const Publish_Word& p : publish_words)
        if (keyword_matches(CASE2, p.word, v)) {
            g_3dpdf_publishType = p.type;
            c.take();
            return;
        }
    // A readable file is the template; any other word is read as a keyword.
    if (readable_file(v) && take_text(c, &g_3dpdf_templateFile))
        g_3dpdf_publishType = PUBLISH_TEMPLATE_FILE;
}

// Both spellings are written out and compared exactly, so a mixed one such as "3dpdf_File" matches
// neither row.
#define PDF_WORDS(lower, upper, target, value)                                                     \
    ADDIN_SET(EXACT, lower, target, value), ADDIN_SET(EXACT, upper, target, value)
// The target must be a global, since a lambda without captures cannot reach a local. Only the text
// is stored: 3dpdf_template_file changes neither the mode nor the publish type.
#define PDF_TEXT(lower, upper, target)                                                             \
    ADDIN_DO(EXACT, lower, [](Addin_Option_Cursor& c) { take_text(c, target); }),                  \
        ADDIN_DO(EXACT, upper, [](Addin_Option_Cursor& c) { take_text(c, target); })

// The mode words all write g_3dpdf_mode, as do the publish words, so the last one wins. The text
// words can come before or after them.
const Keyword_Row pdf3d_rows[] = {
    PDF_WORDS("3dpdf_file", "3DPDF_FILE", &g_3dpdf_mode, PDF3D_FILE),
    PDF_WORDS("3dpdf_saveas", "3DPDF_SAVEAS", &g_3dpdf_mode, PDF3D_FILE),
    PDF_WORDS("3dpdf_template", "3DPDF_TEMPLATE", &g_3dpdf_mode, PDF3D_TEMPLATE),
    PDF_WORDS("3dpdf_report", "3DPDF_REPORT", &g_3dpdf_mode, PDF3D_REPORT),
    PDF_WORDS("3dpdf_publish_std", "3DPDF_PUBLISH_STD", &g_3dpdf_mode, PDF3D_PUBLISH),
    ADDIN_DO(EXACT, "publish", apply_publish),
    ADDIN_DO(EXACT, "PUBLISH", apply_publish),
    ADDIN_DO(EXACT, "3dpdf_publish", apply_publish),
    ADDIN_DO(EXACT, "3DPDF_PUBLISH", apply_publish),
    PDF_TEXT("3dpdf_template_dir", "3DPDF_TEMPLATE_DIR", &g_3dpdf_templateDir),
    PDF_TEXT("3dpdf_template_file", "3DPDF_TEMPLATE_FILE", &g_3dpdf_templateFile),
    PDF_TEXT("3dpdf_saveas_args", "3DPDF_SAVEAS_ARGS", &g_3dpdf_saveasArgs),
};

} // namespace

// The neutral file words are split into two groups, form and facet, so that each can be used on
// its own.
const Keyword_Group cadds_group = keyword_group(cadds_rows);
const Keyword_Group neutral_form_group = keyword_group(form_rows);
const Keyword_Group neutral_facet_group = keyword_group(facet_rows);
const Keyword_Group pdf3d_group = keyword_group(pdf3d_rows);
