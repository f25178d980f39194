// The extra built-ins of the input devices: per-device mouse queries, device positions in the
// room and the GUI layer, the GUI size, and virtual keys.
#pragma once

void Tazu_RegisterInputFunctions();
