#pragma once
#include <string>

namespace primary_ads {

// An error of the SDK: a numeric code, a message and the domain that defines the code.
class AdError {
public:
    AdError() = default;
    AdError(int code, std::string message, std::string domain)
        : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}

    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    const std::string& GetDomain() const { return domain_; }
    std::string ToString() const;

private:
    int code_ = 0;
    std::string message_;
    std::string domain_;
};

}  // namespace primary_ads
