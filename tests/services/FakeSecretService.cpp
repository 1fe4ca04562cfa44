/*
 * Runs a small Secret Service on a D-Bus bus and keeps what clients store in an in-memory list.
 * The constructor starts a thread with its own GLib main context, which connects, exports the
 * objects and claims the bus name. While its loop runs, GDBus hands calls to onMethod on that
 * thread; handle works out the answer at once, and onMethod sends it now or from a timer. A mutex
 * guards the item list, which the test's thread copies through items(). The destructor makes the
 * loop quit and joins the thread, which tears down what it set up.
 */
#include "FakeSecretService.h"

#include <future>
#include <gio/gio.h>

namespace services_test {
namespace {

// GDBus checks incoming calls against this description and refuses unlisted methods or other
// argument types before onMethod sees them. That is why handle can unpack parameters without
// testing their types. A new method needs an entry here as well as a branch in handle.
const char* kIntrospection = R"xml(<node>
 <interface name="org.freedesktop.Secret.Service">
  <method name="OpenSession">
   <arg name="algorithm" type="s" direction="in"/><arg name="input" type="v" direction="in"/>
   <arg name="output" type="v" direction="out"/><arg name="result" type="o" direction="out"/>
  </method>
  <method name="SearchItems">
   <arg name="attributes" type="a{ss}" direction="in"/>
   <arg name="unlocked" type="ao" direction="out"/><arg name="locked" type="ao" direction="out"/>
  </method>
  <method name="GetSecrets">
   <arg name="items" type="ao" direction="in"/><arg name="session" type="o" direction="in"/>
   <arg name="secrets" type="a{o(oayays)}" direction="out"/>
  </method>
  <method name="Unlock">
   <arg name="objects" type="ao" direction="in"/>
   <arg name="unlocked" type="ao" direction="out"/><arg name="prompt" type="o" direction="out"/>
  </method>
  <method name="ReadAlias">
   <arg name="name" type="s" direction="in"/><arg name="collection" type="o" direction="out"/>
  </method>
  <property name="Collections" type="ao" access="read"/>
 </interface>
 <interface name="org.freedesktop.Secret.Collection">
  <method name="CreateItem">
   <arg name="properties" type="a{sv}" direction="in"/><arg name="secret" type="(oayays)" direction="in"/>
   <arg name="replace" type="b" direction="in"/>
   <arg name="item" type="o" direction="out"/><arg name="prompt" type="o" direction="out"/>
  </method>
 </interface>
 <interface name="org.freedesktop.Secret.Item">
  <method name="Delete"><arg name="prompt" type="o" direction="out"/></method>
 </interface>
 <interface name="org.freedesktop.Secret.Session">
  <method name="Close"/>
 </interface>
</node>)xml";

constexpr const char* kServicePath = "/org/freedesktop/secrets";
constexpr const char* kCollectionPath = "/org/freedesktop/secrets/collection/login";
constexpr const char* kAliasPath = "/org/freedesktop/secrets/aliases/default";
constexpr const char* kSessionPath = "/org/freedesktop/secrets/session/s1";

// The &s format borrows strings from dict, so they are copied into the map and the caller may
// release dict afterwards. If a key occurs twice, the later value wins.
std::map<std::string, std::string> readAttributes(GVariant* dict) {
    std::map<std::string, std::string> out;
    GVariantIter iter;
    const gchar* key;
    const gchar* value;
    g_variant_iter_init(&iter, dict);
    while (g_variant_iter_next(&iter, "{&s&s}", &key, &value))
        out[key] = value;
    return out;
}

// The builder gets the full type up front, so an empty list still gives a valid empty array;
// SearchItems relies on that for its locked list. The result is floating, and the value it is put
// into takes it over.
GVariant* pathArray(const std::vector<std::string>& paths) {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("ao"));
    for (const auto& p : paths)
        g_variant_builder_add(&b, "o", p.c_str());
    return g_variant_builder_end(&b);
}

GVariant* bytes(const std::string& s) {
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, s.data(), s.size(), 1);
}

} // namespace

struct FakeSecretService::Impl {
    FakeSecretService* owner = nullptr;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* bus = nullptr;
    GDBusNodeInfo* info = nullptr;
    std::vector<guint> registrations;
    // Kept apart from registrations because Delete has to unregister a single item by its path.
    std::map<std::string, guint> itemRegistrations;
    // Holds one reference per timer, fired ones included. Only onMethod and stop touch it, both on
    // the service thread, so it needs no lock.
    std::vector<GSource*> delayedReplies;
    // Only counts up, so a path is not reused: if i1 is deleted, the next item is still i2.
    int nextItem = 1;

    mutable std::mutex mutex;
    std::vector<Item> items;

    // The change is made first and only the answer is delayed, so the test can already see a
    // stored item while the client is still waiting. If handle sets errorName an error is sent,
    // otherwise reply is.
    static void onMethod(GDBusConnection*, const gchar*, const gchar* path, const gchar* iface, const gchar* method,
                         GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        GVariant* reply = nullptr;
        const gchar* errorName = nullptr;
        self->handle(path, iface, method, params, &reply, &errorName);
        // A reply still waiting when the service stops is dropped with its invocation.
        struct Pending {
            GDBusMethodInvocation* invocation;
            GVariant* reply;
            // Points at a string literal in handle, so it stays valid however long the timer
            // waits.
            const gchar* errorName;
            // Tells drop that the invocation and reply were already handed to GDBus; releasing
            // them again would be one unref too many.
            bool sent = false;
        };
        auto send = [](gpointer p) -> gboolean {
            auto* pending = static_cast<Pending*>(p);
            if (pending->errorName)
                g_dbus_method_invocation_return_dbus_error(pending->invocation, pending->errorName, "not supported");
            else
                g_dbus_method_invocation_return_value(pending->invocation, pending->reply);
            pending->sent = true;
            return G_SOURCE_REMOVE;
        };
        auto drop = [](gpointer p) {
            auto* pending = static_cast<Pending*>(p);
            if (!pending->sent) {
                // The reply is still floating here, so it is sunk first and the unref then frees
                // it.
                if (pending->reply) g_variant_unref(g_variant_ref_sink(pending->reply));
                g_object_unref(pending->invocation);
            }
            delete pending;
        };
        auto* pending = new Pending{invocation, reply, errorName};
        int delay = self->owner->replyDelayMs_;
        if (delay <= 0) {
            send(pending);
            drop(pending);
            return;
        }
        GSource* timer = g_timeout_source_new(static_cast<guint>(delay));
        g_source_set_callback(timer, send, pending, drop);
        // Attached to the service's own context, so send and drop run on the same thread as
        // onMethod.
        g_source_attach(timer, self->context);
        self->delayedReplies.push_back(timer); // keeps our reference until stop()
    }

    static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                                   GError**, gpointer) {
        if (g_strcmp0(name, "Collections") == 0) return pathArray({kCollectionPath});
        return nullptr;
    }

    // Leaves either a floating reply or an error name for onMethod. The lock is held for the whole
    // call, so items() cannot see a half-made change. Only Delete uses path, which names the item
    // there.
    void handle(const std::string& path, const std::string& iface, const std::string& method, GVariant* params,
                GVariant** reply, const gchar** errorName) {
        std::lock_guard lock(mutex);
        if (iface == "org.freedesktop.Secret.Service" && method == "OpenSession") {
            const gchar* algorithm;
            GVariant* input;
            g_variant_get(params, "(&sv)", &algorithm, &input);
            g_variant_unref(input);
            // Plain is the one algorithm accepted, so secrets travel as raw bytes and need no
            // decryption. A client that asks for an encrypted session first learns from this error
            // to try plain.
            if (g_strcmp0(algorithm, "plain") != 0) {
                *errorName = "org.freedesktop.DBus.Error.NotSupported";
                return;
            }
            *reply = g_variant_new("(vo)", g_variant_new_string(""), kSessionPath);
        } else if (iface == "org.freedesktop.Secret.Service" && method == "SearchItems") {
            GVariant* dict = g_variant_get_child_value(params, 0);
            auto wanted = readAttributes(dict);
            g_variant_unref(dict);
            std::vector<std::string> found;
            for (const Item& item : items) {
                // An item matches when it has all the wanted pairs; extra ones do not matter.
                // Wanted {a=1} finds an item with {a=1, b=2}, and an empty map finds all items.
                bool match = true;
                for (const auto& [k, v] : wanted) {
                    auto it = item.attributes.find(k);
                    match = match && it != item.attributes.end() && it->second == v;
                }
                if (match) found.push_back(item.path);
            }
            *reply = g_variant_new("(@ao@ao)", pathArray(found), pathArray({}));
        } else if (iface == "org.freedesktop.Secret.Service" && method == "GetSecrets") {
            GVariant* wanted = g_variant_get_child_value(params, 0);
            GVariantBuilder b;
            g_variant_builder_init(&b, G_VARIANT_TYPE("a{o(oayays)}"));
            GVariantIter iter;
            const gchar* itemPath;
            g_variant_iter_init(&iter, wanted);
            while (g_variant_iter_next(&iter, "&o", &itemPath)) {
                for (const Item& item : items) {
                    if (item.path != itemPath) continue;
                    // The struct holds session, parameters, secret and content type; the
                    // parameters are empty because a plain session has none.
                    g_variant_builder_add(&b, "{o(o@ay@ays)}", itemPath, kSessionPath, bytes(""), bytes(item.secret),
                                          "text/plain");
                }
            }
            g_variant_unref(wanted);
            *reply = g_variant_new("(@a{o(oayays)})", g_variant_builder_end(&b));
        } else if (iface == "org.freedesktop.Secret.Service" && method == "Unlock") {
            // There is no locked state, so the requested paths come back as unlocked, and the
            // prompt path "/" means no prompt is needed.
            GVariant* objects = g_variant_get_child_value(params, 0);
            *reply = g_variant_new("(@ao@o)", objects, g_variant_new_object_path("/"));
        } else if (iface == "org.freedesktop.Secret.Service" && method == "ReadAlias") {
            *reply = g_variant_new("(o)", kCollectionPath);
        } else if (iface == "org.freedesktop.Secret.Collection" && method == "CreateItem") {
            GVariant* props = g_variant_get_child_value(params, 0);
            GVariant* secret = g_variant_get_child_value(params, 1);
            gboolean replace = FALSE;
            g_variant_get_child(params, 2, "b", &replace);
            Item item;
            const gchar* label = nullptr;
            // The label is borrowed from props, so it must be copied before props is released
            // below. If there is none, the pointer stays null.
            g_variant_lookup(props, "org.freedesktop.Secret.Item.Label", "&s", &label);
            item.label = label ? label : "";
            if (GVariant* attrs =
                    g_variant_lookup_value(props, "org.freedesktop.Secret.Item.Attributes", G_VARIANT_TYPE("a{ss}"))) {
                item.attributes = readAttributes(attrs);
                g_variant_unref(attrs);
            }
            GVariant* value = g_variant_get_child_value(secret, 2);
            gsize length = 0;
            // For an empty array the pointer is null and the length 0, hence the fallback to an
            // empty string.
            auto* data = static_cast<const char*>(g_variant_get_fixed_array(value, &length, 1));
            item.secret.assign(data ? data : "", length);
            g_variant_unref(value);
            g_variant_unref(secret);
            g_variant_unref(props);

            // With replace set, an item with exactly equal attributes is overwritten and keeps its
            // path and registration; a subset is not enough, unlike in SearchItems. If several are
            // equal, the last one is taken. Without replace, a second item with the same
            // attributes is added.
            Item* existing = nullptr;
            for (Item& other : items)
                if (replace && other.attributes == item.attributes) existing = &other;
            if (existing) {
                existing->label = item.label;
                existing->secret = item.secret;
                *reply = g_variant_new("(oo)", existing->path.c_str(), "/");
                return;
            }
            item.path = std::string(kCollectionPath) + "/i" + std::to_string(nextItem++);
            // Exported before the reply goes out, so the client can call Delete on the new path as
            // soon as it knows it.
            registerItem(item.path);
            items.push_back(item);
            *reply = g_variant_new("(oo)", item.path.c_str(), "/");
        } else if (iface == "org.freedesktop.Secret.Item" && method == "Delete") {
            std::erase_if(items, [&](const Item& item) { return item.path == path; });
            if (auto it = itemRegistrations.find(path); it != itemRegistrations.end()) {
                g_dbus_connection_unregister_object(bus, it->second);
                itemRegistrations.erase(it);
            }
            *reply = g_variant_new("(o)", "/");
        } else {
            *reply = g_variant_new("()");
        }
    }

    // Without id the registration lasts until stop; registerItem passes one so that the item can
    // be unregistered earlier.
    void registerObject(const char* path, const char* iface, guint* id = nullptr) {
        static const GDBusInterfaceVTable vtable = {&Impl::onMethod, &Impl::onGetProperty, nullptr, {}};
        guint reg = g_dbus_connection_register_object(bus, path, g_dbus_node_info_lookup_interface(info, iface),
                                                      &vtable, this, nullptr, nullptr);
        if (id)
            *id = reg;
        else
            registrations.push_back(reg);
    }

    void registerItem(const std::string& path) {
        guint id = 0;
        registerObject(path.c_str(), "org.freedesktop.Secret.Item", &id);
        itemRegistrations[path] = id;
    }

    bool start(const std::string& address) {
        info = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        bus =
            g_dbus_connection_new_for_address_sync(address.c_str(),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr);
        if (!bus || !info) return false;
        // The objects are exported before the name is requested, so a client that sees the name
        // appear finds them in place.
        registerObject(kServicePath, "org.freedesktop.Secret.Service");
        registerObject(kCollectionPath, "org.freedesktop.Secret.Collection");
        registerObject(kAliasPath, "org.freedesktop.Secret.Collection");
        registerObject(kSessionPath, "org.freedesktop.Secret.Session");
        GVariant* r =
            g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4u),
                                        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        if (!r) return false;
        guint32 result = 0;
        g_variant_get(r, "(u)", &result);
        g_variant_unref(r);
        return result == 1; // primary owner
    }

    // Also runs after a failed start, so bus and info may be null. Timers go first, because
    // dropping a waiting reply releases an invocation that belongs to the connection.
    void stop() {
        for (GSource* timer : delayedReplies) {
            // A timer that has already fired is destroyed by then, and our reference makes the
            // repeated call harmless.
            g_source_destroy(timer); // drops a reply not sent yet
            g_source_unref(timer);
        }
        delayedReplies.clear();
        if (bus) {
            for (guint id : registrations)
                g_dbus_connection_unregister_object(bus, id);
            for (auto& [path, id] : itemRegistrations)
                g_dbus_connection_unregister_object(bus, id);
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        if (info) g_dbus_node_info_unref(info);
    }
};

// Blocks until start has finished, so running() is settled on return. The wait also keeps the
// local promise alive, which the thread holds by reference. The owner is set before the thread
// exists because onMethod reads it.
FakeSecretService::FakeSecretService(const std::string& busAddress) : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    std::promise<bool> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, busAddress, &ready] {
        Impl& s = *impl_;
        s.context = g_main_context_new();
        // Must come before start: GDBus delivers calls to the context that is the thread's default
        // when an object is registered.
        g_main_context_push_thread_default(s.context);
        s.loop = g_main_loop_new(s.context, FALSE);
        bool ok = s.start(busAddress);
        ready.set_value(ok);
        if (ok) g_main_loop_run(s.loop);
        s.stop();
        // Let the connection's last messages drain before the context goes.
        while (g_main_context_iteration(s.context, FALSE)) {
        }
        g_main_loop_unref(s.loop);
        g_main_context_pop_thread_default(s.context);
        g_main_context_unref(s.context);
    });
    running_ = started.get();
}

// Both branches join before the members go, so the thread cannot outlive impl_. Destroying a
// std::thread that is still joinable would end the program.
FakeSecretService::~FakeSecretService() {
    if (!running_) {
        thread_.join(); // it failed to start and has already cleaned up
        return;
    }
    // Quitting before the loop runs would be lost, so ask through the context itself.
    g_main_context_invoke(
        impl_->context,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        impl_->loop);
    thread_.join();
}

std::vector<FakeSecretService::Item> FakeSecretService::items() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->items;
}

} // namespace services_test
