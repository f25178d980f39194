// The in-app purchase built-ins.
#pragma once

// Registers the "iap_" built-ins in their fixed order (from the platform module's registration).
void IAP_RegisterFunctions();
