#include "platform/ui/ui_roles.h"

#include <array>
#include <cstddef>
#include <typeinfo>

#include "platform/ui/canvas_group.h"
#include "platform/ui/clipper.h"
#include "platform/ui/graphic.h"

namespace Platform {
namespace {

struct Entry {
    const std::type_info* type = nullptr;
    unsigned roles = UiRole::NONE;
};

// Enough for every component type of the game; types beyond it are answered without the cache.
constexpr std::size_t CACHE_SIZE = 64;

struct Cache {
    std::array<Entry, CACHE_SIZE> entries{};
    std::size_t count = 0;
};

unsigned Classify(const Component& component) {
    unsigned roles = UiRole::NONE;
    if (dynamic_cast<const Graphic*>(&component) != nullptr) {
        roles |= UiRole::GRAPHIC;
    }
    if (dynamic_cast<const CanvasGroup*>(&component) != nullptr) {
        roles |= UiRole::CANVAS_GROUP;
    }
    if (dynamic_cast<const IClipper*>(&component) != nullptr) {
        roles |= UiRole::CLIPPER;
    }
    return roles;
}

}  // namespace

unsigned UiRolesOf(const Component& component) {
    static Cache cache;
    // The same type always has the same type_info object here (one static binary); a second object for
    // one type would only cost a second entry.
    const std::type_info* type = &typeid(component);
    for (std::size_t i = 0; i < cache.count; ++i) {
        if (cache.entries[i].type == type) {
            return cache.entries[i].roles;
        }
    }
    unsigned roles = Classify(component);
    if (cache.count < CACHE_SIZE) {
        cache.entries[cache.count++] = Entry{type, roles};
    }
    return roles;
}

}  // namespace Platform
