// The element walk that every element loop of the driver shares: what the
// element queries tell of an element (entity_info), the element iterator, the
// entity and layer mask test and the wanted test, the value buffer and the
// per-element log lines.
#pragma once

struct GCO_Block;

// One element as next_entity delivers it.
struct Element_V4 {
    int jent = 0; // CATIA id; -1 after the last element
    int ptype = 0, stype = 0;
    int lmat = 0; // value count
    int lay = 0;  // layer; the mask test may replace it
    int sho = 0;  // 1 shown
    int col = 0;  // colour index
    int colour_defaulted = 0;
    int info_status = 0; // status of entity_info: the element alone fails
};

// The next element after e->jent (0 to start) among the read's types. Returns
// the search's status, which ends the walk; an element whose queries fail is
// delivered with info_status set (14 is no failure: the element is used).
int next_entity(int model, Element_V4* e);
// The same among the given types.
int next_entity_of(int model, const int* types, int ntypes, Element_V4* e);

// 0 when not wanted; else the mask value (a bit set for curves and surfaces)
// times the layer flag. A no-show element may move to the NOSHOW layer.
int gcheck_mask_cat(int ptype, int stype, int* lay, int sho);

// The wanted test of every element loop: not read yet, in the set and tag
// masks (dittos pass the tag mask), and through gcheck_mask_cat.
bool element_wanted(int model, const int* gco_ids, Element_V4* e);

// The value buffer of one element loop (8-byte model values).
struct Value_Buffer_V4 {
    unsigned char* data = nullptr;
    int capacity = 0; // values
};
// A buffer of 5000 values; false when there is no memory.
bool start_values(Value_Buffer_V4* xmat);
void free_values(Value_Buffer_V4* xmat);
// Room for lmat values: false when the buffer cannot grow (the read ends).
// An lmat beyond what the model's blocks can hold is no growth: the read of
// the values then fails for that element alone.
bool grow_values(Value_Buffer_V4* xmat, int lmat);
// The element's values into the buffer; the read status.
int dr_cat_data(int model, int jent, int lmat, Value_Buffer_V4* xmat);

// The element's identifier without its trailing blanks and terminators
// (buffer of 257 bytes); its length, 0 when it has none.
int element_identifier(int model, int jent, char* buffer, int size);
// The read line of one element (silent with entity messages off); gco id -1
// ends the line without one.
void log_processed_entity(int model, int jent, int lay, const char* name, int gco_id);
// "Error: for catia id ..." on the error channel.
void report_entity_error(int model, int jent, int ptype);
// report_entity_error and read status 1: the element failed, the read goes on.
void fail_entity(int model, int jent, int ptype);

// The element's types, value count, layer, show flag and colour (its visualisation mode's
// colour when it has none: coldef 1) from the queries cirtps, cirsiz, cirlay and cirvis; an
// element sized on another plane is sized again there. The first failing query's status.
int entity_info(int model, int n, int* ptype, int* stype, int* lmat, int* lay, int* sho, int* col,
                int* coldef);
