#pragma once

#include <filesystem>
#include <ostream>
#include <string>

// `pantrylab report`: runs the designers' queries on a ClickHouse server and writes the report page to
// `out`. Returns the exit code: 0 when written, 1 (with the reason on `err`) when not.
int RunReportCommand(const std::string& clickHouseUrl, const std::string& table,
                     const std::filesystem::path& out, std::ostream& err);
