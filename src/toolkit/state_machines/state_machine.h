#pragma once

#include <algorithm>
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "toolkit/extensions/type_names.h"
#include "toolkit/state_machines/state.h"

namespace Tarnel::StateMachines {

// Owns one state object per concrete state class and switches between them by the target's class,
// calling the leaving state's exit and the entering state's enter. Game thread only.
template <class TState>
class StateMachine {
public:
    // `debug` makes Log write its messages.
    explicit StateMachine(bool debug = false) : _debug(debug) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine() { Dispose(); }

    // Disposes any earlier states, then takes ownership of `states`, keyed by their concrete classes.
    // `showErrors` logs refused self-transitions. Two states of one class (or a null one) throw
    // std::invalid_argument at the second; the states before it stay registered.
    void SetStates(std::vector<std::unique_ptr<TState>> states, bool showErrors = true) {
        ClearStates();
        _showErrors = showErrors;
        _states.reserve(states.size());
        for (std::unique_ptr<TState>& state : states) {
            if (state == nullptr) {
                throw std::invalid_argument("StateMachine: a state is null; pass one object per state class");
            }
            Entrails(*state).SetStateMachine(this);
            const std::type_info& type = typeid(*state);
            if (!_states.emplace(std::type_index(type), state.get()).second) {
                throw std::invalid_argument("StateMachine: two states of type " +
                                            Extensions::TypeNames::SimpleName(type) +
                                            "; register one state per class");
            }
            _ownedStates.push_back(std::move(state));
        }
    }

    // Switches to the registered state of class T, passing `parameter` to its enter. Throws
    // std::logic_error "Unknown state with type <T>" when T is not registered. A transition to the current
    // state happens only with `allowTransitionToSelf`; otherwise nothing changes (an error is logged if
    // errors are shown).
    template <class T>
    void SetState(std::any parameter = {}, bool allowTransitionToSelf = false) {
        static_assert(std::is_base_of_v<TState, T>, "T is not a state of this machine");
        auto found = _states.find(std::type_index(typeid(T)));
        if (found == _states.end()) {
            throw std::logic_error("Unknown state with type " + Extensions::TypeNames::SimpleName<T>());
        }
        TState* target = found->second;
        if (_currentState != nullptr) {
            if (!allowTransitionToSelf && _currentState == target) {
                if (_showErrors) {
                    Platform::Log::Error("Trying to change state from " +
                                         Extensions::TypeNames::SimpleName(typeid(*_currentState)) +
                                         " to the same(" + Extensions::TypeNames::SimpleName<T>() + ")");
                }
                return;
            }
            Entrails(*_currentState).Exit(target);
        }
        TState* previous = _currentState;
        _currentState = target;
        Entrails(*target).Enter(previous, parameter);
    }

    // The active state; null before the first transition.
    TState* CurrentState() const { return _currentState; }

    // Disposes and releases the states; the machine is not used afterwards.
    void Dispose() { ClearStates(); }

    // Writes an information line when the machine was made with `debug`.
    void Log(std::string_view message) const {
        if (_debug) {
            Platform::Log::Info(message);
        }
    }

private:
    static IStateEntrails<TState>& Entrails(TState& state) { return state; }

    // Disposes every state in registration order and forgets them. The current state stays current (it
    // receives the next transition's exit), so its object is kept until the states are cleared again.
    void ClearStates() {
        for (const std::unique_ptr<TState>& state : _ownedStates) {
            state->Dispose();
        }
        auto current =
            std::find_if(_ownedStates.begin(), _ownedStates.end(),
                         [&](const std::unique_ptr<TState>& state) { return state.get() == _currentState; });
        if (current != _ownedStates.end()) {
            _clearedCurrentState = std::move(*current);
        }
        _ownedStates.clear();
        _states.clear();
    }

    std::vector<std::unique_ptr<TState>> _ownedStates;  // in registration order
    std::unordered_map<std::type_index, TState*> _states;
    std::unique_ptr<TState> _clearedCurrentState;
    bool _showErrors = false;
    bool _debug = false;
    TState* _currentState = nullptr;
};

}  // namespace Tarnel::StateMachines
