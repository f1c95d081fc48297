/*
 * Keeps the parameters in a vector and, for each name, their position in an array, so a lookup
 * needs no search.
 */
#include "services/remote/RemoteConfigParameterMap.h"

namespace Tarnwick::RemoteData {

int RemoteConfigParameterMap::Slot(RemoteConfigParameterName name) {
    int v = static_cast<int>(name);
    return v >= 0 && v < kRemoteConfigParameterNameCount ? v : -1;
}

bool RemoteConfigParameterMap::Add(RemoteConfigParameter parameter) {
    int slot = Slot(parameter.ParameterName);
    // A name out of range or already present is refused before anything changes.
    if (slot < 0 || index_[slot] >= 0) return false;
    index_[slot] = static_cast<int>(parameters_.size());
    parameters_.push_back(std::move(parameter));
    return true;
}

RemoteConfigParameter* RemoteConfigParameterMap::Find(RemoteConfigParameterName name) {
    int slot = Slot(name);
    // Points into the vector, so a later Add or Clear can invalidate it.
    return slot < 0 || index_[slot] < 0 ? nullptr : &parameters_[index_[slot]];
}

const RemoteConfigParameter* RemoteConfigParameterMap::Find(RemoteConfigParameterName name) const {
    return const_cast<RemoteConfigParameterMap*>(this)->Find(name);
}

void RemoteConfigParameterMap::Clear() {
    parameters_.clear();
    index_ = MakeEmptyIndex();
}

}  // namespace Tarnwick::RemoteData
