// The message pump: hands every pending window message to the window procedure; a posted quit
// (the host's, or the frame loop's quit request) stops the run state and ends the pump at once.
#pragma once

void Message_Pump();
