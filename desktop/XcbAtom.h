#pragma once
// One X11 atom by name, for the desktop pieces that talk to the window
// manager through xcb.

#include <xcb/xcb.h>

namespace lobex {

// The atom, or XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

} // namespace lobex
