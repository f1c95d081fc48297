#pragma once
#include "platform/engine/Behaviour.h"

// A scene marker of the social-network analytics; it has no behaviour.
class FbInisializer : public engine::Behaviour {};
