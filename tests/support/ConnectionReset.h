#pragma once

namespace mulan::test {

// Resets, from the server's side, the loopback TCP connection of this process whose ends are `localPort` (this
// process's) and `remotePort` (the peer's): the peer reads a reset, as when a mobile network drops a connection. The
// descriptor stays open and valid for its owner (a server thread that then fails to write and closes it), so no
// other thread's descriptor can be hit. False when no such connection was found.
bool resetConnection(int localPort, int remotePort);

}  // namespace mulan::test
