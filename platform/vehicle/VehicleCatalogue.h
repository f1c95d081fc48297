#pragma once
#include <vector>

#include "platform/vehicle/VehicleSpec.h"

namespace vehicle {

// The six vehicles on offer: index 0 is free, 1 to 5 are for sale, in showroom order.
const std::vector<VehicleSpec>& Catalogue();

}  // namespace vehicle
