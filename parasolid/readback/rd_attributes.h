// Attributes of kernel entities read back: the colour of a face, edge or vertex, the translucency
// of a face and the density of a body, from the session's system attribute types.
#pragma once

// The packed 0xRRGGBB colour of the entity's "SDL/TYSA_COLOUR" attribute (each component the
// whole part of 255 times the real), or -1 when there is none. With jt_read_diags on, a colour
// read also reports the entity's moniker and JT integer attributes on the information channel.
int read_ps_face_colour(int entity);
// The face's "SDL/TYSA_TRANSLUCENCY" value, or -1 when there is none.
double read_ps_face_translucency(int face);
// The body's "SDL/TYSA_DENSITY" (kilograms per cubic metre) in model units: divided by
// scale_factor cubed / 2.205 for inch models (units_factor 25.4), else by scale_factor squared.
// 0 with *density set, or -1 when there is none.
int read_ps_body_density(int body, double* density);
