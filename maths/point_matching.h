// Matching of coincident points (with their normals) in a facet point list, so that vertices
// shared by neighbouring facets become one point.
#pragma once

#include "maths/vecmath.h"

// map[i] becomes the index of the representative of point i: the first point processed of each
// group within tol in every coordinate (and, when ntol is not negative, whose normals agree
// within ntol), itself when nothing matched it. Representatives map to themselves; nothing maps
// to a point that is not one. Points are compared only within a grid of 100 x 100 x 100 cells
// over their box (widened by 1.5 tol), each with its own cell and the neighbour below along an
// axis when it lies within tol of that cell's lower side. 0; -1 when the grid cannot be
// allocated ("match_points_and_normals: Memory allocation error\n" on the info channel) or the
// work lists cannot. A count of 0 or less does nothing.
int match_points_and_normals(const Vec3* points, const Vec3* normals, int count, double tol,
                             double ntol, int* map);

// 0 when every coordinate of a and b differs by at most tol, else -1.
int points_equal_tol(const Vec3& a, const Vec3& b, double tol);
