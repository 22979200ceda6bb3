// The steps of the write driver that other parts of the writer supply,
// reached through one table so a test can put its own in their place: the
// B-rep preparation sequence (catia4/write/solids/preparation/brep_preparation.h).
#pragma once

#include "catia4/write/solids/preparation/brep_preparation.h"

struct Catia_Driver_Steps {
    int (*prepare)(GCO_Block* model, int* failures, const Brep_Preparation_Steps& steps);
};
extern Catia_Driver_Steps catia_driver_steps;
void reset_catia_driver_steps();
