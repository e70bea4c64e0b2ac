#include "PrintServer.h"

#include <QElapsedTimer>
#include <cups/cups.h>
#include <sys/socket.h>

namespace Shell {

namespace {

/// Aborts any read or write that stalls: the bound is enforced per wait, and the remaining budget
/// is checked before each request.
int abortOnStall(http_t *, void *)
{
    return 0;
}

QString optionText(const cups_dest_t &dest, const char *name)
{
    const char *value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? QString::fromUtf8(value) : QString();
}

/// Adds the state message and the number of queued jobs, which the destination list leaves out,
/// from one CUPS-Get-Printers request.
void addQueueDetails(http_t *http, std::vector<PrinterInfo> &printers)
{
    static const char *const attributes[] = { "printer-name", "printer-state-message", "queued-job-count" };
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(attributes)), nullptr, attributes);
    ipp_t *response = cupsDoRequest(http, request, "/");
    if (!response)
        return;
    QByteArray name;
    QString message;
    int jobs = -1;
    const auto flush = [&] {
        if (name.isEmpty())
            return;
        for (PrinterInfo &printer : printers) {
            if (printer.name == name) {
                printer.stateMessage = message;
                printer.queuedJobs = jobs;
            }
        }
    };
    for (ipp_attribute_t *attr = ippFirstAttribute(response); attr; attr = ippNextAttribute(response)) {
        const char *attrName = ippGetName(attr);
        if (!attrName) { // a group separator: one printer ends
            flush();
            name.clear();
            message.clear();
            jobs = -1;
            continue;
        }
        const QByteArrayView key(attrName);
        if (key == "printer-name" && ippGetValueTag(attr) == IPP_TAG_NAME)
            name = ippGetString(attr, 0, nullptr);
        else if (key == "printer-state-message" && ippGetValueTag(attr) == IPP_TAG_TEXT)
            message = QString::fromUtf8(ippGetString(attr, 0, nullptr));
        else if (key == "queued-job-count" && ippGetValueTag(attr) == IPP_TAG_INTEGER)
            jobs = ippGetInteger(attr, 0);
    }
    flush();
    ippDelete(response);
}

} // namespace

std::vector<PrinterInfo> PrintServer::destinations(int budgetMs)
{
    QElapsedTimer timer;
    timer.start();
    // Re-read the client configuration each time, so that a refresh follows a changed server.
    cupsSetServer(nullptr);
    const int connectMs = budgetMs * 3 / 8;
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectMs, nullptr);
    if (!http)
        return {};
    httpSetTimeout(http, budgetMs / 4 / 1000.0, abortOnStall, nullptr);

    std::vector<PrinterInfo> printers;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    const bool answered = cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &dest = dests[i];
        PrinterInfo printer;
        printer.name = dest.name;
        printer.instance = dest.instance ? QByteArray(dest.instance) : QByteArray();
        printer.isDefault = dest.is_default;
        printer.state = optionText(dest, "printer-state").toInt();
        printer.acceptingJobs = optionText(dest, "printer-is-accepting-jobs") != QLatin1String("false");
        printer.location = optionText(dest, "printer-location");
        printer.makeAndModel = optionText(dest, "printer-make-and-model");
        printer.info = optionText(dest, "printer-info");
        printer.uri = optionText(dest, "printer-uri-supported").toUtf8();
        printers.push_back(std::move(printer));
    }
    cupsFreeDests(count, dests);
    if (answered && !printers.empty() && timer.elapsed() < budgetMs / 2)
        addQueueDetails(http, printers);
    httpClose(http);
    return printers;
}

} // namespace Shell
