// The checks of a B-rep solid read from a CATIA V4 volume: its shells
// against the volume's raw data, and the orientation of its first shell by
// the extreme-vertex test.
#pragma once

struct GCO_Block;

// The raw volume data (bytes of big-endian 16-bit words): word 0 the shell
// count, then the faces per shell, then from word (n div 4) x 4 + 4 the face
// orientations, two per word. 0 (a shell whose faces all disagree is turned
// over); -1 the shell count differs or the words lie past the data; -2 a
// shell's face count differs; a face's gco id when a shell's orientations
// are mixed.
int check_volume_shell_data(GCO_Block* block, int brep, const unsigned char* data, long long bytes);

// The first shell turned over when its normal at the vertex of largest x
// points inwards. 0; -1 when an edge curve or a face normal cannot be
// evaluated.
int check_volume_orientation(GCO_Block* block, int brep);
