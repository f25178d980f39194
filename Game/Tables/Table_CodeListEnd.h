// Ends one expansion of Table_CodeList.h: the includer defined these seven macros before it.
// No include guard: it is included after every expansion.
#undef QVL_SCRIPT
#undef QVL_GATE
#undef QVL_EVENT
#undef QVL_MOMENT
#undef QVL_ROOM
#undef QVL_ROOMCC
#undef QVL_UNUSED
