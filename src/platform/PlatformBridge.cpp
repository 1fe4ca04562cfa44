#include "platform/PlatformBridge.h"

// No channel bridge is built yet, so there are no flags to poll on any platform.
void updatePlatform() {}
