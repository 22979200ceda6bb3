// Codes the solid fixer writes and reads: attribute codes, the vertex fix
// states and the degenerate-side codes of surfaces.
#pragma once

// The vertex attribute of the largest distance of a vertex from its curves.
constexpr int VERTEX_TOL_ATTRIBUTE = 5002;

// fix_state of a vertex entry.
enum Vertex_Fix_State {
    VERTEX_FIX_FREE = 0,
    VERTEX_FIX_ONE_SURFACE = 2,      // moved onto its one surface
    VERTEX_FIX_CURVE_SURFACE = 2,    // put where a curve meets a surface (fix_ref: curve, surface)
    VERTEX_FIX_THROUGH_SURFACES = 4, // placed on its surfaces (a two-surface vertex treated)
    VERTEX_FIX_THREE_FACES = -4,     // to be fixed through three faces (fix_ref: their rows)
    VERTEX_FIX_THREE_FACES_PARALLEL = -5, // the same, two of them nearly parallel
    VERTEX_FIX_OVER_GAP = 100 // the vertex check found it farther than the gap tolerance
};

// Degenerate-side code of one surface direction.
enum Degenerate_Side {
    DEGENERATE_NONE = 0,
    DEGENERATE_LOW = 1,
    DEGENERATE_HIGH = 2,
    DEGENERATE_BOTH = 3
};
