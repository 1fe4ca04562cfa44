#include "ui/home/HomeHooks.h"

HomeHooks& homeHooks() {
    static HomeHooks hooks;
    return hooks;
}
