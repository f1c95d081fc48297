/*
 * Consent states; ConsentStore saves their numbers, so keep them stable.
 */
#pragma once

namespace primary_ads {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

}  // namespace primary_ads
