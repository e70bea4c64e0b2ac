#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace Shell {

/// One CUPS destination as the printers folder shows it.
struct PrinterInfo
{
    QByteArray name;
    QByteArray instance; ///< empty for the printer itself
    bool isDefault = false;
    int state = 0; ///< IPP printer-state: 3 idle, 4 processing, 5 stopped; 0 unknown
    bool acceptingJobs = true;
    QString stateMessage;
    QString location;
    QString makeAndModel;
    QString info; ///< the description the administrator gave
    int queuedJobs = -1; ///< -1 when the server did not say
    QByteArray uri; ///< printer-uri-supported
};

/// Reads the print server's destinations through libcups, with a hard bound on the time it may
/// take: the folder is read on the UI thread, and a server that is down must give an empty list at
/// once, one that does not answer within a second.
///
/// Everything here is called from the UI thread only.
class PrintServer
{
public:
    /// The destinations of the configured server (CUPS_SERVER, client.conf, else the local one),
    /// in the server's order; empty when the server is down or does not answer within @p budgetMs.
    static std::vector<PrinterInfo> destinations(int budgetMs = 800);
};

} // namespace Shell
