/*
 * Holds four font slots indexed by weight and slant, filling the regular one at construction and
 * another when it is first asked for.
 */
#include "platform/render/FontSet.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/render/Font.h"

namespace render {

FontSet::FontSet() {
    fonts_[0] = std::make_unique<Font>(Font::DefaultPath());
    tried_[0] = true;
}

FontSet::~FontSet() = default;

Font& FontSet::Get(bool bold, bool italic) {
    int i = (bold ? 1 : 0) + (italic ? 2 : 0);
    if (!tried_[i]) {
        // Set before the load, so a style that fails is neither retried nor logged again.
        tried_[i] = true;
        try {
            fonts_[i] = std::make_unique<Font>(Font::PathFor(bold, italic));
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Font style unavailable, using the regular face: ") + e.what());
        }
    }
    return fonts_[i] ? *fonts_[i] : *fonts_[0];
}

}  // namespace render
