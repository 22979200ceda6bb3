// The dimension2 reader: one CATIA V4 annotation (type 98), single or a ring
// of linked members, into one dimension2 record at the next free gco id.
#pragma once

struct GCO_Data;
struct GCO_Dimension2;
struct Annotation_Class_V4;

// stype: 3 a ring of linked annotations; 2 and 3 carry values and parents.
// colour: packed RGB, used when the colour visualisation mode gives none.
// 0 when a record was stored (*free_id advanced), -1 otherwise.
int dr_cat_dim_v4(int model, int entity, int stype, int layer, int usage, int picture, int colour,
                  int* free_id, GCO_Data* slots);

// The debug words of an annotation's type and sub-type ("" for none).
struct Dimension2_Words_V4 {
    const char* type = "";
    const char* sub = "";
};
// Sets dim_type and sub_type of a new record from the annotation's type and
// sub-type (a chamfer's from its measure parameter) and gives the words.
void classify_dimension2_v4(int model, int member, const Annotation_Class_V4& c,
                            GCO_Dimension2* record, Dimension2_Words_V4* words);
