/*
 * Keeps the second drop index as an object of its own, made on first use and dropped by clear.
 */
#include "manager/ManagerDropDuplicate.h"

std::unique_ptr<ManagerDropDuplicate> g_managerdropduplicate;

ManagerDropDuplicate& ManagerDropDuplicate::getInstance() {
    if (!g_managerdropduplicate) g_managerdropduplicate = std::make_unique<ManagerDropDuplicate>();
    return *g_managerdropduplicate;
}

void ManagerDropDuplicate::clear() {
    g_managerdropduplicate.reset();
}
