#pragma once
#include <string>

namespace Tarnwick::Promo {

// One promoted app of a descriptor's "AppsAndroid" list (`CrossPromoController::AppItem`).
struct AppItem {
    std::string AppTitle;        // "title"
    std::string IconUrl;         // "icon"
    std::string Id;              // "Id": the store id (package name)
    std::string utm;             // "utm": suffix of the store link after the id
    bool useGetPlayImg = false;  // "showPlayImg": the tile shows the store badge

    void Print() const;
};

}  // namespace Tarnwick::Promo
