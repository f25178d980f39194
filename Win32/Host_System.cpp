// The host's message boxes with buttons, the clipboard and the displays' dots per inch, over SDL2.
#include <SDL2/SDL.h>

#include "Platform/Host.h"

// Shows a modal OK or Yes/No box, moves text through the system clipboard and reads a display's
// density. The box returns 1 for OK or Yes and 0 otherwise, including when there is no visible
// display or SDL fails.
int32_t Host_ShowButtonBox(const char* caption, const char* text, bool question) {
    if (!Host_HasVisibleDisplay()) return 0;
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"}};
    const SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
                                              {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"}};
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = caption;
    data.message = text;
    data.numbuttons = question ? 2 : 1;
    data.buttons = question ? yesNo : ok;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return 0;
    // A box closed without a button leaves an id other than 1, which counts as a refusal.
    return pressed == 1 ? 1 : 0;
}

bool Host_HasSystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && Host_HasVisibleDisplay(); }

bool Host_ClipboardHasText() { return SDL_HasClipboardText() == SDL_TRUE; }

std::string Host_GetClipboardText() {
    if (!SDL_HasClipboardText()) return std::string();
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL hands over a buffer the caller must release with SDL_free, so the text is copied out
    // first.
    SDL_free(text);
    return out;
}

bool Host_SetClipboardText(const char* text) { return SDL_SetClipboardText(text) == 0; }

bool Host_GetDisplayDpi(int32_t display, float* horizontal, float* vertical) {
    float d = 0.0f;
    // The video test comes first, so SDL is not asked about displays before start-up; on false the
    // outputs carry no result.
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(display, &d, horizontal, vertical) == 0;
}
