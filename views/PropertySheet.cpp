/*
 * Shows an item's properties in a modeless dialog built from one ItemProperties snapshot. The
 * general page is always added; the permissions page only when the item has file facts, and a kind
 * page only when it has kind rows. For a local folder a FolderSizeJob runs on its own
 * FileJobThread while a 50 ms timer copies its running counts into the size and contents labels.
 * OK applies changed permission bits through ItemProperties::setMode before closing; if that fails
 * the sheet stays open.
 */
#include "PropertySheet.h"

#include "ErrorBox.h"
#include "FileJobThread.h"
#include "FileMessages.h"
#include "QuantityText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace Views {

// Plain text so names containing markup characters show literally; selectable so values can be
// copied.
static QLabel *valueLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

static QString sizeText(qint64 bytes)
{
    // Under 1024 bytes the short size says it all; from 1024 on the exact byte count follows in
    // brackets, e.g. 2048 gives the short size then a count of 2048 with the Russian plural form
    // that count takes.
    if (bytes < 1024)
        return Shell::QuantityText::dataSize(bytes);
    return QStringLiteral("%1 (%2)").arg(Shell::QuantityText::dataSize(bytes),
        Shell::QuantityText::count(bytes, QStringLiteral("байт"), QStringLiteral("байта"), QStringLiteral("байт")));
}

static QString dateText(const QDateTime &time)
{
    // An invalid time yields an empty string, which addRow drops, so unknown dates get no row.
    return time.isValid() ? QLocale().toString(time, QLocale::LongFormat) : QString();
}

PropertySheet *PropertySheet::showFor(const Shell::ItemIdList &id, QWidget *parent)
{
    // No properties means the item cannot be reached: the caller gets null and no sheet opens.
    const std::optional<Shell::ItemProperties> properties = Shell::ItemProperties::of(id);
    if (!properties)
        return nullptr;
    auto *sheet = new PropertySheet(*properties, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->show();
    return sheet;
}

PropertySheet::PropertySheet(const Shell::ItemProperties &properties, QWidget *parent)
    : QDialog(parent)
    , m_properties(properties)
    , m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("PropertySheet"));
    setWindowTitle(QStringLiteral("Свойства: %1").arg(properties.name));
    setMinimumWidth(400);
    m_tabs->addTab(generalPage(), QStringLiteral("Общие"));
    if (m_properties.hasFileFacts)
        m_tabs->addTab(permissionsPage(), QStringLiteral("Права"));
    if (!m_properties.kindRows.isEmpty()) {
        static const QHash<Shell::ItemKind, QString> titles = {
            { Shell::ItemKind::Font, QStringLiteral("Шрифт") },
            { Shell::ItemKind::Printer, QStringLiteral("Принтер") },
            { Shell::ItemKind::Applet, QStringLiteral("Элемент") },
            { Shell::ItemKind::TrashItem, QStringLiteral("Корзина") },
        };
        // Kinds not in the table still get a page, titled with the generic fallback.
        m_tabs->addTab(kindPage(), titles.value(m_properties.kind, QStringLiteral("Подробно")));
    }
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okButton"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PropertySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PropertySheet::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    // Counting a folder on a network or FUSE mount could block on it at any step: not counted.
    if (m_properties.isFolder && m_properties.path && m_properties.hasFileFacts && !m_properties.onRemoteMount) {
        // The job is shared with the thread object, so it stays alive while the thread finishes
        // after the sheet is gone.
        m_sizeJob = std::make_shared<Shell::FolderSizeJob>(*m_properties.path);
        m_counting = std::make_unique<Shell::FileJobThread>(m_sizeJob);
        connect(&m_countPoll, &QTimer::timeout, this, &PropertySheet::countStep);
        // Polled every 50 ms; countStep stops the timer once the job finishes or fails.
        m_countPoll.start(50);
    }
}

PropertySheet::~PropertySheet() = default; // a count still running is cancelled and left to end on its own

bool PropertySheet::isCounting() const
{
    // The timer is also never started for items that are not counted, so those report false from
    // the start.
    return m_countPoll.isActive(); // until the final counts show
}

QWidget *PropertySheet::generalPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("generalPage"));
    auto *form = new QFormLayout(page);
    auto *icon = new QLabel(page);
    icon->setPixmap(m_properties.icon.pixmap(32, 32));
    auto *name = valueLabel(m_properties.name, page);
    name->setObjectName(QStringLiteral("nameValue"));
    form->addRow(icon, name);
    // Returns null and adds no row for an empty value; callers keep that pointer, so labels may be
    // null.
    const auto addRow = [&](const QString &label, const QString &value, const char *objectName = nullptr) {
        if (value.isEmpty())
            return static_cast<QLabel *>(nullptr);
        QLabel *shown = valueLabel(value, page);
        if (objectName)
            shown->setObjectName(QString::fromLatin1(objectName));
        form->addRow(label + u':', shown);
        return shown;
    };
    addRow(QStringLiteral("Тип"), m_properties.type, "typeValue");
    addRow(QStringLiteral("Расположение"), m_properties.location, "locationValue");
    if (m_properties.hasFileFacts) {
        if (m_properties.isFolder) {
            // A folder on a network or FUSE mount is not counted (below): no rows for its contents.
            if (!m_properties.onRemoteMount) {
                // These placeholder labels are rewritten by countStep with running and then final
                // counts.
                m_size = addRow(QStringLiteral("Размер"), QStringLiteral("подсчёт…"), "sizeValue");
                m_contents = addRow(QStringLiteral("Содержит"), QStringLiteral("подсчёт…"), "contentsValue");
            }
        } else {
            addRow(QStringLiteral("Размер"), sizeText(m_properties.size), "sizeValue");
        }
        addRow(QStringLiteral("Ссылка на"), m_properties.linkTarget, "linkTargetValue");
        addRow(QStringLiteral("Создан"), dateText(m_properties.created));
        addRow(QStringLiteral("Изменён"), dateText(m_properties.modified), "modifiedValue");
        addRow(QStringLiteral("Открыт"), dateText(m_properties.accessed));
    }
    return page;
}

QWidget *PropertySheet::permissionsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("permissionsPage"));
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    QLabel *owner = valueLabel(m_properties.owner, page);
    owner->setObjectName(QStringLiteral("ownerValue"));
    QLabel *group = valueLabel(m_properties.group, page);
    group->setObjectName(QStringLiteral("groupValue"));
    form->addRow(QStringLiteral("Владелец:"), owner);
    form->addRow(QStringLiteral("Группа:"), group);
    layout->addLayout(form);

    auto *grid = new QGridLayout;
    const QStringList who = { QStringLiteral("Владелец"), QStringLiteral("Группа"), QStringLiteral("Остальные") };
    const QStringList what = { QStringLiteral("Чтение"), QStringLiteral("Запись"), QStringLiteral("Выполнение") };
    for (int column = 0; column < 3; ++column)
        grid->addWidget(new QLabel(what.at(column), page), 0, column + 1);
    static const char *const bitNames[] = { "ownerRead", "ownerWrite", "ownerExecute", "groupRead", "groupWrite", "groupExecute",
        "othersRead", "othersWrite", "othersExecute" };
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(who.at(row), page), row + 1, 0);
        for (int column = 0; column < 3; ++column) {
            // Bits run row by row, owner to others: bit 0 is 0400 (owner read), bit 4 is 0400 >> 4
            // = 020 (group write), bit 8 is 01 (others execute); applyPermissions reads m_modeBits
            // in the same order.
            const int bit = row * 3 + column;
            auto *box = new QCheckBox(page);
            box->setObjectName(QString::fromLatin1(bitNames[bit]));
            box->setChecked(m_properties.mode & (0400u >> bit));
            // The boxes still show the mode when it cannot be changed, only greyed out.
            box->setEnabled(m_properties.canChangeMode);
            grid->addWidget(box, row + 1, column + 1);
            m_modeBits.append(box);
        }
    }
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget *PropertySheet::kindPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("kindPage"));
    auto *form = new QFormLayout(page);
    // Rows with empty values are skipped, so a kind page can end up showing only the font sample.
    for (const Shell::ItemProperties::Row &row : std::as_const(m_properties.kindRows)) {
        if (!row.value.isEmpty())
            form->addRow(row.label + u':', valueLabel(row.value, page));
    }
    if (m_properties.kind == Shell::ItemKind::Font && !m_properties.fontFamily.isEmpty()) {
        auto *sample = new QLabel(QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. 0123456789"), page);
        sample->setObjectName(QStringLiteral("fontSample"));
        QFont font(m_properties.fontFamily, 16);
        font.setStyleName(m_properties.fontStyle);
        sample->setFont(font);
        sample->setWordWrap(true);
        form->addRow(sample);
    }
    return page;
}

void PropertySheet::countStep()
{
    // Sheets that do not count never start the timer; this guard covers any stray call.
    if (!m_counting)
        return;
    // Read before the counts: if the job was finished then, the counts read next are final; if it
    // finishes in between, this tick still shows the ellipsis and the next one shows the final
    // numbers.
    const bool more = !m_counting->isFinished();
    // An error ends polling for good and replaces both rows with the no-access text.
    if (m_sizeJob->error() != 0) {
        // Not "0 байт": the folder could not be read at all.
        const QString noAccess = Shell::QuantityText::noAccessToFolder(m_properties.name);
        if (m_size)
            m_size->setText(noAccess);
        if (m_contents)
            m_contents->setText(noAccess);
        m_countPoll.stop();
        return;
    }
    if (m_size)
        m_size->setText(sizeText(m_sizeJob->bytes()) + (more ? QStringLiteral("…") : QString()));
    if (m_contents)
        m_contents->setText(
            Shell::QuantityText::folderContents(m_sizeJob->files(), m_sizeJob->folders()) + (more ? QStringLiteral("…") : QString()));
    if (!more)
        m_countPoll.stop();
}

bool PropertySheet::applyPermissions()
{
    // Nothing to apply returns true, so OK still closes the sheet.
    if (m_modeBits.isEmpty() || !m_properties.canChangeMode || !m_properties.path)
        return true;
    // Bits above 0777, such as setuid, setgid and sticky, are kept from the original mode; only
    // the nine boxes are rebuilt.
    unsigned mode = m_properties.mode & ~0777u;
    for (int bit = 0; bit < m_modeBits.size(); ++bit) {
        if (m_modeBits.at(bit)->isChecked())
            mode |= 0400u >> bit;
    }
    // An unchanged mode skips setMode entirely.
    if (mode == m_properties.mode)
        return true;
    if (std::optional<Shell::FileFailure> failure = Shell::ItemProperties::setMode(*m_properties.path, mode)) {
        failure->name = m_properties.name; // a trashed item or a launcher is not called by its file name
        Forms::ErrorBox::show(Shell::FileMessages::failed(*failure), this);
        return false;
    }
    // Stored so a later apply compares against the mode now on disk.
    m_properties.mode = mode;
    return true;
}

void PropertySheet::accept()
{
    // On failure the error box has been shown and the sheet stays open with the user's choices.
    if (applyPermissions())
        QDialog::accept();
}

} // namespace Views
