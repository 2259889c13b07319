#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reactive/disposable.h"
#include "platform/reactive/subject.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "toolkit/pools/pool.h"
#include "toolkit/pools/pool_object_source.h"
#include "toolkit/pools/pool_ready.h"

namespace Tarnel::Pools {

// Hands out instances of one template and takes them back when they signal that they are done.
// Parked instances wait under the root, last returned on top; new ones are named after the template
// with a running number ("Spark_1", "Spark_2", ...). The pool never destroys an instance: the scene
// owns them, and one destroyed while parked is skipped. Game thread only.
template <class TComponent>
class ComponentPool final : public IPool<TComponent>, public Platform::IDisposable {
    static_assert(std::is_base_of_v<Platform::Component, TComponent> &&
                      std::is_base_of_v<IPoolReady, TComponent>,
                  "a pool holds scene components that implement IPoolReady");

public:
    using PrewarmAction = std::function<void(TComponent&)>;

    // Takes over `objectSource`. Once the source is ready (at once for a ready one) the pool creates
    // `initSize` parked instances, running `prewarmAction` on every instance it ever creates. `root`
    // (may be nullptr) is the parent of parked and new instances. Throws std::invalid_argument for a
    // null source.
    ComponentPool(std::unique_ptr<IPoolObjectSource<TComponent>> objectSource, Platform::Transform* root,
                  int initSize, PrewarmAction prewarmAction)
        : _objectSource(std::move(objectSource)), _root(root) {
        if (!_objectSource) {
            throw std::invalid_argument(
                "ComponentPool: the object source is null; pass a template or resource source");
        }
        _objects.reserve(static_cast<std::size_t>(std::max(initSize, 1)));
        if (_objectSource->IsReady()) {
            Init(initSize, std::move(prewarmAction));
        } else {
            _sourceReady = _objectSource->OnReady().Subscribe(
                [this, initSize, prewarmAction = std::move(prewarmAction)]() mutable {
                    Init(initSize, std::move(prewarmAction));
                });
        }
    }
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;
    ~ComponentPool() override { Dispose(); }

    const Platform::IObservable<IPool<TComponent>*>& OnReady() const override { return *_onReady; }
    // The source is ready and the pool is not disposed.
    bool IsReady() const override { return !_disposed && _objectSource->IsReady(); }

    TComponent* GetObject() override {
        if (!IsReady()) {
            return nullptr;
        }
        TComponent* instance = nullptr;
        while (instance == nullptr && !_objects.empty()) {
            instance = _objects.back().Get();
            _objects.pop_back();
        }
        if (instance == nullptr) {
            instance = CreateObjectInstance();
            if (instance == nullptr) {
                return nullptr;
            }
        }
        instance->OnSpawned();
        return instance;
    }

    void GetObjectAsync(std::function<void(TComponent*)> onObjectAvailable) override {
        if (!onObjectAvailable) {
            throw std::invalid_argument("ComponentPool::GetObjectAsync: the callback is empty");
        }
        if (IsReady()) {
            onObjectAvailable(GetObject());
            return;
        }
        _asyncWaits.push_back(
            _onReady->Subscribe([this, onObjectAvailable = std::move(onObjectAvailable)](
                                    IPool<TComponent>* const&) { onObjectAvailable(GetObject()); }));
    }

    // Disposes the source, once; the pool hands out nothing afterwards. Instances stay as they are.
    void Dispose() override {
        if (_disposed) {
            return;
        }
        _disposed = true;
        _sourceReady.Dispose();
        _objectSource->Dispose();
    }

    // Instances parked now (destroyed ones not counted).
    std::size_t ParkedCount() const {
        return static_cast<std::size_t>(std::count_if(
            _objects.begin(), _objects.end(), [](const auto& parked) { return parked.Get() != nullptr; }));
    }

private:
    void Init(int initSize, PrewarmAction prewarmAction) {
        _prewarmAction = std::move(prewarmAction);
        Prewarm(initSize);
        // The subscribers are served once and then dropped with their subject.
        std::unique_ptr<Platform::Subject<IPool<TComponent>*>> waiting = std::move(_onReady);
        _onReady = std::make_unique<Platform::Subject<IPool<TComponent>*>>();
        waiting->OnNext(this);
        _asyncWaits.clear();
    }

    void Prewarm(int initSize) {
        if (initSize <= 0) {
            return;
        }
        std::vector<Platform::ObjectRef<TComponent>> created;
        created.reserve(static_cast<std::size_t>(initSize));
        for (int i = 0; i < initSize; ++i) {
            created.emplace_back(GetObject());
        }
        for (const auto& instance : created) {
            if (instance) {
                instance->ReturnToPool();
            }
        }
    }

    // nullptr without a root, or once the root is destroyed.
    Platform::Transform* Root() const { return _root.Get(); }

    TComponent* CreateObjectInstance() {
        if (!IsReady()) {
            return nullptr;
        }
        Platform::Transform* root = Root();
        TComponent* instance = root != nullptr
                                   ? _objectSource->GetNewInstance(root->Position(), root->Rotation(), root)
                                   : _objectSource->GetNewInstance(std::nullopt, std::nullopt, nullptr);
        if (instance == nullptr) {
            return nullptr;
        }
        Platform::SceneObject& object = instance->GetSceneObject();
        object.SetParent(root != nullptr ? &root->GetSceneObject() : nullptr);
        object.GetTransform().SetLocalPosition(Platform::Vector3{0.0f});
        object.SetName(NumberedName(object.Name(), _instanceNum++));

        std::erase_if(_returnSubscriptions,
                      [](const Platform::Subscription& subscription) { return subscription.IsEmpty(); });
        _returnSubscriptions.push_back(instance->ReturnToPoolSignal().Subscribe(
            [this, handle = Platform::ObjectRef<TComponent>(instance)](IPoolReady* const&) {
                if (TComponent* returning = handle.Get()) {
                    Return(*returning);
                }
            }));
        if (_prewarmAction) {
            _prewarmAction(*instance);
        }
        return instance;
    }

    void Return(TComponent& returning) {
        if (returning.InPool()) {
            return;
        }
        returning.SetParent(Root());
        returning.OnDespawned();
        _objects.emplace_back(&returning);
    }

    // The copy's name with every copy suffix turned into "_", then the number.
    static std::string NumberedName(std::string name, std::int32_t number) {
        const std::string_view suffix = Platform::SceneObject::CLONE_SUFFIX;
        for (std::size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at + 1)) {
            name.replace(at, suffix.size(), "_");
        }
        return name + std::to_string(number);
    }

    std::unique_ptr<Platform::Subject<IPool<TComponent>*>> _onReady =
        std::make_unique<Platform::Subject<IPool<TComponent>*>>();
    std::unique_ptr<IPoolObjectSource<TComponent>> _objectSource;
    Platform::ObjectRef<Platform::Transform> _root;
    std::vector<Platform::ObjectRef<TComponent>> _objects;
    std::int32_t _instanceNum = 1;
    PrewarmAction _prewarmAction;
    bool _disposed = false;
    Platform::Subscription _sourceReady;
    std::vector<Platform::Subscription> _returnSubscriptions;
    std::vector<Platform::Subscription> _asyncWaits;
};

}  // namespace Tarnel::Pools
