// Codes the solid fixer writes and reads: attribute codes, the vertex fix
// states and the degenerate-side codes of surfaces.
#pragma once

// The vertex attribute of the largest distance of a vertex from its curves.
constexpr int VERTEX_TOL_ATTRIBUTE = 5002;

// fix_state of a vertex entry.
enum Vertex_Fix_State {
    VERTEX_FIX_FREE = 0,
    VERTEX_FIX_ONE_SURFACE = 2, // moved onto its one surface
    VERTEX_FIX_OVER_GAP = 100   // the vertex check found it farther than the gap tolerance
};

// Degenerate-side code of one surface direction.
enum Degenerate_Side {
    DEGENERATE_NONE = 0,
    DEGENERATE_LOW = 1,
    DEGENERATE_HIGH = 2,
    DEGENERATE_BOTH = 3
};
