// The annotations of a model (dimensions, dimension2 annotations, draw texts
// and notes, draw arrows and draw areas): the pass over them, the dispatch of
// one to its reader, and the realm each result lands in.
#pragma once

struct GCO_Block;

// Every annotation of the current workspace not yet read (processed: the
// element-to-slot table, below 0 for an element not read) that passes the
// masks and lies on a required plane. count bounds the elements visited.
// 0, or -1 after a failed element search (read status 1).
int read_draw_annotations_gco(int model, int count, int* processed, GCO_Block* block);

// One annotation into new slots at block->num_ents, which is advanced past
// them. data holds its values (length 8-byte words) for a member of a symbol,
// else null. dim_realm_mode: 0 the view realm, 1 the DRAW realm, -1 a member
// of a draw ditto or symbol; quiet 1 writes no read line. 0, or the failing
// reader's status (the element is reported and the read status set).
int read_ann_gco(int model, int entity, int type, int stype, const unsigned char* data, int length,
                 int layer, int show, int colour, int bpln, int count, int* processed,
                 GCO_Block* block, int dim_realm_mode, int quiet);

// The error line of an annotation whose plane cannot be found, by the
// lookup's status (5063, 5064, or any other).
const char* annotation_plane_message(int status);

// Only when *status is 0: the decimal separator from the drafting defaults
// (1 point, 2 comma), or *status -11 when they cannot be read. *status.
int read_decimal_separator_v4(int* status);
