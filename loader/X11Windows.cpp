#include "loader/X11Windows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>

namespace lobex::loader {

namespace {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

constexpr std::uint32_t iconicState = 3;
// The server counts this length in 32-bit units, so up to 65536 * 4 = 262144 bytes of a property
// are read and a longer one is cut there.
constexpr std::uint32_t maxPropertyLength = 1u << 16;

// Waits for the answer to a property question; null when the request failed, for example because
// the window is gone, or when the property isn't set.
Reply<xcb_get_property_reply_t> propertyReply(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
    std::free(error);
    // A property that isn't set still gets a reply, with type None; dropping it here lets callers
    // test for null alone.
    if (reply && reply->type == XCB_ATOM_NONE) {
        reply.reset();
    }
    return reply;
}

std::string propertyText(const xcb_get_property_reply_t* reply)
{
    if (reply == nullptr || reply->format != 8) {
        return {};
    }
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
}

// The value length is in bytes, so 12 bytes give 3 entries. The copy outlives the reply that owns
// the data.
std::vector<std::uint32_t> property32(const xcb_get_property_reply_t* reply)
{
    if (reply == nullptr || reply->format != 32) {
        return {};
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply)) / 4;
    return std::vector<std::uint32_t>(data, data + count);
}

// Only sends the question; the cookie goes to propertyReply later. Any type is accepted, so
// readers check the format themselves.
xcb_get_property_cookie_t askProperty(xcb_connection_t* connection, std::uint32_t window, std::uint32_t atom)
{
    return xcb_get_property(connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, maxPropertyLength);
}

}

// An X server whose last client has just left resets itself and hangs up on
// connections that arrive meanwhile; such a socket error is tried again a
// few times. A missing display fails at once.
X11Windows::X11Windows()
{
    constexpr int attempts = 3;
    for (int i = 0; i < attempts; ++i) {
        // xcb_connect gives back an object even when it fails, so the error must be asked for and
        // a failed connection disconnected as well.
        xcb_connection_t* attempt = xcb_connect(nullptr, nullptr);
        const int error = xcb_connection_has_error(attempt);
        if (error == 0) {
            connection = attempt;
            internAtoms();
            return;
        }
        xcb_disconnect(attempt);
        if (error != XCB_CONN_ERROR) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

X11Windows::~X11Windows()
{
    if (connection != nullptr) {
        xcb_disconnect(connection);
    }
}

bool X11Windows::connected() const
{
    return connection != nullptr;
}

void X11Windows::internAtoms()
{
    const std::string_view names[] = {"_NET_CLIENT_LIST", "_NET_WM_NAME", "WM_PROTOCOLS", "WM_DELETE_WINDOW",
                                      "WM_STATE"};
    std::uint32_t* targets[] = {&clientListAtom, &netWmNameAtom, &wmProtocolsAtom, &wmDeleteWindowAtom,
                                &wmStateAtom};
    // names and targets are matched by index, so both lists must keep the same order. Sending
    // every request before reading a reply costs one round trip for all five.
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(names[i].size()), names[i].data());
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        *targets[i] = reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
    }
}

// Needs a live connection. Windows from the client list are marked managed, those from the tree
// walk aren't, and closableWindows accepts an iconified window only when it is marked.
std::vector<X11Windows::Candidate> X11Windows::candidates()
{
    std::vector<Candidate> found;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0;
         xcb_screen_next(&screens)) {
        const xcb_window_t root = screens.data->root;
        const auto clientList = propertyReply(
            connection, xcb_get_property(connection, 0, root, clientListAtom, XCB_ATOM_WINDOW, 0, maxPropertyLength));
        if (clientList) {
            for (const std::uint32_t window : property32(clientList.get())) {
                found.push_back({window, true});
            }
            continue;
        }
        // Depth-first walk with its own stack. The root is only a starting point and no candidate
        // itself; a window destroyed meanwhile gives no tree and is passed over.
        std::vector<xcb_window_t> pending{root};
        while (!pending.empty()) {
            const xcb_window_t parent = pending.back();
            pending.pop_back();
            Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
            if (!tree) {
                continue;
            }
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            const int count = xcb_query_tree_children_length(tree.get());
            for (int i = 0; i < count; ++i) {
                found.push_back({children[i], false});
                pending.push_back(children[i]);
            }
        }
    }
    return found;
}

std::string X11Windows::title(std::uint32_t window)
{
    if (connection == nullptr) {
        return {};
    }
    const auto netName = propertyReply(connection, askProperty(connection, window, netWmNameAtom));
    std::string text = propertyText(netName.get());
    if (text.empty()) {
        const auto name = propertyReply(connection, askProperty(connection, window, XCB_ATOM_WM_NAME));
        text = propertyText(name.get());
    }
    return text;
}

std::vector<std::uint32_t> X11Windows::closableWindows(std::string_view titlePart)
{
    std::vector<std::uint32_t> matches;
    if (connection == nullptr || titlePart.empty()) {
        return matches;
    }
    struct Pending {
        Candidate candidate;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t protocols;
        xcb_get_property_cookie_t netName;
        xcb_get_property_cookie_t name;
        xcb_get_property_cookie_t state;
    };
    // All questions go out first and the answers are collected after, so the
    // walk costs one round trip instead of one per window.
    std::vector<Pending> pending;
    for (const Candidate& candidate : candidates()) {
        pending.push_back({candidate, xcb_get_window_attributes(connection, candidate.window),
                           askProperty(connection, candidate.window, wmProtocolsAtom),
                           askProperty(connection, candidate.window, netWmNameAtom),
                           askProperty(connection, candidate.window, XCB_ATOM_WM_NAME),
                           askProperty(connection, candidate.window, wmStateAtom)});
    }
    for (const Pending& item : pending) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, item.attributes, &error));
        std::free(error);
        // Every reply is collected before a test can skip the window; otherwise the unread ones
        // would stay queued in the connection.
        const auto protocols = propertyReply(connection, item.protocols);
        const auto netName = propertyReply(connection, item.netName);
        const auto name = propertyReply(connection, item.name);
        const auto state = propertyReply(connection, item.state);
        if (!attributes) {
            continue;
        }
        const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const std::vector<std::uint32_t> stateValues = property32(state.get());
        // An iconified window is usually unmapped and so not viewable; WM_STATE tells it from one
        // that is merely hidden.
        const bool iconic = item.candidate.managed && !stateValues.empty() && stateValues.front() == iconicState;
        if (!viewable && !iconic) {
            continue;
        }
        const std::vector<std::uint32_t> supported = property32(protocols.get());
        if (std::find(supported.begin(), supported.end(), wmDeleteWindowAtom) == supported.end()) {
            continue;
        }
        std::string text = propertyText(netName.get());
        if (text.empty()) {
            text = propertyText(name.get());
        }
        if (text.find(titlePart) != std::string::npos) {
            matches.push_back(item.candidate.window);
        }
    }
    return matches;
}

// A true result means the server accepted the message, not that the window has closed: its program
// may still ask the user or refuse.
bool X11Windows::requestClose(std::uint32_t window)
{
    if (connection == nullptr) {
        return false;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = wmProtocolsAtom;
    event.data.data32[0] = wmDeleteWindowAtom;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the event goes to the client that created the window. The checked
    // form makes a vanished window show up here as an error.
    const xcb_void_cookie_t cookie =
        xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const bool sent = error == nullptr;
    std::free(error);
    return sent;
}

bool X11Windows::setAtoms(std::uint32_t window, std::string_view property,
                          const std::vector<std::string_view>& values, bool append)
{
    if (connection == nullptr) {
        return false;
    }
    std::vector<std::string_view> names{property};
    names.insert(names.end(), values.begin(), values.end());
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const std::string_view name : names) {
        cookies.push_back(xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()));
    }
    std::vector<std::uint32_t> atoms;
    bool interned = true;
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
        interned = interned && static_cast<bool>(reply);
        atoms.push_back(reply ? reply->atom : 0);
    }
    if (!interned) {
        return false;
    }
    const xcb_void_cookie_t cookie =
        xcb_change_property_checked(connection, append ? XCB_PROP_MODE_APPEND : XCB_PROP_MODE_REPLACE, window,
                                    atoms[0], XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size() - 1),
                                    atoms.data() + 1);
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    const bool changed = error == nullptr;
    std::free(error);
    return changed;
}

bool X11Windows::keepOutOfTaskbar(std::uint32_t window)
{
    return setAtoms(window, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, true);
}

bool X11Windows::offerNoMinimize(std::uint32_t window)
{
    return setAtoms(window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DIALOG"},
                    false);
}

CloseOutcome CloseWindowsByTitle(std::string_view titlePart, std::chrono::milliseconds wait,
                                 const std::atomic<bool>* cancel)
{
    CloseOutcome outcome;
    X11Windows display;
    if (!display.connected() || titlePart.empty()) {
        return outcome;
    }
    // The list is fixed here: a matching window that opens later is neither asked nor waited for.
    const std::vector<std::uint32_t> targets = display.closableWindows(titlePart);
    for (const std::uint32_t window : targets) {
        display.requestClose(window);
    }
    outcome.asked = targets.size();

    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Counting comes before the deadline test, so even a wait of zero gives one count. With three
    // windows asked and one gone, asked is 3 and stillOpen is 2.
    for (;;) {
        const std::vector<std::uint32_t> open = display.closableWindows(titlePart);
        // A window counts as open while it still matches, so one that is hidden or changes its
        // title drops out too.
        outcome.stillOpen = static_cast<std::size_t>(std::count_if(targets.begin(), targets.end(), [&](std::uint32_t w) {
            return std::find(open.begin(), open.end(), w) != open.end();
        }));
        if (outcome.stillOpen == 0 || std::chrono::steady_clock::now() >= deadline ||
            (cancel != nullptr && cancel->load())) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return outcome;
}

}
