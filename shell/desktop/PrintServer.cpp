#include "PrintServer.h"

#include <QHash>
#include <algorithm>
#include <cups/cups.h>
#include <sys/socket.h>

namespace Shell {

namespace {

/// Aborts a read or write that stalls. libcups goes on with further requests (and reconnects)
/// after one fails, so the first stall also shortens every later wait to a millisecond.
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

/// What the destination list leaves out: a printer's state message and its queued jobs.
struct QueueDetails
{
    QString message;
    int jobs = -1;
};

/// Asks for every printer's queue details with one CUPS-Get-Printers request whose answer must
/// start within @p waitMs; nothing when the server does not answer in time or refuses.
std::optional<QHash<QByteArray, QueueDetails>> queueDetails(http_t *http, int waitMs)
{
    static const char *const attributes[] = { "printer-name", "printer-state-message", "queued-job-count" };
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(attributes)), nullptr, attributes);
    // cupsDoRequest() and cupsSendRequest() wait a fixed second for an interim answer before any
    // timeout of ours applies: post the request ourselves, wait for the first byte of the answer
    // within our bound, and only then let libcups read it.
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, size_t(ippLength(request)));
    bool sent = httpPost(http, "/") == 0;
    for (ipp_state_t state = IPP_STATE_IDLE; sent && state != IPP_STATE_DATA;) {
        state = ippWrite(http, request);
        sent = state != IPP_STATE_ERROR;
    }
    ippDelete(request);
    if (!sent || !httpWait(http, waitMs))
        return std::nullopt;
    ipp_t *response = cupsGetResponse(http, "/");
    if (!response)
        return std::nullopt;
    if (ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE && ippGetStatusCode(response) != IPP_STATUS_ERROR_NOT_FOUND) {
        ippDelete(response);
        return std::nullopt;
    }
    QHash<QByteArray, QueueDetails> details;
    QByteArray name;
    QueueDetails current;
    const auto flush = [&] {
        if (!name.isEmpty())
            details.insert(name, current);
        name.clear();
        current = {};
    };
    for (ipp_attribute_t *attr = ippFirstAttribute(response); attr; attr = ippNextAttribute(response)) {
        const char *attrName = ippGetName(attr);
        if (!attrName) { // a group separator: one printer ends
            flush();
            continue;
        }
        const QByteArrayView key(attrName);
        if (key == "printer-name" && ippGetValueTag(attr) == IPP_TAG_NAME)
            name = ippGetString(attr, 0, nullptr);
        else if (key == "printer-state-message" && ippGetValueTag(attr) == IPP_TAG_TEXT)
            current.message = QString::fromUtf8(ippGetString(attr, 0, nullptr));
        else if (key == "queued-job-count" && ippGetValueTag(attr) == IPP_TAG_INTEGER)
            current.jobs = ippGetInteger(attr, 0);
    }
    flush();
    ippDelete(response);
    return details;
}

} // namespace

std::vector<PrinterInfo> PrintServer::destinations(int budgetMs)
{
    // Re-read the client configuration each time, so that a refresh follows a changed server.
    cupsSetServer(nullptr);
    const int stepMs = std::max(1, budgetMs / 4);
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, stepMs, nullptr);
    if (!http)
        return {};
    httpSetTimeout(http, stepMs / 1000.0, abortOnStall, nullptr);
    // The first request is bounded by us and tells whether the server answers at all; libcups's
    // own requests below then meet a live server (and a stall there still ends them early).
    const std::optional<QHash<QByteArray, QueueDetails>> details = queueDetails(http, stepMs);
    if (!details) {
        httpClose(http);
        return {};
    }

    std::vector<PrinterInfo> printers;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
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
        const QueueDetails queue = details->value(printer.name);
        printer.stateMessage = queue.message;
        printer.queuedJobs = queue.jobs;
        printers.push_back(std::move(printer));
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    return printers;
}

} // namespace Shell
