#include "common/recording_server_impl.inc"
