#pragma once
// The interfaces live with the other services; this name is kept for the backend's own code.
#include "platform/services/SimEvents.h"
