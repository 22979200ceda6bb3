// What the creators of associative dimensions and ordinates share: the checks of an association
// record and of a text record, and how both are kept on the new object. Helpers inside the
// stand-in's calls; no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"
#include "platform/nx/nx_uf_dimensions.h"

namespace nx {

class Call;

// What an associated object is for the kinds' rules: a point, a line or linear solid edge, an
// arc or circular solid edge, or another curve (a conic, a spline, another edge).
enum class Shape { point, line, arc, other };

// The kind of object a creator takes.
enum class Takes {
    any,          // a point, a curve or an edge
    arc,          // an arc or a circular edge
    line,         // a line or a linear edge
    not_point_arc // a line or another curve, never a point or an arc
};

// The association record checked against the work part and what the kind takes:
// NX_status_bad_tag (a null or dead object, an object of another part, a dead view or second
// object), NX_status_wrong_type (an object no dimension measures, a view that is no view, an
// object the kind cannot take, an arc centre or tangency of an object that is no arc),
// NX_status_bad_value (an end point association whose modifier is neither end, a tangency
// whose modifier is not NX_DRF_TANGENCY_MODIFIER, another association type), else 0.
int check_association(const Part& part, const UF_DRF_object_s& record, Takes takes);

// A drawing position record (NX_DRF_ASSOC_DRAWING_POSITION) of a linear or angular kind: a view
// of the part (NX_status_bad_value without one), a finite position (NX_status_bad_value; the
// modifier is not read), no object (a kind taking points only) or an object the kind takes, as
// check_association's.
int check_drawing_position(const Part& part, const UF_DRF_object_s& record, Takes takes);

// The text record: NX_status_null_argument for none, NX_status_bad_value for a negative line
// count or lines the count needs that are missing.
int check_text(const UF_DRF_text_s* text);

// The record's fields, and the text's user text and line count, in the journal as passed.
void journal_association(Call& c, const char* label, const UF_DRF_object_s* record);
void journal_text(Call& c, const UF_DRF_text_s* text);

// The record as a dimension keeps it: a sheet view as its drawing (which stands for it in view
// dependence and in the part file, where sheet views are not saved); and as it is handed out,
// the drawing's sheet view again.
UF_DRF_object_s kept_record(const UF_DRF_object_s& record);
UF_DRF_object_s given_record(const UF_DRF_object_s& record);

// A copy of the user text and appended lines on the object's record.
void keep_text(const UF_DRF_text_s& text, Drafting_Object* d);

} // namespace nx
