/*
 * Serves input from a queue that each poll empties by swapping, and refuses screenshots with an
 * error text.
 */
#include "engine/Backend.h"

namespace engine {

std::vector<InputEvent> HeadlessBackend::pollEvents() {
    std::vector<InputEvent> out;
    out.swap(queue_);
    return out;
}

bool HeadlessBackend::screenshot(const std::string&, std::string* error) {
    if (error) *error = "screenshot needs the window back end; this run is headless";
    return false;
}

} // namespace engine
