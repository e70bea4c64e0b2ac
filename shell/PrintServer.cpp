#include "PrintServer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cups/cups.h>
#include <sys/socket.h>

namespace Shell {

namespace {

/// Aborts a read or write that stalls. libcups goes on with further requests (and reconnects)
/// after one fails, so the first stall also shortens every later wait to a millisecond: one stall
/// ends the reading.
int abortOnStall(http_t *http, void *)
{
    httpSetTimeout(http, 0.001, abortOnStall, nullptr);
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
    const int stepMs = std::max(1, budgetMs / 4);
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, stepMs, nullptr);
    if (!http)
        return {};
    httpSetTimeout(http, stepMs / 1000.0, abortOnStall, nullptr);
    // libcups waits a fixed second for the first byte of each answer, and reading the destinations
    // takes several requests: first check that the server answers at all (any HTTP status will
    // do) within one step, and give up otherwise.
    http_status_t status = HTTP_STATUS_ERROR;
    if (httpOptions(http, "/") == 0 && httpWait(http, stepMs)) {
        while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) { }
    }
    if (status == HTTP_STATUS_ERROR) {
        httpClose(http);
        return {};
    }
    httpFlush(http);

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
