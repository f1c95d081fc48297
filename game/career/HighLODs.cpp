#include "game/career/HighLODs.h"
