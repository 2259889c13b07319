#pragma once

#include <any>

namespace Tarnel::StateMachines {

template <class TState>
class StateMachine;

// The operations that only the machine calls on a state.
template <class TState>
class IStateEntrails {
public:
    virtual ~IStateEntrails() = default;
    virtual void Enter(TState* prevState, const std::any& arg) = 0;
    virtual void Exit(TState* nextState) = 0;
    virtual void SetStateMachine(StateMachine<TState>* stateMachine) = 0;
};

}  // namespace Tarnel::StateMachines
