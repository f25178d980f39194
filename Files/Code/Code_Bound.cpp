/*
 * Tells whether the game has runnable code and how many code indices exist, asking the bound
 * compiled table before the bytecode chunk in both answers.
 */
#include "Files/Code/Code_Bound.h"

#include "Files/Code/Code_Link.h"
#include "Files/Code/Code_Load.h"
#include "Files/Code/Code_Record.h"

namespace {

bool CompiledBound() {
    const CodeLinkRecord* link = CodeLink_Get();
    return Code_IsCompiled() && link && link->codeTable;
}

}  // namespace

bool Code_GameHasCode() { return CompiledBound() || Code_BytecodePresent(); }

int32_t Code_IndexCount() {
    if (CompiledBound()) return CodeLink_Get()->codeCount;
    if (Code_BytecodePresent()) return Code_ChunkEntryCount();
    return 0;
}

bool Code_IndexIsValid(int32_t index, bool allowNone) {
    if (index == -1) return allowNone;
    // Without code the count is 0, so no index but a permitted -1 passes.
    return index >= 0 && index < Code_IndexCount();
}
