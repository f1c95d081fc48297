/*
 * Logs an app's title, icon address and id on one line.
 */
#include "services/promo/AppItem.h"

#include "platform/engine/Log.h"

namespace Tarnwick::Promo {

void AppItem::Print() const {
    engine::Log::Info("Title: " + AppTitle + ", icon url: " + IconUrl + ", id: " + Id);
}

}  // namespace Tarnwick::Promo
