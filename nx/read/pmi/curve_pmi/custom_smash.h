// Inside the custom symbol readers (custom_symbols.cpp): what one read knows, and the reading of
// each object the symbol's smash made into the record, by its NX type.
#pragma once

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The two forms a custom symbol is read in: its curves as graphics in the record's plane, or as
// pcurve entities of the model after the record.
enum class Custom_Form { plane, pcurves };

struct Custom_Read {
    Custom_Form form = Custom_Form::plane;
    tag_t symbol = NULL_TAG;
    GCO_Dimension2* record = nullptr;
    // The pcurve form's model and running gco id (null in the plane form).
    GCO_Data* slots = nullptr;
    int* gco_id = nullptr;
    // The record's text box (pcurve form; 0 without one): its flip offsets are logged.
    double box_length = 0;
    double box_height = 0;
};

// The smashed object at position k of the committed list into the record: lines and arcs (plane
// form) or lines, arcs and conics (pcurve form) by the curve adders, sketches by the sketch
// adders, drafting aids stroked (read_smashed_drafting_aid); any other type logged as not
// supported. An object whose type NX cannot give is passed over (the read status set: it is
// lost). The adders' answers are not looked at.
void read_smashed_object(const Custom_Read& read, int k, tag_t object);

// A smashed drafting aid stroked into the record by dr_ug_dim2_origin (annotation mode, its own
// preferences). With the orient PMI to view setting, an aid whose matrix A differs from the
// record's plane T (text 0's orient transposed) by more than 0.2 in an element has the lines and
// arcs its stroking added moved by S = T (A' O) - O, O its origin; graphics already in the record
// never move. An aid whose origin or matrix NX cannot give, or a record without text 0, is
// stroked unmoved.
void read_smashed_drafting_aid(const Custom_Read& read, tag_t aid);

// The shift that carries the strokes of a drafting aid of matrix a (its axes as rows) and origin o
// into the record's plane t (its axes as rows too): S = t (a' o) - o. False, *shift untouched,
// when a lies within 0.2 of t in every element (the aid faces the plane already).
bool custom_aid_shift(const Mat3& t, const Mat3& a, const Vec3& o, Vec3* shift);
