/*
 * Turns a pointer type into text, as used in the message of `TutorialPointerNotFound`.
 */
#include "services/tutorial/TutorialPointerType.h"

namespace Tarnwick::Tutorial {

std::string ToString(TutorialPointerType type) {
    switch (type) {
        case TutorialPointerType::Default:
            return "Default";
        case TutorialPointerType::ShopBuy:
            return "ShopBuy";
        case TutorialPointerType::ShopExit:
            return "ShopExit";
    }
    // A value such as 7 matches no case and returns "7".
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Tarnwick::Tutorial
