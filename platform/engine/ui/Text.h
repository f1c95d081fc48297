#pragma once
// TEMPORARY stand-in until the ui branch is merged.
#include <string>
#include "platform/engine/Behaviour.h"
namespace engine {
class Text : public Behaviour { public: std::string text; };
}
