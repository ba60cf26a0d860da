#pragma once

#include "services/nas/nashosts.h"
#include "services/nas/nasweb.h"
#include "services/nas/snmpclient.h"

// Polls one box by its kind into the snapshot: name, host and polledAt are always
// set; on failure false with the reason in *error (and, for SNMP, in the snapshot).
bool pollNasHost(const NasHostEntry& entry, NasSnapshot* snapshot, QString* error = nullptr);
