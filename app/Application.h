#pragma once

#include <QApplication>
#include <QTranslator>
#include <memory>
#include <vector>

namespace Ombrel {

/// The application object: its title, version, icon and style, the fixed set of forms it owns, and
/// the error box for anything a user action raises.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    /// Creates the eleven forms once, in their fixed order, the main window first, and publishes
    /// them through the module references Form1, Form3 ... Form12.
    void createForms();

    /// The forms in the order they were created.
    const std::vector<QWidget *> &forms() const { return m_creationOrder; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void useDesktopStyle();
    void useRussian();

    std::vector<std::unique_ptr<QWidget>> m_forms;
    std::vector<QWidget *> m_creationOrder;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

} // namespace Ombrel
