#include "ui/TopInfo.h"

// No screen carries the top bar yet.
void flushTopInfo() {}
