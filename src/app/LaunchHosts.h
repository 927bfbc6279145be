// LaunchHosts: the page's launch address may point the run at other servers for its texts
// and house ads, "?sheet-host=URL&ad-host=URL", as the command line's --sheet-host and
// --ad-host do for a desktop run. A link anyone can send must not make a family's app show
// another party's texts or ads, so an address counts only when its host is the page's own
// host or this device itself (a developer's servers beside the page).
#pragma once

#include <string>

namespace launch_hosts {

// The host of an http or https address, in lower case, without port or brackets; empty when
// the address is no such address or carries a user name (which could hide the real host).
std::string HostOf(const std::string& address);

// Whether `address` may be taken from a page launched from `launchAddress`.
bool Allowed(const std::string& address, const std::string& launchAddress);

// Applies the launch address's "sheet-host" and "ad-host" where allowed; a refused one is
// logged and the run keeps its servers.
void Apply(const std::string& launchAddress);

}  // namespace launch_hosts
