/*
 * Checks how a store link is joined from a page address, an app id and a tracking suffix: the id
 * must stay one query value, while the suffix may keep its separators. One loop runs the whole
 * table and also requires each link to pass the engine's own URL check.
 */
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "services/promo/StoreLink.h"

using Tarnwick::Promo::StoreLink;

namespace {

constexpr const char* kPage = "https://play.google.com/store/apps/details?id=";

TEST(StoreLinkTest, IdIsOneQueryValueAndTheSuffixKeepsOnlyItsSeparators) {
    struct Case {
        const char* id;
        const char* utm;
        const char* link;  // after the page address
    } cases[] = {
        {"com.tarnwick.rally", "&referrer=utm_source=rickshaw&utm_medium=tile&utm_campaign=cp",
         "com.tarnwick.rally&referrer=utm_source=rickshaw&utm_medium=tile&utm_campaign=cp"},
        {"", "", ""},
        // An id cannot add parameters, a fragment, blanks or a second argument.
        {"com.a&id=com.b", "", "com.a%26id%3Dcom.b"},
        {"com.a#frag", "", "com.a%23frag"},
        {"com.a b", "", "com.a%20b"},
        {"com.a%26", "", "com.a%2526"},
        {"com.a\n--flag", "", "com.a%0A--flag"},
        {"com.\xc3\xa4pp", "", "com.%C3%A4pp"},
        // The suffix keeps & = + / ? : @ and escapes that are already there.
        {"x", "&referrer=utm_source%3Dfb%26utm_medium%3Dad", "x&referrer=utm_source%3Dfb%26utm_medium%3Dad"},
        {"x", "&r=a+b:c@d/e?f", "x&r=a+b:c@d/e?f"},
        {"x", "&r=50%", "x&r=50%25"},
        {"x", "&r=a b#top", "x&r=a%20b%23top"},
        {"x", "&r=\"'`$(id);|<>{}\\^", "x&r=%22%27%60%24%28id%29%3B%7C%3C%3E%7B%7D%5C%5E"},
        {"x", "&r=\x01\x7f", "x&r=%01%7F"},
    };
    // Percent signs show the difference: "%26" in an id becomes "%2526", but "%3D" in a suffix
    // stays, being an escape already. The lone "%" of "50%" has no hex digits after it and becomes
    // "%25".
    for (const Case& c : cases) {
        const std::string link = StoreLink::Build(kPage, c.id, c.utm);
        EXPECT_EQ(link, std::string(kPage) + c.link) << c.id << " | " << c.utm;
        EXPECT_TRUE(engine::Application::IsOpenableUrl(link)) << link;
    }
}

}  // namespace
