// The single entry through which a ZID entity becomes an NX object of the work part, built by
// the driver (driver/process_entity.h): declared here so that the writers below the driver that
// write an entity on its behalf (the copies made for views sharing a number, the drawing views)
// reach it without including the driver.
#pragma once

struct GCO_Data;

// The identity of an entity written outside any instance: scale 1, this 4x3 transform.
extern const double NX_IDENTITY_TRANSFORM[12];

// 0, or the creator's non-zero result (a comp_crv: the sum of its members'). count is the number
// of slots of the block that slots belongs to; scale and transform describe the instance being
// written.
int process_entity(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                   const double transform[12]);
