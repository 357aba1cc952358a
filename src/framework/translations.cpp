#include "framework/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

Translations::Translations(const QLocale& locale)
{
    // Built into the program, so a portable copy speaks as the package does.
    const QString directory = QStringLiteral(":/i18n");
    const bool chosen = locale.language() != QLocale::C;
    if ((chosen && m_program.load(locale, QStringLiteral("TidewickReporter"), QStringLiteral("_"), directory))
        || m_program.load(QStringLiteral("TidewickReporter_en"), directory))
        QCoreApplication::installTranslator(&m_program);
    if (!chosen)
        return;
    m_qtLoaded = m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_qtLoaded)
        QCoreApplication::installTranslator(&m_qt);
}

Translations::~Translations()
{
    if (m_qtLoaded)
        QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_program);
}

std::string Filled(const QString& text, std::initializer_list<std::string_view> values)
{
    const std::string pattern = text.toStdString();
    std::string filled;
    filled.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const bool placeholder = pattern[at] == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1'
                                 && pattern[at + 1] <= '9'
                                 && static_cast<std::size_t>(pattern[at + 1] - '1') < values.size();
        if (!placeholder) {
            filled += pattern[at];
            continue;
        }
        filled += values.begin()[pattern[at + 1] - '1'];
        ++at;
    }
    return filled;
}
