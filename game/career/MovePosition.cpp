#include "game/career/MovePosition.h"
