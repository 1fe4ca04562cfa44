#include "FakeSecretService.h"
#include "ServicesTestSupport.h"

#include "engine/CredentialStore.h"
#include "engine/FileUtils.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace services_test;
using namespace std::chrono_literals;

namespace {

// An unusual string, so that finding it in a log line or file can only mean that it leaked there.
const std::string kSecret = "s3cret-Pa55w0rd!";

TEST(MemoryCredentialStore, KeepsOneSecretPerAccount) {
    engine::MemoryCredentialStore store;
    EXPECT_TRUE(store.available());
    EXPECT_EQ(store.lookup("hero"), std::nullopt);

    EXPECT_TRUE(store.store("hero", kSecret));
    // The length is given because the text holds a zero byte: 4 + 1 + 3 = 8. Built from the bare
    // literal, the string would end after "with".
    EXPECT_TRUE(store.store("other", std::string("with\0nul", 8)));
    EXPECT_TRUE(store.store("hero", "replaced"));
    EXPECT_EQ(store.lookup("hero"), "replaced");
    EXPECT_EQ(store.lookup("other"), std::string("with\0nul", 8));
    EXPECT_TRUE(store.store("blank", ""));
    EXPECT_EQ(store.lookup("blank"), ""); // an empty secret is still a secret

    EXPECT_TRUE(store.erase("hero"));
    EXPECT_EQ(store.lookup("hero"), std::nullopt);
    EXPECT_EQ(store.lookup("other"), std::string("with\0nul", 8));
    // Erasing asks for the secret to be gone, so an unknown account counts as success.
    EXPECT_TRUE(store.erase("never-stored"));
}

TEST(NullCredentialStore, RemembersNothing) {
    engine::NullCredentialStore store;
    EXPECT_FALSE(store.available());
    EXPECT_FALSE(store.store("hero", kSecret));
    EXPECT_EQ(store.lookup("hero"), std::nullopt);
    // Unlike the memory store, this one reports failure even for an erase, as it cannot act on any
    // request.
    EXPECT_FALSE(store.erase("hero"));
}

TEST(CredentialStoreInstall, InstalledStoreIsTheOneUsedUntilReset) {
    auto memory = std::make_unique<engine::MemoryCredentialStore>();
    // Ownership moves to the engine below. The address is kept only to compare identity while the
    // store is installed.
    engine::CredentialStore* raw = memory.get();
    engine::installCredentialStore(std::move(memory));
    EXPECT_EQ(&engine::credentialStore(), raw);
    engine::credentialStore().store("hero", kSecret);
    EXPECT_EQ(engine::credentialStore().lookup("hero"), kSecret);

    // Without a bus address the default has to be the null store, whatever desktop the tests run
    // on.
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    engine::installCredentialStore(nullptr);
    EXPECT_NE(dynamic_cast<engine::NullCredentialStore*>(&engine::credentialStore()), nullptr);
    engine::installCredentialStore(nullptr);
}

// Points the writable path, XDG_DATA_HOME and HOME into one scratch directory, so that any file a store might
// write (ours, or a keyring file of libsecret's) lands where the test can see it.
class CredentialFiles : public ::testing::Test {
protected:
    // The scratch directory is a member declared ahead of the three variables, and members are
    // built in that order, so its path is ready when their values are made from it.
    CredentialFiles()
        : dataDir_("VELMORA_DATA_DIR", home_.str() + "/data"), xdg_("XDG_DATA_HOME", home_.str() + "/xdg"),
          home("HOME", home_.str()) {}
    void SetUp() override { engine::FileUtils::getInstance().setWritablePathForTests(""); }
    void TearDown() override { engine::installCredentialStore(nullptr); }

    // Exercises a store the way the login screen does and checks that the secret went nowhere.
    void expectNothingRemembered(engine::CredentialStore& store) {
        // Capturing starts before the first call, so that whatever the store logs about its
        // failures is searched as well.
        LogCapture log;
        EXPECT_FALSE(store.available());
        EXPECT_FALSE(store.store("hero", kSecret));
        EXPECT_EQ(store.lookup("hero"), std::nullopt);
        EXPECT_FALSE(store.erase("hero"));
        for (const auto& line : log.lines())
            EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        engine::FileUtils::getInstance().getWritablePath(); // make sure the data dir exists and is looked at
        // Any file at all is a failure here, even one without the secret in it.
        for (const auto& file : home_.files()) {
            ADD_FAILURE() << "a file was written: " << file;
            EXPECT_EQ(readFile(home_.path() / file).find(kSecret), std::string::npos);
        }
    }

    TempDir home_;

private:
    ScopedEnv dataDir_, xdg_, home;
};

TEST_F(CredentialFiles, DefaultStoreWithoutASessionBusIsNotAvailable) {
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    engine::installCredentialStore(nullptr);
    expectNothingRemembered(engine::credentialStore());
}

TEST_F(CredentialFiles, SecretServiceWithoutABusIsNotAvailable) {
    for (const char* address : {"", "unix:path=/nonexistent/velmora/bus", "tcp:host=127.0.0.1,port=1", "garbage"}) {
        // Adds the address to a failure message, since all four go through the same checks.
        SCOPED_TRACE(address);
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", std::string(address));
        // Made after the variable is set, so it meets this address. The timeout bounds how long a
        // call may wait.
        engine::SecretServiceCredentialStore store(2s);
        expectNothingRemembered(store);
    }
}

TEST_F(CredentialFiles, BusThatNeverAnswersDoesNotHang) {
    // A socket that accepts connections and then says nothing: the D-Bus handshake would wait forever.
    std::string socketPath = home_.str() + "/silent.sock";
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly smaller, which leaves room for the closing zero byte. That byte comes from the
    // zero-initialised structure, as the copy below brings none.
    ASSERT_LT(socketPath.size(), sizeof(addr.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), addr.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    // Nothing here calls accept(). The kernel completes a connection as soon as it is queued, so
    // the client believes it is connected and waits for a reply that does not come.
    ASSERT_EQ(::listen(listener, 8), 0);

    {
        // The inner scope ends the store and the variable before the listener is closed, so the
        // socket stays silent, not gone, for the whole check.
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socketPath);
        engine::SecretServiceCredentialStore store(300ms);
        EXPECT_FALSE(store.available());
        EXPECT_FALSE(store.store("hero", kSecret));
    }
    ::close(listener);
    // Closing a socket does not remove its name from the file system.
    fs::remove(socketPath);
}

// A private session bus (dbus-daemon) that has no Secret Service on it.
class PrivateBus {
public:
    // Writes a configuration, starts the daemon and waits for the address it prints. Each failure
    // on the way leaves the address empty, which callers test to skip instead of fail.
    explicit PrivateBus(const fs::path& dir) {
        const fs::path config = dir / "bus.conf";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the daemon starts.
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:path="
                              << (dir / "bus").string()
                              << "</listen><auth>EXTERNAL</auth>"
                                 "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                 "</policy></busconfig>\n";
        // Carries the daemon's standard output, and with it the printed address, back to the test.
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // The daemon dies with the test, even when the test crashes; its chatter goes nowhere.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDERR_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            // execlp() returns only if the daemon could not be started. The child then leaves
            // through _exit(), which does not run the exit handlers or flush the buffers it
            // inherited from the test process.
            std::string configArg = "--config-file=" + config.string();
            ::execlp("dbus-daemon", "dbus-daemon", configArg.c_str(), "--nofork", "--nopidfile", "--print-address",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The daemon prints its address once it listens.
        pollfd p{out[0], POLLIN, 0};
        char buffer[512];
        // Waits up to ten seconds for each piece. The parent closed its own write end first,
        // because otherwise the pipe would stay open after a failed start and the wait would run
        // to its limit instead of seeing the end of the stream.
        while (::poll(&p, 1, 10000) > 0) {
            ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            address_.append(buffer, static_cast<size_t>(n));
            // The address may come in several pieces, and the newline marks it as complete.
            if (address_.find('\n') != std::string::npos) break;
        }
        ::close(out[0]);
        if (auto nl = address_.find('\n'); nl != std::string::npos) address_.resize(nl);
    }
    ~PrivateBus() {
        // The check matters: pid_ is -1 when the pipe or the fork failed, and kill() with -1
        // signals every process the user may signal. Waiting afterwards reaps the child, so no
        // zombie is left.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would have a second destructor signal the same process id, which may belong to
    // another process by then.
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

TEST_F(CredentialFiles, BusWithoutASecretServiceIsNotAvailable) {
    // Separate from the fixture's scratch directory, so the bus files are not counted as files
    // written by the store.
    TempDir busDir;
    PrivateBus bus(busDir.path());
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());

    engine::SecretServiceCredentialStore store(2s);
    expectNothingRemembered(store);

    // A reachable bus is not enough for the default choice: with no Secret Service on it, the null
    // store is used.
    engine::installCredentialStore(nullptr);
    EXPECT_NE(dynamic_cast<engine::NullCredentialStore*>(&engine::credentialStore()), nullptr);
}

// The real libsecret path, end to end, against a stand-in Secret Service on a private bus.
class SecretServiceRoundTrip : public CredentialFiles {
protected:
    void SetUp() override {
        CredentialFiles::SetUp();
        bus_ = std::make_unique<PrivateBus>(busDir_.path());
        // Skipping leaves SetUp() here, and the test body is not run, but TearDown() still is. It
        // therefore has to cope with the two pointers that are still null.
        if (bus_->address().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
        address_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", bus_->address());
        service_ = std::make_unique<FakeSecretService>(bus_->address());
        ASSERT_TRUE(service_->running());
    }
    void TearDown() override {
        // Takes things down in the reverse order of SetUp(): the installed store first, while
        // service and bus are still up, then the service, the variable and the bus.
        engine::installCredentialStore(nullptr);
        service_.reset();
        address_.reset();
        bus_.reset();
    }
    void expectNoFilesWritten() {
        engine::FileUtils::getInstance().getWritablePath();
        for (const auto& file : home_.files())
            ADD_FAILURE() << "a file was written: " << file;
    }

    TempDir busDir_;
    std::unique_ptr<PrivateBus> bus_;
    std::unique_ptr<ScopedEnv> address_;
    std::unique_ptr<FakeSecretService> service_;
};

TEST_F(SecretServiceRoundTrip, StoresLooksUpAndErasesThroughTheService) {
    LogCapture log;
    engine::SecretServiceCredentialStore store(5s);
    ASSERT_TRUE(store.available());
    EXPECT_EQ(store.lookup("hero"), std::nullopt);

    ASSERT_TRUE(store.store("hero", kSecret));
    ASSERT_TRUE(store.store("second", "other-secret"));
    ASSERT_TRUE(store.store("hero", kSecret + "-2")); // replaces, not adds

    auto items = service_->items();
    // Three stores over two accounts make two items, since the second "hero" replaced the first.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].attributes,
              (std::map<std::string, std::string>{{"account", "hero"}, {"xdg:schema", "org.velmora.Login"}}));
    EXPECT_EQ(items[0].secret, kSecret + "-2");
    EXPECT_NE(items[0].label.find("hero"), std::string::npos);

    EXPECT_EQ(store.lookup("hero"), kSecret + "-2");
    EXPECT_EQ(store.lookup("second"), "other-secret");
    EXPECT_EQ(store.lookup("nobody"), std::nullopt);

    EXPECT_TRUE(store.erase("hero"));
    EXPECT_EQ(store.lookup("hero"), std::nullopt);
    EXPECT_EQ(store.lookup("second"), "other-secret");
    EXPECT_TRUE(store.erase("hero")); // nothing left to erase is still success
    EXPECT_EQ(service_->items().size(), 1u);

    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("secret-Pa55"), std::string::npos) << line;
    expectNoFilesWritten();
}

TEST_F(SecretServiceRoundTrip, DefaultChoiceIsTheSecretServiceWhenItAnswers) {
    // SetUp() has just changed the bus address, so the choice of store is made again under it.
    engine::installCredentialStore(nullptr);
    engine::CredentialStore& store = engine::credentialStore();
    EXPECT_NE(dynamic_cast<engine::SecretServiceCredentialStore*>(&store), nullptr);
    EXPECT_TRUE(store.store("hero", kSecret));
    EXPECT_EQ(store.lookup("hero"), kSecret);
    expectNoFilesWritten();
}

TEST_F(SecretServiceRoundTrip, ServiceThatStopsAnsweringDoesNotHang) {
    engine::SecretServiceCredentialStore store(500ms);
    ASSERT_TRUE(store.available());
    ASSERT_TRUE(store.store("hero", kSecret));

    // Replies now take 4000 ms against a timeout of 500 ms, so each of the three calls below has
    // to give up by itself.
    service_->setReplyDelayMs(4000);
    LogCapture log;
    EXPECT_FALSE(store.store("hero", "newer"));
    EXPECT_EQ(store.lookup("hero"), std::nullopt);
    EXPECT_FALSE(store.erase("hero"));
    // One line per abandoned call, and each of them gives the timeout as its reason.
    EXPECT_EQ(log.countContaining("credentials:"), 3u);
    EXPECT_EQ(log.countContaining("no answer in time"), 3u);

    // Once it answers again the store works again; the late replies to the abandoned calls go nowhere.
    // (A request already sent may still be carried out: a timed-out store can land after all.)
    service_->setReplyDelayMs(0);
    // A third value, different from the "newer" that may still arrive late, so the lookup shows
    // that this store took effect.
    EXPECT_TRUE(store.store("hero", "third"));
    EXPECT_EQ(store.lookup("hero"), "third");
}

} // namespace
