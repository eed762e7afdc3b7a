// Replaced by the headless backend.
namespace eng::platform { int headlessBackendVersion() { return 1; } }
