#include "engine/CredentialStore.h"

#include "engine/Log.h"

#include <cstdlib>
#include <libsecret/secret.h>

namespace engine {

CredentialStore::~CredentialStore() = default;

namespace {

std::unique_ptr<CredentialStore>& installedStore() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}

} // namespace

CredentialStore& credentialStore() {
    auto& store = installedStore();
    if (!store) store = makeDefaultCredentialStore();
    return *store;
}

void installCredentialStore(std::unique_ptr<CredentialStore> store) {
    installedStore() = std::move(store);
}

std::unique_ptr<CredentialStore> makeDefaultCredentialStore() {
    auto secretService = std::make_unique<SecretServiceCredentialStore>();
    if (secretService->available()) return secretService;
    debugLog("credentials: no Secret Service; the password will not be remembered");
    return std::make_unique<NullCredentialStore>();
}

bool MemoryCredentialStore::store(const std::string& account, const std::string& secret) {
    secrets_[account] = secret;
    return true;
}

std::optional<std::string> MemoryCredentialStore::lookup(const std::string& account) {
    auto it = secrets_.find(account);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::erase(const std::string& account) {
    secrets_.erase(account);
    return true;
}

// --- Secret Service ---------------------------------------------------------------------------------------

namespace {

const SecretSchema* loginSchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = SecretServiceCredentialStore::kSchemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = SecretServiceCredentialStore::kAccountAttribute;
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// The one context our D-Bus work runs in. It lives as long as the process: libsecret keeps its service proxy
// bound to the context it was made in.
GMainContext* dbusContext() {
    static GMainContext* context = g_main_context_new();
    return context;
}

struct PendingCall {
    bool done = false;
    bool abandoned = false;
    GAsyncResult* result = nullptr;
};

void onCallReady(GObject*, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<PendingCall*>(data);
    if (call->abandoned) {
        delete call;
        return;
    }
    call->result = G_ASYNC_RESULT(g_object_ref(result));
    call->done = true;
}

gboolean onTimeout(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// Starts an asynchronous GIO call in our context and waits for it, but no longer than `timeout`: then the call
// is cancelled and given a moment to wind down. Returns the result to finish (the caller unrefs it), or nullptr
// when the call never came back; its late completion is then swallowed.
template <class Start> GAsyncResult* callWithTimeout(std::chrono::milliseconds timeout, Start start) {
    GMainContext* context = dbusContext();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto* call = new PendingCall;
    start(cancellable, &onCallReady, call);

    auto waitFor = [&](std::chrono::milliseconds limit) {
        bool expired = false;
        GSource* timer = g_timeout_source_new(static_cast<guint>(limit.count()));
        g_source_set_callback(timer, &onTimeout, &expired, nullptr);
        g_source_attach(timer, context);
        while (!call->done && !expired)
            g_main_context_iteration(context, TRUE);
        g_source_destroy(timer);
        g_source_unref(timer);
    };
    waitFor(timeout);
    if (!call->done) {
        g_cancellable_cancel(cancellable);
        waitFor(std::chrono::milliseconds(500));
    }

    GAsyncResult* result = nullptr;
    if (call->done) {
        result = call->result;
        delete call;
    } else {
        call->abandoned = true;
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    return result;
}

std::string takeError(GError*& error, const char* fallback) {
    // Our timeout cancels the call; say so rather than "Operation was cancelled".
    std::string message = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? "no answer in time"
                          : error && error->message                                ? error->message
                                                                                   : fallback;
    g_clear_error(&error);
    return message;
}

GHashTable* accountAttributes(const std::string& account) {
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>(SecretServiceCredentialStore::kAccountAttribute),
                        const_cast<char*>(account.c_str()));
    return attributes;
}

} // namespace

struct SecretServiceCredentialStore::State {
    std::chrono::milliseconds timeout;
    bool probed = false;
    GDBusConnection* bus = nullptr;
    SecretService* service = nullptr;

    int timeoutMs() const { return static_cast<int>(timeout.count()); }

    ~State() { release(); }

    void release() {
        if (service) g_object_unref(service);
        if (bus) g_object_unref(bus); // shared: dropped, not closed
        service = nullptr;
        bus = nullptr;
    }

    // A session bus that answers, with the Secret Service on it (or startable by it).
    bool probe() {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // Without an address GIO would try to autolaunch a bus, which can block; no bus means no service.
        if (!address || !*address) return false;

        // libsecret works on GIO's shared session connection. Make it here first, under our timeout, and keep it
        // from ending the process with SIGTERM when the bus goes away (its default for a shared connection).
        GError* error = nullptr;
        GAsyncResult* result = callWithTimeout(timeout, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            g_bus_get(G_BUS_TYPE_SESSION, c, cb, data);
        });
        if (!result) {
            logInfo("credentials: no answer in time from the session bus");
            return false;
        }
        bus = g_bus_get_finish(result, &error);
        g_object_unref(result);
        if (!bus) {
            debugLog("credentials: no session bus (%s)", takeError(error, "unknown error").c_str());
            return false;
        }
        g_dbus_connection_set_exit_on_close(bus, FALSE);

        // Any Secret Service implementation answers this; asking also starts one that is installed but idle.
        result = callWithTimeout(timeout, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            g_dbus_connection_call(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
                                   "org.freedesktop.DBus.Properties", "Get",
                                   g_variant_new("(ss)", "org.freedesktop.Secret.Service", "Collections"), nullptr,
                                   G_DBUS_CALL_FLAGS_NONE, timeoutMs(), c, cb, data);
        });
        GVariant* reply = nullptr;
        if (result) {
            reply = g_dbus_connection_call_finish(bus, result, &error);
            g_object_unref(result);
        }
        if (!reply) {
            debugLog("credentials: no Secret Service on the session bus (%s)", takeError(error, "no answer").c_str());
            return false;
        }
        g_variant_unref(reply);

        // A service object of our own: libsecret's cached default one would outlive a change of bus.
        result = callWithTimeout(timeout, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer data) {
            secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_NONE, c, cb, data);
        });
        if (!result) {
            logInfo("credentials: no answer in time from the Secret Service");
            return false;
        }
        SecretService* made = secret_service_open_finish(result, &error);
        g_object_unref(result);
        if (!made) {
            logInfo("credentials: cannot reach the Secret Service (%s)", takeError(error, "unknown error").c_str());
            return false;
        }
        service = made;
        return true;
    }

    bool ensure() {
        if (!probed) {
            probed = true;
            if (!probe()) release();
        }
        return service != nullptr;
    }
};

SecretServiceCredentialStore::SecretServiceCredentialStore(std::chrono::milliseconds timeout)
    : state_(std::make_unique<State>()) {
    state_->timeout = timeout;
}

SecretServiceCredentialStore::~SecretServiceCredentialStore() = default;

bool SecretServiceCredentialStore::available() const {
    return state_->ensure();
}

bool SecretServiceCredentialStore::store(const std::string& account, const std::string& secret) {
    if (!state_->ensure()) return false;
    SecretService* service = state_->service;
    GHashTable* attributes = accountAttributes(account);
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    const std::string label = "Velmora login (" + account + ")";
    GAsyncResult* result = callWithTimeout(state_->timeout, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
        secret_service_store(service, loginSchema(), attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), value, c, cb,
                             d);
    });
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    if (!result) {
        logInfo("credentials: cannot remember the password (no answer in time)");
        return false;
    }
    GError* error = nullptr;
    bool ok = secret_service_store_finish(service, result, &error);
    g_object_unref(result);
    if (!ok) logInfo("credentials: cannot remember the password (%s)", takeError(error, "unknown error").c_str());
    return ok;
}

std::optional<std::string> SecretServiceCredentialStore::lookup(const std::string& account) {
    if (!state_->ensure()) return std::nullopt;
    SecretService* service = state_->service;
    GHashTable* attributes = accountAttributes(account);
    GAsyncResult* result = callWithTimeout(state_->timeout, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
        secret_service_lookup(service, loginSchema(), attributes, c, cb, d);
    });
    g_hash_table_unref(attributes);
    if (!result) {
        logInfo("credentials: cannot read the password (no answer in time)");
        return std::nullopt;
    }
    GError* error = nullptr;
    SecretValue* value = secret_service_lookup_finish(service, result, &error);
    g_object_unref(result);
    if (!value) {
        if (error) logInfo("credentials: cannot read the password (%s)", takeError(error, "unknown error").c_str());
        return std::nullopt;
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::optional<std::string> secret;
    if (bytes) secret.emplace(bytes, length);
    secret_value_unref(value);
    return secret;
}

bool SecretServiceCredentialStore::erase(const std::string& account) {
    if (!state_->ensure()) return false;
    SecretService* service = state_->service;
    GHashTable* attributes = accountAttributes(account);
    GAsyncResult* result = callWithTimeout(state_->timeout, [&](GCancellable* c, GAsyncReadyCallback cb, gpointer d) {
        secret_service_clear(service, loginSchema(), attributes, c, cb, d);
    });
    g_hash_table_unref(attributes);
    if (!result) {
        logInfo("credentials: cannot forget the password (no answer in time)");
        return false;
    }
    GError* error = nullptr;
    // FALSE without an error means there was nothing to remove, which is what the caller wants too.
    secret_service_clear_finish(service, result, &error);
    g_object_unref(result);
    if (error) {
        logInfo("credentials: cannot forget the password (%s)", takeError(error, "unknown error").c_str());
        return false;
    }
    return true;
}

} // namespace engine
