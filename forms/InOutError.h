#pragma once

#include <QString>
#include <stdexcept>

namespace Forms {

/// An input/output error of the drive, directory and file boxes: the system's error number and
/// the text the error box shows for it. Raised from the user action that failed, so the
/// application shows it and goes on.
class InOutError : public std::runtime_error
{
public:
    explicit InOutError(int errorNumber);
    /// An error whose text says more than the error number's own (a folder that does not answer).
    InOutError(int errorNumber, const QString &message);

    /// The system's error number (errno).
    int code() const { return m_code; }

    /// The text shown for @p errorNumber: "File not found", "File access denied" and so on, or
    /// "I/O error N" for the rest.
    static QString textFor(int errorNumber);

private:
    int m_code;
};

} // namespace Forms
