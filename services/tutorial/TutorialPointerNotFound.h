#pragma once
#include <stdexcept>

#include "services/tutorial/TutorialPointerType.h"

namespace Tarnwick::Tutorial {

// Raised to the caller of TutorialView::Open (and GetPointerByType) when the overlay has no
// pointer record of the asked type: a content fault that the caller should see.
class TutorialPointerNotFound : public std::runtime_error {
public:
    explicit TutorialPointerNotFound(TutorialPointerType type)
        : std::runtime_error("Not found tutorial pointer for type '" + ToString(type) + "'."), type_(type) {}

    TutorialPointerType type() const { return type_; }

private:
    TutorialPointerType type_;
};

}  // namespace Tarnwick::Tutorial
