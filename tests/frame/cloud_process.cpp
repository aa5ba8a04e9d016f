// The local cloud service's program runner, shared with the service's own tests.
#include "server/child_process.cpp"
