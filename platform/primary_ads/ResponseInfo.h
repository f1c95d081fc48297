#pragma once
#include <string>

namespace primary_ads {

// Which request and which mediation adapter produced an ad (or a load error).
class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adapterClassName, std::string adUnitId)
        : responseId_(std::move(responseId)),
          adapterClassName_(std::move(adapterClassName)),
          adUnitId_(std::move(adUnitId)) {}

    const std::string& GetResponseId() const { return responseId_; }
    const std::string& GetMediationAdapterClassName() const { return adapterClassName_; }
    std::string ToString() const;

private:
    std::string responseId_;
    std::string adapterClassName_;
    std::string adUnitId_;
};

}  // namespace primary_ads
