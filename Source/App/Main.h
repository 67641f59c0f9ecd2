#pragma once
// The game library's single export, called by the launcher.
class CommandLine;

extern "C" int RunGame(void* instance, CommandLine* commandLine, const char16_t* caption);

// Opens and closes the game's network ports so that a firewall asks about them once, at install
// time, instead of in the middle of a game.
void RunFirewallTest();
// The network part of that test (the network manager's own).
void RunNetworkSelfTest();
