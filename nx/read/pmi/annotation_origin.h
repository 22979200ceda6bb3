// Where an NX annotation lies in the plane of its text, and the parameters-only text that carries
// that origin, the plane's orientation and the text parameters of its drafting preferences into a
// dimension2.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;

// The annotation's origin in the axes of its own annotation plane (its z the plane's depth):
// asked of NX (for an occurrence whose origin NX will not give, the occurrence's translation),
// turned by the object's matrix, plus, for an occurrence, the origin of its prototype's first
// text; then the record's parameters-only text at that origin (dr_ug_dim2_text_params' result).
int dr_ug_dim2_plane_origin(tag_t tag, GCO_Dimension2* dimension2);

// That origin alone into o, which holds where it starts: a query that fails leaves o as it was,
// and without the object's matrix the identity turns it. traces: the annotation walk's debug
// traces of each step (the queries' answers, the matrix, the origin).
void dr_ug_dim2_annotation_plane_origin(tag_t tag, double o[3], bool traces);

// Appends the parameters-only text: one text block (fake text, one line, one sub-text of one
// blank) at the origin, oriented by the object's matrix (its rows the block's orient columns;
// identity when it cannot be had), with the object's text parameters (a dimension's entries, or
// else a drafting aid's; the session's preferences, then fixed defaults, when the object's cannot
// be had). 0; 1, with an error and nothing added, when the record already has a text; -1 for a
// null record or when memory runs out (the record as it was).
int dr_ug_dim2_text_params(GCO_Dimension2* dimension2, const double origin[3], tag_t tag);

// The drafting preferences a reader takes when NX gives none (neither the object's nor the
// session's): text orientation and justification 1, the dimension and drafting aid texts' colour,
// font and density 1, text angle 0, text to dimension line 0.5, their sizes and factors 1.0; every
// other entry 0.
void dr_ug_drafting_preference_defaults(int mpi[NX_DRF_INTEGER_PREFERENCES],
                                        double mpr[NX_DRF_REAL_PREFERENCES]);

// An annotation's own drafting preferences, as the readers walk it with them.
struct Nx_Drafting_Preferences {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
};
// The annotation's preferences (UF_DRF_ask_object_preferences); NX leaves the arrays unset when it
// cannot give them, so the readers then take the defaults above rather than whatever the arrays
// held. A failure is reported through report_uf_failure with the context when one is given.
Nx_Drafting_Preferences read_annotation_preferences(tag_t tag, const char* failure_context);
