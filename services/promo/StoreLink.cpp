/*
 * Joins a store link from three pieces, with a strict encoder for the id and a more lenient one
 * for the suffix; the address is copied unchanged.
 */
#include "services/promo/StoreLink.h"

#include <cctype>

namespace Tarnwick::Promo {

namespace {

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsSuffixSeparator(unsigned char c) {
    return c == '&' || c == '=' || c == '+' || c == '/' || c == '?' || c == ':' || c == '@';
}

// High four bits first: a blank, 0x20, becomes "%20".
void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

}  // namespace

// A "%" is escaped too, so an id that already holds "%20" comes out as "%2520".
std::string StoreLink::EncodeQueryValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (IsUnreserved(c))
            out += static_cast<char>(c);
        else
            AppendEscaped(out, c);
    }
    return out;
}

std::string StoreLink::EncodeQuerySuffix(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Needs two hex digits after the "%": "%20" passes unchanged, while "100%" becomes
        // "100%25". The digits themselves pass as unreserved characters in the next rounds.
        const bool escape = c == '%' && i + 2 < text.size() &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 2]));
        if (IsUnreserved(c) || IsSuffixSeparator(c) || escape)
            out += static_cast<char>(c);
        else
            AppendEscaped(out, c);
    }
    return out;
}

std::string StoreLink::Build(std::string_view appDetailsAddress, std::string_view id, std::string_view utm) {
    return std::string(appDetailsAddress) + EncodeQueryValue(id) + EncodeQuerySuffix(utm);
}

}  // namespace Tarnwick::Promo
