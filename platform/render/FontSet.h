#pragma once
#include <array>
#include <memory>

namespace render {

class Font;

// DejaVu Sans in its four styles, loaded on first use; a style whose file is missing falls
// back to the regular face.
class FontSet {
public:
    FontSet();  // loads the regular face; throws when it is missing
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    Font& regular() { return *fonts_[0]; }
    Font& Get(bool bold, bool italic);

private:
    std::array<std::unique_ptr<Font>, 4> fonts_;
    std::array<bool, 4> tried_{};
};

}  // namespace render
