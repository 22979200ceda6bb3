// Degenerate-side codes of one parameter direction of a surface, as
// surface_degenerate_flags reports them: the low side (umin or vmin), the
// high side, or both collapse to a point.
#pragma once

enum Uv_Side_Code { UV_SIDE_NONE = 0, UV_SIDE_LOW = 1, UV_SIDE_HIGH = 2, UV_SIDE_BOTH = 3 };

inline bool low_side_degenerate(int code)
{
    return code == UV_SIDE_LOW || code == UV_SIDE_BOTH;
}

inline bool high_side_degenerate(int code)
{
    return code == UV_SIDE_HIGH || code == UV_SIDE_BOTH;
}
