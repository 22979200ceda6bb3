// Moving an annotation from the realm of its view into the DRAW realm of the
// drawing that owns the view: its 2D geometry is carried from view to sheet
// coordinates, p' = R(A) (S p) + T, with the view's scale S, angle A and
// translation T.
#pragma once

struct GCO_Data;

// The dimension2 in slot `slot` on plane bpln. 0 when moved, or left alone
// because a drawing before it carries the plane; -1 (nothing changed) when
// its view or the view's data cannot be found.
int move_dim_to_draw(int model, GCO_Data* slots, int slot, int bpln);

// The view's placement on the sheet.
struct View_To_Draw {
    double scale = 1.0;
    double angle = 0.0; // degrees
    double tr[2] = {0.0, 0.0};
};
// A 2D point in place.
void view_point_to_draw(const View_To_Draw& v, double p[2]);
// An angle in degrees, brought into [0, 179].
double view_angle_deg_to_draw(const View_To_Draw& v, double a);
// A text origin and base angle (radians).
void view_text_to_draw(const View_To_Draw& v, const char* label, int index, double origin[2],
                       double* angle);
// A point, and the view angle added to two angles in radians.
void view_point_angles_to_draw(const View_To_Draw& v, double p[2], double* a1, double* a2);
// Two points.
void view_two_points_to_draw(const View_To_Draw& v, double p[2], double q[2]);
