/*
 * Extends AdError with the response details of the failed request, so a load callback gets both in
 * one value. A default-constructed error has an empty response.
 */
#pragma once
#include "platform/primary_ads/AdError.h"
#include "platform/primary_ads/ResponseInfo.h"

namespace primary_ads {

// Why an ad request produced no ad.
class LoadAdError : public AdError {
public:
    LoadAdError() = default;
    LoadAdError(AdError error, ResponseInfo response)
        : AdError(std::move(error)), response_(std::move(response)) {}

    const ResponseInfo& GetResponseInfo() const { return response_; }
    std::string ToString() const;

private:
    ResponseInfo response_;
};

}  // namespace primary_ads
