#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "services/remote/RemoteConfigParameter.h"

namespace Tarnwick::RemoteData {

// The parameters by name, iterated in the order they were added (catalogue order). Owns the
// parameter objects, so a value written through `Find` is the value every reader sees.
class RemoteConfigParameterMap {
public:
    // Returns false (and adds nothing) when the name is already present.
    bool Add(RemoteConfigParameter parameter);
    RemoteConfigParameter* Find(RemoteConfigParameterName name);
    const RemoteConfigParameter* Find(RemoteConfigParameterName name) const;
    void Clear();

    size_t size() const { return parameters_.size(); }
    bool empty() const { return parameters_.empty(); }
    auto begin() { return parameters_.begin(); }
    auto end() { return parameters_.end(); }
    auto begin() const { return parameters_.begin(); }
    auto end() const { return parameters_.end(); }

private:
    static int Slot(RemoteConfigParameterName name);
    std::vector<RemoteConfigParameter> parameters_;
    std::array<int, kRemoteConfigParameterNameCount> index_ = MakeEmptyIndex();

    static constexpr std::array<int, kRemoteConfigParameterNameCount> MakeEmptyIndex() {
        std::array<int, kRemoteConfigParameterNameCount> a{};
        for (int& i : a) i = -1;
        return a;
    }
};

}  // namespace Tarnwick::RemoteData
