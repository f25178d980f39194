// The mark-and-sweep collector of script objects. It runs only when the game uses the script
// object runtime; instances are never freed by it (their rooms free them). Its roots are the
// global variables and the instances of the current room and of every registered instance.
#pragma once

class TZObjectBase;

// With null: frees every registered script object that no root reaches; returns false.
// With an object: true when that object is unreachable; nothing is freed.
// Returns false at once when the game does not use script objects.
bool GC_Collect(TZObjectBase* object);
