/*
 * Privacy options states; ConsentStore saves their numbers, so keep them stable.
 */
#pragma once

namespace primary_ads {

enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

}  // namespace primary_ads
