/*
 * Fills a float record from the remote settings and puts the default in place of a value outside
 * the range, so a filled record lies within min to max.
 */
#include "remote_config/remote_config_float.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Game::Remote {
namespace {

std::string Shown(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

RemoteConfigFloat::RemoteConfigFloat(std::string key, float defaultValue, float min, float max)
    : RemoteConfig(std::move(key)), _defaultValue(defaultValue), _min(min), _max(max) {
    // The finiteness tests are needed because a NaN makes the range comparisons false and would
    // pass them.
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(defaultValue) || min > max ||
        defaultValue < min || defaultValue > max) {
        throw std::invalid_argument("RemoteConfigFloat: the default of \"" + Key() +
                                    "\" must lie within its finite range; check min, max and default");
    }
}

void RemoteConfigFloat::InitializeInternal(const Platform::IRemoteSettings& settings) {
    const float value = settings.GetFloat(Key(), _defaultValue);
    // Written as a negation so that NaN, which fails both comparisons, is refused too. With a
    // range of 1 to 60, 0 is refused and 60 is kept.
    if (!(value >= _min && value <= _max)) {
        WarnRefused("is " + Shown(value) + ", outside " + Shown(_min) + " to " + Shown(_max),
                    Shown(_defaultValue));
        _value = _defaultValue;
        return;
    }
    _value = value;
}

float RemoteConfigFloat::RequiredValue() const {
    if (!_value) {
        ThrowUnfilled();
    }
    return *_value;
}

}  // namespace Game::Remote
