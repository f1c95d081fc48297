#pragma once
#include "platform/engine/Behaviour.h"

// Marks a vehicle's body object for the scene's own lookups; no behaviour.
class FindBody : public engine::Behaviour {};
