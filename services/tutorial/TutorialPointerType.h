#pragma once
#include <cstdint>
#include <string>

namespace Tarnwick::Tutorial {

// Which pointer style the overlay uses for a target.
enum class TutorialPointerType : int32_t {
    Default = 0,
    ShopBuy = 1,
    ShopExit = 2,
};

// The member's name ("ShopExit"); a value outside the enumeration reads as its number.
std::string ToString(TutorialPointerType type);

}  // namespace Tarnwick::Tutorial
