// The check of a placement transform's matrix, shared by the ditto components and the feature
// writers that place components.
#pragma once

// A ditto matrix passes when its column products x.y + y.z + z.x sum to no more than this; the
// re-orthonormalising cross products use the same tolerance.
constexpr double DITTO_ORTHOGONAL_TOLERANCE = 1e-6;
// A sub-part node serves a ditto when its scale is the ditto's within this ratio.
constexpr double DITTO_SCALE_RATIO_TOLERANCE = 1e-6;

// The transform (rows of the 3x3 matrix, then the translation) checked and made orthonormal,
// keeping its handedness: 0 with out holding the new matrix and the translation unchanged; -1
// (said on the error channel) when the columns are not orthogonal or do not span.
int check_ditto_transform(const double in[12], double out[12]);
