#pragma once
#include <string>

namespace primary_ads {

// An error of the consent information update or of a consent / privacy options form.
class FormError {
public:
    FormError() = default;
    FormError(int errorCode, std::string message) : errorCode_(errorCode), message_(std::move(message)) {}

    int ErrorCode() const { return errorCode_; }
    const std::string& Message() const { return message_; }

private:
    int errorCode_ = 0;
    std::string message_;
};

}  // namespace primary_ads
