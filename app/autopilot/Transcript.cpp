/*
 * Stamps and flushes each line at once, so a session that dies keeps its account.
 */
#include "app/autopilot/Transcript.h"

#include "platform/engine/Time.h"

namespace app {

void Transcript::Line(const std::string& text) {
    std::fprintf(out_, "[%8.2f s] %s\n", engine::Time::realtimeSinceStartup(), text.c_str());
    std::fflush(out_);
    last_ = text;
}

}  // namespace app
