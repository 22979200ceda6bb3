// The debug print of a solid's history: a row per primitive operand and per
// operation, framed.
#include <cstdio>
#include <string>

#include "catia4/read/records/csg_codes.h"
#include "catia4/read/solids/csg/history_map.h"
#include "gco/store/csg_records.h"
#include "runtime/messages.h"

namespace {

constexpr const char* FRAME =
    "+------------+----------+-------+-------+-------+-----------+------+--------+\n";

// Every label is 13 characters wide, and each ident format gives ten characters for a counter of
// up to five digits, so the columns line up. Counter 7 under "$PLN%-5d " gives "$PLN7" and five
// blanks. A new row must keep both widths.
struct Primitive_Label {
    int kind;
    const char* label;
    const char* ident; // printf format of the identifier, null: ten blanks
    char mark;
};

constexpr Primitive_Label PRIMITIVE_LABELS[] = {
    {0, "Isolate      ", "$ISOL%-5d", 'F'},   {1, "Split plane  ", "$PLN%-5d ", 'F'},
    {3, "Skin         ", "$SKIN%-5d", 'F'},   {9, "Cuboid       ", "$CUBE%-5d", 'F'},
    {16, "Sphere       ", "$SPHE%-5d", 'F'},  {17, "Cylinder     ", "$CYLN%-5d", 'F'},
    {18, "Cone         ", "$CONE%-5d", 'F'},  {19, "Torus        ", "$TORU%-5d", 'F'},
    {23, "Sweep        ", "$SWEP%-5d", 'F'},  {24, "Prism        ", "$PRSM%-5d", 'F'},
    {25, "Pyramid      ", "$PYRA%-5d", 'F'},  {26, "Fillet       ", "$FILL%-5d", 'F'},
    {27, "Draft        ", "$DRAF%-5d", 'F'},  {28, "Chamfer      ", "$CHAM%-5d", 'F'},
    {29, "Shell        ", "$SHEL%-5d", 'F'},  {31, "Sprt (until) ", "$SPRT%-5d", 'F'},
    {32, "Pipe         ", "$PIPE%-5d", 'F'},  {33, "Thickness    ", "$THIC%-5d", 'X'},
    {35, "Transform    ", "$TRAN%-5d", 'F'},  {36, "Import       ", nullptr, 'X'},
    {40, "Vase         ", "$REVO%-5d", 'F'},  {44, "Limit trim   ", "$LMTR%-5d", 'X'},
    {48, "Volume       ", "$VOLM%-5d", 'F'},  {49, "Poly surface ", "$PSUR%-5d", 'F'},
    {50, "Planar face  ", "$FACE%-5d", 'F'},  {51, "Offset       ", "$OFFS%-5d", 'F'},
    {52, "Project      ", "$PRJN%-5d", 'F'},  {53, "Close        ", "$CLOS%-5d", 'F'},
    {100, "Macro        ", "$DITT%-5d", 'F'},
};
// Kind -1 has no row in the table above, so a primitive whose kind cannot be read still gets its
// line, printed under this label.
constexpr Primitive_Label UNSUPPORTED = {-1, "Unsupported  ", "$UNSP%-5d", 'X'};

// The reference is to a constant with static storage, so callers may keep it.
const Primitive_Label& label_of(int kind)
{
    for (const Primitive_Label& l : PRIMITIVE_LABELS)
        if (l.kind == kind) return l;
    return UNSUPPORTED;
}

// The history's step codes and the names the table prints for them (the trim steps 21, 22
// and 32 are known to the print alone).
struct Operation_Label {
    int code;
    const char* name;
};

constexpr Operation_Label OPERATION_LABELS[] = {
    {STEP_UNION, "Union        "},
    {CSG_INTERSECT, "Intersect    "},
    {CSG_SUBTRACT, "Subtract     "},
    {STEP_SPLIT_POSITIVE, "Split+ve     "},
    {STEP_SPLIT_NEGATIVE, "Split-ve     "},
    {STEP_ASSEMBLY, "Assembly     "},
    {STEP_FILLET, "Fillet       "},
    {CSG_DRAFT, "Draft        "},
    {STEP_CHAMFER, "Chamfer      "},
    {CSG_SHELL, "Shell        "},
    {CSG_SEW_POSITIVE, "Sew+ve       "},
    {CSG_SEW_NEGATIVE, "Sew-ve       "},
    {STEP_UNTIL, "Until        "},
    {21, "Union trim   "},
    {22, "Sub   trim   "},
    {STEP_THICKNESS, "Thickness    "},
    {STEP_TRANSFORM, "Transform    "},
    {32, "Limit trim   "},
};

// Expects a plain code: an associative one must have STEP_ASSOCIATIVE_BASE taken off by the
// caller, or it prints as unknown.
const char* operation_name(int code)
{
    for (const Operation_Label& l : OPERATION_LABELS)
        if (l.code == code) return l.name;
    return "Unknown      ";
}

bool supported_operation(int code)
{
    return (code >= 1 && code <= 6) || (code >= 11 && code <= 13);
}

// Codes in the associative range are tested as the code less the base, so both forms get the same
// mark. The parameter is a copy, and the caller still prints the code it read.
char operation_mark(int code)
{
    if (code >= STEP_ASSOCIATIVE_BASE && code <= STEP_SPLIT_ASSOC_NEGATIVE)
        code -= STEP_ASSOCIATIVE_BASE;
    return supported_operation(code) ? 'F' : 'X';
}

// Decides only the word in the row, "boolean" or "operation". It is wider than the test for the
// mark: code 0 counts here but is not a supported operation.
bool boolean_code(int code)
{
    return (code >= 0 && code <= 6) ||
           (code >= STEP_ASSOCIATIVE_BASE && code <= STEP_ASSOCIATIVE_LAST_NAMED) ||
           code == STEP_SPLIT_ASSOC_POSITIVE || code == STEP_SPLIT_ASSOC_NEGATIVE;
}

// word is the operand's index in the slot map, 3 * k + 1 or 3 * k + 2 for step k. counter numbers
// the primitive rows of the table and goes into the identifier; element is the primitive's own
// number.
void print_primitive_row(int model, int solid, int row, int counter, int element, int word,
                         const int* slot_map, Primitive_Kind_Source_V4 kinds)
{
    const Primitive_Label& l = label_of(kinds(model, solid, element));
    char ident[32] = "          ";
    if (l.ident) std::snprintf(ident, sizeof ident, l.ident, counter);
    print_info_message("| %4d : ", row);
    print_message_continuation("%s", l.label);
    // Both branches print 24 characters for a number of up to six digits, so the ID column stays
    // in place without a slot map.
    if (slot_map)
        print_message_continuation(" %6d primitive %6d", element, slot_map[word]);
    else
        print_message_continuation(" %6d primitive       ", element);
    print_message_continuation("             ID= %s %c |\n", ident, l.mark);
}

// ~k is -(k + 1), which numbers the steps downwards from -1: step 0 prints as -1 and step 2 as -3,
// apart from the positive element numbers.
void print_operation_row(int row, int k, const int* step, const int* slot_map)
{
    const int code = step[0], ref = ~k;
    const char* word = boolean_code(code) ? "boolean  " : "operation";
    // An associative code prints the name of its plain form but keeps its own number in the code
    // column. The two associative splits are spelled out in the format, where "Split+ve ASSOC"
    // fills the same 14 characters as a name and its blank.
    if (code >= 0 && code <= STEP_NAMED_LAST)
        print_info_message("| %4d : %s %6d %s (%5d) - %6d %6d ", row, operation_name(code), code,
                           word, ref, step[1], step[2]);
    else if (code >= STEP_ASSOCIATIVE_BASE && code <= STEP_ASSOCIATIVE_LAST_NAMED)
        print_info_message("| %4d : %s %6d %s (%5d) - %6d %6d ", row,
                           operation_name(code - STEP_ASSOCIATIVE_BASE), code, word, ref, step[1],
                           step[2]);
    else if (code == STEP_SPLIT_ASSOC_POSITIVE || code == STEP_SPLIT_ASSOC_NEGATIVE)
        print_info_message("| %4d : Split%cve ASSOC%6d %s (%5d) - %6d %6d ", row,
                           code == STEP_SPLIT_ASSOC_POSITIVE ? '+' : '-', code, word, ref, step[1],
                           step[2]);
    else
        print_info_message("| %4d : %s %6d Operation (%5d) - %6d %6d ", row, "Unknown      ", code,
                           ref, step[1], step[2]);
    // Index 3 * k is the step's result, ahead of its two operand slots.
    if (slot_map)
        print_message_continuation("%6d    %c |\n", slot_map[3 * k], operation_mark(code));
    else
        print_message_continuation("          %c |\n", operation_mark(code));
}

} // namespace

// history must hold 3n ints and a slot map, when given, at least 3n as well. With n = 0 only the
// two frames are printed. Operand rows come before the row of their step: a first step on
// primitives 12 and 15 gives rows 1 and 2 for them and row 3 for the operation; a second step on
// -1 and 20 then gives row 4 for 20 and row 5 for itself.
void print_history_table(int model, int solid, int n, const int* history, const int* slot_map,
                         Primitive_Kind_Source_V4 kinds)
{
    print_info_message("%s", FRAME);
    int row = 1, counter = 1;
    // A history that is just one primitive has no operation to show, so its step row is left out.
    // The test of n comes first, so an empty history is not read.
    const bool one_primitive = n == 1 && history[0] == STEP_PRIMITIVE;
    for (int k = 0; k < n; ++k) {
        const int* step = history + 3 * k;
        for (int j = 1; j <= 2; ++j) {
            // Zero and negative operands name no primitive. One used by two steps gets a row, and
            // a new counter, for each use.
            if (step[j] <= 0) continue;
            print_primitive_row(model, solid, row++, counter++, step[j], 3 * k + j, slot_map,
                                kinds);
        }
        if (!one_primitive) print_operation_row(row++, k, step, slot_map);
    }
    print_info_message("%s", FRAME);
}
