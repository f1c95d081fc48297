/*
 * Passes the world's render step on to the attached renderer, if any.
 */
#include "platform/render/RenderHook.h"

#include "platform/render/Renderer.h"

namespace render {

void RenderHook::Render() {
    if (renderer_) renderer_->DrawFrame();
}

}  // namespace render
