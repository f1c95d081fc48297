#pragma once
#include <string>
#include <vector>

namespace content::endless {

// Registers the traffic car templates of the endless road (once per world) and returns
// their names in model order.
std::vector<std::string> RegisterTrafficCars();

}  // namespace content::endless
