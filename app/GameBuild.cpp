// Anchors the game library while its subsystems are being built.
namespace runner { int gameLibraryVersion() { return 1; } }
