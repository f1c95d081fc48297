#include "game/career/FindBody.h"
