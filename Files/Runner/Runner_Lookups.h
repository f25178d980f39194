// The lookups and hooks through which the lower areas reach the higher ones, installed once at
// start-up before anything asks them.
#pragma once

void Runner_InstallLookups();
