/*
 * Asks for the consent state again at every enable, so the button follows changes made between
 * openings.
 */
#include "game/shell/PrivacyOptionsEntry.h"

#include "game/shell/ShellAds.h"

void PrivacyOptionsEntry::Start() {
    Required(button, "button");
}

void PrivacyOptionsEntry::OnEnable() {
    if (button) button->SetActive(ShellAds::PrivacyOptionsRequired());
}

void PrivacyOptionsEntry::Open() {
    ShellAds::ShowPrivacyOptions();
}
