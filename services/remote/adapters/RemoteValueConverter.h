#pragma once
#include "services/remote/RemoteConfigParameter.h"

namespace Tarnwick::RemoteData::Adapters {

// Converts a boxed remote value to a parameter type, as the adapters that keep a parameter's
// own value need it. Throws std::invalid_argument when the value has no reading of that type
// (a text that is no number, a number out of the 64-bit range); callers keep the old value then.
//   String:  texts as they are; integers in decimal; doubles in their shortest round-trip form;
//            bools as "true" / "false".
//   Long:    doubles rounded to the nearest integer (halves to even); bools 1 / 0; texts in the
//            invariant integer syntax.
//   Double:  integers exactly as far as a double holds them; bools 1 / 0; texts in the
//            invariant number syntax, finite values only.
//   Boolean: numbers other than 0 are true; texts "true" / "false" in any letter case,
//            surrounding blanks allowed.
class RemoteValueConverter {
public:
    static RemoteValue Convert(const RemoteValue& value, RemoteConfigParameterType type);
};

}  // namespace Tarnwick::RemoteData::Adapters
