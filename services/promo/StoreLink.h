#pragma once
#include <string>
#include <string_view>

namespace Tarnwick::Promo {

// The store link of a promoted app: the store's app page address (a build setting ending in
// "id="), then the app's "Id", then its "utm" suffix, with no separator added. Id and suffix come
// from a downloaded descriptor, so neither may change what kind of link it is:
// - the id is one query value: everything but letters, digits and - . _ ~ is percent-encoded, so
//   an "&", "#" or blank in it can add no parameter, fragment or second argument;
// - the suffix keeps the separators a campaign suffix is made of (& = + / ? : @) and valid %XX
//   escapes, and percent-encodes everything else (blanks, controls, quotes, #, shell
//   metacharacters, non-ASCII bytes).
class StoreLink {
public:
    static std::string Build(std::string_view appDetailsAddress, std::string_view id, std::string_view utm);
    static std::string EncodeQueryValue(std::string_view text);
    static std::string EncodeQuerySuffix(std::string_view text);
};

}  // namespace Tarnwick::Promo
