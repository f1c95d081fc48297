#pragma once
// The vocabulary the ads layer and its callers share: the result model, the adapter interface
// and the controller's public operations.
#include "services/ads/AdsController.h"
#include "services/ads/AdsResult.h"
#include "services/ads/networks/IAdsNetwork.h"
