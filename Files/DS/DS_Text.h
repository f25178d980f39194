// The text form of the containers: the upper-case hexadecimal of a little-endian byte stream,
// a header per family (the one ending in 02 written, the one ending in 01 also read) and each
// value as its kind word and payload. Saved games keep these texts, so the layout is fixed.
#pragma once

#include <cstdint>

#include "Files/DS/DS_Containers.h"

class CStream;

enum class DsValueForm {
    Oldest,   // kind word, double and string; the string is kept
    Old,      // after the headers ending in 01
    Current,  // after the headers ending in 02, and in every map
};

void Ds_WriteValue(CStream* stream, const ScriptValue* value);
// Reads one value into a fresh (undefined) value.
void Ds_ReadValue(CStream* stream, ScriptValue* value, DsValueForm form);

// New memory-manager texts (Mem_Free them).
char* DsStack_Write(CDS_Stack* stack);
char* DsQueue_Write(CDS_Queue* queue);
char* DsList_Write(CDS_List* list);
char* DsMap_Write(CDS_Map* map);
char* DsPriority_Write(CDS_Priority* priority);
char* DsGrid_Write(CDS_Grid* grid);

// Replace the contents with the text's; false (container unchanged) when the text is not one of
// the family's. Legacy selects the oldest value form.
bool DsStack_Read(CDS_Stack* stack, const char* text, bool legacy);
bool DsQueue_Read(CDS_Queue* queue, const char* text, bool legacy);
// The list is cleared through the caller's clear (it may own nested containers): done here
// only after the text was accepted, by the callback.
bool DsList_Read(CDS_List* list, const char* text, bool legacy);
bool DsPriority_Read(CDS_Priority* priority, const char* text, bool legacy);
bool DsGrid_Read(CDS_Grid* grid, const char* text, bool legacy);
// Adds the text's pairs to a map the caller has cleared.
void DsMap_Read(CDS_Map* map, const char* text);
