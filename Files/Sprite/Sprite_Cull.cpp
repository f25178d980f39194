#include "Files/Sprite/Sprite_Cull.h"

// Until the view code keeps a culling rectangle every sprite counts as visible.
bool Sprite_CullRejects(double, double, double, bool) { return false; }
