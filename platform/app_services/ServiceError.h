#pragma once
#include <stdexcept>
#include <string>

namespace app_services {

// Failures the hosted services raise to their caller (value readings, faulted tasks).
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A remote-config value read as a type its text does not have.
class FormatError : public ServiceError {
public:
    using ServiceError::ServiceError;
};

// The reason a faulted fetch task carries; the same reason is in the fetch information.
class FetchError : public ServiceError {
public:
    using ServiceError::ServiceError;
};

}  // namespace app_services
