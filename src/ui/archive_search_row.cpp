/*
 * Lays out a search field and a count label side by side, and fills the label when told to. It
 * does no searching: the owner listens to the field and reports the numbers back through ShowCount
 * or ClearCount.
 */
#include "ui/archive_search_row.h"

#include "framework/widgets/event_hook.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

ArchiveSearchRow& ArchiveSearchRow::AddTo(QWidget& window)
{
    // The parent window deletes the row, so the reference is good for as long as the window keeps
    // it.
    return *new ArchiveSearchRow(window);
}

ArchiveSearchRow::ArchiveSearchRow(QWidget& window)
    : QWidget(&window), m_field(new QLineEdit(this)), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("archiveSearchRow"));
    m_field->setObjectName(QStringLiteral("archiveSearch"));
    m_field->setPlaceholderText(QCoreApplication::translate("ArchiveSearchRow", "Search the archive"));
    m_field->setAccessibleName(QCoreApplication::translate("ArchiveSearchRow", "Search the archive"));
    // Makes the button that the loop below looks for, so it has to come first.
    m_field->setClearButtonEnabled(true);
    // Qt's clear button is a tool button inside the field, with an icon and
    // no text.
    for (QToolButton* clear : m_field->findChildren<QToolButton*>())
        clear->setAccessibleName(QCoreApplication::translate("ArchiveSearchRow", "Clear"));
    m_count->setObjectName(QStringLiteral("archiveCount"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_count);

    QLineEdit* field = m_field;
    EventHook::Install(*m_field, [field](QEvent& event) {
        if (event.type() != QEvent::KeyPress || static_cast<QKeyEvent&>(event).key() != Qt::Key_Escape
            || field->text().isEmpty())
            return false;
        // Clearing emits textChanged, so whoever listens to the field sees an emptied search just
        // as if the user had deleted the text.
        field->clear();
        return true;
    });
}

void ArchiveSearchRow::ShowCount(int shown, int total)
{
    const QLocale locale;
    // Both numbers go in as text already grouped for the locale, and a translation may swap their
    // places.
    m_count->setText(QCoreApplication::translate("ArchiveSearchRow", "%1 of %2")
                         .arg(locale.toString(shown), locale.toString(total)));
}

void ArchiveSearchRow::ClearCount()
{
    m_count->clear();
}
