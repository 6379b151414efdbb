// Closing calculator windows over X11: which windows count (title contains
// the text with case, _NET_WM_NAME before WM_NAME, viewable, taking part in
// WM_DELETE_WINDOW, the window manager's client list when there is one), the
// close message they get, the bounded wait, and nothing without a display.

#include "loader/X11Windows.h"

#include <gtest/gtest.h>

#include <ostream>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lobex::loader {
namespace {

using namespace std::chrono_literals;

constexpr const char* calculatorTitle = "Marlo Antenna Calculator";

struct WindowSetup {
    std::optional<std::string> netName;
    std::optional<std::string> name;
    bool deleteProtocol = true;
    bool mapped = true;
    bool answersClose = true;
};

// A client of our own on the display: it makes windows with the given
// titles and protocols and destroys a window when it is asked to close
// (unless told to ignore that).
class TestClient {
public:
    TestClient() : connection(connectToDisplay())
    {
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        protocols = atom("WM_PROTOCOLS");
        deleteWindow = atom("WM_DELETE_WINDOW");
        netWmName = atom("_NET_WM_NAME");
        utf8 = atom("UTF8_STRING");
        wmState = atom("WM_STATE");
        clientList = atom("_NET_CLIENT_LIST");
        answering = std::thread([this] { answer(); });
    }
    ~TestClient()
    {
        stop = true;
        answering.join();
        if (publishedClientList) {
            xcb_delete_property(connection, screen->root, clientList);
            sync();
        }
        xcb_disconnect(connection);
    }

    xcb_window_t create(const WindowSetup& setup, xcb_window_t parent = 0)
    {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, parent != 0 ? parent : screen->root, 10, 10, 120, 40,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        if (setup.netName) {
            setText(window, netWmName, utf8, *setup.netName);
        }
        if (setup.name) {
            setText(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, *setup.name);
        }
        if (setup.deleteProtocol) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
        }
        if (setup.mapped) {
            xcb_map_window(connection, window);
        }
        if (!setup.answersClose) {
            const std::lock_guard lock(mutex);
            ignoring.push_back(window);
        }
        sync();
        return window;
    }

    void setIconic(xcb_window_t window)
    {
        const std::uint32_t state[2] = {3, 0};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, state);
        sync();
    }

    // Pretends to be a window manager that manages `windows`.
    void publishClientList(const std::vector<xcb_window_t>& windows)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, clientList, XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(windows.size()), windows.data());
        publishedClientList = true;
        sync();
    }

    // The names of the states in the window's _NET_WM_STATE.
    std::vector<std::string> states(xcb_window_t window) { return atoms(window, "_NET_WM_STATE"); }

    // The names in an atom-list property.
    std::vector<std::string> atoms(xcb_window_t window, const char* property)
    {
        std::vector<std::string> names;
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom(property), XCB_ATOM_ATOM, 0, 64), nullptr);
        if (reply != nullptr && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
                auto* name = xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atoms[i]), nullptr);
                if (name != nullptr) {
                    names.emplace_back(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name));
                }
                std::free(name);
            }
        }
        std::free(reply);
        return names;
    }

    void addState(xcb_window_t window, const char* state)
    {
        const xcb_atom_t value = atom(state);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &value);
        sync();
    }

    std::vector<xcb_window_t> askedToClose()
    {
        const std::lock_guard lock(mutex);
        return asked;
    }

    bool exists(xcb_window_t window)
    {
        xcb_generic_error_t* error = nullptr;
        auto* reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), &error);
        std::free(error);
        std::free(reply);
        return reply != nullptr;
    }

private:
    // An X server resetting after its last client left may hang up on a
    // new connection; try again then.
    static xcb_connection_t* connectToDisplay()
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        for (int i = 0; i < 5 && xcb_connection_has_error(connection) != 0; ++i) {
            xcb_disconnect(connection);
            std::this_thread::sleep_for(100ms);
            connection = xcb_connect(nullptr, nullptr);
        }
        return connection;
    }

    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::string(name).size()), name), nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : 0;
        std::free(reply);
        return value;
    }

    void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string& text)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                            static_cast<std::uint32_t>(text.size()), text.data());
    }

    void sync() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    void answer()
    {
        while (!stop) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection);
            if (event == nullptr) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == protocols && message->data.data32[0] == deleteWindow) {
                    const std::lock_guard lock(mutex);
                    asked.push_back(message->window);
                    if (std::find(ignoring.begin(), ignoring.end(), message->window) == ignoring.end()) {
                        xcb_destroy_window(connection, message->window);
                        xcb_flush(connection);
                    }
                }
            }
            std::free(event);
        }
    }

    xcb_connection_t* connection;
    xcb_screen_t* screen = nullptr;
    xcb_atom_t protocols = 0;
    xcb_atom_t deleteWindow = 0;
    xcb_atom_t netWmName = 0;
    xcb_atom_t utf8 = 0;
    xcb_atom_t wmState = 0;
    xcb_atom_t clientList = 0;
    std::mutex mutex;
    std::vector<xcb_window_t> asked;
    std::vector<xcb_window_t> ignoring;
    bool publishedClientList = false;
    std::atomic<bool> stop{false};
    std::thread answering;
};

class X11WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!X11Windows().connected()) {
            GTEST_SKIP() << "no X11 display";
        }
    }
};

struct MatchCase {
    const char* name;
    WindowSetup setup;
    bool matches;
};

void PrintTo(const MatchCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class X11WindowMatchTest : public X11WindowsTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(X11WindowMatchTest, CountsOnlyClosableWindowsWithTheTitle)
{
    TestClient client;
    const xcb_window_t window = client.create(GetParam().setup);

    const auto found = X11Windows().closableWindows(calculatorTitle);

    EXPECT_EQ(std::count(found.begin(), found.end(), window), GetParam().matches ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, X11WindowMatchTest,
    ::testing::Values(
        MatchCase{"PlainName", {std::nullopt, "Marlo Antenna Calculator"}, true},
        MatchCase{"NameContainsTitle", {std::nullopt, "Tower 3 - Marlo Antenna Calculator 5.1"}, true},
        MatchCase{"OtherCase", {std::nullopt, "marlo antenna calculator"}, false},
        MatchCase{"Utf8NameFirst", {"Marlo Antenna Calculator \xc2\xb0", "Untitled"}, true},
        MatchCase{"Utf8NameWins", {"Editor", "Marlo Antenna Calculator"}, false},
        MatchCase{"Unmapped", {std::nullopt, "Marlo Antenna Calculator", true, false}, false},
        MatchCase{"NoDeleteProtocol", {std::nullopt, "Marlo Antenna Calculator", false}, false},
        MatchCase{"NoTitle", {std::nullopt, std::nullopt}, false}),
    [](const ::testing::TestParamInfo<MatchCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(X11WindowsTest, FindsWindowsNestedInFramesWithoutAWindowManager)
{
    TestClient client;
    const xcb_window_t frame = client.create({std::nullopt, std::nullopt, false});
    const xcb_window_t window = client.create({std::nullopt, "Marlo Antenna Calculator"}, frame);

    const auto found = X11Windows().closableWindows(calculatorTitle);

    EXPECT_EQ(found, std::vector<std::uint32_t>{window});
}

TEST_F(X11WindowsTest, UsesTheWindowManagersClientListWhenThereIsOne)
{
    TestClient client;
    const xcb_window_t listed = client.create({std::nullopt, "Marlo Antenna Calculator"});
    const xcb_window_t unlisted = client.create({std::nullopt, "Marlo Antenna Calculator"});
    const xcb_window_t iconified = client.create({std::nullopt, "Marlo Antenna Calculator", true, false});
    const xcb_window_t hidden = client.create({std::nullopt, "Marlo Antenna Calculator", true, false});
    client.setIconic(iconified);
    client.publishClientList({listed, iconified, hidden});

    auto found = X11Windows().closableWindows(calculatorTitle);
    std::sort(found.begin(), found.end());

    std::vector<std::uint32_t> expected{listed, iconified};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_NE(unlisted, 0u);
}

TEST_F(X11WindowsTest, ClosesEveryMatchingWindowAndWaitsUntilTheyAreGone)
{
    TestClient client;
    const xcb_window_t first = client.create({std::nullopt, "Marlo Antenna Calculator"});
    const xcb_window_t second = client.create({"Marlo Antenna Calculator - tower.txt", std::nullopt});
    const xcb_window_t other = client.create({std::nullopt, "Some editor"});

    const CloseOutcome outcome = CloseWindowsByTitle(calculatorTitle, 10s);

    EXPECT_EQ(outcome.asked, 2u);
    EXPECT_EQ(outcome.stillOpen, 0u);
    EXPECT_FALSE(client.exists(first));
    EXPECT_FALSE(client.exists(second));
    EXPECT_TRUE(client.exists(other));
    auto asked = client.askedToClose();
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<xcb_window_t>{std::min(first, second), std::max(first, second)}));
}

TEST_F(X11WindowsTest, GivesUpOnAWindowThatStaysAfterTheWait)
{
    TestClient client;
    const xcb_window_t stubborn = client.create({std::nullopt, "Marlo Antenna Calculator", true, true, false});

    const CloseOutcome outcome = CloseWindowsByTitle(calculatorTitle, 300ms);

    EXPECT_EQ(outcome.asked, 1u);
    EXPECT_EQ(outcome.stillOpen, 1u);
    EXPECT_EQ(client.askedToClose(), std::vector<xcb_window_t>{stubborn});
    EXPECT_TRUE(client.exists(stubborn));
}

TEST_F(X11WindowsTest, AnEmptyTitleMatchesNothing)
{
    TestClient client;
    client.create({std::nullopt, "Marlo Antenna Calculator"});

    EXPECT_TRUE(X11Windows().closableWindows("").empty());
    EXPECT_EQ(CloseWindowsByTitle("", 1s).asked, 0u);
    EXPECT_TRUE(client.askedToClose().empty());
}

TEST_F(X11WindowsTest, KeepsAWindowOutOfTheTaskbarAndKeepsItsOtherStates)
{
    TestClient client;
    const xcb_window_t window = client.create({std::nullopt, "Calculator Upgrade", true, false});
    client.addState(window, "_NET_WM_STATE_ABOVE");

    EXPECT_TRUE(X11Windows().keepOutOfTaskbar(window));

    EXPECT_EQ(client.states(window), (std::vector<std::string>{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                                                               "_NET_WM_STATE_SKIP_PAGER"}));
}

TEST_F(X11WindowsTest, AsksForAFrameWithoutMinimize)
{
    TestClient client;
    const xcb_window_t window = client.create({std::nullopt, "Calculator Upgrade", true, false});

    EXPECT_TRUE(X11Windows().offerNoMinimize(window));

    EXPECT_EQ(client.atoms(window, "_NET_WM_WINDOW_TYPE"),
              (std::vector<std::string>{"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DIALOG"}));
}

TEST(X11WindowsNoDisplayTest, DoesNothingWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    const std::optional<std::string> saved = display != nullptr ? std::optional<std::string>(display) : std::nullopt;
    ::unsetenv("DISPLAY");

    X11Windows windows;
    const bool connected = windows.connected();
    const auto found = windows.closableWindows(calculatorTitle);
    const CloseOutcome outcome = CloseWindowsByTitle(calculatorTitle, 1s);

    if (saved) {
        ::setenv("DISPLAY", saved->c_str(), 1);
    }
    EXPECT_FALSE(connected);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(outcome.asked, 0u);
    EXPECT_FALSE(windows.requestClose(1));
    EXPECT_FALSE(windows.keepOutOfTaskbar(1));
    EXPECT_FALSE(windows.offerNoMinimize(1));
}

}
}
