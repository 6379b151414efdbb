#include "WindowFrame.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

#include "XcbAtom.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lobex {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    std::free(reply);
    return found;
}

namespace {

// The Motif window manager hints, as window managers read them.
constexpr uint32_t hintsFunctions = 1U << 0;
constexpr uint32_t hintsDecorations = 1U << 1;
constexpr uint32_t functionMove = 1U << 2;
constexpr uint32_t functionMinimize = 1U << 3;
constexpr uint32_t functionClose = 1U << 5;
constexpr uint32_t decorationBorder = 1U << 1;
constexpr uint32_t decorationTitle = 1U << 3;
constexpr uint32_t decorationMenu = 1U << 4;
constexpr uint32_t decorationMinimize = 1U << 5;

// The window's _NET_WM_STATE with one more atom, unless it holds it already.
void addState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state, xcb_atom_t added)
{
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply != nullptr) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    for (const xcb_atom_t held : atoms) {
        if (held == added)
            return;
    }
    atoms.push_back(added);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

} // namespace

QString notOnX11Note(const QString& program)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr)
        return {};
    return program + QStringLiteral(": not on X11 (") + QGuiApplication::platformName()
           + QStringLiteral("): the compositor places the windows and draws their frames; the viewer's placement, "
                            "fixed frames and empty caption are X11's only\n");
}

int widthForWholeCaption(const QWidget& window)
{
    QFont titleFont = window.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    const QFontMetrics metrics(titleFont);
    // The icon and three buttons, each about a title bar's height square,
    // with padding between them and around the caption.
    const int buttons = 4 * (metrics.height() + 8);
    return metrics.horizontalAdvance(window.windowTitle()) + buttons + 2 * metrics.height();
}

bool askFixedFrame(QWidget& window, FrameButtons buttons, TaskbarEntry taskbar)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || window.isVisible())
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());

    const bool minimize = buttons == FrameButtons::minimizeAndClose;
    const std::array<uint32_t, 5> hints{
        hintsFunctions | hintsDecorations,
        functionMove | functionClose | (minimize ? functionMinimize : 0U),
        decorationBorder | decorationTitle | decorationMenu | (minimize ? decorationMinimize : 0U),
        0, 0};
    const xcb_atom_t motif = internAtom(connection, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return false;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, hints.size(), hints.data());

    if (taskbar == TaskbarEntry::hidden) {
        const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
        const xcb_atom_t skip = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
            return false;
        addState(connection, id, state, skip);
    }
    xcb_flush(connection);
    return true;
}

} // namespace lobex
