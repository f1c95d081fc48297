#pragma once
#include <cstdint>
#include <vector>

#include "services/promo/AppItem.h"

namespace Tarnwick::Promo {

// One parsed promotion descriptor (`CrossPromoController::CrossPromoDescriptor`). `AppsCount`
// counts every entry of "AppsAndroid", also one naming this app itself, which `Items` leaves out;
// image files are numbered by position in `Items`.
class CrossPromoDescriptor {
public:
    int32_t AppsCount = 0;
    int32_t Version = 0;
    std::vector<AppItem> Items;

    void Print() const;
};

}  // namespace Tarnwick::Promo
