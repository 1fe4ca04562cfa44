#pragma once
// The logout half of the login data load: drops what the load built, so that
// the next login starts afresh.
void clearLoginData();
