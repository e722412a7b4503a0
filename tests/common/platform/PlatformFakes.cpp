// The fakes are header-only apart from CallRecorder; this unit makes every fake compile with the library's
// warnings even before a test uses it.
#include "common/platform/PlatformFakes.h"
