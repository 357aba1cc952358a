#pragma once

// How far the network reaches, as the system's network service tells it:
// Unknown when there is no such service or it cannot tell (while it
// connects, or while the machine sleeps), Unreachable with no connection or
// only the local network, Reachable with a site's network or the internet.
enum class NetworkReach { Unknown, Unreachable, Reachable };
