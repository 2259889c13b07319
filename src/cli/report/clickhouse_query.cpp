/*
 * Sends report queries to ClickHouse over HTTP and returns the rows as JSON values, which Number
 * turns into doubles. The address is checked once, in the constructor, and transport, server and
 * format failures met in Rows are thrown as Error.
 */
#include "cli/report/clickhouse_query.h"

#include <cmath>
#include <limits>

#include "platform/services/http_client.h"

ClickHouseQuery::ClickHouseQuery(std::string url) : _url(std::move(url)) {
    // Checks the member, since `url` has been moved from by now.
    const std::string problem = Platform::HttpClient::CheckServiceUrl(_url);
    if (!problem.empty()) {
        throw Error("the ClickHouse address \"" + _url + "\" " + problem);
    }
}

std::vector<ClickHouseQuery::Row> ClickHouseQuery::Rows(const std::string& sql) const {
    Platform::HttpRequest request;
    // An address that already has a query, such as one ending in "?database=x", is continued with
    // '&'.
    request.method = Platform::HttpRequest::Method::Post;
    const char separator = _url.find('?') == std::string::npos ? '?' : '&';
    // readonly=1: the report only reads, whatever its text.
    request.url = _url + separator + "readonly=1";
    // JSONCompact writes each row as an array, which is the shape of Row.
    request.body = sql + " FORMAT JSONCompact";
    request.contentType = "text/plain";
    request.timeout = std::chrono::minutes(10);
    request.maxResponseBytes = 256 * 1024 * 1024;
    const Platform::HttpResponse response = Platform::HttpClient::Send(request);
    if (!response.Succeeded()) {
        // Keeps only the first line of the server's text; without a newline the whole body is
        // used.
        const std::string text = response.body.substr(0, response.body.find('\n'));
        throw Error("ClickHouse at " + _url + " did not answer a report query (" + response.Describe() +
                    (text.empty() ? "" : ": " + text) + ")");
    }
    // With exceptions off, broken JSON gives a discarded value, which fails the is_object test
    // below.
    const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array()) {
        throw Error("ClickHouse at " + _url + " answered a report query with something that is not its JSON");
    }
    std::vector<Row> rows;
    for (const nlohmann::json& row : answer["data"]) {
        rows.push_back(row.get<Row>());
    }
    return rows;
}

double ClickHouseQuery::Number(const nlohmann::json& value) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        try {
            // Reads the leading number, so "42" gives 42; text without one throws and ends as NaN.
            return std::stod(value.get<std::string>());
        } catch (const std::exception&) {
            // "nan", "inf" and the like read as not a number below.
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}
