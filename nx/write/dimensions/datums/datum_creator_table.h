// The creators the driver on created datums calls by datum type, through one table so that each
// of its roads can be tried with creators of a test's own. The process's own are those of
// created_datums.h.
#pragma once

#include "nx/write/dimensions/datums/created_datums.h"

struct Datum_Creator_Table {
    int (*points)(Created_Datums& c);               // create_datum_points
    int (*lines)(Created_Datums& c, int extension); // create_datum_lines
    int (*perpendicular)(Created_Datums& c);        // create_datums_for_perp_dim
    int (*parameters)(Created_Datums& c);           // create_datum_param_points
    int (*ordinate)(Created_Datums& c);             // create_datums_for_ordinate_dim
};

// The creators create_dimension2_with_created_datums_ug calls; the process's own unless a test
// put others in.
extern Datum_Creator_Table datum_creator_table;
Datum_Creator_Table default_datum_creator_table();
