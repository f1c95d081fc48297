#pragma once
#include "platform/engine/Behaviour.h"

// Marks the point inside the player's vehicle that a boarding passenger walks to and faces.
class MovePosition : public engine::Behaviour {};
