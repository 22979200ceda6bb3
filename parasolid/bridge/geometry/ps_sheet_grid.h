// The places of a patch grid's edges and vertices, shared by its topology table and its
// geometry: vertex (l, k) at u break l and v break k; the edge along u (i, k) from vertex (i, k)
// to (i + 1, k); the edge along v (l, j) from vertex (l, j) to (l, j + 1). Each index counts
// within its own kind; -1 for an edge that does not exist (the collapsed side's).
#pragma once

#include "parasolid/bridge/geometry/ps_sheets.h"

struct Sheet_Grid {
    int nu, nv;
    Sheet_Variant variant;

    int vertex(int l, int k) const
    {
        switch (variant) {
        case SHEET_V_CLOSED: return (k % nv) * (nu + 1) + l;
        case SHEET_U_CLOSED: return k * nu + l % nu;
        case SHEET_U_COLLAPSED: return l == 0 ? 0 : 1 + k * nu + (l - 1);
        default: return k * (nu + 1) + l;
        }
    }
    int vertex_count() const
    {
        switch (variant) {
        case SHEET_V_CLOSED: return nv * (nu + 1);
        case SHEET_U_CLOSED: return nu * (nv + 1);
        case SHEET_U_COLLAPSED: return nu * (nv + 1) + 1;
        default: return (nu + 1) * (nv + 1);
        }
    }
    int u_edge(int i, int k) const { return (variant == SHEET_V_CLOSED ? k % nv : k) * nu + i; }
    int u_edge_count() const { return (variant == SHEET_V_CLOSED ? nv : nv + 1) * nu; }
    int v_edge(int l, int j) const
    {
        switch (variant) {
        case SHEET_U_CLOSED: return j * nu + l % nu;
        case SHEET_U_COLLAPSED: return l == 0 ? -1 : j * nu + (l - 1);
        default: return j * (nu + 1) + l;
        }
    }
    int v_edge_count() const
    {
        return variant == SHEET_U_CLOSED || variant == SHEET_U_COLLAPSED ? nv * nu : nv * (nu + 1);
    }
    // A grid closed in one direction is a tube: its closing face has a loop for each end.
    bool tube() const { return variant == SHEET_V_CLOSED || variant == SHEET_U_CLOSED; }
    // The last row (column) has sides of its own at v = 1 (u = 1) unless the grid closes there.
    bool own_top(int j) const { return j == nv - 1 && variant != SHEET_V_CLOSED; }
    bool own_right(int i) const { return i == nu - 1 && variant != SHEET_U_CLOSED; }
};
