// The model objects an NX annotation is attached to, as the datums of its dimension2: from NX's
// drafting associativity, and in the PMI association modes from the PMI association model too.
// Each datum's he_id is the NX tag of its object until add_pmi_datum_attributes
// (datum_attributes.h) turns it into a gco id after the part's read.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;
namespace NXOpen::Annotations {
class AssociatedObject;
}

// The annotation's datums, by the PMI association mode (addin_options.view.pmi_assoc):
// PMI_ASSOC_NONE none; PMI_ASSOC_UNSET the drafting associativity entries (with the body
// preference: a body's entries rather than its faces' and edges'; at most the association limit
// of them; a point datum replaced by the face, else the edge, it was made on; an occurrence by
// its prototype; a point neither shown nor alive, without parents, removed); a positive mode the
// PMI associations after those (read_tag_pmi_assoc_object; an object a datum already has passed
// over unless occurrences were met), within the same limit. The datums are appended to any the
// record holds; with one or more, associative becomes 'y'. 0; -1 when the datum array cannot be
// grown (the datums made so far kept).
int dr_ug_dim2_associativity(tag_t tag, GCO_Dimension2* dimension2);

// How the PMI associations are read: by occurrence (the unique-occurrence setting), and a body
// occurrence's faces and edges left out for the body (the body preference).
struct Pmi_Assoc_Options {
    bool unique_occ = false;
    bool body_prefer = false;
};

// The objects the display part's PMI model associates with the annotation, appended to tags: the
// associated objects of the PMI the annotation displays, else of the datum feature symbol or the
// feature control frame it is (each search of those stops after 1000), a frame's associative
// origin annotation after them. An NX exception is written to the standard output and ends the
// search (what was found kept). The occurrences met are added to *occurrences. 0.
int read_tag_pmi_assoc_object(tag_t tag, const Pmi_Assoc_Options& options, std::vector<tag_t>* tags,
                              int* occurrences);

// The tags of the associated object's objects, appended to tags: an object as it is; an
// occurrence as its prototype, or with unique_occ grouped under the part occurrence it lies in
// (after the plain ones: each group its part occurrence then its members; an associated
// component's own objects, a component occurrence and, with the body preference and a body
// occurrence among them, faces and edges left out). The occurrences met are added to
// *occurrences.
void read_pmi_associated_objects(NXOpen::Annotations::AssociatedObject* object,
                                 const Pmi_Assoc_Options& options, std::vector<tag_t>* tags,
                                 int* occurrences);

// 1 for the NX object types of annotations (a drafting entity, dimension, PMI object, drafting
// region, smart object, tabular note or GD&T object), else 0.
int is_pmi_object_type(int nx_type);
