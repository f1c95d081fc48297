#pragma once
// TEMPORARY stand-in until the ui branch is merged.
#include <set>
namespace engine {
enum class KeyCode { A, D, Space, LeftArrow, RightArrow };
class Input {
public:
    static bool GetKeyDown(KeyCode k) { return down.count(k) > 0; }
    static inline std::set<KeyCode> down;
};
}
