#pragma once

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace Tarnel::EventSystem {

template <class TEventType>
class EventHandler;

namespace Detail {

// What a member function pointer handles and on which class; only the four shapes
// `void (C::*)(const E&) [const] [noexcept]` are handlers.
template <class TMethod>
struct MethodTraits {
    static constexpr bool IS_HANDLER = false;
};
template <class TClass, class TEvent>
struct MethodTraits<void (TClass::*)(const TEvent&)> {
    static constexpr bool IS_HANDLER = true;
    using Target = TClass;
    using Event = TEvent;
};
template <class TClass, class TEvent>
struct MethodTraits<void (TClass::*)(const TEvent&) noexcept>
    : MethodTraits<void (TClass::*)(const TEvent&)> {};
template <class TClass, class TEvent>
struct MethodTraits<void (TClass::*)(const TEvent&) const> {
    static constexpr bool IS_HANDLER = true;
    using Target = const TClass;
    using Event = TEvent;
};
template <class TClass, class TEvent>
struct MethodTraits<void (TClass::*)(const TEvent&) const noexcept>
    : MethodTraits<void (TClass::*)(const TEvent&) const> {};

}  // namespace Detail

// A handler with its event type erased, as the messenger's lists keep it. Its identity is the pair
// (target object, function): two handlers are equal when they call the same function on the same object.
class AnyEventHandler {
public:
    AnyEventHandler() = default;

    bool IsEmpty() const { return _calls == nullptr; }
    // Calls the handler; `eventData` points to a record of the event type the handler was made for.
    void Invoke(const void* eventData) const { _calls->invoke(*this, eventData); }

    friend bool operator==(const AnyEventHandler& left, const AnyEventHandler& right) {
        if (left._calls != right._calls || left._target != right._target) {
            return false;
        }
        return left._calls == nullptr || left._calls->equals(left, right);
    }

private:
    template <class TEventType>
    friend class EventHandler;

    // A member function pointer takes two words with the Itanium ABI (GCC, Clang, phones).
    static constexpr std::size_t FUNCTION_STORAGE = 2 * sizeof(void*);

    // One static table per (function type, event type): calling and comparing with the real types.
    struct Calls {
        void (*invoke)(const AnyEventHandler& handler, const void* eventData);
        bool (*equals)(const AnyEventHandler& left, const AnyEventHandler& right);
    };

    template <class TFunction>
    void Bind(void* target, TFunction function, const Calls* calls) {
        static_assert(sizeof(TFunction) <= FUNCTION_STORAGE && std::is_trivially_copyable_v<TFunction>,
                      "this function type does not fit an event handler");
        std::memcpy(_function, &function, sizeof(TFunction));
        _target = target;
        _calls = calls;
    }
    template <class TFunction>
    TFunction Function() const {
        TFunction function{};
        std::memcpy(&function, _function, sizeof(TFunction));
        return function;
    }

    void* _target = nullptr;
    alignas(void*) unsigned char _function[FUNCTION_STORAGE] = {};
    const Calls* _calls = nullptr;
};

// A handler for events of type TEventType: a member function on a target object, or a free (static)
// function without a target. Comparable, copyable and two words of storage plus two pointers; nothing is
// allocated.
//   EventHandler<RecipeUsedEvent>(this, &QuestManager::OnRecipeUsed)
//   EventHandler<RecipeUsedEvent>(&OnAnyRecipeUsed)
template <class TEventType>
class EventHandler : public AnyEventHandler {
public:
    EventHandler() = default;

    // A free or static function `void(const TEventType&)`. Throws std::invalid_argument when null.
    EventHandler(void (*function)(const TEventType&)) {  // NOLINT(google-explicit-constructor)
        if (function == nullptr) {
            throw std::invalid_argument("EventHandler: the function is null; pass the function to call");
        }
        Bind(nullptr, function, &FunctionCalls::CALLS);
    }

    // `method` of `target`, where `method` is `void (C::*)(const TEventType&)` (const or not) and `target`
    // points to a C or a class derived from C. Throws std::invalid_argument when either is null.
    template <class TTarget, class TMethod>
    requires Detail::MethodTraits<TMethod>::IS_HANDLER &&
        std::is_same_v<typename Detail::MethodTraits<TMethod>::Event, TEventType> &&
        std::is_convertible_v<TTarget*, typename Detail::MethodTraits<TMethod>::Target*>
        EventHandler(TTarget* target, TMethod method) {
        if (target == nullptr || method == nullptr) {
            throw std::invalid_argument(
                "EventHandler: the target or the method is null; pass the object and its member function");
        }
        // Stored as the class that declares the method, so a derived pointer and a base pointer to the
        // same object give the same identity.
        typename Detail::MethodTraits<TMethod>::Target* declaring = target;
        Bind(const_cast<void*>(static_cast<const void*>(declaring)), method, &MethodCalls<TMethod>::CALLS);
    }

private:
    struct FunctionCalls {
        using Function = void (*)(const TEventType&);
        static void Invoke(const AnyEventHandler& handler, const void* eventData) {
            handler.Function<Function>()(*static_cast<const TEventType*>(eventData));
        }
        static bool Equals(const AnyEventHandler& left, const AnyEventHandler& right) {
            return left.Function<Function>() == right.Function<Function>();
        }
        static constexpr Calls CALLS{&Invoke, &Equals};
    };

    template <class TMethod>
    struct MethodCalls {
        using Target = typename Detail::MethodTraits<TMethod>::Target;
        static void Invoke(const AnyEventHandler& handler, const void* eventData) {
            Target* target = static_cast<Target*>(handler._target);
            (target->*handler.Function<TMethod>())(*static_cast<const TEventType*>(eventData));
        }
        static bool Equals(const AnyEventHandler& left, const AnyEventHandler& right) {
            return left.Function<TMethod>() == right.Function<TMethod>();
        }
        static constexpr Calls CALLS{&Invoke, &Equals};
    };
};

}  // namespace Tarnel::EventSystem
