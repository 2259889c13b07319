#pragma once

#include <string>
#include <utility>

#include "platform/reactive/observable.h"
#include "platform/reactive/subject.h"
#include "platform/storage/preference_store.h"

// The common shape of the typed preference values: one key, the value cached in memory, every change
// written through to the store and announced to the listeners. The store must outlive the value.
template <typename T>
class PrefsValue {
public:
    PrefsValue(const PrefsValue&) = delete;
    PrefsValue& operator=(const PrefsValue&) = delete;
    virtual ~PrefsValue() = default;

    // The cached value; never reads the store.
    const T& Value() const { return _value; }

    // A value equal to the cached one changes nothing: no write, no notification. Otherwise caches it,
    // writes it under the key, then tells the listeners in the order they subscribed.
    void SetValue(T value) {
        if (value == _value) {
            return;
        }
        _value = std::move(value);
        Store(_value);
        _onValueChanged.OnNext(_value);
    }

    // The new value after every change; listeners end by disposing their subscription.
    const Platform::IObservable<T>& OnValueChanged() const { return _onValueChanged; }

    // The preference key the value is stored under.
    const std::string& Key() const { return _key; }

protected:
    PrefsValue(std::string key, T initial, Platform::IPreferenceStore& store)
        : _value(std::move(initial)), _key(std::move(key)), _store(&store) {}

    // Writes `value` under the key in the wrapper's stored form.
    virtual void Store(const T& value) = 0;

    Platform::IPreferenceStore& Preferences() const { return *_store; }

private:
    Platform::Subject<T> _onValueChanged;
    T _value;
    std::string _key;
    Platform::IPreferenceStore* _store;
};
