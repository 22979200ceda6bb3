// The ZID entity type each NX object type is read into: shared by the entity count and the
// readers that find an object's slot again by its type (groups, feature sets).
#pragma once

// The ZID entity type an NX object type becomes, or -1.
int gco_type_of_ug_type(int nx_type);
