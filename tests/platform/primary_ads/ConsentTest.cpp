/*
 * Follows the consent flow against the sandbox: an update fetches the requirement, a form may then
 * be shown, and the resulting status decides whether ads may be requested. JSON configs choose the
 * requirement, the outcomes and the delays, and the harness moves time past them. An Answer object
 * records what each callback heard. The order matters: the status is unknown until an update
 * succeeds, and the forms act on what that update reported. Obtained consent also has to survive a
 * restart until it is reset.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/platform/primary_ads/SandboxFixture.h"

namespace primary_ads::test {
namespace {

// Remembers whether a form or update callback ran and what it heard.
struct Answer {
    // Kept apart from the error, because a successful callback passes no error and would otherwise
    // look like one that never ran.
    bool called = false;
    std::optional<FormError> error;
    // The returned function holds a pointer to this object, so the Answer must stay in place and
    // outlive the pending request.
    std::function<void(std::optional<FormError>)> Callback() {
        return [this](std::optional<FormError> e) {
            called = true;
            error = e;
        };
    }
};

// Shared config: the update takes 0.5 s, and the form stays open for 1 s before it yields consent.
const char* kRequired = R"({"consent": {"required": true, "privacyOptionsRequired": true,
                                         "formOutcome": "obtained", "updateLatency": 0.5},
                            "viewer": {"formSeconds": 1}})";

TEST_F(SandboxTest, RequiredConsentIsObtainedThroughTheFormAndRemembered) {
    Configure(kRequired);
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);
    // Nothing is known before the first update, and unknown counts as no permission.
    EXPECT_FALSE(ConsentInformation::CanRequestAds());

    Answer update;
    ConsentInformation::Update(ConsentRequestParameters{false}, update.Callback());
    // 0.45 s is short of the 0.5 s latency; the next step goes past it.
    h.Advance(0.45);
    EXPECT_FALSE(update.called);
    h.Advance(0.1);
    ASSERT_TRUE(update.called);
    EXPECT_FALSE(update.error.has_value());
    // A successful update only reports that consent is needed. It does not grant it, so requests
    // stay blocked until the form is done.
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Required);
    EXPECT_EQ(ConsentInformation::PrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Required);
    EXPECT_FALSE(ConsentInformation::CanRequestAds());

    Answer form;
    ConsentForm::LoadAndShowConsentFormIfRequired(form.Callback());
    // The form opens at once, but its callback waits until the viewer closes it after 1 s.
    auto overlay = Sandbox::Get().FullScreenOverlay();
    ASSERT_TRUE(overlay.has_value());
    EXPECT_EQ(overlay->kind, AdOverlay::Kind::ConsentForm);
    h.Advance(0.9);
    EXPECT_FALSE(form.called);
    h.Advance(0.2);
    ASSERT_TRUE(form.called);
    EXPECT_FALSE(form.error.has_value());
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    EXPECT_FALSE(Sandbox::Get().FullScreenOverlay().has_value());

    // The next start of the game (same data folder) may request ads before any update.
    h.Restart();
    // The config is given again after the restart; the consent itself must come from stored data.
    Configure(kRequired);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    Answer again;
    ConsentInformation::Update(ConsentRequestParameters{}, again.Callback());
    h.Advance(0.6);
    // The new update still says consent is required, yet it must not turn the earlier answer back
    // into Required.
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);

    ConsentInformation::Reset();
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);
    // A second restart shows that the reset also cleared the stored answer and not just the value
    // in memory.
    h.Restart();
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
}

struct FormCase {
    // Becomes the test's name suffix, which googletest limits to letters, digits and underscores.
    const char* name;
    const char* outcome;
    // Whether a form appears on screen at all; the error outcome fails before showing one.
    bool overlay;
    // Empty when the callback must come without an error.
    std::optional<int> errorCode;
    ConsentStatus after;
};

class ConsentFormOutcomeTest : public SandboxTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ConsentFormOutcomeTest, FormOutcomeFollowsTheConfig) {
    // The outcome is spliced between two raw strings as a JSON string value, so it must not
    // contain quotes. The form error is always configured but may only surface for the "error"
    // outcome.
    Configure(std::string(R"({"consent": {"required": true, "updateLatency": 0, "formOutcome": ")") +
              GetParam().outcome + R"(", "formError": {"code": 7, "message": "form broke"}},
                  "viewer": {"formSeconds": 1}})");
    // No one listens to this update; the frame after it lets the zero-latency answer arrive before
    // the form is requested.
    ConsentInformation::Update({}, {});
    h.Frame();
    Answer form;
    ConsentForm::LoadAndShowConsentFormIfRequired(form.Callback());
    EXPECT_EQ(Sandbox::Get().FullScreenOverlay().has_value(), GetParam().overlay);
    h.Advance(1.1);
    ASSERT_TRUE(form.called);
    EXPECT_EQ(form.error.has_value(), GetParam().errorCode.has_value());
    // Guards the dereference in the cases without an error; the line above has already checked
    // which kind this is.
    if (form.error) {
        EXPECT_EQ(form.error->ErrorCode(), *GetParam().errorCode);
        EXPECT_EQ(form.error->Message(), "form broke");
    }
    // Dismissing the form is not an error, but it leaves consent outstanding: the status stays
    // Required.
    EXPECT_EQ(ConsentInformation::ConsentStatus(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConsentFormOutcomeTest,
    ::testing::Values(FormCase{"obtained", "obtained", true, std::nullopt, ConsentStatus::Obtained},
                      FormCase{"dismissed", "dismissed", true, std::nullopt, ConsentStatus::Required},
                      FormCase{"error", "error", false, 7, ConsentStatus::Required}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SandboxTest, ConsentNotRequiredLetsAdsBeRequestedWithoutAForm) {
    Configure(R"({"consent": {"required": false, "updateLatency": 0}})");
    ConsentInformation::Update({}, {});
    h.Frame();
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    Answer form;
    ConsentForm::LoadAndShowConsentFormIfRequired(form.Callback());
    EXPECT_FALSE(Sandbox::Get().FullScreenOverlay().has_value());
    // With nothing to show, the callback still comes, without an error, so a caller waiting on it
    // can go on.
    h.Frame();
    EXPECT_TRUE(form.called);
    EXPECT_FALSE(form.error.has_value());
}

TEST_F(SandboxTest, FailedUpdateReportsItsErrorAndChangesNothing) {
    Configure(R"({"consent": {"required": true, "updateLatency": 0,
                               "updateError": {"code": 2, "message": "No internet."}}})");
    Answer update;
    ConsentInformation::Update({}, update.Callback());
    h.Frame();
    // An error can only be present if the callback ran, so no separate check of that is needed.
    ASSERT_TRUE(update.error.has_value());
    EXPECT_EQ(update.error->ErrorCode(), 2);
    EXPECT_EQ(update.error->Message(), "No internet.");
    // The config says consent is required, but a failed update must not let any of that through.
    EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Unknown);
    EXPECT_EQ(ConsentInformation::PrivacyOptionsRequirementStatus(),
              PrivacyOptionsRequirementStatus::Unknown);
}

TEST_F(SandboxTest, PrivacyOptionsFormOnlyWhenRequired) {
    Configure(R"({"consent": {"required": true, "privacyOptionsRequired": false, "updateLatency": 0}})");
    ConsentInformation::Update({}, {});
    h.Frame();
    Answer refused;
    ConsentForm::ShowPrivacyOptionsForm(refused.Callback());
    h.Frame();
    ASSERT_TRUE(refused.error.has_value());
    // Refusal arrives through the callback as an error, not as silence.
    EXPECT_EQ(refused.error->Message(), "Privacy options form is not required.");

    Configure(R"({"consent": {"required": true, "privacyOptionsRequired": true, "updateLatency": 0},
                  "viewer": {"formSeconds": 0.5}})");
    // The changed requirement is fetched by a new update before the form is asked for again.
    ConsentInformation::Update({}, {});
    h.Frame();
    Answer shown;
    ConsentForm::ShowPrivacyOptionsForm(shown.Callback());
    ASSERT_TRUE(Sandbox::Get().FullScreenOverlay().has_value());
    EXPECT_EQ(Sandbox::Get().FullScreenOverlay()->kind, AdOverlay::Kind::PrivacyOptionsForm);
    // Passes the 0.5 s the viewer keeps this form open.
    h.Advance(0.6);
    EXPECT_TRUE(shown.called);
    EXPECT_FALSE(shown.error.has_value());
}

}  // namespace
}  // namespace primary_ads::test
