// The kinds of NX placed form features in one table: each kind's NX type, the reader that takes
// it, its kind code in the ZID primitive, the NX call that gives its parameters with the
// primitive parameter each text output is, and its trace lines; and the parameters asked,
// valued and made whole for the primitive.
#pragma once

#include "nx/read/features/feature_records.h"

// Kind codes of the primitives.
enum Placed_Kind_Code : int {
    PLACED_PAD_RECTANGULAR = 1,
    PLACED_POCKET_RECTANGULAR = 1,
    PLACED_POCKET_CYLINDRICAL = 2,
    PLACED_SLOT_RECTANGULAR = 1,
    PLACED_SLOT_BALL_END = 2,
    PLACED_SLOT_U = 3,
    PLACED_SLOT_T = 4,
    PLACED_SLOT_DOVE_TAIL = 5,
    PLACED_GROOVE_RECTANGULAR = 1,
    PLACED_GROOVE_BALL_END = 2,
    PLACED_GROOVE_U = 3,
};

// The parameters of each primitive in its creator's order (kind and through flag aside).
enum Boss_Parameter : int { BOSS_DIAMETER, BOSS_HEIGHT, BOSS_TAPER };
enum Pad_Parameter : int { PAD_LENGTH, PAD_WIDTH, PAD_HEIGHT, PAD_CORNER, PAD_TAPER };
enum Pocket_Parameter : int {
    POCKET_DIAMETER,
    POCKET_LENGTH,
    POCKET_WIDTH,
    POCKET_DEPTH,
    POCKET_FLOOR,
    POCKET_CORNER,
    POCKET_TAPER,
};
enum Slot_Parameter : int {
    SLOT_WIDTH,
    SLOT_DEPTH,
    SLOT_DISTANCE,
    SLOT_BOTTOM_WIDTH,
    SLOT_BOTTOM_DEPTH,
    SLOT_RADIUS,
    SLOT_ANGLE,
};
enum Groove_Parameter : int { GROOVE_DIAMETER, GROOVE_WIDTH, GROOVE_U_RADIUS };
enum Hole_Parameter : int {
    HOLE_DIAMETER,
    HOLE_DEPTH,
    HOLE_TIP_ANGLE,
    HOLE_CSUNK_DIAMETER,
    HOLE_CBORE_DIAMETER,
    HOLE_CBORE_DEPTH,
    HOLE_CSUNK_ANGLE,
};

// The readers sharing the table.
enum class Placed_Reader { boss, pad, pocket, slot, groove, hole };

// The most parameters a primitive takes (its kind and through flag aside) and the most texts an
// NX call gives.
constexpr int PLACED_PARAMETERS_MAX = 7;
constexpr int PLACED_OUTPUTS_MAX = 6;

struct Placed_Kind {
    const char* type; // NX feature type
    Placed_Reader reader;
    int code;         // the kind code in the primitive (none for the boss: 0)
    const char* call; // NX's call, for its failure report
    // The call with the edit flag 1: texts[k] the k-th text output, *through the flag (kinds
    // with one); NX's status.
    int (*ask)(tag_t feature, char** texts, int* through);
    int outputs;                          // the texts the call gives
    int parameter[PLACED_OUTPUTS_MAX];    // the primitive parameter each output is
    const char* title;                    // trace before the parameters (null: none)
    const char* sizes_line;               // one trace line for outputs 0-2 (null: one line each)
    const char* line[PLACED_OUTPUTS_MAX]; // each output's trace line, "%s" text, "%f" value
    const char* through_line;             // the flag's trace line (null: the kind has no flag)
};

// The row of the type among the reader's kinds (exact comparison, in table order), or null.
const Placed_Kind* placed_kind(Placed_Reader reader, const char* type);

// A kind's parameters in the primitive's order: value and text, "0.0" (0) for every one NX gave
// no text for, and the through flag. NX's texts are released when the holder goes.
struct Placed_Parameters {
    const Placed_Kind* kind = nullptr;
    int through = 0;
    double values[PLACED_PARAMETERS_MAX] = {};
    const char* texts[PLACED_PARAMETERS_MAX] = {};
    char* nx_texts[PLACED_OUTPUTS_MAX] = {};
    Placed_Parameters() = default;
    Placed_Parameters(const Placed_Parameters&) = delete;
    Placed_Parameters& operator=(const Placed_Parameters&) = delete;
    ~Placed_Parameters();
};

// The kind's call (its failure reported), each text valued (evaluate_parameter_expression) and
// traced, then every parameter without a text given "0.0". NX's status; on a failure nothing is
// traced and the parameters stay as they were.
int ask_placed_parameters(tag_t feature, const Placed_Kind& kind, Placed_Parameters* p);
