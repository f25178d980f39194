// The lookups and hooks through which the lower areas reach the higher ones.
#pragma once

// Installs every one of them; start-up and the tests call it before anything asks them. The
// process entry calls it first, so that a failure reported before start-up still has its
// message box. Not here, as they live only as long as what gives them: the remote debugger's
// hooks (while its link is open), the window's message handler and its input handlers (from
// the window's creation and the input's start), the host's restart question (set by the process
// entry, above this area) and the memory manager's console output (installed as the process
// starts, before the first block is handed out).
void Runner_InstallHooks();
// The frame drawing's hooks: it draws instances' sprites, backgrounds, the cursor sprite and
// particle systems. Start-up installs them after the others; the tests' runs of the game read
// pictures drawn without them, so the harness leaves them to the tests of the drawing.
void Runner_InstallDrawHooks();
