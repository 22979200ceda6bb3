// The pen strokes NX reports while it renders a text (UF_DRF_render_text's callbacks): the pen
// path and the arcs, each group growing by doubling from its first capacity. The writer measures
// texts from them and the NX reader turns them into dimension2 graphics.
#pragma once

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

struct UF_DRF_render_callbacks_s;
struct UF_DRF_draft_aid_text_info_s;

constexpr int PEN_DATA_POINTS = 500;
constexpr int PEN_DATA_ARCS = 100;
// Pen values of the path: moved to the position, or drew a line to it.
constexpr int PEN_UP = 0;
constexpr int PEN_DOWN = 1;

struct Pen_Line {
    Vec3* loc = nullptr; // pen positions in the order reported
    int* pen = nullptr;  // PEN_UP or PEN_DOWN, parallel to loc
    int num_points = 0;
    int max_points = 0;
};

struct Pen_Arc {
    Vec3* centre = nullptr;
    double* radius = nullptr;
    double* start_angle = nullptr; // radians
    double* end_angle = nullptr;
    int num_arcs = 0;
    int max_arcs = 0;
};

struct Pen_Data {
    Pen_Line line;
    Pen_Arc arc;
    double orient[9] = {}; // the matrix last pushed, by rows; zeros until one is
    int lost = 0;          // positions and arcs refused for want of memory: the strokes are short
    bool trace = false;    // the callbacks trace each call on the debug channel
    bool trace_draws = false; // and each position drawn to
};

// A new record with PEN_DATA_POINTS positions and PEN_DATA_ARCS arcs of room, both counts 0;
// null when memory runs out.
Pen_Data* create_pen_data();
// Frees the arrays and the record and nulls *pen_data (a null record too). Always 0.
int free_pen_data(Pen_Data** pen_data);
// Appends one position or arc, doubling the group's arrays when full (trace: the text given,
// on the debug channel, when trace is not null): 0, or -1 when memory runs out (nothing stored,
// the record as it was but for lost counting the refusal) or for a null record.
int pen_data_add_point(Pen_Data* pen_data, const double position[3], int pen, const char* trace);
int pen_data_add_arc(Pen_Data* pen_data, const double centre[3], double radius, double start_angle,
                     double end_angle, const char* trace);

// The renderer's callbacks, in their slots, collecting into the Pen_Data given as user data:
// positions with the pen up for a move and down for a draw, arcs, the orientation last pushed;
// output flags come back false, the other calls store nothing; the two spare slots stay empty.
// They trace as the record's trace flags say. Every callback answers 0.
const UF_DRF_render_callbacks_s& pen_data_callbacks();

// The record written for diagnosis on the debug channel: the positions stored and allocated, each
// position with its pen, the arcs stored and allocated, each arc (angles in radians). Nothing for
// a null record.
void print_pen_data(const Pen_Data* pen_data);

// A routine trace channel (print_debug_message, print_info_message), or null for no traces.
using Pen_Trace = int (*)(const char* format, ...);

// What one render call takes: the display part, the drafting object whose text preferences
// apply, the lines and the text info.
struct Pen_Render_Text {
    tag_t part = NULL_TAG;
    tag_t annotation = NULL_TAG;
    int line_count = 0;
    char** lines = nullptr;
    const UF_DRF_draft_aid_text_info_s* info = nullptr;
    Pen_Trace trace = nullptr; // the owner's routine trace channel when tracing is on
};

// NX renders the text through pen_data_callbacks() into the record (its client data): the call
// framed by "DEBG : Begin UF_DRF_render_text" and "DEBG : End UF_DRF_render_text [status]" on
// the trace channel, its status reported (report_uf_failure, context "UF_DRF_render_text") and
// returned.
int render_text_to_pen_data(const Pen_Render_Text& text, Pen_Data* pen_data);
