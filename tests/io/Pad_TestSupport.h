// Gamepad and joystick tests: virtual devices of the platform's controller interface, plugged in
// and out and moved as a player would, and the system events the pads post.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/DS/DS_Async.h"
#include "Files/DS/DS_Containers.h"
#include "Files/IO/IO_PadSystem.h"

namespace padtest {

// The motor strengths the last rumble request gave a virtual device.
struct Rumble {
    int32_t calls = 0;
    uint16_t low = 0, high = 0;
};

inline int SDLCALL RecordRumble(void* user, Uint16 low, Uint16 high) {
    auto* r = static_cast<Rumble*>(user);
    ++r->calls;
    r->low = low;
    r->high = high;
    return 0;
}

// A virtual device, plugged in by the constructor and pulled out by Unplug or the destructor.
class VirtualPad {
public:
    struct Shape {
        SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        int32_t axes = 6, buttons = 15, hats = 0;
        uint16_t vendor = 0x1209, product = 0x0001;  // no controller family the platform knows
        const char* name = "Virtual pad";
    };

    explicit VirtualPad(const Shape& shape) {
        EXPECT_TRUE(PadSystem_Start());
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = Uint16(shape.type);
        d.naxes = Uint16(shape.axes);
        d.nbuttons = Uint16(shape.buttons);
        d.nhats = Uint16(shape.hats);
        d.vendor_id = shape.vendor;
        d.product_id = shape.product;
        d.name = shape.name;
        d.userdata = &rumble;
        d.Rumble = RecordRumble;
        const int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(index);
        EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
        m_id = SDL_JoystickInstanceID(m_joystick);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Changes show at the device's next poll.
    void Button(int32_t b, bool down) { SDL_JoystickSetVirtualButton(m_joystick, b, down ? 1 : 0); }
    void Axis(int32_t a, int16_t value) { SDL_JoystickSetVirtualAxis(m_joystick, a, value); }
    void Hat(int32_t h, uint8_t value) { SDL_JoystickSetVirtualHat(m_joystick, h, value); }

    void Unplug() {
        if (!m_joystick) return;
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == m_id) SDL_JoystickDetachVirtual(i);
    }

    Rumble rumble;

private:
    SDL_Joystick* m_joystick = nullptr;
    SDL_JoystickID m_id = -1;
};

// Buttons and axes of a virtual controller in the platform's controller order.
inline VirtualPad::Shape Controller(uint16_t vendor = 0x1209, uint16_t product = 0x0001) {
    VirtualPad::Shape s;
    s.vendor = vendor;
    s.product = product;
    return s;
}

// "event_type pad_index" of every system event (7, 75) waiting in the queue, which is emptied.
inline std::vector<std::string> DrainSystemEvents() {
    static std::vector<std::string>* seen = nullptr;
    std::vector<std::string> out;
    seen = &out;
    Async_Drain([](int32_t subtype) {
        if (subtype != kAsyncSystem) return;
        const CDS_Map* map = DsMap_Get(Async_LoadMap());
        if (!map) return;
        std::string type, index;
        map->ForEach([&](const CDS_Map::Element& e) {
            const std::string key = Value_StringText(&e.key);
            ScriptValue* v = const_cast<ScriptValue*>(&e.value);
            if (key == "event_type") type = Value_StringText(v);
            if (key == "pad_index") index = std::to_string(int(v->real));
        });
        seen->push_back(type + " " + index);
    });
    seen = nullptr;
    return out;
}

}  // namespace padtest
