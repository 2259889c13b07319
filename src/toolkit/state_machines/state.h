#pragma once

#include <any>

#include "toolkit/state_machines/state_entrails.h"

namespace Tarnel::StateMachines {

// Base of the states of one machine; TState is their common base class (itself derived from
// State<TState>). A state is active between its enter and its exit.
template <class TState>
class State : public IStateEntrails<TState> {
public:
    using Machine = ::Tarnel::StateMachines::StateMachine<TState>;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() override = default;

    // Called by the owning machine when it clears its states; release what the state holds here.
    virtual void Dispose() {}

protected:
    // The machine that owns the state; null until it is registered.
    Machine* StateMachine() const { return _stateMachine; }
    bool Active() const { return _active; }

    // Called after the state became active; `prevState` is null on the machine's first transition.
    virtual void OnEnter(TState* /*prevState*/, const std::any& /*arg*/) {}
    // Called after the state became inactive.
    virtual void OnExit(TState* /*nextState*/) {}

private:
    // Reached only through IStateEntrails, that is, by the machine.
    void Enter(TState* prevState, const std::any& arg) final {
        _active = true;
        OnEnter(prevState, arg);
    }
    void Exit(TState* nextState) final {
        _active = false;
        OnExit(nextState);
    }
    void SetStateMachine(Machine* stateMachine) final { _stateMachine = stateMachine; }

    Machine* _stateMachine = nullptr;
    bool _active = false;
};

}  // namespace Tarnel::StateMachines
