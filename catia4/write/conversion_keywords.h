// Options of the CATIA V4 writer's facetted-solid conversion. Each has one home, which the
// faceting steps it shares with the other translators read: the solid diagnostics switch is
// solid_diags (geometry/facet_settings.h), the surface facet tolerance surf_facet_tol
// (gco/writer_settings.h). apply_catia_conversion_keyword maps the writer's keywords onto them,
// for the writer's keyword table to call; the functions below supply the writer's own defaults
// where they are unset. (It is no table of the run settings pass: there the faceting's and the
// solid fixer's tables take these words first.)
#pragma once

// The source-identifier label of the NX to CATIA V4 programs (set into source_id_label,
// runtime/settings.h, when they start), and the text used when none fits.
constexpr const char* CATIA_WRITE_SOURCE_ID_LABEL = "NX id";
constexpr const char* CATIA_WRITE_UNSET_ID_LABEL = "original id";
constexpr int CATIA_WRITE_ID_LABEL_MAX = 19;

// "soldiags", "soldiag" (or all upper case): solid_diags on. "soltol", "sol_tol", "facet_tol" (or
// all upper case) with a following value above 0: surf_facet_tol, the value consumed; a missing or
// other value is reported ("SOLTOL option specified with no tolerance value\n", "Invalid SOLTOL
// supplied\n") and the tolerance left as it was. 1 when the word is one of them.
int apply_catia_conversion_keyword(int word_count, char** words, int* position);

// The surface facet tolerance of the conversion: surf_facet_tol when it is set (above 0), else
// 0.01 for a model in inches (units_factor within 0.1 of 25.4), 0.25 for one in millimetres
// (within 0.1 of 1) and 0.25 / units_factor otherwise.
double catia_surface_facet_tol();

// The label printed before a source identifier ("%s %d"): source_id_label, or "original id" when
// it is empty or longer than 19 characters.
const char* catia_source_id_label();
