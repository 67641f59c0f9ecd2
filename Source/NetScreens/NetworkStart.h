#pragma once
// The multiplayer screens need a started network manager that knows the protocol's messages.
// It is started on the way into them (not at game start, so a player who never plays over the
// network has no network thread) and stopped when the application shuts down.
void EnsureNetworkStarted();
