#pragma once
#include "platform/engine/Behaviour.h"

// Marks the high-detail parts of a model for the scene's own use; no behaviour.
class HighLODs : public engine::Behaviour {};
