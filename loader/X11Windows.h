#pragma once
// The calculator's windows on the X11 display, found by title and asked to
// close the way a window manager would: an ICCCM WM_DELETE_WINDOW message.
// Without an X11 display (no DISPLAY, or a session that has none) there is
// nothing to find and nothing is done.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;

namespace lobex::loader {

class X11Windows {
public:
    X11Windows();
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool connected() const;

    // Windows that can take a close request and whose title contains
    // `titlePart` (exact characters). The window manager's client list is
    // used when there is one, else the whole window tree; a window counts
    // when it is viewable (or iconified under a window manager) and takes
    // part in WM_DELETE_WINDOW. The title is _NET_WM_NAME, else WM_NAME.
    std::vector<std::uint32_t> closableWindows(std::string_view titlePart);

    // The title of one window as read for matching; empty when it has none.
    std::string title(std::uint32_t window);

    // Sends the WM_DELETE_WINDOW client message; false when it could not be sent.
    bool requestClose(std::uint32_t window);

    // Asks the window manager to leave a window that is not yet shown out of
    // the task bar and the pager (_NET_WM_STATE_SKIP_TASKBAR and
    // _NET_WM_STATE_SKIP_PAGER, added to the states already set).
    bool keepOutOfTaskbar(std::uint32_t window);

    // Asks for a frame with a title and a close button but no minimize or
    // maximize button, for a window that is not yet shown: the window type
    // becomes a toolbar's (_NET_WM_WINDOW_TYPE_TOOLBAR), which window
    // managers do not minimize or maximize, with the dialog type after it
    // for those that do not know it. A dialog type alone does not do: some
    // window managers (openbox) offer minimize for every dialog.
    bool offerNoMinimize(std::uint32_t window);

private:
    struct Candidate {
        std::uint32_t window = 0;
        bool managed = false;
    };
    std::vector<Candidate> candidates();
    void internAtoms();
    // Sets the atom-list property `property` of `window` to `values`
    // (all atom names), appending or replacing.
    bool setAtoms(std::uint32_t window, std::string_view property, const std::vector<std::string_view>& values,
                  bool append);

    xcb_connection_t* connection = nullptr;
    std::uint32_t clientListAtom = 0;
    std::uint32_t netWmNameAtom = 0;
    std::uint32_t wmProtocolsAtom = 0;
    std::uint32_t wmDeleteWindowAtom = 0;
    std::uint32_t wmStateAtom = 0;
};

struct CloseOutcome {
    std::size_t asked = 0;
    std::size_t stillOpen = 0;
};

// Asks every window whose title contains `titlePart` to close, then waits up
// to `wait` until all of them are gone; a set `cancel` ends the wait early.
// An empty title matches nothing.
CloseOutcome CloseWindowsByTitle(std::string_view titlePart, std::chrono::milliseconds wait,
                                 const std::atomic<bool>* cancel = nullptr);

}
