#include "Application.h"

#include "AccessibleFactory.h"
#include "ContextMenuKey.h"
#include "ErrorBox.h"
#include "FormFonts.h"
#include "IconProvider.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"
#include "Version.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QTranslator>
#include <exception>

namespace Ombrel {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The name is also what the task bar and the error box show. No display name: Qt would append
    // it to every window's caption (" — Ombrel") on X11 and Wayland.
    setApplicationName(QStringLiteral("Ombrel"));
    setApplicationVersion(QString::fromLatin1(Version::fileVersionText));
    setDesktopFileName(QString::fromLatin1(Version::applicationId));
    setWindowIcon(QIcon(QStringLiteral(":/ombrel/ombrel.svg")));
    useDesktopStyle();
    Forms::installAccessibleFactory();
    Forms::ContextMenuKey::install();
    useRussian();
    Forms::installFontSubstitutes();
    // Item icons need a theme and its search path even where the desktop sets none.
    Shell::IconProvider::setUpTheme();
    setFont(Forms::formFont());
}

Application::~Application()
{
    // The dialogs go first, the main window last; the module references never dangle.
    Form1 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    Form7 = nullptr;
    Form8 = nullptr;
    Form9 = nullptr;
    Form10 = nullptr;
    Form11 = nullptr;
    Form12 = nullptr;
    while (!m_forms.empty())
        m_forms.pop_back();
}

void Application::useDesktopStyle()
{
    // Qt has already taken the style the desktop names: QT_STYLE_OVERRIDE, or the platform theme's
    // (Breeze on Plasma, the one qt6ct is set to). When the named style is not installed, Qt falls
    // back to the first one it has, the bare "Windows" style; Fusion looks the same everywhere.
    // Scaling to the screen's DPI is Qt's own and stays on: nothing here or in main() turns it off.
    const QLatin1String bare("windows");
    if (style()->name().compare(bare, Qt::CaseInsensitive) == 0
        && qEnvironmentVariable("QT_STYLE_OVERRIDE").compare(bare, Qt::CaseInsensitive) != 0)
        setStyle(QStringLiteral("Fusion"));
}

void Application::useRussian()
{
    // The program speaks Russian whatever the system's language: Qt's own texts (the text fields'
    // context menus, the standard buttons) from the distribution's translations, and dates and
    // numbers in Russian form.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    m_qtTranslator = std::make_unique<QTranslator>();
    if (m_qtTranslator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(m_qtTranslator.get());
}

template<typename Form> static Form *create(std::vector<std::unique_ptr<QWidget>> &owned, std::vector<QWidget *> &order, Form *&reference)
{
    auto form = std::make_unique<Form>();
    reference = form.get();
    order.push_back(form.get());
    owned.push_back(std::move(form));
    return reference;
}

void Application::createForms()
{
    if (!m_forms.empty())
        return;
    create(m_forms, m_creationOrder, Form1);
    Forms::ErrorBox::setApplicationWindow(Form1);
    create(m_forms, m_creationOrder, Form3);
    create(m_forms, m_creationOrder, Form4);
    create(m_forms, m_creationOrder, Form5);
    create(m_forms, m_creationOrder, Form6);
    create(m_forms, m_creationOrder, Form7);
    create(m_forms, m_creationOrder, Form8);
    create(m_forms, m_creationOrder, Form9);
    create(m_forms, m_creationOrder, Form10);
    create(m_forms, m_creationOrder, Form11);
    create(m_forms, m_creationOrder, Form12);
    Form1->setDialogs({ .whatsNew = Form3,
        .feedback = Form4,
        .authorship = Form5,
        .additionalBrowse = Form6,
        .whatIsWhere = Form7,
        .runningFiles = Form8,
        .goingBack = Form9,
        .versionInfo = Form10,
        .thanks = Form11,
        .notes = Form12 });
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // A user action failed: say so, and go on in the state the program had.
        Forms::ErrorBox::show(QString::fromUtf8(error.what()), Form1);
        return true;
    }
}

} // namespace Ombrel
