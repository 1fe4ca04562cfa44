/*
 * Holds the program's single set of pop-up slots, empty at first.
 */
#include "util/PopupHooks.h"

PopupHooks& popupHooks() {
    static PopupHooks hooks;
    return hooks;
}
