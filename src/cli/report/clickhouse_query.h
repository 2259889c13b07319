#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

// A read-only connection to a ClickHouse server's HTTP interface, for the report's queries.
class ClickHouseQuery {
public:
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    using Row = std::vector<nlohmann::json>;

    // `url` is the server's address (https://, or http:// to this machine); throws Error for another.
    explicit ClickHouseQuery(std::string url);

    // The rows of one SELECT (without a FORMAT clause); throws Error with the server's text when it
    // fails.
    std::vector<Row> Rows(const std::string& sql) const;

    // A value of a row as a number (ClickHouse writes 64-bit integers as strings); NaN for null.
    static double Number(const nlohmann::json& value);

private:
    std::string _url;
};
