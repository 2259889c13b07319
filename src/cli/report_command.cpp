/*
 * Checks the table name, collects the figures, renders the page and writes it, turning each
 * failure it meets into one line on `err` and exit code 1. The page is complete in memory before
 * writing starts, so a failed query or chart leaves `out` untouched.
 */
#include "cli/report_command.h"

#include "cli/report/designers_report.h"
#include "cli/report/report_page.h"
#include "platform/services/analytics_service_config.h"
#include "platform/services/atomic_file.h"

int RunReportCommand(const std::string& clickHouseUrl, const std::string& table,
                     const std::filesystem::path& out, std::ostream& err) {
    // Must come before Collect, which expects a name that has already been checked.
    if (!Platform::AnalyticsServiceConfig::IsTableName(table)) {
        err << "pantrylab report: --table \"" << table
            << "\" is not a table name (letters, digits and '_', optionally \"database.table\")\n";
        return 1;
    }
    try {
        const ClickHouseQuery clickHouse(clickHouseUrl);
        const DesignersReport report = DesignersReport::Collect(clickHouse, table);
        const std::string problem =
            Platform::WriteFileAtomically(out, ReportPage::Html(report, table + " at " + clickHouseUrl));
        if (!problem.empty()) {
            err << "pantrylab report: cannot write " << out.string() << ": " << problem << "\n";
            return 1;
        }
    } catch (const std::exception& error) {
        err << "pantrylab report: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
