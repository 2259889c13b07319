#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "remote_config/remote_config.h"

namespace Game::Remote {

// A remotely set text of at most `maxLength` characters, each a letter, a digit or one of ". _ - :"
// (names of mediators and test groups; such a value ends up in log lines and event names). Value() has no
// value until the record is filled; a key that the settings do not hold fills it with the default, which
// may be the empty string, and so does a remote text that breaks the rule (with one warning).
class RemoteConfigString final : public RemoteConfig {
public:
    static constexpr std::size_t DEFAULT_MAX_LENGTH = 64;

    // Throws std::invalid_argument when the default itself breaks the rule.
    RemoteConfigString(std::string key, std::string defaultValue, std::size_t maxLength = DEFAULT_MAX_LENGTH);

    // Why `text` breaks the rule ("is 70 characters long, more than 64"), or empty when it keeps it.
    static std::string Problem(std::string_view text, std::size_t maxLength);

    RemoteConfigValue DefaultValue() const override { return _defaultValue; }
    std::size_t MaxLength() const { return _maxLength; }
    // The present value; none until the record is filled.
    const std::optional<std::string>& Value() const { return _value; }
    // The present value of a filled record. Throws std::logic_error naming the key when the record was
    // never filled (it is missing from the remotes controller's list).
    const std::string& RequiredValue() const;

protected:
    void InitializeInternal(const Platform::IRemoteSettings& settings) override;

private:
    std::string _defaultValue;
    std::size_t _maxLength;
    std::optional<std::string> _value;
};

}  // namespace Game::Remote
